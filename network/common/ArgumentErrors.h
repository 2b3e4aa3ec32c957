#pragma once
// Argument errors raised by the byte buffer and the converter. They carry the parameter name and the
// message separately (scripts see what(): the message followed by " (Parameter '<name>')" when a name
// is set), so tests and the binding layer can read either.
#include <stdexcept>
#include <string>

namespace GameApp::Engine::Common {

class ArgumentException : public std::invalid_argument {
 public:
  ArgumentException(std::string paramName, std::string message)
      : std::invalid_argument(Compose(paramName, message)),
        m_ParamName(std::move(paramName)),
        m_Message(std::move(message)) {}
  const std::string& ParamName() const { return m_ParamName; }
  const std::string& Message() const { return m_Message; }

 private:
  static std::string Compose(const std::string& paramName, const std::string& message) {
    return paramName.empty() ? message : message + " (Parameter '" + paramName + "')";
  }
  std::string m_ParamName;
  std::string m_Message;
};

// A null array where one is required.
class ArgumentNullException : public ArgumentException {
 public:
  explicit ArgumentNullException(std::string paramName)
      : ArgumentException(std::move(paramName), "Value cannot be null.") {}
};

// A position or length outside the range the operation accepts.
class ArgumentOutOfRangeException : public ArgumentException {
 public:
  explicit ArgumentOutOfRangeException(std::string paramName,
                                       std::string message = "Specified argument was out of the range of valid values.")
      : ArgumentException(std::move(paramName), std::move(message)) {}
};

// An index outside an array (the converter's hex formatting and its one-byte bool store).
class IndexOutOfRangeException : public std::out_of_range {
 public:
  IndexOutOfRangeException() : std::out_of_range("Index was outside the bounds of the array.") {}
};

}  // namespace GameApp::Engine::Common
