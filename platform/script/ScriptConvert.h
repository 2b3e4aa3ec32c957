#pragma once
// Conversions between C++ values and script values, one Convert<T> per type. Each has
//   Match(isolate, value)  how well a script value fits T, for overload resolution (kNoMatch..kExact);
//   From(isolate, value)   the C++ value; throws ScriptTypeError / ScriptRangeError on a bad value;
//   To(isolate, value)     the script value;
//   Name(binder)           the type's name in signatures and error messages.
// Numbers: integers accept integral numbers in range (a fraction is cut toward zero; NaN, infinities
// and values out of range are errors); 64-bit integers are BigInt (numbers are accepted too). Texts
// are UTF-8; null and undefined read as "". The byte buffer is a Uint8Array (copied both ways).
// Bound classes travel by reference (T*, T&, shared_ptr<T>) or, by value, as a copy. Vectors are
// arrays; maps (std::map, std::unordered_map) are a script Map, and a plain object is accepted on the
// way in. A Task<T> returned to a script is a Promise (settled when the environment ticks).
// Main thread only.
#include <v8.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/ScriptValue.h"
#include "platform/engine/Task.h"
#include "platform/script/BindingTypes.h"
#include "platform/script/EnvCore.h"
#include "platform/script/ScriptError.h"

namespace Platform {

// A bound class passed by a script as its constructor, as in `go.GetComponent(host.Platform.Transform)`.
struct ScriptClass {
  int typeId = -1;
  std::string name;
};

}  // namespace Platform

namespace Platform::detail {

enum MatchScore : int { kNoMatch = 0, kLoose = 1, kGood = 2, kExact = 3 };

// --- helpers defined in Binder.cpp -----------------------------------------------------------------
std::string KindOf(v8::Isolate* isolate, v8::Local<v8::Value> value);
[[noreturn]] void ThrowExpected(v8::Isolate* isolate, std::string_view expected, v8::Local<v8::Value> got);
[[noreturn]] void ThrowDestroyed(const WrapperRecord* record);
std::string ClassNameOf(const Binder* binder, int typeId, const char* fallback);
// Wraps a host object, reusing the live wrapper of the same object. `dynamicType` is the object's
// most-derived type when known (polymorphic classes), `dynamicPtr` its address as that type.
v8::Local<v8::Value> WrapObject(v8::Isolate* isolate, int typeId, const std::type_info* dynamicType, void* ptr,
                                void* dynamicPtr, std::shared_ptr<void> owner, bool identity);
v8::Local<v8::Value> BytesToJs(v8::Isolate* isolate, const ScriptBytes& bytes);
ScriptBytes BytesFromJs(v8::Isolate* isolate, v8::Local<v8::Value> value);
v8::Local<v8::Value> ScriptValueToJs(v8::Isolate* isolate, const ScriptValue& value);
ScriptValue ScriptValueFromJs(v8::Isolate* isolate, v8::Local<v8::Value> value);
int ScriptValueMatch(v8::Local<v8::Value> value);
// The bound class whose constructor `value` is; typeId -1 when it is none.
ScriptClass ClassOfConstructor(v8::Isolate* isolate, v8::Local<v8::Value> value);
v8::Local<v8::Value> ConstructorOfClass(v8::Isolate* isolate, int typeId);

// While alive, wrapping `ptr` without an owner uses `owner` (an object raising its own event hands
// itself to the handlers by reference).
class ScopedOwnerHint {
 public:
  ScopedOwnerHint(void* ptr, std::shared_ptr<void> owner);
  ~ScopedOwnerHint();
  ScopedOwnerHint(const ScopedOwnerHint&) = delete;
  ScopedOwnerHint& operator=(const ScopedOwnerHint&) = delete;
  static std::shared_ptr<void> Find(const void* ptr);

