#pragma once
// Helpers for scene objects. Main thread only.
#include <stdexcept>

#include "platform/engine/GameObject.h"

class QXObjectExtension {
 public:
  // The object's component of type T, added first when it has none. Throws std::invalid_argument
  // for a null object.
  template <class T>
  static T* GetOrAddComponent(Platform::GameObject* go) {
    if (!go) throw std::invalid_argument("QXObjectExtension.GetOrAddComponent: the object is null");
    if (T* c = go->GetComponent<T>()) return c;
    return go->AddComponent<T>();
  }
  // Hides or shows: an object inactive by itself is activated or deactivated; an active one keeps
  // active and its canvas group (added when missing) gets alpha 1 or 0 and raycast blocking `value`.
  // Throws std::invalid_argument for a null object.
  static void SetUIActiveFast(Platform::GameObject* go, bool value);
  // True when the reference is empty or names a destroyed object.
  static bool IsNull(const Platform::Handle<Platform::Object>& o) { return !o.IsAlive(); }
};
