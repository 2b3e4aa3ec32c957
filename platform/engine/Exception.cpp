/*
 * Turns a caught exception of any type into one log entry.
 */
#include "platform/engine/Exception.h"

#include <string>

#include "platform/engine/Log.h"

namespace Platform {

void LogCaughtException(std::exception_ptr error, std::string_view where) {
  if (!error) return;
  std::string message;
  std::string stack;
  try {
    // Rethrowing lets the handlers pick by type; Exception must come before its base
    // std::exception, or its stack would be lost.
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    message = e.what();
    stack = e.Stack();
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "unknown error";
  }
  if (stack.empty() && !where.empty()) {
    stack = "at ";
    stack += where;
  }
  Log::Exception(message, stack);
}

}  // namespace Platform