 private:
  const void* m_ptr;
  std::shared_ptr<void> m_owner;
  ScopedOwnerHint* m_previous;
};

template <class T>
struct IsValueType : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T>> {};
template <>
struct IsValueType<std::string> : std::true_type {};
template <>
struct IsValueType<ScriptBytes> : std::true_type {};
template <>
struct IsValueType<ScriptValue> : std::true_type {};
template <>
struct IsValueType<ScriptClass> : std::true_type {};
template <class U, class A>
struct IsValueType<std::vector<U, A>> : std::true_type {};
template <class S>
struct IsValueType<std::function<S>> : std::true_type {};
template <class U>
struct IsValueType<std::optional<U>> : std::true_type {};
template <class K, class V, class C, class A>
struct IsValueType<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsValueType<std::unordered_map<K, V, H, E, A>> : std::true_type {};
template <class U>
struct IsValueType<Task<U>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};

// A bound class: any class type without a value conversion of its own.
template <class T>
inline constexpr bool kIsObjectType = std::is_class_v<T> && !IsValueType<T>::value && !IsSharedPtr<T>::value;

template <class T>
std::shared_ptr<void> OwnerOf(T* p) {
  if constexpr (requires { p->weak_from_this(); }) {
    return std::const_pointer_cast<void>(std::static_pointer_cast<const void>(p->weak_from_this().lock()));
  } else {
    return {};
  }
}

template <class T>
v8::Local<v8::Value> WrapPointer(v8::Isolate* isolate, T* p, std::shared_ptr<void> owner, bool identity = true) {
  using U = std::remove_const_t<T>;
  U* q = const_cast<U*>(p);
  if (!q) return v8::Null(isolate);
  if constexpr (std::is_polymorphic_v<U>) {
    return WrapObject(isolate, TypeId<U>(), &typeid(*q), q, dynamic_cast<void*>(q), std::move(owner), identity);
  } else {
    return WrapObject(isolate, TypeId<U>(), nullptr, q, q, std::move(owner), identity);
  }
}

// --- Convert ---------------------------------------------------------------------------------------

template <class T, class Enable = void>
struct Convert;

// A small integer's value read the way V8's own inline API reads handles (no call into V8); false
// when the value is not a small integer.
inline bool SmiOf(v8::Local<v8::Value> v, int32_t& out) {
  using I = v8::internal::Internals;
  const v8::internal::Address a = *reinterpret_cast<const v8::internal::Address*>(*v);
  if (I::HasHeapObjectTag(a)) return false;
  out = I::SmiValue(a);
  return true;
}

inline bool NumberToInteger(double d, double lo, double hi, double& out) {
  if (!std::isfinite(d)) return false;
  d = std::trunc(d);
  if (d < lo || d > hi) return false;
  out = d;
  return true;
}

template <class T>
struct IntegerName;
#define GH_INTEGER_NAME(type, text)            \
  template <>                                  \
  struct IntegerName<type> {                   \
    static constexpr const char* kName = text; \
  };
GH_INTEGER_NAME(signed char, "int8")
GH_INTEGER_NAME(unsigned char, "uint8")
GH_INTEGER_NAME(char, "int8")
GH_INTEGER_NAME(short, "int16")
GH_INTEGER_NAME(unsigned short, "uint16")
GH_INTEGER_NAME(char16_t, "uint16")
GH_INTEGER_NAME(int, "int32")
GH_INTEGER_NAME(unsigned int, "uint32")
GH_INTEGER_NAME(char32_t, "uint32")
GH_INTEGER_NAME(long, "int64")
GH_INTEGER_NAME(unsigned long, "uint64")
GH_INTEGER_NAME(long long, "int64")
GH_INTEGER_NAME(unsigned long long, "uint64")
#undef GH_INTEGER_NAME

