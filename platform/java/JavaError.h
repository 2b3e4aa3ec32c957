#pragma once
// Errors of the Java interop. Thread-safe: errors are values; the functions act on the calling
// thread's env.
//
// A Java exception thrown by a call becomes a JavaException carrying the exception's class name and
// message (and the Java exception itself, so that it can be raised again in Java unchanged). Failures
// of the interop's own look-ups are JavaExceptions too, named after the Java error they stand for
// ("java.lang.NoSuchMethodError", "java.lang.NoSuchFieldError", "java.lang.ClassCastException"), so
// every failure reads the same way: "<class>: <message>".
#include <jni.h>

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/java/JniRefs.h"

namespace Platform::Java {

class JavaException : public std::runtime_error {
 public:
  JavaException(std::string className, std::string message, std::shared_ptr<GlobalRef<jthrowable>> throwable = nullptr);

  // The Java class of the exception ("java.lang.IllegalStateException"); empty for "not available".
  const std::string& ClassName() const { return m_className; }
  // Its message ("" when Java gave none).
  const std::string& JavaMessage() const { return m_message; }
  // The Java exception when the error came from Java; null otherwise.
  const std::shared_ptr<GlobalRef<jthrowable>>& Throwable() const { return m_throwable; }

 private:
  std::string m_className;
  std::string m_message;
  std::shared_ptr<GlobalRef<jthrowable>> m_throwable;
};

// No Java VM runs in this process (none could start): "SDK not available: <reason>".
class JavaUnavailable : public JavaException {
 public:
  explicit JavaUnavailable(const std::string& reason);
};

// REQUIRES: a Java exception is pending. Clears it and throws it as a JavaException.
[[noreturn]] void ThrowPendingJavaException(JNIEnv* env);

// Throws the pending Java exception, if any, as a JavaException.
inline void CheckJava(JNIEnv* env) {
  if (env->ExceptionCheck()) ThrowPendingJavaException(env);
}

// Inside a catch block of a native method called by Java: raises the caught C++ exception in Java
// (a JavaException from Java as the original exception, one of ours as its named class, anything else
// as a java.lang.RuntimeException), so that no C++ exception unwinds into Java. Never throws.
void RaiseInJava(JNIEnv* env, std::exception_ptr error) noexcept;

}  // namespace Platform::Java
