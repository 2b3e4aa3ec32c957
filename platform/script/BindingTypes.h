#pragma once
// Records behind bound classes and their script wrappers. Internal to the binding layer; main thread
// only.
#include <v8.h>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace Platform {

class Binder;

namespace detail {

// A small dense id per C++ type, so that per-environment tables are indexed, not hashed.
int NextTypeId();
template <class T>
int TypeId() {
  static const int id = NextTypeId();
  return id;
}

struct ClassInfo {
  int typeId = -1;
  std::type_index type = typeid(void);
  std::string scriptName;  // "Test.Widget"
  std::string shortName;   // "Widget"
  const void* typeTag = nullptr;
  ClassInfo* base = nullptr;
  void* (*toBase)(void*) = nullptr;  // this class's pointer to the base's
  // Objects that can be destroyed while scripts hold them: false once destroyed. Gets the object as
  // this class's pointer and the wrapper's owner (or weak reference).
  std::function<bool(const void*, const std::shared_ptr<void>&)> aliveCheck;
  // Weakly referenced classes: the reference a wrapper keeps instead of an owner.
  std::function<std::shared_ptr<void>(void*)> makeOwner;
  bool anyAliveCheck = false;   // this class or a base has a check
  bool weakRef = false;         // this class or a base is weakly referenced
  bool staticLifetime = false;  // may be handed to scripts without a shared owner
  bool isEnum = false;
  v8::Global<v8::FunctionTemplate> tmpl;
  v8::Global<v8::Function> constructor;  // once installed
  bool installed = false;
};

// One per script wrapper of a host object. Field 0 of the wrapper points here; field 1 holds the
// wrapper tag, which tells our wrappers from other objects with internal fields.
struct WrapperRecord {
  void* ptr = nullptr;  // the object, as a pointer to `cls`'s type
  ClassInfo* cls = nullptr;
  // Copies of cls->typeId and cls->anyAliveCheck, read by every call without touching the class.
  int typeId = -1;
  bool checkAlive = false;
  std::shared_ptr<void> owner;    // keeps the object alive while the wrapper lives
  v8::Global<v8::Object> handle;  // weak
  Binder* binder = nullptr;
};

inline constexpr int kWrapperFields = 2;
struct alignas(8) WrapperTag {
  char unused;
};
extern WrapperTag kWrapperTag;
extern WrapperTag kEventTag;

// Internal field `index` of one of our wrappers, read as V8's inline API reads the field of a plain
// API object, without first asking V8 (out of line) whether the object can have fields.
// REQUIRES: `obj` is an instance of a bound class's template: V8 checked the receiver of an instance
// member against the class's signature.
inline void* WrapperField(v8::Local<v8::Object> obj, int index) {
#if defined(V8_ENABLE_CHECKS)
  return obj->GetAlignedPointerFromInternalField(index);
#else
  using A = v8::internal::Address;
  using I = v8::internal::Internals;
  A o = *reinterpret_cast<A*>(*obj);
  int offset = I::kJSObjectHeaderSize + I::kEmbedderDataSlotSize * index;
#ifdef V8_SANDBOXED_EXTERNAL_POINTERS
  offset += I::kEmbedderDataSlotRawPayloadOffset;
#endif
  return reinterpret_cast<void*>(
      I::ReadExternalPointerField(I::GetIsolateForSandbox(o), o, offset, v8::internal::kEmbedderDataSlotPayloadTag));
#endif
}

inline WrapperRecord* RecordOf(v8::Local<v8::Value> value) {
  if (!value->IsObject()) return nullptr;
  v8::Local<v8::Object> obj = value.As<v8::Object>();
  if (obj->InternalFieldCount() != kWrapperFields) return nullptr;
  if (obj->GetAlignedPointerFromInternalField(1) != &kWrapperTag) return nullptr;
  return static_cast<WrapperRecord*>(obj->GetAlignedPointerFromInternalField(0));
}

bool RecordAlive(const WrapperRecord* record);

// The record's object as a T (walking up the bases); null when the object is not a T.
template <class T>
T* CastRecord(const WrapperRecord* record) {
  const int want = TypeId<T>();
  void* p = record->ptr;
  for (const ClassInfo* c = record->cls; c; c = c->base) {
    if (c->typeId == want) return static_cast<T*>(p);
    if (!c->base) break;
    p = c->toBase(p);
  }
  return nullptr;
}

}  // namespace detail
}  // namespace Platform