// Integers of up to 32 bits: script numbers.
template <class T>
struct Convert<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && (sizeof(T) <= 4)>> {
  static constexpr double kLo = static_cast<double>(std::numeric_limits<T>::min());
  static constexpr double kHi = static_cast<double>(std::numeric_limits<T>::max());
  static int Match(v8::Isolate*, v8::Local<v8::Value> v) {
    int32_t x;
    if (SmiOf(v, x) || (v->IsInt32() && ((x = v.As<v8::Int32>()->Value()), true)))
      return (x >= kLo && x <= kHi) ? kExact : kNoMatch;
    if (v->IsNumber()) {
      double d = v.As<v8::Number>()->Value(), t;
      if (!NumberToInteger(d, kLo, kHi, t)) return kNoMatch;
      return t == d ? kExact : kLoose;
    }
    return kNoMatch;
  }
  static T From(v8::Isolate* isolate, v8::Local<v8::Value> v) {
    int32_t x;
    if (SmiOf(v, x) && x >= kLo && x <= kHi) return static_cast<T>(x);
    return FromSlow(isolate, v);
  }
  [[gnu::noinline]] static T FromSlow(v8::Isolate* isolate, v8::Local<v8::Value> v) {
    if (v->IsInt32()) {
      int32_t x = v.As<v8::Int32>()->Value();
      if (x >= kLo && x <= kHi) return static_cast<T>(x);
    }
    double d;
    if (v->IsNumber()) {
      d = v.As<v8::Number>()->Value();
    } else if (v->IsBigInt()) {
      bool lossless = true;
      d = static_cast<double>(v.As<v8::BigInt>()->Int64Value(&lossless));
      if (!lossless) d = std::numeric_limits<double>::infinity();
    } else {
      ThrowExpected(isolate, IntegerName<T>::kName, v);
    }
    double t;
    if (!NumberToInteger(d, kLo, kHi, t))
      throw ScriptRangeError(ToUtf8(isolate, v) + " is not a valid " + IntegerName<T>::kName);
    return static_cast<T>(t);
  }
  static v8::Local<v8::Value> To(v8::Isolate* isolate, T v) {
    if constexpr (std::is_signed_v<T>)
      return v8::Integer::New(isolate, static_cast<int32_t>(v));
    else
      return v8::Integer::NewFromUnsigned(isolate, static_cast<uint32_t>(v));
  }
  static void Return(v8::ReturnValue<v8::Value> rv, v8::Isolate*, T v) {
    if constexpr (std::is_signed_v<T>)
      rv.Set(static_cast<int32_t>(v));
    else
      rv.Set(static_cast<uint32_t>(v));
  }
  static std::string Name(const Binder*) { return IntegerName<T>::kName; }
};

// 64-bit integers: BigInt (numbers are accepted when they are integral and in range).
template <class T>
struct Convert<T, std::enable_if_t<std::is_integral_v<T> && (sizeof(T) == 8)>> {
  static int Match(v8::Isolate*, v8::Local<v8::Value> v) {
    if (v->IsBigInt()) {
      bool lossless = true;
      if constexpr (std::is_signed_v<T>)
        v.As<v8::BigInt>()->Int64Value(&lossless);
      else
        v.As<v8::BigInt>()->Uint64Value(&lossless);
      return lossless ? kExact : kNoMatch;
    }
    if (v->IsNumber()) {
      double d = v.As<v8::Number>()->Value(), t;
      if (!NumberToInteger(d, std::is_signed_v<T> ? -9223372036854775808.0 : 0.0, 18446744073709549568.0, t))
        return kNoMatch;
      return t == d ? kGood : kLoose;
    }
    return kNoMatch;
  }
  static T From(v8::Isolate* isolate, v8::Local<v8::Value> v) {
    if (v->IsBigInt()) {
      bool lossless = true;
      T r;
      if constexpr (std::is_signed_v<T>)
        r = static_cast<T>(v.As<v8::BigInt>()->Int64Value(&lossless));
      else
        r = static_cast<T>(v.As<v8::BigInt>()->Uint64Value(&lossless));
      if (!lossless) throw ScriptRangeError(ToUtf8(isolate, v) + " is not a valid " + IntegerName<T>::kName);
      return r;
    }
    if (v->IsNumber()) {
      double d = v.As<v8::Number>()->Value(), t;
      // 2^63 and 2^64 are the first doubles out of range.
      const double lo = std::is_signed_v<T> ? -9223372036854775808.0 : 0.0;
      const double hi = std::is_signed_v<T> ? 9223372036854774784.0 : 18446744073709549568.0;
      if (!NumberToInteger(d, lo, hi, t))
        throw ScriptRangeError(ToUtf8(isolate, v) + " is not a valid " + IntegerName<T>::kName);
      return static_cast<T>(t);
    }
    ThrowExpected(isolate, std::string("a BigInt (") + IntegerName<T>::kName + ")", v);
  }
  static v8::Local<v8::Value> To(v8::Isolate* isolate, T v) {
    if constexpr (std::is_signed_v<T>)
      return v8::BigInt::New(isolate, static_cast<int64_t>(v));
    else
      return v8::BigInt::NewFromUnsigned(isolate, static_cast<uint64_t>(v));
  }
  static std::string Name(const Binder*) { return IntegerName<T>::kName; }
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static int Match(v8::Isolate*, v8::Local<v8::Value> v) { return v->IsNumber() ? kGood : kNoMatch; }
  static T From(v8::Isolate* isolate, v8::Local<v8::Value> v) {
    if (v->IsNumber()) return static_cast<T>(v.As<v8::Number>()->Value());
    ThrowExpected(isolate, "a number", v);
  }
  static v8::Local<v8::Value> To(v8::Isolate* isolate, T v) { return v8::Number::New(isolate, v); }
  static void Return(v8::ReturnValue<v8::Value> rv, v8::Isolate*, T v) { rv.Set(static_cast<double>(v)); }
  static std::string Name(const Binder*) { return std::is_same_v<T, float> ? "float" : "double"; }
};

