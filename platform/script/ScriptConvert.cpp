/*
 * Carries values between C++ and V8 where a plain typed conversion is not enough: raw bytes,
 * values of dynamic type, class constructors, map entries and promises. The dynamic conversions
 * recurse through arrays and go to the environment's Binder for host objects, which keep their
 * shared ownership in both directions. Owner hints form a per-thread stack through which a raw
 * pointer can be matched to its owner. A host promise is created first and settled later from the
 * environment's queue, with a JsRef keeping its resolver in between.
 */
#include "platform/script/ScriptConvert.h"

#include <cstring>

#include "platform/script/Binder.h"

// Conversions of bytes, script values and class arguments; the owner hints of events.
namespace Platform::detail {

namespace {
// Gives null when the isolate has no script environment.
Binder* BinderOf(v8::Isolate* isolate) {
  EnvCore* env = EnvCore::From(isolate);
  return env ? &env->GetBinder() : nullptr;
}
}  // namespace

// --- bytes and script values -----------------------------------------------------------------------

v8::Local<v8::Value> BytesToJs(v8::Isolate* isolate, const ScriptBytes& bytes) {
  const size_t n = bytes.Size();
  v8::Local<v8::ArrayBuffer> buffer = v8::ArrayBuffer::New(isolate, n);
  // An empty buffer may have no data pointer, and memcpy must not be given null even for zero
  // bytes.
  if (n) std::memcpy(buffer->GetBackingStore()->Data(), bytes.Bytes(), n);
  return v8::Uint8Array::New(buffer, 0, n);
}

// Null and undefined read as empty bytes. The bytes of a view are copied through the view itself,
// so a Uint8Array over part of a larger buffer gives only its own part: offset 4 and length 2
// yield two bytes, not the whole buffer.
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

// 64-bit integers become BigInts, because a Number is exact only up to 2^53. Empty and Null stay
// apart as undefined and null, matching ScriptValueFromJs, and a null array or host pointer reads
// as null.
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
      // The class is looked up by the type tag stored with the object, since the pointer itself is
      // untyped. Tags of classes this environment has not bound end in a ScriptTypeError.
      ClassInfo* cls = binder->FindClassByTag(host.type);
      if (!cls) throw ScriptTypeError("a host object of a class not bound in this environment");
      return binder->Wrap(cls, host.object.get(), host.object, true);
    }
  }
  return v8::Undefined(isolate);
}

// A cheap test on the outer value only. Array elements are not looked at, so an array can match
// here and still make ScriptValueFromJs throw on one of its elements.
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
  // Int32 is tested before the general number case, so 3 arrives as an Int32, while 3000000000 and
  // 0.5 arrive as doubles.
  if (v->IsInt32()) return ScriptValue(v.As<v8::Int32>()->Value());
  if (v->IsNumber()) return ScriptValue(v.As<v8::Number>()->Value());
  if (v->IsBigInt()) {
    // Signed is tried first and unsigned second: 5n and -1n become Int64, 2n**63n fits only
    // UInt64, and 2n**64n fits neither and throws.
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
    // The host may keep a ScriptValue longer than the script object lives, so the wrapper must
    // hold a shared owner. Weakly referenced classes are refused even when an owner is present.
    if (!r->owner || r->cls->weakRef)
      throw ScriptTypeError(r->cls->scriptName + " is not shared-owned and cannot be kept by the host");
    // This shared_ptr shares the owner's reference count but points at the wrapped object, so the
    // two addresses may differ.
    return ScriptValue(ScriptHostObject{std::shared_ptr<void>(r->owner, r->ptr), r->cls->typeTag});
  }
  ThrowExpected(isolate, "a script value (a primitive, bytes, an array or a host object)", v);
}

ScriptClass ClassOfConstructor(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  Binder* binder = BinderOf(isolate);
  return binder ? binder->ClassOfConstructor(value) : ScriptClass{};
}

// Gives null for a class that is not bound here or has no constructor handle.
v8::Local<v8::Value> ConstructorOfClass(v8::Isolate* isolate, int typeId) {
  ClassInfo* c = BinderOf(isolate)->FindClass(typeId);
  if (!c || c->constructor.IsEmpty()) return v8::Null(isolate);
  return c->constructor.Get(isolate);
}

namespace {
// Innermost hint of this thread; each hint links to the one before it.
thread_local ScopedOwnerHint* t_ownerHints = nullptr;
}

