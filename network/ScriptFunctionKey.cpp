/*
 * Gives each script function its own number and stores it on the function object under a V8
 * private symbol, so a later call with the same function reads that number back.
 */
#include "network/ScriptFunctionKey.h"

#include <cstdint>

namespace GameApp::Engine {

const void* ScriptFunctionKeyOf(v8::Isolate* isolate, v8::Local<v8::Value> function) {
  if (function.IsEmpty() || !function->IsFunction()) return nullptr;
  static uintptr_t lastKey = 0;  // keys are never reused in the process
  v8::Local<v8::Object> object = function.As<v8::Object>();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Private> slot =
      v8::Private::ForApi(isolate, v8::String::NewFromUtf8Literal(isolate, "gamehost.handlerKey"));
  v8::Local<v8::Value> stored;
  if (object->GetPrivate(context, slot).ToLocal(&stored) && stored->IsNumber())
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(stored.As<v8::Number>()->Value()));
  // Counting up before use makes the first key 1, so no key equals the null returned for a
  // non-function.
  uintptr_t key = ++lastKey;
  (void)object->SetPrivate(context, slot, v8::Number::New(isolate, static_cast<double>(key)));
  return reinterpret_cast<const void*>(key);
}

}  // namespace GameApp::Engine