template <>
struct Convert<bool> {
  static int Match(v8::Isolate*, v8::Local<v8::Value> v) { return v->IsBoolean() ? kExact : kNoMatch; }
  static bool From(v8::Isolate* isolate, v8::Local<v8::Value> v) {
    if (v->IsBoolean()) return v->IsTrue();
    ThrowExpected(isolate, "a boolean", v);
  }
  static v8::Local<v8::Value> To(v8::Isolate* isolate, bool v) { return v8::Boolean::New(isolate, v); }
  static void Return(v8::ReturnValue<v8::Value> rv, v8::Isolate*, bool v) { rv.Set(v); }
  static std::string Name(const Binder*) { return "bool"; }
};

template <>
struct Convert<std::string> {
  static int Match(v8::Isolate*, v8::Local<v8::Value> v) {
    if (v->IsString()) return kExact;
    return v->IsNullOrUndefined() ? kLoose : kNoMatch;
  }
  static std::string From(v8::Isolate* isolate, v8::Local<v8::Value> v) {
    if (v->IsString()) return Utf8Of(isolate, v.As<v8::String>());
    if (v->IsNullOrUndefined()) return {};
    ThrowExpected(isolate, "a string", v);
  }
  // A short text is written in one pass into a buffer of the most it can take (3 bytes per UTF-16
  // unit); a longer one is measured first, so its bytes are written once, straight into the result.
  static std::string Utf8Of(v8::Isolate* isolate, v8::Local<v8::String> s) {
    constexpr int kShort = 128;
    if (s->Length() <= kShort) {
      char buffer[3 * kShort];
      const int n = s->WriteUtf8(isolate, buffer, sizeof buffer, nullptr, v8::String::NO_NULL_TERMINATION);
      return std::string(buffer, static_cast<size_t>(n));
    }
    std::string out(static_cast<size_t>(s->Utf8Length(isolate)), '\0');
    s->WriteUtf8(isolate, out.data(), static_cast<int>(out.size()), nullptr, v8::String::NO_NULL_TERMINATION);
    return out;
  }
  static v8::Local<v8::Value> To(v8::Isolate* isolate, const std::string& v) { return NewString(isolate, v); }
  static std::string Name(const Binder*) { return "string"; }
};

