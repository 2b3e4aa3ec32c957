#pragma once
// The identity of a script function handed to the host as a callable: the same script function gives
// the same key each time, so "remove" of a handler list finds what "add" put in. Main thread only.
#include <functional>

#include "platform/script/ScriptConvert.h"

namespace GameApp::Engine {

// Null for a callable that is not a script function.
const void* ScriptFunctionKeyOf(v8::Isolate* isolate, v8::Local<v8::Value> function);

template <class R, class... A>
const void* ScriptFunctionKey(const std::function<R(A...)>& fn) {
  const auto* js = fn.template target<Platform::detail::JsFunctor<R, A...>>();
  if (!js || !js->ref || !js->ref->Env()) return nullptr;
  v8::Isolate* isolate = js->ref->Env()->Isolate();
  return ScriptFunctionKeyOf(isolate, js->ref->Get(isolate));
}

}  // namespace GameApp::Engine
