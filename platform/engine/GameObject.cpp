/*
 * Keeps a scene object's components, active flag and transform links consistent, and hands what
 * concerns the whole scene to the World. Creation and searches go to the current engine's world,
 * while changes to an existing object go to the world it was built with. The transform stays at
 * index 0 of the component list.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/World.h"

namespace Platform {

GameObject::GameObject(World& world, std::string name) : m_world(&world), m_name(std::move(name)) {}

GameObject::~GameObject() {
  // Components go in reverse order, the transform last.
  while (!m_components.empty()) m_components.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return CurrentEngine().GetWorld().CreateGameObject(std::move(name), parent);
}

// AddComponent sets this around a component's constructor and then restores the earlier value, so
// nested constructions work.
GameObject*& GameObject::ConstructingOwner() {
  static GameObject* owner = nullptr;  // main thread only
  return owner;
}

void GameObject::SetActive(bool active) {
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  m_world->RefreshActive(*this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // Owner and list entry are set before the world is told, because that call can run Awake at
  // once.
  raw->m_gameObject = this;
  m_components.push_back(std::move(component));
  m_world->OnComponentAdded(*raw);
  return raw;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
  Transform* old = m_transform;
  Transform* t = transform.get();
  t->m_gameObject = this;
  t->m_parent = old->m_parent;
  // Swaps in place, so the object keeps its position among its siblings.
  if (t->m_parent) std::replace(t->m_parent->m_children.begin(), t->m_parent->m_children.end(), old, t);
  t->m_children = std::move(old->m_children);
  old->m_children.clear();
  for (Transform* child : t->m_children) child->m_parent = t;
  // Must come before the last line, which destroys the old transform.
  t->TakeOver(*old);
  m_transform = t;
  m_components.front() = std::move(transform);  // frees the old transform
}

int GameObject::ChildCount() const { return m_transform->GetChildCount(); }
GameObject* GameObject::ChildAt(int index) const {
  Transform* t = m_transform->GetChild(index);
  return t ? t->GetGameObject() : nullptr;
}
GameObject* GameObject::ParentObject() const {
  Transform* p = m_transform->GetParent();
  return p ? p->GetGameObject() : nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) { return CurrentEngine().GetWorld().Find(nameOrPath); }

void GameObject::VisitObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit) {
  CurrentEngine().GetWorld().Visit(includeInactive, visit);
}

}  // namespace Platform