template <class E>
struct Convert<E, std::enable_if_t<std::is_enum_v<E>>> {
  using U = std::underlying_type_t<E>;
  static int Match(v8::Isolate* isolate, v8::Local<v8::Value> v) { return Convert<U>::Match(isolate, v); }
  static E From(v8::Isolate* isolate, v8::Local<v8::Value> v) { return static_cast<E>(Convert<U>::From(isolate, v)); }
  static v8::Local<v8::Value> To(v8::Isolate* isolate, E v) { return Convert<U>::To(isolate, static_cast<U>(v)); }
  static std::string Name(const Binder* b) { return ClassNameOf(b, TypeId<E>(), Convert<U>::Name(b).c_str()); }
};

template <>
struct Convert<ScriptBytes> {
  static int Match(v8::Isolate*, v8::Local<v8::Value> v) {
    if (v->IsUint8Array()) return kExact;
    if (v->IsArrayBufferView() || v->IsArrayBuffer()) return kGood;
    return v->IsNullOrUndefined() ? kLoose : kNoMatch;
  }
  static ScriptBytes From(v8::Isolate* isolate, v8::Local<v8::Value> v) { return BytesFromJs(isolate, v); }
  static v8::Local<v8::Value> To(v8::Isolate* isolate, const ScriptBytes& v) { return BytesToJs(isolate, v); }
  static std::string Name(const Binder*) { return "bytes"; }
};

template <>
struct Convert<ScriptValue> {
  static int Match(v8::Isolate*, v8::Local<v8::Value> v) { return ScriptValueMatch(v); }
  static ScriptValue From(v8::Isolate* isolate, v8::Local<v8::Value> v) { return ScriptValueFromJs(isolate, v); }
  static v8::Local<v8::Value> To(v8::Isolate* isolate, const ScriptValue& v) { return ScriptValueToJs(isolate, v); }
  static std::string Name(const Binder*) { return "any"; }
};

template <>
struct Convert<ScriptClass> {
  static int Match(v8::Isolate* isolate, v8::Local<v8::Value> v) {
    return v->IsFunction() && ClassOfConstructor(isolate, v).typeId >= 0 ? kExact : kNoMatch;
  }
  static ScriptClass From(v8::Isolate* isolate, v8::Local<v8::Value> v) {
    ScriptClass c = v->IsFunction() ? ClassOfConstructor(isolate, v) : ScriptClass{};
    if (c.typeId < 0) ThrowExpected(isolate, "a bound class", v);
    return c;
  }
  static v8::Local<v8::Value> To(v8::Isolate* isolate, const ScriptClass& c) {
    return ConstructorOfClass(isolate, c.typeId);
  }
  static std::string Name(const Binder*) { return "class"; }
};

template <class U, class A>
struct Convert<std::vector<U, A>> {
  static int Match(v8::Isolate*, v8::Local<v8::Value> v) {
    if (v->IsArray()) return kExact;
    return v->IsNullOrUndefined() ? kLoose : kNoMatch;
  }
  static std::vector<U, A> From(v8::Isolate* isolate, v8::Local<v8::Value> v) {
    std::vector<U, A> out;
    if (v->IsNullOrUndefined()) return out;
    if (!v->IsArray()) ThrowExpected(isolate, "an array", v);
    v8::Local<v8::Array> arr = v.As<v8::Array>();
    v8::Local<v8::Context> context = isolate->GetCurrentContext();
    const uint32_t n = arr->Length();
    out.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
      v8::Local<v8::Value> e;
      if (!arr->Get(context, i).ToLocal(&e))
        throw ScriptTypeError("array element " + std::to_string(i) + " unreadable");
      try {
        out.push_back(Convert<U>::From(isolate, e));
      } catch (const ScriptTypeError& err) {
        throw ScriptTypeError("element " + std::to_string(i) + ": " + err.what());
      } catch (const ScriptRangeError& err) {
        throw ScriptRangeError("element " + std::to_string(i) + ": " + err.what());
      }
    }
    return out;
  }
  static v8::Local<v8::Value> To(v8::Isolate* isolate, const std::vector<U, A>& v) {
    std::vector<v8::Local<v8::Value>> items;
    items.reserve(v.size());
    for (const auto& e : v) items.push_back(Convert<U>::To(isolate, e));
    return v8::Array::New(isolate, items.data(), items.size());
  }
  static std::string Name(const Binder* b) { return Convert<U>::Name(b) + "[]"; }
};

