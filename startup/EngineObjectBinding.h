#pragma once
// Binding policy of engine-owned objects: scripts hold a weak handle, and a destroyed object reads as
// null (its members throw). Main thread only.
#include <string>

#include "platform/engine/Object.h"
#include "platform/script/Binder.h"

namespace Startup {

template <class T>
Platform::Handle<T> MakeHandle(T* object) {
  return Platform::Handle<T>(object);
}
template <class T>
bool HandleAlive(const Platform::Handle<T>& handle) {
  return handle.IsAlive();
}

template <class T>
Platform::ClassBuilder<T> EngineClass(Platform::Binder& binder, const std::string& scriptName) {
  Platform::ClassBuilder<T> builder = binder.Class<T>(scriptName);
  builder.WeakReference(&MakeHandle<T>, &HandleAlive<T>);
  return builder;
}

// A Handle field as a property taking and giving the object (null when unset or destroyed).
template <class C, class T>
auto HandleGetter(Platform::Handle<T> C::*field) {
  return [field](const C& self) -> T* { return (self.*field).Get(); };
}
template <class C, class T>
auto HandleSetter(Platform::Handle<T> C::*field) {
  return [field](C& self, T* value) { self.*field = Platform::Handle<T>(value); };
}

}  // namespace Startup