// Hints must be destroyed on the thread that made them, in reverse order of creation, because the
// destructor simply puts the previous one back.
ScopedOwnerHint::ScopedOwnerHint(void* ptr, std::shared_ptr<void> owner)
    : m_ptr(ptr), m_owner(std::move(owner)), m_previous(t_ownerHints) {
  t_ownerHints = this;
}
ScopedOwnerHint::~ScopedOwnerHint() { t_ownerHints = m_previous; }
// Searches from the innermost hint outwards, so the latest hint for a pointer wins. An empty
// result means that no hint is open for it.
std::shared_ptr<void> ScopedOwnerHint::Find(const void* ptr) {
  for (ScopedOwnerHint* h = t_ownerHints; h; h = h->m_previous)
    if (h->m_ptr == ptr) return h->m_owner;
  return {};
}

}  // namespace Platform::detail

// --- maps and promises -----------------------------------------------------------------------------

namespace Platform::detail {

// Tells objects used as key and value records from those with a conversion of their own, host
// objects included.
bool IsPlainObject(v8::Local<v8::Value> v) {
  return v->IsObject() && !v->IsArray() && !v->IsFunction() && !v->IsMap() && !v->IsSet() && !v->IsArrayBufferView() &&
         !v->IsArrayBuffer() && !v->IsPromise() && !RecordOf(v);
}

// Gives one flat array of alternating keys and values, the layout Map::AsArray has, so callers
// read both sources alike. With numericKeys, {"1": "a"} becomes [1, "a"]; without it, ["1", "a"].
// The flag has no effect on a Map, whose keys keep their types.
v8::Local<v8::Array> MapEntries(v8::Isolate* isolate, v8::Local<v8::Value> v, bool numericKeys) {
  if (v->IsMap()) return v.As<v8::Map>()->AsArray();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Object> object = v.As<v8::Object>();
  v8::Local<v8::Array> keys;
  // Index-like keys ("1") come back as texts, so a text key type reads them as written.
  if (!object
           ->GetOwnPropertyNames(context, static_cast<v8::PropertyFilter>(v8::ONLY_ENUMERABLE | v8::SKIP_SYMBOLS),
                                 v8::KeyConversionMode::kConvertToString)
           .ToLocal(&keys))
    throw ScriptTypeError("object keys unreadable");
  v8::Local<v8::Array> pairs = v8::Array::New(isolate, static_cast<int>(keys->Length() * 2));
  for (uint32_t i = 0; i < keys->Length(); ++i) {
    v8::Local<v8::Value> key, value;
    if (!keys->Get(context, i).ToLocal(&key) || !object->Get(context, key).ToLocal(&value))
      throw ScriptTypeError("object entry unreadable");
    if (numericKeys) {
      v8::Local<v8::Value> number;
      if (!key->ToNumber(context).ToLocal(&number)) throw ScriptTypeError("object key unreadable");
      key = number;
    }
    Discard(pairs->Set(context, 2 * i, key));
    Discard(pairs->Set(context, 2 * i + 1, value));
  }
  return pairs;
}

// The caller gets the promise to hand to scripts and, through resolver, the reference that
// SettlePromiseLater needs to settle it.
v8::Local<v8::Promise> NewHostPromise(v8::Isolate* isolate, std::shared_ptr<JsRef>& resolver) {
  v8::Local<v8::Promise::Resolver> local;
  if (!v8::Promise::Resolver::New(isolate->GetCurrentContext()).ToLocal(&local))
    throw ScriptError("could not create a Promise");
  resolver = std::make_shared<JsRef>(EnvCore::From(isolate), local);
  return local->GetPromise();
}

// Does not touch V8 itself but queues the work, and produce runs when the environment handles its
// queue. Whatever produce captures must stay valid until then. If the environment is already gone,
// nothing is queued and the promise stays pending.
void SettlePromiseLater(const std::shared_ptr<JsRef>& resolver,
                        std::function<v8::Local<v8::Value>(v8::Isolate*)> produce) {
  EnvCore* env = resolver->Env();
  if (!env || !env->Alive()) return;
  env->QueueSettlement([resolver, produce = std::move(produce)](EnvCore& core) {
    v8::Isolate* isolate = core.Isolate();
    v8::Local<v8::Context> context = core.Context();
    v8::Local<v8::Promise::Resolver> local = resolver->Get(isolate).As<v8::Promise::Resolver>();
    v8::Local<v8::Value> value;
    bool failed = false;
    try {
      value = produce(isolate);
    } catch (...) {
      // An exception from produce becomes the rejection value instead of escaping into the code
      // that runs the queue.
      value = core.ErrorValue(std::current_exception());
      failed = true;
    }
    if (failed)
      Discard(local->Reject(context, value));
    else
      Discard(local->Resolve(context, value));
    // Drops the script reference as soon as the promise is settled, even if copies of the shared
    // pointer live on.
    resolver->Release();
  });
}

}  // namespace Platform::detail
