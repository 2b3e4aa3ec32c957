#pragma once
// A reference to a Java object: instance calls with typed results, static calls on the object's
// class, field reads and writes, and release of the reference. Thread-safe: the object holds a global
// reference, so it may be used and destroyed on any thread; each call runs on the calling thread.
// Look-up and result rules: JavaClass.h.
//
// Dispose releases the reference at once (calls made meanwhile on other threads finish first); any
// later use throws a JavaException (java.lang.IllegalStateException).
#include <jni.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/java/JavaClass.h"
#include "platform/java/JavaValue.h"
#include "platform/java/JniRefs.h"

namespace Platform::Java {

class JavaObject {
 public:
  // A new object of the class `className` (JavaClass::ForName), made by the constructor that fits
  // `args`.
  JavaObject(std::string_view className, const JavaArgs& args = {});
  // Takes its own global reference to `obj` (any kind of reference).
  JavaObject(JNIEnv* env, jobject obj);
  // A handle of `obj`, or null when `obj` is a null reference.
  static std::shared_ptr<JavaObject> Wrap(JNIEnv* env, jobject obj);

  JavaObject(const JavaObject&) = delete;
  JavaObject& operator=(const JavaObject&) = delete;

  // The object's own class (resolved on first use, then kept).
  const JavaClass& Class() const;

  // An instance call whose result, if any, is dropped.
  void Call(std::string_view method, const JavaArgs& args = {}) const;
  template <class T>
  T Call(std::string_view method, const JavaArgs& args = {}) const;

  // Static calls on the object's class.
  void CallStatic(std::string_view method, const JavaArgs& args = {}) const;
  template <class T>
  T CallStatic(std::string_view method, const JavaArgs& args = {}) const;

  template <class T>
  T Get(std::string_view field) const;
  void Set(std::string_view field, const JavaValue& value) const;

  // Java's toString() of the object ("null" once disposed).
  std::string ToString() const;

  void Dispose();
  bool IsDisposed() const;

  // The reference, kept alive by the returned holder. Throws once disposed.
  std::shared_ptr<const GlobalRef<jobject>> Ref() const;

 private:
  mutable std::mutex m_mutex;
  std::shared_ptr<const GlobalRef<jobject>> m_ref;  // guarded by m_mutex; null once disposed
  // Classes live for the process, so the pointer stays valid once set.
  mutable std::atomic<const JavaClass*> m_class{nullptr};
};

}  // namespace Platform::Java