template <class U>
struct Convert<std::optional<U>> {
  static int Match(v8::Isolate* isolate, v8::Local<v8::Value> v) {
    return v->IsNullOrUndefined() ? kExact : Convert<U>::Match(isolate, v);
  }
  static std::optional<U> From(v8::Isolate* isolate, v8::Local<v8::Value> v) {
    if (v->IsNullOrUndefined()) return std::nullopt;
    return Convert<U>::From(isolate, v);
  }
  static v8::Local<v8::Value> To(v8::Isolate* isolate, const std::optional<U>& v) {
    return v ? Convert<U>::To(isolate, *v) : v8::Local<v8::Value>(v8::Null(isolate));
  }
  static std::string Name(const Binder* b) { return Convert<U>::Name(b) + "?"; }
};

// Maps: a script Map both ways (copied). On the way in a plain object is accepted too: its own
// enumerable string keys, read as numbers when the key type is numeric; null and undefined read as
// an empty map. Out, entries keep the map's iteration order.
bool IsPlainObject(v8::Local<v8::Value> v);  // an object that is no array, function, host object or Map
// key, value, key, value ... of a Map or of a plain object's own enumerable string-keyed properties.
v8::Local<v8::Array> MapEntries(v8::Isolate* isolate, v8::Local<v8::Value> v, bool numericKeys);

template <class M>
struct MapConvert {
  using K = typename M::key_type;
  using V = typename M::mapped_type;
  static int Match(v8::Isolate*, v8::Local<v8::Value> v) {
    if (v->IsMap()) return kExact;
    if (IsPlainObject(v)) return kGood;
    return v->IsNullOrUndefined() ? kLoose : kNoMatch;
  }
  static M From(v8::Isolate* isolate, v8::Local<v8::Value> v) {
    M out;
    if (v->IsNullOrUndefined()) return out;
    if (!v->IsMap() && !IsPlainObject(v)) ThrowExpected(isolate, "a Map", v);
    v8::Local<v8::Context> context = isolate->GetCurrentContext();
    v8::Local<v8::Array> pairs = MapEntries(isolate, v, std::is_arithmetic_v<K> || std::is_enum_v<K>);
    for (uint32_t i = 0; i + 1 < pairs->Length(); i += 2) {
      v8::Local<v8::Value> key, value;
      if (!pairs->Get(context, i).ToLocal(&key) || !pairs->Get(context, i + 1).ToLocal(&value))
        throw ScriptTypeError("map entry unreadable");
      std::optional<K> k;
      try {
        k.emplace(Convert<K>::From(isolate, key));
      } catch (const ScriptTypeError& err) {
        throw ScriptTypeError(std::string("key: ") + err.what());
      } catch (const ScriptRangeError& err) {
        throw ScriptRangeError(std::string("key: ") + err.what());
      }
      try {
        out.insert_or_assign(std::move(*k), Convert<V>::From(isolate, value));
      } catch (const ScriptTypeError& err) {
        throw ScriptTypeError("value of key " + ToUtf8(isolate, key) + ": " + err.what());
      } catch (const ScriptRangeError& err) {
        throw ScriptRangeError("value of key " + ToUtf8(isolate, key) + ": " + err.what());
      }
    }
    return out;
  }
  static v8::Local<v8::Value> To(v8::Isolate* isolate, const M& map) {
    v8::Local<v8::Context> context = isolate->GetCurrentContext();
    v8::Local<v8::Map> out = v8::Map::New(isolate);
    for (const auto& [k, v] : map)
      if (!out->Set(context, Convert<K>::To(isolate, k), Convert<V>::To(isolate, v)).ToLocal(&out))
        throw ScriptError("could not fill a Map");
    return out;
  }
  static std::string Name(const Binder* b) { return "Map<" + Convert<K>::Name(b) + ", " + Convert<V>::Name(b) + ">"; }
};

template <class K, class V, class C, class A>
struct Convert<std::map<K, V, C, A>> : MapConvert<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct Convert<std::unordered_map<K, V, H, E, A>> : MapConvert<std::unordered_map<K, V, H, E, A>> {};

