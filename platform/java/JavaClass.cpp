/*
 * Finds Java classes and passes static calls, field access and construction on to the detail
 * functions. A process-wide registry under its own mutex hands out the shared JavaClass objects,
 * whether a class is asked for by name or met as a jclass. Members are called with a null
 * receiver, which marks them as static, and raw results are then converted to the type asked for.
 */
#include "platform/java/JavaClass.h"

#include <algorithm>

#include "platform/java/JavaError.h"
#include "platform/java/JavaInternal.h"
#include "platform/java/JavaObject.h"
#include "platform/java/JavaVm.h"

namespace Platform::Java {

namespace {

// Every class met, by name; a name may stand for classes of several loaders. Never destroyed.
struct ClassRegistry {
  std::mutex mutex;
  std::unordered_map<std::string, std::vector<std::shared_ptr<JavaClass>>> byName;  // guarded
};
// Allocated once and left on the heap, so it stays usable while other static objects are destroyed
// at exit.
ClassRegistry& Registry() {
  static auto* registry = new ClassRegistry;
  return *registry;
}

// Search and insertion happen under one lock, so two threads that bring the same class get the
// same object. Names alone do not decide: IsSameObject keeps equally named classes of different
// loaders apart.
std::shared_ptr<JavaClass> Register(JNIEnv* env, jclass cls, std::string name) {
  ClassRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto& list = r.byName[name];
  for (const auto& c : list)
    if (env->IsSameObject(c->Get(), cls)) return c;
  list.push_back(std::make_shared<JavaClass>(env, cls, std::move(name)));
  return list.back();
}

}  // namespace

std::shared_ptr<JavaClass> JavaClass::ForName(std::string_view fullName) {
  const std::string name(fullName);
  {
    // The lock ends with this block, because FindClass may run Java code and Register takes the
    // same non-recursive mutex. Two threads may both miss here; Register then gives them one
    // object.
    ClassRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.byName.find(name);
    if (it != r.byName.end() && !it->second.empty()) return it->second.front();
  }
  JNIEnv* env = JavaVm::Env();
  std::string path = name;
  // JNI wants slashes: "android.os.Build$VERSION" becomes "android/os/Build$VERSION".
  std::replace(path.begin(), path.end(), '.', '/');
  LocalRef<jclass> cls(env, env->FindClass(path.c_str()));
  if (!cls) {
    // The failed look-up leaves a Java exception pending, which must be cleared before this thread
    // makes further JNI calls.
    env->ExceptionClear();
    throw JavaException("java.lang.NoClassDefFoundError", "no Java class " + name);
  }
  return Register(env, cls.Get(), name);
}

std::shared_ptr<JavaClass> detail::ClassOf(JNIEnv* env, jclass cls) {
  return Register(env, cls, ClassNameOf(env, cls));
}

JavaClass::JavaClass(JNIEnv* env, jclass cls, std::string name) : m_name(std::move(name)), m_class(env, cls) {}

std::shared_ptr<JavaObject> JavaClass::New(const JavaArgs& args) const {
  JNIEnv* env = JavaVm::Env();
  LocalRef<jobject> obj = detail::Construct(env, *this, args);
  return std::make_shared<JavaObject>(env, obj.Get());
}

void JavaClass::CallStatic(std::string_view method, const JavaArgs& args) const {
  JNIEnv* env = JavaVm::Env();
  detail::CallMethod(env, *this, nullptr, method, args);
}

template <class T>
T JavaClass::CallStatic(std::string_view method, const JavaArgs& args) const {
  JNIEnv* env = JavaVm::Env();
  detail::RawResult r = detail::CallMethod(env, *this, nullptr, method, args);
  return detail::ResultAs<T>(env, r, m_name, method);
}

template <class T>
T JavaClass::GetStatic(std::string_view field) const {
  JNIEnv* env = JavaVm::Env();
  detail::RawResult r = detail::ReadField(env, *this, nullptr, field);
  return detail::ResultAs<T>(env, r, m_name, field);
}

void JavaClass::SetStatic(std::string_view field, const JavaValue& value) const {
  detail::WriteField(JavaVm::Env(), *this, nullptr, field, value);
}

// The template bodies are in this source file, so each result type needs an explicit instantiation
// here; a type not listed fails at link time.
#define GH_JAVA_CLASS_RESULT(T)                                                     \
  template T JavaClass::CallStatic<T>(std::string_view, const JavaArgs&) const; \
  template T JavaClass::GetStatic<T>(std::string_view) const;
GH_JAVA_CLASS_RESULT(bool)
GH_JAVA_CLASS_RESULT(int32_t)
GH_JAVA_CLASS_RESULT(int64_t)
GH_JAVA_CLASS_RESULT(float)
GH_JAVA_CLASS_RESULT(double)
GH_JAVA_CLASS_RESULT(JavaText)
GH_JAVA_CLASS_RESULT(std::shared_ptr<JavaObject>)
GH_JAVA_CLASS_RESULT(JavaBytes)
GH_JAVA_CLASS_RESULT(JavaIntArray)
GH_JAVA_CLASS_RESULT(JavaTextArray)
GH_JAVA_CLASS_RESULT(JavaObjectArray)
#undef GH_JAVA_CLASS_RESULT

}  // namespace Platform::Java
