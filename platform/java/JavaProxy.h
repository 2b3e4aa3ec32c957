#pragma once
// A host object that implements a Java interface given by its full name. Java calls a method of the
// interface on the Java object that stands for it (made on first use, by the product's
// NativeInvocationHandler), and the host handler registered under the method's name runs, on the Java
// thread that made the call. Java arguments arrive as values (JavaValue.h): ints, longs, booleans,
// floats and doubles unboxed, strings as texts, other objects as JavaObject handles, null as Null.
//
// Ownership: the Java object owns the host object; the host object keeps only a weak reference to
// the Java one. So a proxy that Java still holds (an SDK keeping a listener) stays alive however long
// Java keeps it, and a late callback never reaches freed memory; once Java lets it go and collects
// it, the host object goes too (or lives on if the host still holds it; the next use makes a new Java
// object). Handlers run on Java threads: they must be thread-safe and may not call scripts.
//
// Failures: a call with no handler of that name, arguments that do not fit the handler, or a handler
// that throws raises a Java exception at the caller (a JavaException from Java as itself, anything
// else as a java.lang.RuntimeException); no C++ exception unwinds into Java.
//
// Thread-safe. REQUIRES: made by std::make_shared (the Java side shares ownership); handlers are
// registered in the constructor only.
#include <jni.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "platform/java/JavaValue.h"
#include "platform/java/JniRefs.h"

namespace Platform::Java {

class JavaProxy : public std::enable_shared_from_this<JavaProxy> {
 public:
  explicit JavaProxy(std::string interfaceName);
  virtual ~JavaProxy();
  JavaProxy(const JavaProxy&) = delete;
  JavaProxy& operator=(const JavaProxy&) = delete;

  const std::string& InterfaceName() const { return m_interface; }

  // The Java object standing for this proxy: the one Java still holds, else a new one.
  LocalRef<jobject> JavaInstance(JNIEnv* env);

  // A Java call of `method` (on the calling Java thread). Default: the handler of that name.
  virtual JavaValue Invoke(const std::string& method, const JavaArgs& args);

 protected:
  // Registers the handler of Java calls of `method`. Parameter types: bool, int32_t, int64_t, float,
  // double, std::string (null reads as ""), JavaText, std::shared_ptr<JavaObject>, JavaValue.
  // `handler` is a callable returning void (a lambda, a function).
  template <class F>
  void On(std::string method, F handler) {
    On(std::move(method), std::move(handler), &F::operator());
  }

 private:
  template <class F, class C, class... A>
  void On(std::string method, F handler, void (C::*)(A...) const) {
    m_handlers[std::move(method)] = [handler = std::move(handler)](const JavaArgs& args) -> JavaValue {
      CheckArity(sizeof...(A), args.size());
      Apply<A...>(handler, args, std::index_sequence_for<A...>{});
      return {};
    };
  }
  template <class... A, class F, size_t... I>
  static void Apply(const F& handler, const JavaArgs& args, std::index_sequence<I...>) {
    handler(ArgAs<std::decay_t<A>>(args[I], I)...);
  }
  template <class T>
  static T ArgAs(const JavaValue& value, size_t index);
  static void CheckArity(size_t want, size_t got);

  const std::string m_interface;
  std::unordered_map<std::string, std::function<JavaValue(const JavaArgs&)>> m_handlers;  // constructor only
  std::mutex m_mutex;
  WeakRef m_java;  // guarded by m_mutex
};

template <>
bool JavaProxy::ArgAs<bool>(const JavaValue&, size_t);
template <>
int32_t JavaProxy::ArgAs<int32_t>(const JavaValue&, size_t);
template <>
int64_t JavaProxy::ArgAs<int64_t>(const JavaValue&, size_t);
template <>
float JavaProxy::ArgAs<float>(const JavaValue&, size_t);
template <>
double JavaProxy::ArgAs<double>(const JavaValue&, size_t);
template <>
std::string JavaProxy::ArgAs<std::string>(const JavaValue&, size_t);
template <>
JavaText JavaProxy::ArgAs<JavaText>(const JavaValue&, size_t);
template <>
std::shared_ptr<JavaObject> JavaProxy::ArgAs<std::shared_ptr<JavaObject>>(const JavaValue&, size_t);
template <>
JavaValue JavaProxy::ArgAs<JavaValue>(const JavaValue&, size_t);

}  // namespace Platform::Java
