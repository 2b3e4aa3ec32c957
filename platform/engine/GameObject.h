#pragma once
// Scene objects. Main thread only.
//
// A scene object has a name, a transform (parent and children), an active flag of its own and one
// that follows from its parents, and components. It belongs to a scene; objects kept across scene
// loads (Object::DontDestroyOnLoad) belong to the engine's kept scene. Lookups by type find derived
// types too (and interfaces a component implements).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"

namespace Platform {

class Scene;
class Transform;
class World;

class GameObject final : public Object {
 public:
  // Creates an active object with a plain transform in the current engine's active scene (or the
  // scene being built), optionally under `parent`.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

  ~GameObject() override;

  const std::string& GetName() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  Transform* GetTransform() const { return m_transform; }
  Scene* GetScene() const { return m_scene; }
  World& GetWorld() const { return *m_world; }

  bool ActiveSelf() const { return m_activeSelf; }
  bool ActiveInHierarchy() const { return m_activeInHierarchy; }
  // Activating runs the creation and enable steps of its subtree, deactivating the disable steps and
  // ends the routines of its behaviours.
  void SetActive(bool active);

  // Adds a component of type T (default-constructed; the object is known inside T's constructor).
  // A T derived from Transform replaces the object's transform, keeping its place in the hierarchy.
  template <class T>
  T* AddComponent();

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object first, then its descendants depth-first; inactive ones only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }
  // Hierarchy walk without the transform's header.
  int ChildCount() const;
  GameObject* ChildAt(int index) const;
  GameObject* ParentObject() const;

  // The first active object named `nameOrPath` in the loaded scenes (then the kept scene). A path
  // with '/' matches the object's trailing ancestors ("Canvas/Panel"); a leading '/' anchors it at a
  // root ("/Canvas/Panel").
  static GameObject* Find(std::string_view nameOrPath);
  // Every object (active or not) carrying a component of type T / the first such component.
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

  // Delivers an animation event to the behaviours of this object that registered its function name.
  // Returns the number of handlers called.
  int SendAnimationEvent(const AnimationEvent& event);

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  GameObject(World& world, std::string name);

  Component* AttachComponent(std::unique_ptr<Component> component);
  void ReplaceTransform(std::unique_ptr<Transform> transform);
  static GameObject*& ConstructingOwner();  // the object a component is being constructed for
  static void VisitObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit);

  World* m_world;
  std::string m_name;
  Scene* m_scene = nullptr;
  Transform* m_transform = nullptr;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = false;
  bool m_destroying = false;
  std::vector<std::unique_ptr<Component>> m_components;  // the transform first
};

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  GameObject*& owner = ConstructingOwner();
  GameObject* previous = owner;
  owner = this;
  std::unique_ptr<T> component;
  try {
    component = std::make_unique<T>();
  } catch (...) {
    owner = previous;
    throw;
  }
  owner = previous;
  T* raw = component.get();
  if constexpr (std::is_base_of_v<Transform, T>) {
    ReplaceTransform(std::move(component));
  } else {
    AttachComponent(std::move(component));
  }
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : m_components)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : m_components)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !m_activeInHierarchy) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (int i = 0, n = ChildCount(); i < n; ++i)
    if (T* t = ChildAt(i)->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !m_activeInHierarchy) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (int i = 0, n = ChildCount(); i < n; ++i)
    for (T* t : ChildAt(i)->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* go = this; go; go = go->ParentObject()) {
    if (!includeInactive && !go->m_activeInHierarchy) continue;
    if (T* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
  std::vector<T*> out;
  for (const GameObject* go = this; go; go = go->ParentObject()) {
    if (!includeInactive && !go->m_activeInHierarchy) continue;
    for (T* c : go->GetComponents<T>()) out.push_back(c);
  }
  return out;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  VisitObjects(includeInactive, [&](GameObject& go) {
    found = go.GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  VisitObjects(includeInactive, [&](GameObject& go) {
    for (T* c : go.GetComponents<T>()) out.push_back(c);
    return true;
  });
  return out;
}

// Component's lookups go through its scene object.
template <class T>
T* Component::GetComponent() const {
  return m_gameObject->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return m_gameObject->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return m_gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return m_gameObject->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const {
  return m_gameObject->GetComponentsInParent<T>(includeInactive);
}

}  // namespace Platform

#include "platform/engine/Transform.h"
