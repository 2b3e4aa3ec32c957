#pragma once
// Components and behaviours: what scene objects carry. Main thread only.
//
// A system component derives from Behaviour, overrides the steps it needs (public or not) and is
// added with GameObject::AddComponent<T>(). Settings are public fields with defaults set at
// construction; a scene or template builder fills them before the creation steps run.
//
// Steps, in the order the engine calls them:
//   Awake        once, when its scene object is first active in the hierarchy (for objects built by a
//                scene or template builder: after the builder returned, so every field is set);
//   OnEnable     after Awake and whenever the behaviour becomes enabled and active again;
//   Start        once, in the first-frame phase of the first frame in which it is enabled;
//   Update       every frame, per-frame phase, once started and while enabled and active;
//   LateUpdate   every frame, late phase, same conditions;
//   OnDisable    when disabled, deactivated or about to be destroyed;
//   OnDestroy    when destroyed (only if Awake ran);
//   OnApplicationPause / OnApplicationFocus / OnApplicationQuit  to awake behaviours of active objects.
// Behaviours that do not override Update or LateUpdate are dropped from those lists after one call,
// and SetUpdateActive/SetLateUpdateActive let a behaviour leave and rejoin them, so idle frames only
// visit behaviours with per-frame work. An exception thrown by any step is logged at exception level
// and the frame goes on.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Platform {

class GameObject;
class Transform;
class World;

class Component : public Object {
 public:
  GameObject* GetGameObject() const { return m_gameObject; }
  Transform* GetTransform() const;
  // The scene object's name.
  const std::string& GetName() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

  // True from the start of its destruction (disable and destroy steps running) on.
  bool IsBeingDestroyed() const { return m_destroying; }

  // "Type (object path)" for log lines.
  std::string Describe() const;
  // Class name for log lines (demangled type name).
  std::string TypeName() const;

 protected:
  // The scene object is already known during construction when created through AddComponent.
  Component();

 private:
  friend class GameObject;
  friend class World;
  GameObject* m_gameObject = nullptr;
  bool m_destroying = false;
};

// An animation event as the animation system delivers it: the function it names and one argument.
struct AnimationEvent {
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool GetEnabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  // Enabled and its scene object active in the hierarchy (and awake).
  bool IsActiveAndEnabled() const;

  // Routines (Routine.h). Starting fails with an error in the log when the scene object is inactive;
  // the returned handle then reads as not running.
  RoutineHandle StartCoroutine(Routine routine);
  RoutineHandle StartCoroutine(std::string name, Routine routine);
  // Starts the routine registered under `name` (RegisterRoutine); an unknown name logs an error.
  RoutineHandle StartCoroutine(const std::string& name);
  void StopCoroutine(const RoutineHandle& routine);
  // Stops every routine of this behaviour started under `name`.
  void StopCoroutine(const std::string& name);
  void StopAllCoroutines();
  void RegisterRoutine(std::string name, std::function<Routine()> factory);

  // Animation events that name `functionName` on this behaviour's scene object call `handler`.
  void RegisterAnimationEvent(std::string functionName, std::function<void(const AnimationEvent&)> handler);
  bool HasAnimationEvent(std::string_view functionName) const;

  // Sign-up for the per-frame and late steps (on by default for behaviours that override them).
  void SetUpdateActive(bool active);
  void SetLateUpdateActive(bool active);

 protected:
  Behaviour() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update();      // the default leaves the per-frame list
  virtual void LateUpdate();  // the default leaves the late list
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationFocus(bool focused) { (void)focused; }
  virtual void OnApplicationQuit() {}

 private:
  friend class World;
  friend class GameObject;
  friend class RoutineScheduler;

  bool m_enabled = true;
  bool m_awake = false;         // Awake has run
  bool m_enabledState = false;  // OnEnable ran and OnDisable has not yet
  bool m_started = false;
  bool m_startQueued = false;
  bool m_wantsUpdate = true;
  bool m_wantsLateUpdate = true;
  int m_updateIndex = -1;  // slot in the engine's per-frame list
  int m_lateIndex = -1;    // slot in the engine's late list
  std::vector<std::shared_ptr<detail::RoutineRecord>> m_routines;
  std::unordered_map<std::string, std::function<Routine()>> m_routineFactories;
  std::unordered_map<std::string, std::function<void(const AnimationEvent&)>> m_animationEvents;
};

}  // namespace Platform

#include "platform/engine/GameObject.h"
