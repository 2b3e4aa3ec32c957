#pragma once
// How the start-up road ended, for the program that hosts it. A start-up step that stops on an error
// (the road ends there with the error in the log and nothing is retried; the app stays on its loading
// view) records a one-line reason here, so gamehost can end with a non-zero status and that reason
// as its last line instead of idling on as if all were well. Main thread only.
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Startup {

class StartupStatus {
 public:
  // Records that start-up stopped. The first reason stands; the handler runs once, with it.
  static void Stop(const std::string& reason);
  // Logs `error` at exception level (its message, and a script error's stack) and stops start-up
  // with "<where>: <message>", the script's place appended when the error has one.
  static void StopOnError(std::exception_ptr error, std::string_view where);
  // The reason start-up stopped; nullopt while it has not.
  static const std::optional<std::string>& StopReason();
  // Called once when start-up stops (gamehost ends its frame loop). Empty: nothing is called.
  static void SetStopHandler(std::function<void(const std::string&)> handler);
  // Forgets the reason and the handler (tests; a new engine).
  static void Reset();
};

// The message of `error` and its stack ("" when it has none), as the log shows them.
struct ErrorText {
  std::string message;
  std::string stack;
  // The first "file:line:column" place the stack names outside the host's own chunks ("chunk",
  // where the host evaluates its one-line entry calls), or "".
  std::string Place() const;
};
ErrorText DescribeError(std::exception_ptr error);

}  // namespace Startup
