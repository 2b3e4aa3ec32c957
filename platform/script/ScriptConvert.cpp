#include "platform/script/ScriptConvert.h"

#include <cstring>

#include "platform/script/Binder.h"

// Conversions of bytes, script values and class arguments; the owner hints of events.
namespace Platform::detail {

namespace {
Binder* BinderOf(v8::Isolate* isolate) {
  EnvCore* env = EnvCore::From(isolate);
  return env ? &env->GetBinder() : nullptr;
}
}  // namespace

// --- bytes and script values -----------------------------------------------------------------------

v8::Local<v8::Value> BytesToJs(v8::Isolate* isolate, const ScriptBytes& bytes) {
  const size_t n = bytes.Size();
  v8::Local<v8::ArrayBuffer> buffer = v8::ArrayBuffer::New(isolate, n);
  if (n) std::memcpy(buffer->GetBackingStore()->Data(), bytes.Bytes(), n);
  return v8::Uint8Array::New(buffer, 0, n);
}

ScriptBytes BytesFromJs(v8::Isolate* isolate, v8::Local<v8::Value> v) {
  if (v->IsNullOrUndefined()) return ScriptBytes();
  if (v->IsArrayBufferView()) {
    v8::Local<v8::ArrayBufferView> view = v.As<v8::ArrayBufferView>();
    std::vector<uint8_t> out(view->ByteLength());
    if (!out.empty()) view->CopyContents(out.data(), out.size());
    return ScriptBytes(std::move(out));
  }
  if (v->IsArrayBuffer()) {
    auto store = v.As<v8::ArrayBuffer>()->GetBackingStore();
    return ScriptBytes(static_cast<const uint8_t*>(store->Data()), store->ByteLength());
  }
  ThrowExpected(isolate, "a Uint8Array", v);
}

v8::Local<v8::Value> ScriptValueToJs(v8::Isolate* isolate, const ScriptValue& value) {
  using K = ScriptValue::Kind;
  switch (value.GetKind()) {
    case K::Empty: return v8::Undefined(isolate);
    case K::Null: return v8::Null(isolate);
    case K::Bool: return v8::Boolean::New(isolate, value.Get<bool>());
    case K::Int32: return v8::Integer::New(isolate, value.Get<int32_t>());
    case K::UInt32: return v8::Integer::NewFromUnsigned(isolate, value.Get<uint32_t>());
    case K::Int64: return v8::BigInt::New(isolate, value.Get<int64_t>());
    case K::UInt64: return v8::BigInt::NewFromUnsigned(isolate, value.Get<uint64_t>());
    case K::Float: return v8::Number::New(isolate, value.Get<float>());
    case K::Double: return v8::Number::New(isolate, value.Get<double>());
    case K::String: return NewString(isolate, value.Get<std::string>());
    case K::Bytes: return BytesToJs(isolate, value.Get<ScriptBytes>());
    case K::Array: {
      const auto& arr = value.Get<std::shared_ptr<ScriptArray>>();
      if (!arr) return v8::Null(isolate);
      std::vector<v8::Local<v8::Value>> items;
      items.reserve(arr->size());
      for (const ScriptValue& e : *arr) items.push_back(ScriptValueToJs(isolate, e));
      return v8::Array::New(isolate, items.data(), items.size());
    }
    case K::HostObject: {
      const ScriptHostObject& host = value.Get<ScriptHostObject>();
      if (!host.object) return v8::Null(isolate);
      Binder* binder = BinderOf(isolate);
      ClassInfo* cls = binder->FindClassByTag(host.type);
      if (!cls) throw ScriptTypeError("a host object of a class not bound in this environment");
      return binder->Wrap(cls, host.object.get(), host.object, true);
    }
  }
  return v8::Undefined(isolate);
}

int ScriptValueMatch(v8::Local<v8::Value> v) {
  if (v->IsFunction()) return kNoMatch;
  if (v->IsNullOrUndefined() || v->IsBoolean() || v->IsNumber() || v->IsBigInt() || v->IsString() ||
      v->IsArrayBufferView() || v->IsArrayBuffer() || v->IsArray() || RecordOf(v))
    return kLoose;
  return kNoMatch;
}

ScriptValue ScriptValueFromJs(v8::Isolate* isolate, v8::Local<v8::Value> v) {
  if (v->IsUndefined()) return ScriptValue();
  if (v->IsNull()) return ScriptValue(nullptr);
  if (v->IsBoolean()) return ScriptValue(v->IsTrue());
  if (v->IsInt32()) return ScriptValue(v.As<v8::Int32>()->Value());
  if (v->IsNumber()) return ScriptValue(v.As<v8::Number>()->Value());
  if (v->IsBigInt()) {
    bool lossless = true;
    int64_t s = v.As<v8::BigInt>()->Int64Value(&lossless);
    if (lossless) return ScriptValue(s);
    uint64_t u = v.As<v8::BigInt>()->Uint64Value(&lossless);
    if (lossless) return ScriptValue(u);
    throw ScriptRangeError(ToUtf8(isolate, v) + " does not fit in 64 bits");
  }
  if (v->IsString()) return ScriptValue(Convert<std::string>::From(isolate, v));
  if (v->IsArrayBufferView() || v->IsArrayBuffer()) return ScriptValue(BytesFromJs(isolate, v));
  if (v->IsArray()) {
    v8::Local<v8::Array> arr = v.As<v8::Array>();
    v8::Local<v8::Context> context = isolate->GetCurrentContext();
    ScriptArray out;
    out.reserve(arr->Length());
    for (uint32_t i = 0; i < arr->Length(); ++i) {
      v8::Local<v8::Value> e;
      if (!arr->Get(context, i).ToLocal(&e)) throw ScriptTypeError("array element unreadable");
      out.push_back(ScriptValueFromJs(isolate, e));
    }
    return ScriptValue(std::move(out));
  }
  if (WrapperRecord* r = RecordOf(v)) {
    if (!r->owner || r->cls->weakRef)
      throw ScriptTypeError(r->cls->scriptName + " is not shared-owned and cannot be kept by the host");
    return ScriptValue(ScriptHostObject{std::shared_ptr<void>(r->owner, r->ptr), r->cls->typeTag});
  }
  ThrowExpected(isolate, "a script value (a primitive, bytes, an array or a host object)", v);
}

ScriptClass ClassOfConstructor(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  Binder* binder = BinderOf(isolate);
  return binder ? binder->ClassOfConstructor(value) : ScriptClass{};
}

v8::Local<v8::Value> ConstructorOfClass(v8::Isolate* isolate, int typeId) {
  ClassInfo* c = BinderOf(isolate)->FindClass(typeId);
  if (!c || c->constructor.IsEmpty()) return v8::Null(isolate);
  return c->constructor.Get(isolate);
}

namespace {
thread_local ScopedOwnerHint* t_ownerHints = nullptr;
}

ScopedOwnerHint::ScopedOwnerHint(void* ptr, std::shared_ptr<void> owner)
    : m_ptr(ptr), m_owner(std::move(owner)), m_previous(t_ownerHints) {
  t_ownerHints = this;
}
ScopedOwnerHint::~ScopedOwnerHint() { t_ownerHints = m_previous; }
std::shared_ptr<void> ScopedOwnerHint::Find(const void* ptr) {
  for (ScopedOwnerHint* h = t_ownerHints; h; h = h->m_previous)
    if (h->m_ptr == ptr) return h->m_owner;
  return {};
}

}  // namespace Platform::detail
