#pragma once
// The platform layers' own types under host.Platform: scene objects (lookup by name, children,
// active flag, components by type, add and destroy), transforms, math values, time, scene loading,
// the log, and the script environment itself. Engine objects are referred to weakly: once destroyed
// they read as null and their members throw. Main thread only.
//
// Other folders bind their components with BindComponent, which also makes them reachable through
// GameObject.GetComponent(host.Ns.Type) and AddComponent.
#include <string>
#include <type_traits>

#include "platform/engine/GameObject.h"
#include "platform/script/Binder.h"

namespace Platform {

// Registers every host.Platform class. Run it before the registrations of the system folders,
// whose component classes derive from Platform.Behaviour.
void RegisterPlatformBindings(Binder& binder);
// The engine services of host.Platform (preferences, input, random numbers, clipboard); part of
// RegisterPlatformBindings (EngineServiceBindings.cpp).
void RegisterEngineServiceBindings(Binder& binder);

namespace detail {
struct ComponentType {
  Component* (*cast)(Component*) = nullptr;  // the component when it is of the type, else null
  Component* (*add)(GameObject&) = nullptr;  // null when scripts cannot add the type
};
void RegisterComponentType(int typeId, ComponentType type);
const ComponentType* FindComponentType(int typeId);

template <class T>
void NoteComponentType() {
  ComponentType type;
  type.cast = [](Component* c) -> Component* { return dynamic_cast<T*>(c) ? c : nullptr; };
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T> && !std::is_same_v<T, Transform>)
    type.add = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
  RegisterComponentType(TypeId<T>(), type);
}
}  // namespace detail

// Starts the binding of component class T under `scriptName`, deriving from the bound component
// class B (Behaviour unless given).
template <class T, class B = Behaviour>
ClassBuilder<T> BindComponent(Binder& binder, const std::string& scriptName) {
  static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<B, T>, "BindComponent: a component type");
  detail::NoteComponentType<T>();
  ClassBuilder<T> builder = binder.Class<T>(scriptName);
  builder.template Base<B>();
  return builder;
}

}  // namespace Platform
