/*
 * Runs Java calls and field access by name on one Java object, held through a shared global
 * reference. Instance calls and field access copy the holder under the mutex and then work
 * unlocked, so a long Java call does not block other threads, and Dispose can drop the member
 * while a running call keeps its own copy. The class is resolved once and cached in an atomic,
 * outside the mutex. Results come back raw from the detail helpers and are turned into the
 * requested type last.
 */
#include "platform/java/JavaObject.h"

#include "platform/java/JavaError.h"
#include "platform/java/JavaInternal.h"
#include "platform/java/JavaText.h"
#include "platform/java/JavaVm.h"

namespace Platform::Java {

// The class is already known here, so it is cached at once. The global reference must be made
// before the local one goes out of scope at the end of the constructor.
JavaObject::JavaObject(std::string_view className, const JavaArgs& args) {
  std::shared_ptr<JavaClass> cls = JavaClass::ForName(className);
  JNIEnv* env = JavaVm::Env();
  LocalRef<jobject> obj = detail::Construct(env, *cls, args);
  m_ref = std::make_shared<const GlobalRef<jobject>>(env, obj.Get());
  m_class.store(cls.get());
}

JavaObject::JavaObject(JNIEnv* env, jobject obj) : m_ref(std::make_shared<const GlobalRef<jobject>>(env, obj)) {}

std::shared_ptr<JavaObject> JavaObject::Wrap(JNIEnv* env, jobject obj) {
  if (!obj) return nullptr;
  return std::make_shared<JavaObject>(env, obj);
}

std::shared_ptr<const GlobalRef<jobject>> JavaObject::Ref() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_ref) throw JavaException("java.lang.IllegalStateException", "the Java object has been released");
  return m_ref;
}

// Threads that meet on first use may each resolve the class and store it; no lock is needed,
// because the acquire load pairs with the release store below.
const JavaClass& JavaObject::Class() const {
  if (const JavaClass* c = m_class.load(std::memory_order_acquire)) return *c;
  auto ref = Ref();
  JNIEnv* env = JavaVm::Env();
  LocalRef<jclass> cls(env, env->GetObjectClass(ref->Get()));
  const JavaClass* c = detail::ClassOf(env, cls.Get()).get();
  m_class.store(c, std::memory_order_release);
  return *c;
}

void JavaObject::Call(std::string_view method, const JavaArgs& args) const {
  // Keeps the global reference alive until the Java call returns, even if another thread disposes
  // this object meanwhile.
  auto ref = Ref();
  detail::CallMethod(JavaVm::Env(), Class(), ref->Get(), method, args);
}

template <class T>
T JavaObject::Call(std::string_view method, const JavaArgs& args) const {
  auto ref = Ref();
  JNIEnv* env = JavaVm::Env();
  const JavaClass& cls = Class();
  detail::RawResult r = detail::CallMethod(env, cls, ref->Get(), method, args);
  return detail::ResultAs<T>(env, r, cls.Name(), method);
}

void JavaObject::CallStatic(std::string_view method, const JavaArgs& args) const { Class().CallStatic(method, args); }

template <class T>
T JavaObject::CallStatic(std::string_view method, const JavaArgs& args) const {
  return Class().CallStatic<T>(method, args);
}

template <class T>
T JavaObject::Get(std::string_view field) const {
  auto ref = Ref();
  JNIEnv* env = JavaVm::Env();
  const JavaClass& cls = Class();
  detail::RawResult r = detail::ReadField(env, cls, ref->Get(), field);
  return detail::ResultAs<T>(env, r, cls.Name(), field);
}

void JavaObject::Set(std::string_view field, const JavaValue& value) const {
  auto ref = Ref();
  detail::WriteField(JavaVm::Env(), Class(), ref->Get(), field, value);
}

// Reads the member directly because Ref() would throw on a disposed object. A Java toString() that
// returns null also gives "null".
std::string JavaObject::ToString() const {
  std::shared_ptr<const GlobalRef<jobject>> ref;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    ref = m_ref;
  }
  if (!ref) return "null";
  JNIEnv* env = JavaVm::Env();
  LocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(ref->Get(), detail::Types().objectToString)));
  // Must come before the text is read: JNI forbids most calls while an exception is pending.
  CheckJava(env);
  return JavaStringOrNull(env, text.Get()).value_or("null");
}

void JavaObject::Dispose() {
  // Declared before the lock so that it is destroyed after it: the global reference, if this was
  // its last holder, is then deleted with the mutex already free.
  std::shared_ptr<const GlobalRef<jobject>> released;
  std::lock_guard<std::mutex> lock(m_mutex);
  released = std::move(m_ref);
}

bool JavaObject::IsDisposed() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_ref == nullptr;
}

// The template bodies exist only in this source file, so other files can link only against the
// result types instantiated here; a new result type needs its own line.
#define GH_JAVA_OBJECT_RESULT(T)                                                      \
  template T JavaObject::Call<T>(std::string_view, const JavaArgs&) const;       \
  template T JavaObject::CallStatic<T>(std::string_view, const JavaArgs&) const; \
  template T JavaObject::Get<T>(std::string_view) const;
GH_JAVA_OBJECT_RESULT(bool)
GH_JAVA_OBJECT_RESULT(int32_t)
GH_JAVA_OBJECT_RESULT(int64_t)
GH_JAVA_OBJECT_RESULT(float)
GH_JAVA_OBJECT_RESULT(double)
GH_JAVA_OBJECT_RESULT(JavaText)
GH_JAVA_OBJECT_RESULT(std::shared_ptr<JavaObject>)
GH_JAVA_OBJECT_RESULT(JavaBytes)
GH_JAVA_OBJECT_RESULT(JavaIntArray)
GH_JAVA_OBJECT_RESULT(JavaTextArray)
GH_JAVA_OBJECT_RESULT(JavaObjectArray)
#undef GH_JAVA_OBJECT_RESULT

}  // namespace Platform::Java
