#pragma once
// The position of a scene object in the hierarchy and in space. Main thread only.
// Every scene object has exactly one transform, its first component. Derived transforms (the UI
// toolkit's rect transform) replace it through GameObject::AddComponent<Derived>(), which keeps the
// hierarchy and calls TakeOver; the virtual hooks tell a derived transform about changes.
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Platform {

class Transform : public Component {
 public:
  Transform() = default;

  Transform* GetParent() const { return m_parent; }
  // Moves this object under `parent` (null: to the roots of its scene), appended as the last child.
  // With worldPositionStays the world position, rotation and scale are kept. A parent inside this
  // object's own subtree is refused with an error in the log. The object joins the parent's scene.
  void SetParent(Transform* parent, bool worldPositionStays = true);

  int GetChildCount() const { return static_cast<int>(m_children.size()); }
  // Null for an index out of range.
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return m_children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by relative path ("Panel/Button"), active or not; null when absent.
  Transform* Find(std::string_view path) const;
  Transform* GetRoot() const;
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too
  // "Root/Child/..." of this object.
  std::string GetPath() const;

  Vector3 GetLocalPosition() const { return m_localPosition; }
  void SetLocalPosition(const Vector3& p);
  Quaternion GetLocalRotation() const { return m_localRotation; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 GetLocalEulerAngles() const { return m_localRotation.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
  Vector3 GetLocalScale() const { return m_localScale; }
  void SetLocalScale(const Vector3& s);

  Vector3 GetPosition() const;
  void SetPosition(const Vector3& world);
  Quaternion GetRotation() const;
  void SetRotation(const Quaternion& world);
  Vector3 GetLossyScale() const;
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;

 protected:
  // Hooks for derived transforms.
  virtual void OnTransformParentChanged() {}
  virtual void OnTransformChildrenChanged() {}
  virtual void OnLocalTransformChanged() {}
  // Called on a new transform that replaces `previous` on the same object (hierarchy already moved
  // over); the default copies the local position, rotation and scale.
  virtual void TakeOver(const Transform& previous);

 private:
  friend class GameObject;
  friend class World;
  void NotifyLocalChanged();

  Transform* m_parent = nullptr;
  std::vector<Transform*> m_children;
  Vector3 m_localPosition;
  Quaternion m_localRotation;
  Vector3 m_localScale = Vector3::One();
};

}  // namespace Platform
