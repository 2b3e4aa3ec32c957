#pragma once
// Engine objects held by a component through weak handles, bound as properties that take and give the
// object itself (a destroyed one reads as null). Main thread only.
#include "platform/engine/Object.h"
#include "platform/script/Binder.h"

namespace Startup {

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
