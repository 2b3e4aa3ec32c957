#pragma once
// Errors crossing the boundary between host code and scripts. Thread-compatible values.
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/Exception.h"

namespace Platform {

namespace detail {
struct JsRef;
}

// A script exception that reached C++: the script's message (`e.message`, or the text of a thrown
// non-error) and its stack (an engine Exception, so every catch that logs one logs the stack too).
// Thrown back into the scripts of the same environment uncaught, it rethrows the original exception
// value.
class ScriptError : public Platform::Exception {
 public:
  // `place`: "file:line:column" where it was thrown, when known; what() then reads "message at place".
  explicit ScriptError(std::string message, std::string stack = {}, std::shared_ptr<detail::JsRef> exception = {},
                       std::string place = {})
      : Platform::Exception(place.empty() ? message : message + " at " + place, std::move(stack)),
        m_message(std::move(message)),
        m_place(std::move(place)),
        m_exception(std::move(exception)) {}

  const std::string& Message() const { return m_message; }
  const std::string& Place() const { return m_place; }
  const std::shared_ptr<detail::JsRef>& ExceptionValue() const { return m_exception; }

 private:
  std::string m_message;
  std::string m_place;
  std::shared_ptr<detail::JsRef> m_exception;
};

// Thrown by host code (and by the binding layer on bad arguments) to raise a TypeError in the
// calling script instead of a plain Error.
class ScriptTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raises a RangeError in the calling script (a number outside the range of its parameter).
class ScriptRangeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Platform
