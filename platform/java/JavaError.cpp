#include "platform/java/JavaError.h"

#include <algorithm>

#include "platform/java/JavaInternal.h"
#include "platform/java/JavaText.h"

namespace Platform::Java {

namespace {

std::string Describe(const std::string& className, const std::string& message) {
  if (className.empty()) return message;
  return message.empty() ? className : className + ": " + message;
}

// Throws a new `cls` with `message` (a Java string, so any text survives); ThrowNew if it has no
// (String) constructor.
void ThrowWithMessage(JNIEnv* env, jclass cls, const std::string& message) {
  jmethodID ctor = env->GetMethodID(cls, "<init>", "(Ljava/lang/String;)V");
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (ctor) {
    LocalRef<jstring> text = NewJavaString(env, message);
    LocalRef<jobject> error(env, env->NewObject(cls, ctor, text.Get()));
    if (error && !env->ExceptionCheck()) {
      env->Throw(static_cast<jthrowable>(error.Get()));
      return;
    }
    if (env->ExceptionCheck()) env->ExceptionClear();
  }
  env->ThrowNew(cls, message.c_str());
}

}  // namespace

JavaException::JavaException(std::string className, std::string message,
                             std::shared_ptr<GlobalRef<jthrowable>> throwable)
    : std::runtime_error(Describe(className, message)),
      m_className(std::move(className)),
      m_message(std::move(message)),
      m_throwable(std::move(throwable)) {}

JavaUnavailable::JavaUnavailable(const std::string& reason) : JavaException("", "SDK not available: " + reason) {}

void ThrowPendingJavaException(JNIEnv* env) {
  LocalRef<jthrowable> error(env, env->ExceptionOccurred());
  env->ExceptionClear();
  if (!error) throw JavaException("java.lang.Error", "a Java call failed without an exception");
  if (!detail::TypesReady()) throw JavaException("java.lang.Throwable", "a Java exception while the VM starts");
  const detail::JavaTypes& t = detail::Types();
  std::string className = "java.lang.Throwable", message;
  LocalRef<jclass> cls(env, env->GetObjectClass(error.Get()));
  LocalRef<jstring> name(env, static_cast<jstring>(env->CallObjectMethod(cls.Get(), t.classGetName)));
  if (env->ExceptionCheck())
    env->ExceptionClear();
  else if (name)
    className = JavaStringToUtf8(env, name.Get());
  LocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(error.Get(), t.throwableGetMessage)));
  if (env->ExceptionCheck())
    env->ExceptionClear();
  else if (text)
    message = JavaStringToUtf8(env, text.Get());
  throw JavaException(std::move(className), std::move(message),
                      std::make_shared<GlobalRef<jthrowable>>(env, error.Get()));
}

void RaiseInJava(JNIEnv* env, std::exception_ptr error) noexcept {
  try {
    try {
      std::rethrow_exception(error);
    } catch (const JavaException& e) {
      if (e.Throwable() && e.Throwable()->Get()) {
        env->Throw(e.Throwable()->Get());
        return;
      }
      std::string name = e.ClassName();
      std::replace(name.begin(), name.end(), '.', '/');
      LocalRef<jclass> cls(env, name.empty() ? nullptr : env->FindClass(name.c_str()));
      if (env->ExceptionCheck()) env->ExceptionClear();
      if (cls && env->IsAssignableFrom(cls.Get(), detail::Types().throwable.Get())) {
        ThrowWithMessage(env, cls.Get(), e.JavaMessage());
        return;
      }
      ThrowWithMessage(env, detail::Types().runtimeException.Get(), e.what());
    } catch (const std::exception& e) {
      ThrowWithMessage(env, detail::Types().runtimeException.Get(), e.what());
    } catch (...) {
      ThrowWithMessage(env, detail::Types().runtimeException.Get(), "the host failed with an unknown error");
    }
  } catch (...) {
    // Nothing may unwind into Java; a failure to raise leaves Java with no exception.
  }
}

}  // namespace Platform::Java

namespace Platform::Java {

LocalFrame::LocalFrame(JNIEnv* env, int capacity) : m_env(env) {
  if (env->PushLocalFrame(capacity) != 0) {
    m_env = nullptr;
    ThrowPendingJavaException(env);
  }
}

}  // namespace Platform::Java