// Tasks: returned to a script as a Promise. When the task completes (its continuation runs on the
// main thread), the settlement waits for the environment's next tick, which resolves the promise
// with the converted value or rejects it with an Error carrying the task's message. A promise whose
// environment was disposed first is never settled. Scripts cannot pass promises to the host.
//
// Queues `settle` for the environment's next tick; `produce` returns the value (or throws the error
// the promise rejects with). Does nothing once the environment is gone.
void SettlePromiseLater(const std::shared_ptr<JsRef>& resolver,
                        std::function<v8::Local<v8::Value>(v8::Isolate*)> produce);
v8::Local<v8::Promise> NewHostPromise(v8::Isolate* isolate, std::shared_ptr<JsRef>& resolver);

template <class U>
struct Convert<Task<U>> {
  static v8::Local<v8::Value> To(v8::Isolate* isolate, const Task<U>& task) {
    std::shared_ptr<JsRef> resolver;
    v8::Local<v8::Promise> promise = NewHostPromise(isolate, resolver);
    if (!task.IsValid()) {
      SettlePromiseLater(
          resolver, [](v8::Isolate*) -> v8::Local<v8::Value> { throw std::logic_error("the host returned no task"); });
      return promise;
    }
    // The continuation holds the resolver, never the environment: a disposed environment empties it.
    task.OnCompleted([task, resolver] {
      SettlePromiseLater(resolver, [task](v8::Isolate* isolate) -> v8::Local<v8::Value> {
        if constexpr (std::is_void_v<U>) {
          task.GetResult();
          return v8::Undefined(isolate);
        } else {
          return Convert<U>::To(isolate, task.GetResult());
        }
      });
    });
    return promise;
  }
  static std::string Name(const Binder* b) {
    if constexpr (std::is_void_v<U>)
      return "Promise<void>";
    else
      return "Promise<" + Convert<U>::Name(b) + ">";
  }
};

// Bound classes: by pointer (null allowed), shared owner, or by value (a copy). `record`, when given,
// receives the wrapper's record of a non-null result.
template <class T>
T* UnwrapObject(v8::Isolate* isolate, v8::Local<v8::Value> v, bool allowNull, WrapperRecord** record = nullptr) {
  if (allowNull && v->IsNullOrUndefined()) return nullptr;
  if (WrapperRecord* r = RecordOf(v)) {
    if (T* p = CastRecord<T>(r)) {
      if (r->cls->anyAliveCheck && !RecordAlive(r)) ThrowDestroyed(r);
      if (record) *record = r;
      return p;
    }
  }
  ThrowExpected(isolate,
                ClassNameOf(EnvCore::From(isolate) ? &EnvCore::From(isolate)->GetBinder() : nullptr, TypeId<T>(),
                            typeid(T).name()),
                v);
}

template <class T>
int MatchObject(v8::Local<v8::Value> v, bool allowNull) {
  if (v->IsNullOrUndefined()) return allowNull ? kLoose : kNoMatch;
  WrapperRecord* r = RecordOf(v);
  return (r && CastRecord<T>(r)) ? kExact : kNoMatch;
}

template <class T>
struct Convert<T*, std::enable_if_t<kIsObjectType<std::remove_const_t<T>>>> {
  using U = std::remove_const_t<T>;
  static int Match(v8::Isolate*, v8::Local<v8::Value> v) { return MatchObject<U>(v, true); }
  static T* From(v8::Isolate* isolate, v8::Local<v8::Value> v) { return UnwrapObject<U>(isolate, v, true); }
  static v8::Local<v8::Value> To(v8::Isolate* isolate, T* p) {
    return WrapPointer(isolate, p, p ? OwnerOf(const_cast<U*>(p)) : nullptr);
  }
  static std::string Name(const Binder* b) { return ClassNameOf(b, TypeId<U>(), typeid(U).name()); }
};

