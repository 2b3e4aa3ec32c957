/*
 * Maintains the parent-child tree of transforms and converts between local and world space. Each
 * transform stores only local values; world values are worked out by walking up the parents on
 * every read, so no cache has to be invalidated. A reparented object must leave its old parent's
 * m_children, or its scene's m_roots if it had no parent, and enter the new list in step with
 * m_parent. The setters store a local value and then call NotifyLocalChanged.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/World.h"

namespace Platform {
namespace {

// An affine map: a 3x3 linear part (rows) and a translation.
struct Affine {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vector3 t;

  static Affine TRS(const Vector3& p, const Quaternion& q, const Vector3& s) {
    Affine a;
    // The columns are the images of the three axes, scaled first and then rotated.
    Vector3 cx = q * Vector3(s.x, 0, 0), cy = q * Vector3(0, s.y, 0), cz = q * Vector3(0, 0, s.z);
    a.m[0][0] = cx.x, a.m[1][0] = cx.y, a.m[2][0] = cx.z;
    a.m[0][1] = cy.x, a.m[1][1] = cy.y, a.m[2][1] = cy.z;
    a.m[0][2] = cz.x, a.m[1][2] = cz.y, a.m[2][2] = cz.z;
    a.t = p;
    return a;
  }
  Vector3 Linear(const Vector3& v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
  Vector3 Apply(const Vector3& v) const { return Linear(v) + t; }
  // The product applies b first and then this map, which is why a parent's map stands on the left.
  Affine operator*(const Affine& b) const {
    Affine r;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
    r.t = Apply(b.t);
    return r;
  }
  Affine Inverse() const {
    Affine r;
    float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // One zero scale axis, such as (1, 0, 1), is enough to get here. The result then only
    // subtracts the translation and undoes neither rotation nor scale.
    if (det == 0) {
      r.t = -t;  // a degenerate scale has no inverse; keep positions usable
      return r;
    }
    float inv = 1.0f / det;
    // The inverse of the linear part is its matrix of cofactors, transposed and divided by the
    // determinant.
    r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * inv;
    r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
    r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
    r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * inv;
    r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
    r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
    r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * inv;
    r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
    r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
    // From w = L * v + t follows v = L^-1 * w - L^-1 * t, so r.m must be filled before this line.
    r.t = -r.Linear(t);
    return r;
  }
};

Affine LocalToWorld(const Transform* t) {
  Affine a = Affine::TRS(t->GetLocalPosition(), t->GetLocalRotation(), t->GetLocalScale());
  // Each ancestor is multiplied on the left: for c under b under a the result is a * b * c.
  for (const Transform* p = t->GetParent(); p; p = p->GetParent())
    a = Affine::TRS(p->GetLocalPosition(), p->GetLocalRotation(), p->GetLocalScale()) * a;
  return a;
}

}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  GameObject* go = GetGameObject();
  // Setting the same parent again changes nothing: sibling order stays and no callback runs.
  if (parent == m_parent) return;
  if (go->m_destroying || (parent && parent->GetGameObject()->m_destroying)) return;
  // IsChildOf also counts the transform itself, so self-parenting is refused too. A cycle would
  // make every walk up the parents endless.
  if (parent && parent->IsChildOf(this)) {
    Log::Error("[Transform] SetParent: '" + parent->GetName() + "' lies inside '" + GetName() + "'");
    return;
  }
  Vector3 worldPos, worldScale;
  Quaternion worldRot;
  // Read before the links change, because world values are derived from the current parents.
  if (worldPositionStays) {
    worldPos = GetPosition();
    worldRot = GetRotation();
    worldScale = GetLossyScale();
  }
  World& world = go->GetWorld();
  Transform* oldParent = m_parent;
  if (oldParent) {
    auto& s = oldParent->m_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
  } else if (Scene* scene = go->m_scene) {
    scene->m_roots.erase(std::remove(scene->m_roots.begin(), scene->m_roots.end(), go), scene->m_roots.end());
  }
  m_parent = parent;
  if (parent) {
    parent->m_children.push_back(this);
    Scene* scene = parent->GetGameObject()->GetScene();
    // The whole subtree moves to the new parent's scene. The explicit stack avoids recursion on
    // deep trees.
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      t->GetGameObject()->m_scene = scene;
      for (Transform* c : t->m_children) stack.push_back(c);
    }
  } else if (Scene* scene = go->m_scene) {
    // An object without a parent stays in its scene and becomes the last root.
    scene->m_roots.push_back(go);
  }
  if (worldPositionStays) {
    // m_parent is already the new parent here, so the setters convert the saved world values into
    // its space.
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 parentScale = parent ? parent->GetLossyScale() : Vector3::One();
    // Reverses the per-axis product of GetLossyScale: world scale 6 under a parent scale of 2
    // gives local 3. Under a parent scale of 0 the world value is kept as it is.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    m_localScale = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                    div(worldScale.z, parentScale.z)};
    NotifyLocalChanged();
  }
  // The callbacks come after links and local values are final, so they see the finished move.
  if (oldParent) oldParent->OnTransformChildrenChanged();
  if (parent) parent->OnTransformChildrenChanged();
  OnTransformParentChanged();
  world.RefreshActive(*go);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(m_children.size())) return nullptr;
  return m_children[index];
}

int Transform::GetSiblingIndex() const {
  if (m_parent) {
    auto& s = m_parent->m_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
  }
  if (Scene* scene = GetGameObject()->GetScene()) {
    auto& r = scene->GetRootGameObjects();
    return static_cast<int>(std::find(r.begin(), r.end(), GetGameObject()) - r.begin());
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto move = [index](auto& list, auto* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C. Negative
    // values go to the front, large ones to the end.
    int i = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + i, item);
  };
  if (m_parent) {
    move(m_parent->m_children, this);
    // Sent even if the order stays the same; reordering scene roots sends no such callback.
    m_parent->OnTransformChildrenChanged();
  } else if (Scene* scene = GetGameObject()->GetScene()) {
    move(scene->m_roots, GetGameObject());
  }
}

void Transform::SetAsLastSibling() {
  // An object with neither parent nor scene counts as 1, which gives index 0.
  int count = m_parent ? m_parent->GetChildCount()
                       : (GetGameObject()->GetScene() ? GetGameObject()->GetScene()->GetRootCount() : 1);
  SetSiblingIndex(count - 1);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  size_t start = 0;
  // The <= lets an empty last part be looked up, so "a/" asks for a child of a with an empty name.
  // After the last part, start is size + 1 and the loop ends.
  while (t && start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view part = path.substr(start, slash - start);
    const Transform* next = nullptr;
    // The first match in sibling order is taken without backtracking: if two children are named a
    // and only the second holds b, "a/b" gives null.
    for (Transform* c : t->m_children)
      if (c->GetName() == part) {
        next = c;
        break;
      }
    t = next;
    start = slash + 1;
  }
  return const_cast<Transform*>(t);
}

Transform* Transform::GetRoot() const {
  const Transform* t = this;
  while (t->m_parent) t = t->m_parent;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  // Starts at this, so a transform counts as its own child. A null ancestor gives false, since the
  // loop ends before comparing null.
  for (const Transform* t = this; t; t = t->m_parent)
    if (t == ancestor) return true;
  return false;
}

std::string Transform::GetPath() const {
  std::string path = GetName();
  for (const Transform* p = m_parent; p; p = p->m_parent) path = p->GetName() + "/" + path;
  return path;
}

void Transform::NotifyLocalChanged() { OnLocalTransformChanged(); }

void Transform::SetLocalPosition(const Vector3& p) {
  m_localPosition = p;
  NotifyLocalChanged();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  m_localRotation = q;
  NotifyLocalChanged();
}
void Transform::SetLocalScale(const Vector3& s) {
  m_localScale = s;
  NotifyLocalChanged();
}

Vector3 Transform::GetPosition() const { return LocalToWorld(this).t; }

void Transform::SetPosition(const Vector3& world) {
  // Under a parent with a zero scale axis, Inverse only subtracts the parent's world position.
  m_localPosition = m_parent ? LocalToWorld(m_parent).Inverse().Apply(world) : world;
  NotifyLocalChanged();
}

Quaternion Transform::GetRotation() const {
  Quaternion q = m_localRotation;
  // Parents go on the left, as in LocalToWorld; scale plays no part.
  for (const Transform* p = m_parent; p; p = p->m_parent) q = p->m_localRotation * q;
  return q;
}

void Transform::SetRotation(const Quaternion& world) {
  // From world = parent * local follows local = parent^-1 * world.
  m_localRotation = m_parent ? m_parent->GetRotation().Inverse() * world : world;
  NotifyLocalChanged();
}

Vector3 Transform::GetLossyScale() const {
  Vector3 s = m_localScale;
  // Multiplies axis by axis and ignores rotations, so it is not exact under a rotated parent with
  // uneven scale.
  for (const Transform* p = m_parent; p; p = p->m_parent) s = Vector3::Scale(s, p->m_localScale);
  return s;
}

Vector3 Transform::TransformPoint(const Vector3& local) const { return LocalToWorld(this).Apply(local); }

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return LocalToWorld(this).Inverse().Apply(world);
}

void Transform::TakeOver(const Transform& previous) {
  // Copies the fields directly, so no change callback runs, and parent and children stay as they
  // are.
  m_localPosition = previous.m_localPosition;
  m_localRotation = previous.m_localRotation;
  m_localScale = previous.m_localScale;
}

}  // namespace Platform
