/*
 * Joins a message and its stack into one text, passes it to the current output, then raises the
 * message event if the caller is on the main thread. Messages from other threads stop after the
 * output. All state sits in one process-wide object, with separate mutexes for the output, the
 * handlers and the main thread's id, and handlers run with none of them held. SetMainThread should
 * be called before other threads log, because otherwise the first thread to ask becomes the main
 * one.
 */
#include "Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Platform {
namespace {

struct LogState {
  std::mutex outputMutex;  // serialises writes so lines never interleave
  Log::Output output;
  std::mutex handlerMutex;
  std::vector<std::pair<int64_t, Log::Handler>> handlers;
  int64_t nextToken = 1;
  std::atomic<bool> mainSet{false};
  std::thread::id mainThread;
  std::mutex mainMutex;
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: logging may happen during static teardown
  return *state;
}

void DefaultOutput(LogLevel level, std::string_view line) {
  // A string_view need not end in a null, so the length is passed along with the pointer.
  std::fprintf(stdout, "%s: %.*s\n", LogLevelName(level), static_cast<int>(line.size()), line.data());
  std::fflush(stdout);
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "info";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::Exception(std::string_view message, std::string_view stack) { Write(LogLevel::Exception, message, stack); }

void Log::Write(LogLevel level, std::string_view message, std::string_view stack) {
  LogState& s = State();
  {
    std::string line(message);
    if (!stack.empty()) {
      line += '\n';
      line += stack;
    }
    // Held while the output runs, so an output must not log or call SetOutput itself: the mutex is
    // not recursive.
    std::lock_guard<std::mutex> lock(s.outputMutex);
    if (s.output)
      s.output(level, line);
    else
      DefaultOutput(level, line);
  }
  if (!IsMainThread()) return;
  std::vector<std::pair<int64_t, Handler>> snapshot;
  {
    std::lock_guard<std::mutex> lock(s.handlerMutex);
    // Copied so that handlers can run unlocked. One removed during a raise may still get the
    // current message.
    snapshot = s.handlers;
  }
  if (snapshot.empty()) return;
  const std::string msg(message), st(stack);
  for (auto& [token, handler] : snapshot) {
    (void)token;
    handler(level, msg, st);
  }
}

int64_t Log::AddMessageHandler(Handler handler) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.handlerMutex);
  // Tokens start at 1 and are not reused, so removing the same one twice does nothing the second
  // time.
  int64_t token = s.nextToken++;
  s.handlers.emplace_back(token, std::move(handler));
  return token;
}

void Log::RemoveMessageHandler(int64_t token) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.handlerMutex);
  std::erase_if(s.handlers, [token](const auto& h) { return h.first == token; });
}

void Log::SetOutput(Output output) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.outputMutex);
  s.output = std::move(output);
}

// A null function makes Write fall back to DefaultOutput.
void Log::ResetOutput() { SetOutput(nullptr); }

void Log::SetMainThread() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mainMutex);
  s.mainThread = std::this_thread::get_id();
  s.mainSet.store(true, std::memory_order_release);
}

bool Log::IsMainThread() {
  LogState& s = State();
  if (!s.mainSet.load(std::memory_order_acquire)) SetMainThread();
  std::lock_guard<std::mutex> lock(s.mainMutex);
  return s.mainThread == std::this_thread::get_id();
}

}  // namespace Platform
