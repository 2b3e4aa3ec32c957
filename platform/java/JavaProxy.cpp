/*
 * Lets Java code call handlers written in C++ through a Java object that carries a numeric id.
 * JavaInstance registers the proxy under that id and has Java build the object; a Java call then
 * enters InvokeNative, which finds the proxy by id, converts the arguments, runs Invoke and
 * converts the result back. The registry's shared pointer is what keeps the proxy alive for Java,
 * until ReleaseNative removes it. RegisterProxyNatives must have run before Java can reach either
 * native function.
 */
#include "platform/java/JavaProxy.h"

#include "platform/java/JavaClass.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaInternal.h"
#include "platform/java/JavaObject.h"
#include "platform/java/JavaText.h"
#include "platform/java/JavaVm.h"
#include "platform/java/PeerRegistry.h"

namespace Platform::Java {

namespace {

// The proxies Java holds, by the id their invocation handler keeps. Never destroyed: Java threads may
// call in while the process exits.
detail::PeerRegistry<JavaProxy>& Peers() {
  static auto* peers = new detail::PeerRegistry<JavaProxy>;
  return *peers;
}

// C++ exceptions must not unwind through the JVM's frames, so whatever is thrown becomes a pending
// Java exception, and the null returned with it is ignored by Java.
jobject JNICALL InvokeNative(JNIEnv* env, jclass, jlong peer, jstring method, jobjectArray args) {
  try {
    // This shared pointer keeps the proxy alive to the end of the call, even if its registration
    // is removed meanwhile.
    std::shared_ptr<JavaProxy> proxy = Peers().Find(peer);
    if (!proxy) throw JavaException("java.lang.IllegalStateException", "the host object of this proxy is gone");
    const std::string name = JavaStringToUtf8(env, method);
    JavaArgs values;
    // Java passes a null array, not an empty one, when the interface method takes no parameters.
    const jsize n = args ? env->GetArrayLength(args) : 0;
    values.reserve(static_cast<size_t>(n));
    for (jsize i = 0; i < n; ++i) {
      // Freed on each pass, so a long argument list does not fill the local reference table.
      LocalRef<jobject> a(env, env->GetObjectArrayElement(args, i));
      values.push_back(detail::ValueFromJava(env, a.Get()));
    }
    JavaValue result = proxy->Invoke(name, values);
    // Release gives up ownership so that the local reference outlives this scope and can be
    // returned to Java.
    return detail::ValueToJava(env, result).Release();
  } catch (...) {
    RaiseInJava(env, std::current_exception());
    return nullptr;
  }
}

void JNICALL ReleaseNative(JNIEnv*, jclass, jlong peer) noexcept {
  try {
    Peers().Take(peer);  // the proxy goes here when nothing else holds it
  } catch (...) {
  }
}

}  // namespace

void detail::RegisterProxyNatives(JNIEnv* env) {
  // Names and signatures must match the static native methods of the handler class. J is the jlong
  // id; the JNIEnv and jclass parameters do not appear in a signature.
  JNINativeMethod methods[] = {
      {const_cast<char*>("invokeNative"),
       const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;"),
       reinterpret_cast<void*>(&InvokeNative)},
      {const_cast<char*>("release"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&ReleaseNative)},
  };
  if (env->RegisterNatives(Types().handler.Get(), methods, 2) != JNI_OK) ThrowPendingJavaException(env);
}

JavaProxy::JavaProxy(std::string interfaceName) : m_interface(std::move(interfaceName)) {}

JavaProxy::~JavaProxy() = default;

// The mutex is held throughout, so two threads asking at once get the same Java object instead of
// making one each.
LocalRef<jobject> JavaProxy::JavaInstance(JNIEnv* env) {
  std::lock_guard<std::mutex> lock(m_mutex);
  LocalRef<jobject> live = m_java.Lock(env);
  if (live) return live;
  std::shared_ptr<JavaClass> iface = JavaClass::ForName(m_interface);
  // Java needs the id to build its object, so registration comes first. The class look-up stands
  // before it, so a failed look-up leaves nothing registered.
  const int64_t id = Peers().Add(shared_from_this());
  jobject made = env->CallStaticObjectMethod(detail::Types().handler.Get(), detail::Types().handlerCreate, iface->Get(),
                                             static_cast<jlong>(id));
  if (env->ExceptionCheck()) {
    // Without this the registry would go on holding the proxy although no Java object was handed
    // out.
    Peers().Take(id);
    ThrowPendingJavaException(env);
  }
  LocalRef<jobject> obj(env, made);
  // Weak on purpose: a strong reference would form a cycle with the registry entry, and neither
  // side could ever be freed.
  m_java = WeakRef(env, obj.Get());
  return obj;
}

// Reads the handler map without a lock, which holds only while handlers are added in the
// constructor alone.
JavaValue JavaProxy::Invoke(const std::string& method, const JavaArgs& args) {
  auto it = m_handlers.find(method);
  if (it == m_handlers.end())
    throw JavaException("java.lang.UnsupportedOperationException",
                        "the host object implementing " + m_interface + " has no method " + method);
  try {
    return it->second(args);
  } catch (const JavaException& e) {
    // An exception that carries a Java throwable passes unchanged. One made in C++ keeps its class
    // name but gains the place: for interface a.B and method run, "takes 2 arguments, got 1"
    // becomes "a.B.run: takes 2 arguments, got 1".
    if (e.Throwable()) throw;
    throw JavaException(e.ClassName(), m_interface + "." + method + ": " + e.JavaMessage());
  }
}

// Runs before the arguments are unpacked, so indexing them by parameter position stays in range.
void JavaProxy::CheckArity(size_t want, size_t got) {
  if (want != got)
    throw JavaException("java.lang.IllegalArgumentException",
                        "takes " + std::to_string(want) + " arguments, got " + std::to_string(got));
}

namespace {
// The index counts from zero, so the first argument is reported as "argument 0".
[[noreturn]] void WrongArg(const JavaValue& value, size_t index, const char* wanted) {
  throw JavaException("java.lang.IllegalArgumentException", "argument " + std::to_string(index) + ": " +
                                                                 DescribeJavaValue(value) + " is not " + wanted);
}
}  // namespace

template <>
bool JavaProxy::ArgAs<bool>(const JavaValue& v, size_t i) {
  if (const bool* b = v.TryGet<bool>()) return *b;
  WrongArg(v, i, "a boolean");
}
template <>
int32_t JavaProxy::ArgAs<int32_t>(const JavaValue& v, size_t i) {
  if (const int32_t* x = v.TryGet<int32_t>()) return *x;
  WrongArg(v, i, "an int");
}
// Also accepts an int, which widens without loss; the int reader above does not take a long.
template <>
int64_t JavaProxy::ArgAs<int64_t>(const JavaValue& v, size_t i) {
  if (const int64_t* x = v.TryGet<int64_t>()) return *x;
  if (const int32_t* x = v.TryGet<int32_t>()) return *x;
  WrongArg(v, i, "a long");
}
// An int is accepted but may round above 2^24: 16777217 becomes 16777216. Longs and doubles are
// refused.
template <>
float JavaProxy::ArgAs<float>(const JavaValue& v, size_t i) {
  if (const float* x = v.TryGet<float>()) return *x;
  if (const int32_t* x = v.TryGet<int32_t>()) return static_cast<float>(*x);
  WrongArg(v, i, "a float");
}
// Floats and ints convert exactly; a long beyond 2^53 may round, as 9007199254740993 does to
// 9007199254740992.
template <>
double JavaProxy::ArgAs<double>(const JavaValue& v, size_t i) {
  if (const double* x = v.TryGet<double>()) return *x;
  if (const float* x = v.TryGet<float>()) return *x;
  if (const int32_t* x = v.TryGet<int32_t>()) return *x;
  if (const int64_t* x = v.TryGet<int64_t>()) return static_cast<double>(*x);
  WrongArg(v, i, "a double");
}
// Null stays distinct from an empty string here; the std::string reader below merges the two.
template <>
JavaText JavaProxy::ArgAs<JavaText>(const JavaValue& v, size_t i) {
  if (v.IsNull()) return std::nullopt;
  if (v.GetKind() == JavaValue::Kind::String) return v.Text();
  WrongArg(v, i, "a String");
}
template <>
std::string JavaProxy::ArgAs<std::string>(const JavaValue& v, size_t i) {
  return ArgAs<JavaText>(v, i).value_or(std::string());
}
template <>
std::shared_ptr<JavaObject> JavaProxy::ArgAs<std::shared_ptr<JavaObject>>(const JavaValue& v, size_t i) {
  if (v.IsNull()) return nullptr;
  if (const auto* o = v.TryGet<std::shared_ptr<JavaObject>>()) return *o;
  // Strings and boxes arrive unboxed; a handler that wants the object gets it made again.
  JNIEnv* env = JavaVm::Env();
  if (v.GetKind() == JavaValue::Kind::Proxy) WrongArg(v, i, "an object");
  LocalRef<jobject> obj = detail::ValueToJava(env, v);
  // Wrap takes its own global reference, so the local one may go on return.
  return JavaObject::Wrap(env, obj.Get());
}
// Cannot fail, so the index is unused; the handler checks the kind itself.
template <>
JavaValue JavaProxy::ArgAs<JavaValue>(const JavaValue& v, size_t) {
  return v;
}

}  // namespace Platform::Java
