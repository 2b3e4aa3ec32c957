#pragma once
// The engine's log. Thread-safe: callable from any thread; every message is written to the output whole
// and in call order. The message event is raised only for messages logged on the main thread, as the
// engine does (the console's log capture relies on that rule); messages of other threads reach the
// output only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

enum class LogLevel { Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

class Log {
 public:
  using Handler = std::function<void(LogLevel level, const std::string& message, const std::string& stack)>;
  using Output = std::function<void(LogLevel level, std::string_view line)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  // An exception caught by the host: message and, when known, the stack it was thrown from.
  static void Exception(std::string_view message, std::string_view stack = {});
  static void Write(LogLevel level, std::string_view message, std::string_view stack = {});

  // Message event. Subscribers run on the main thread, in subscription order, from a snapshot (so a
  // handler may subscribe or unsubscribe during a raise). Returns a token for RemoveMessageHandler.
  static int64_t AddMessageHandler(Handler handler);
  static void RemoveMessageHandler(int64_t token);

  // Where lines go; the default writes "<level>: <message>" to stdout and flushes. Tests capture it.
  static void SetOutput(Output output);
  static void ResetOutput();

  // The thread that counts as the engine's main thread. Defaults to the first thread that logs or
  // calls this; the engine sets it when it is created.
  static void SetMainThread();
  static bool IsMainThread();
};

}  // namespace Platform