template <class T>
struct Convert<std::shared_ptr<T>, std::enable_if_t<kIsObjectType<std::remove_const_t<T>>>> {
  using U = std::remove_const_t<T>;
  static int Match(v8::Isolate*, v8::Local<v8::Value> v) { return MatchObject<U>(v, true); }
  static std::shared_ptr<T> From(v8::Isolate* isolate, v8::Local<v8::Value> v) {
    WrapperRecord* record = nullptr;
    U* p = UnwrapObject<U>(isolate, v, true, &record);
    if (!p) return nullptr;
    const std::shared_ptr<void>& owner = record->owner;
    if (!owner)
      throw ScriptTypeError(Name(EnvCore::From(isolate) ? &EnvCore::From(isolate)->GetBinder() : nullptr) +
                            " is not shared-owned and cannot be kept by the host");
    return std::shared_ptr<T>(owner, p);
  }
  static v8::Local<v8::Value> To(v8::Isolate* isolate, const std::shared_ptr<T>& p) {
    return WrapPointer(isolate, p.get(), std::const_pointer_cast<void>(std::static_pointer_cast<const void>(p)));
  }
  static std::string Name(const Binder* b) { return ClassNameOf(b, TypeId<U>(), typeid(U).name()); }
};

template <class T>
struct Convert<T, std::enable_if_t<kIsObjectType<T>>> {
  static int Match(v8::Isolate*, v8::Local<v8::Value> v) { return MatchObject<T>(v, false); }
  static T From(v8::Isolate* isolate, v8::Local<v8::Value> v) { return *UnwrapObject<T>(isolate, v, false); }
  // A copy owned by its wrapper; copies have no identity.
  static v8::Local<v8::Value> To(v8::Isolate* isolate, const T& v) {
    auto copy = std::make_shared<T>(v);
    return WrapPointer(isolate, copy.get(), copy, false);
  }
  static std::string Name(const Binder* b) { return ClassNameOf(b, TypeId<T>(), typeid(T).name()); }
};

template <class T>
struct ReturnTraits;  // BindingInvoke.h

// --- callbacks -------------------------------------------------------------------------------------

template <class Sig>
struct SignatureName;
template <class R, class... A>
struct SignatureName<R(A...)> {
  static std::string Get(const Binder* b);
};

// A script function held by the host as a callable of shape R(A...). Calling it after its
// environment was disposed does nothing (returns R{}) and logs once.
template <class R, class... A>
struct JsFunctor {
  std::shared_ptr<JsRef> ref;
  R operator()(A... args) const;
};

template <class R, class... A>
v8::Local<v8::Value> HostFunctionToJs(v8::Isolate* isolate, const std::function<R(A...)>& fn);

[[noreturn]] void ThrowUnregisteredShape(v8::Isolate* isolate, const std::string& shapeName);

template <class R, class... A>
struct Convert<std::function<R(A...)>> {
  using Fn = std::function<R(A...)>;
  static int Match(v8::Isolate*, v8::Local<v8::Value> v) {
    if (v->IsFunction()) return kExact;
    return v->IsNullOrUndefined() ? kLoose : kNoMatch;
  }
  static Fn From(v8::Isolate* isolate, v8::Local<v8::Value> v) {
    if (v->IsNullOrUndefined()) return Fn();
    if (!v->IsFunction()) ThrowExpected(isolate, "a function", v);
    EnvCore* env = EnvCore::From(isolate);
    if (!env->HasShape(&ShapeTag<R(A...)>::tag)) ThrowUnregisteredShape(isolate, Name(&env->GetBinder()));
    return JsFunctor<R, A...>{std::make_shared<JsRef>(env, v)};
  }
  static v8::Local<v8::Value> To(v8::Isolate* isolate, const Fn& fn) {
    if (!fn) return v8::Null(isolate);
    if (const auto* js = fn.template target<JsFunctor<R, A...>>()) {
      if (js->ref->Env() == EnvCore::From(isolate)) return js->ref->Get(isolate);
    }
    return HostFunctionToJs(isolate, fn);
  }
  static std::string Name(const Binder* b) { return SignatureName<R(A...)>::Get(b); }
};

}  // namespace Platform::detail
