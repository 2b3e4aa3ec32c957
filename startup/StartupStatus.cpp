/*
 * Records why start-up stopped, tells one handler, and turns exceptions into text. StopOnError
 * describes and logs an error, adds its script place if the message lacks it, and passes the
 * result to Stop. Stop keeps the first reason until Reset. The status functions share one
 * process-wide state.
 */
#include "startup/StartupStatus.h"

#include <cctype>

#include "platform/engine/Exception.h"
#include "platform/engine/Log.h"
#include "platform/script/ScriptError.h"

namespace Startup {
namespace {

struct State {
  std::optional<std::string> reason;
  std::function<void(const std::string&)> handler;
};

State& Current() {
  static State state;
  return state;
}

// "name:12:3" with a non-empty name and two numbers.
bool IsPlace(std::string_view text) {
  size_t c2 = text.rfind(':');
  if (c2 == std::string_view::npos || c2 + 1 == text.size()) return false;
  // For "a.js:12:3" c2 is 7 and c1 is 4. Searching from the end lets the name itself hold colons.
  // If c2 is 0, c2 - 1 wraps and the same colon is found again at 0, which the next test rejects.
  size_t c1 = text.rfind(':', c2 - 1);
  if (c1 == std::string_view::npos || c1 == 0 || c1 + 1 == c2) return false;
  for (size_t i = c1 + 1; i < text.size(); ++i)
    if (i != c2 && !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

}  // namespace

void StartupStatus::Stop(const std::string& reason) {
  State& s = Current();
  // The first stop wins: later reasons are dropped without calling the handler.
  if (s.reason) return;
  std::string line = reason;  // one line
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  s.reason = std::move(line);
  if (s.handler) {
    auto handler = s.handler;  // it may reset the status
    // Copied for the same reason: a Reset inside the handler would destroy the string it was
    // given.
    const std::string stopped = *s.reason;
    handler(stopped);
  }
}

void StartupStatus::StopOnError(std::exception_ptr error, std::string_view where) {
  ErrorText text = DescribeError(error);
  Platform::Log::Exception(text.message, text.stack.empty() ? "at " + std::string(where) : text.stack);
  std::string reason = std::string(where) + ": " + text.message;
  // Gives, for example, "Load: boom (a.js:12:3)".
  if (std::string place = text.Place(); !place.empty() && text.message.find(place) == std::string::npos)
    reason += " (" + place + ")";
  Stop(reason);
}

const std::optional<std::string>& StartupStatus::StopReason() { return Current().reason; }

void StartupStatus::SetStopHandler(std::function<void(const std::string&)> handler) {
  Current().handler = std::move(handler);
}

// Drops the handler along with the reason, so it has to be set again.
void StartupStatus::Reset() { Current() = State(); }

std::string ErrorText::Place() const {
  size_t pos = 0;
  while (pos < stack.size()) {
    size_t end = stack.find('\n', pos);
    if (end == std::string::npos) end = stack.size();
    std::string_view line(stack.data() + pos, end - pos);
    pos = end + 1;
    size_t at = line.find("at ");
    // Only spaces may stand before "at ", so a message line such as "Look at this" is not taken
    // for a frame.
    if (at == std::string_view::npos || line.find_first_not_of(' ') != at) continue;
    std::string_view frame = line.substr(at + 3);
    // "main (a.js:12:3)" is reduced to "a.js:12:3"; a frame without brackets is tested whole.
    if (!frame.empty() && frame.back() == ')') {
      size_t open = frame.rfind('(');
      if (open != std::string_view::npos) frame = frame.substr(open + 1, frame.size() - open - 2);
    }
    if (IsPlace(frame) && frame.rfind("chunk:", 0) != 0) return std::string(frame);
  }
  return {};
}

ErrorText DescribeError(std::exception_ptr error) {
  ErrorText text;
  // Rethrowing a null pointer is undefined, so it returns empty text here.
  if (!error) return text;
  try {
    // The first matching handler wins, so bad_alloc must stand above its base std::exception.
    std::rethrow_exception(error);
  } catch (const Platform::ScriptError& e) {
    text.message = e.Message();
    text.stack = e.Stack();
  } catch (const Platform::Exception& e) {
    text.message = e.what();
    text.stack = e.Stack();
  } catch (const std::bad_alloc&) {
    text.message = "out of memory";
  } catch (const std::exception& e) {
    text.message = e.what();
  } catch (...) {
    text.message = "unknown error";
  }
  if (text.message.empty()) text.message = "unknown error";
  return text;
}

}  // namespace Startup
