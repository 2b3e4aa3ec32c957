#pragma once
// The base of everything the engine owns (scene objects, components, scenes), and the weak handle
// through which everyone else refers to them. Main thread only.
//
// The engine owns every Object. Code that keeps a reference across frames (routines, tasks, tweens,
// callbacks, script views) keeps a Handle, which reads as null once the object has been destroyed.
// Destroy requests are carried out at the end of the frame; until then the object stays usable.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace Platform {

class Engine;

namespace detail {
struct LifeFlag {
  bool alive = true;
};
}  // namespace detail

template <class T>
class Handle;

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Unique for the process's lifetime, never reused.
  int64_t GetInstanceID() const { return m_instanceId; }

  // Destroys the object (a scene object with its children and components, or one component) at the
  // end of the current frame, or once `delaySeconds` of game time have passed. A null object or one
  // already destroyed does nothing.
  static void Destroy(Object* object, float delaySeconds = 0.0f);
  // Destroys at once: disable and destroy steps run now, and handles read null on return.
  static void DestroyImmediate(Object* object);
  // Keeps a root scene object (or the root object of a component) across single scene loads.
  static void DontDestroyOnLoad(Object* object);

  // True once Destroy was asked for (the object still exists until the end of the frame).
  bool IsDestroyRequested() const { return m_destroyRequested; }

 protected:
  Object();

 private:
  template <class T>
  friend class Handle;
  friend class World;

  int64_t m_instanceId;
  bool m_destroyRequested = false;
  std::shared_ptr<detail::LifeFlag> m_life;  // handle source; cleared in the destructor
};

// A weak reference to an engine object: Get() is null once the object has been destroyed (freed at
// the end of the frame of its Destroy, or at once by DestroyImmediate). Cheap to copy.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) {
    if (object) {
      m_life = static_cast<const Object*>(object)->m_life;
      m_ptr = object;
    }
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : m_life(other.m_life), m_ptr(other.m_ptr) {}

  T* Get() const { return m_life && m_life->alive ? m_ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  void Reset() {
    m_life.reset();
    m_ptr = nullptr;
  }

  template <class U>
  bool operator==(const Handle<U>& other) const {
    return Get() == other.Get();
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  template <class U>
  friend class Handle;
  std::shared_ptr<const detail::LifeFlag> m_life;
  T* m_ptr = nullptr;
};

// Casts an engine object; null for null or a different type.
template <class T, class U>
T* As(U* object) {
  return dynamic_cast<T*>(object);
}

}  // namespace Platform
