#pragma once
// Holders of JNI references, one per kind, each with its own thread rule:
//   LocalRef<T>   owns a local reference. Valid only on the thread that made it, and only until the
//                 local frame it was made in is popped (it keeps that thread's JNIEnv).
//   GlobalRef<T>  owns a global reference. Thread-safe: may be used, copied and destroyed on any
//                 thread (a thread that is not attached yet is attached for the release).
//   WeakRef       owns a weak global reference; Lock gives a local reference, or none once Java has
//                 collected the object. Thread-safe like GlobalRef.
//   JavaParam<T>  borrows a reference owned by someone else (a native method's argument) and never
//                 deletes it; valid only during the call that handed it over.
//   LocalFrame    a pushed local frame, popped when it goes out of scope: every local reference made
//                 inside is freed then (Keep carries one result out).
#include <jni.h>

#include <utility>

namespace Platform::Java {

// The current thread's env when the VM runs (attaching the thread), else null. JavaVm.cpp.
JNIEnv* EnvIfRunning() noexcept;

template <class T = jobject>
class JavaParam {
 public:
  JavaParam() = default;
  JavaParam(T obj) : m_obj(obj) {}  // NOLINT: borrowing is implicit by design
  T Get() const { return m_obj; }
  explicit operator bool() const { return m_obj != nullptr; }

 private:
  T m_obj = nullptr;
};

template <class T = jobject>
class LocalRef {
 public:
  LocalRef() = default;
  LocalRef(JNIEnv* env, T obj) : m_env(env), m_obj(obj) {}
  LocalRef(LocalRef&& other) noexcept : m_env(other.m_env), m_obj(std::exchange(other.m_obj, nullptr)) {}
  LocalRef& operator=(LocalRef&& other) noexcept {
    if (this != &other) {
      Reset();
      m_env = other.m_env;
      m_obj = std::exchange(other.m_obj, nullptr);
    }
    return *this;
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  ~LocalRef() { Reset(); }

  T Get() const { return m_obj; }
  JNIEnv* Env() const { return m_env; }
  explicit operator bool() const { return m_obj != nullptr; }
  // Hands the reference over (a native method returning it to Java); the holder forgets it.
  T Release() { return std::exchange(m_obj, nullptr); }
  void Reset() {
    if (m_obj) m_env->DeleteLocalRef(m_obj);
    m_obj = nullptr;
  }

 private:
  JNIEnv* m_env = nullptr;
  T m_obj = nullptr;
};

template <class T = jobject>
class GlobalRef {
 public:
  GlobalRef() = default;
  GlobalRef(JNIEnv* env, T obj) : m_obj(obj ? static_cast<T>(env->NewGlobalRef(obj)) : nullptr) {}
  GlobalRef(const GlobalRef& other) : m_obj(Dup(other.m_obj)) {}
  GlobalRef& operator=(const GlobalRef& other) {
    if (this != &other) {
      Reset();
      m_obj = Dup(other.m_obj);
    }
    return *this;
  }
  GlobalRef(GlobalRef&& other) noexcept : m_obj(std::exchange(other.m_obj, nullptr)) {}
  GlobalRef& operator=(GlobalRef&& other) noexcept {
    if (this != &other) {
      Reset();
      m_obj = std::exchange(other.m_obj, nullptr);
    }
    return *this;
  }
  ~GlobalRef() { Reset(); }

  T Get() const { return m_obj; }
  explicit operator bool() const { return m_obj != nullptr; }
  void Reset() {
    if (m_obj)
      if (JNIEnv* env = EnvIfRunning()) env->DeleteGlobalRef(m_obj);
    m_obj = nullptr;
  }

 private:
  static T Dup(T obj) {
    JNIEnv* env = obj ? EnvIfRunning() : nullptr;
    return env ? static_cast<T>(env->NewGlobalRef(obj)) : nullptr;
  }
  T m_obj = nullptr;
};

class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(JNIEnv* env, jobject obj) : m_obj(obj ? env->NewWeakGlobalRef(obj) : nullptr) {}
  WeakRef(WeakRef&& other) noexcept : m_obj(std::exchange(other.m_obj, nullptr)) {}
  WeakRef& operator=(WeakRef&& other) noexcept {
    if (this != &other) {
      Reset();
      m_obj = std::exchange(other.m_obj, nullptr);
    }
    return *this;
  }
  WeakRef(const WeakRef&) = delete;
  WeakRef& operator=(const WeakRef&) = delete;
  ~WeakRef() { Reset(); }

  // A local reference to the object, or none when there is no object or Java has collected it.
  LocalRef<jobject> Lock(JNIEnv* env) const { return LocalRef<jobject>(env, m_obj ? env->NewLocalRef(m_obj) : nullptr); }
  void Reset() {
    if (m_obj)
      if (JNIEnv* env = EnvIfRunning()) env->DeleteWeakGlobalRef(m_obj);
    m_obj = nullptr;
  }

 private:
  jweak m_obj = nullptr;
};

class LocalFrame {
 public:
  // Throws JavaException when the VM cannot reserve `capacity` local references.
  LocalFrame(JNIEnv* env, int capacity);
  ~LocalFrame() {
    if (m_env) m_env->PopLocalFrame(nullptr);
  }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;

  // Pops the frame now, carrying `result` (a local reference of this frame) into the enclosing one.
  LocalRef<jobject> Keep(jobject result) {
    JNIEnv* env = std::exchange(m_env, nullptr);
    return LocalRef<jobject>(env, env->PopLocalFrame(result));
  }

 private:
  JNIEnv* m_env;
};

}  // namespace Platform::Java
