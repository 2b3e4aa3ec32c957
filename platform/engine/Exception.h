#pragma once
// Errors that carry a stack besides their message (a script error that reaches C++ carries the
// script's stack), and the one place where the engine logs an error it caught.
// Thread-safe: LogCaughtException may be called from any thread.
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Platform {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message, std::string stack = {})
      : std::runtime_error(message), m_stack(std::move(stack)) {}
  const std::string& Stack() const { return m_stack; }

 private:
  std::string m_stack;
};

// Logs `error` at exception level: its message, and as the stack the error's own stack when it has
// one, otherwise "at <where>". Used by the frame loop around every component step.
void LogCaughtException(std::exception_ptr error, std::string_view where);

}  // namespace Platform
