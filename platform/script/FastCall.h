#pragma once
// V8's fast API calls for bound methods whose parameters and result are plain numbers: optimised
// script code calls the C++ function directly, without building a callback info. The regular
// trampoline stays the fallback: V8 uses it until the caller is optimised, for arguments the fast
// path does not take, and whenever the fast function asks for it. Internal; main thread only.
//
// Integer parameters arrive as doubles and are converted here by the slow path's rules (a fraction is
// cut toward zero; NaN, infinities and values out of range fall back to the slow path, which throws
// the RangeError): V8's own range enforcement on int32 fast arguments lets 2^31 through. A receiver
// that is not a live object of the class falls back too. A C++ exception
// thrown by the fast function is kept and rethrown by the slow path V8 then calls with the same
// arguments, so the C++ function runs once. Built only when V8's fast-call header is available
// (GH_V8_FAST_API, from V8's source package).
#include <v8.h>

#include <cstdint>
#include <exception>
#include <limits>
#include <tuple>
#include <type_traits>

#include "platform/script/ScriptConvert.h"

#if GH_V8_FAST_API
#include <v8-fast-api-calls.h>
#endif

namespace Platform::detail {

class Callable;

#if GH_V8_FAST_API
inline constexpr bool kHaveFastApi = true;
#else
inline constexpr bool kHaveFastApi = false;
#endif

template <class T>
inline constexpr bool kFastArg =
    std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> || std::is_same_v<T, float> || std::is_same_v<T, double>;
template <class R>
inline constexpr bool kFastResult = std::is_void_v<R> || std::is_same_v<R, bool> || kFastArg<R>;

// How a parameter travels in a fast call: integers as doubles (converted by FastArg), the rest as is.
template <class A>
using FastWire = std::conditional_t<std::is_integral_v<A>, double, A>;

// The parameter's value from its wire form; false when it is out of the parameter's range.
template <class A>
inline bool FastArg(FastWire<A> wire, A& out) {
  if constexpr (std::is_integral_v<A>) {
    // Most numbers are integral and in range already: one conversion and a compare.
    if (wire >= static_cast<double>(std::numeric_limits<A>::min()) &&
        wire <= static_cast<double>(std::numeric_limits<A>::max())) {
      const A direct = static_cast<A>(wire);
      if (static_cast<double>(direct) == wire) {
        out = direct;
        return true;
      }
    }
    double t;
    if (!NumberToInteger(wire, static_cast<double>(std::numeric_limits<A>::min()),
                         static_cast<double>(std::numeric_limits<A>::max()), t))
      return false;
    out = static_cast<A>(t);
  } else {
    out = wire;
  }
  return true;
}

// Whether a callable with this result and these parameters (as declared) gets a fast function.
template <class R, class... A>
inline constexpr bool kFastCall = kHaveFastApi&& kFastResult<R> && (kFastArg<A> && ...);

// The exception of a fast call, handed to the slow call V8 makes next with the same arguments.
struct FastCallError {
  static inline const Callable* callable = nullptr;
  static inline std::exception_ptr error;
  static bool Take(const Callable* c, std::exception_ptr& out) {
    if (callable != c || !error) return false;
    out = std::move(error);
    error = nullptr;
    callable = nullptr;
    return true;
  }
};

#if GH_V8_FAST_API

template <class T>
constexpr v8::CTypeInfo FastTypeInfo() {
  using Ty = v8::CTypeInfo::Type;
  if constexpr (std::is_void_v<T>) return v8::CTypeInfo(Ty::kVoid);
  if constexpr (std::is_same_v<T, bool>) return v8::CTypeInfo(Ty::kBool);
  if constexpr (std::is_same_v<T, int32_t>) return v8::CTypeInfo(Ty::kInt32);
  if constexpr (std::is_same_v<T, uint32_t>) return v8::CTypeInfo(Ty::kUint32);
  if constexpr (std::is_same_v<T, float>) return v8::CTypeInfo(Ty::kFloat32);
  if constexpr (std::is_same_v<T, double>) return v8::CTypeInfo(Ty::kFloat64);
  return v8::CTypeInfo(Ty::kVoid);
}

// Type information of a fast function R(receiver, A..., options), kept for the process.
template <class R, class... A>
struct FastSignature {
  static const v8::CFunctionInfo* Info() {
    static const v8::CTypeInfo args[] = {v8::CTypeInfo(v8::CTypeInfo::Type::kV8Value), FastTypeInfo<FastWire<A>>()...,
                                         v8::CTypeInfo(v8::CTypeInfo::kCallbackOptionsType)};
    static const v8::CFunctionInfo info(FastTypeInfo<R>(), sizeof...(A) + 2, args);
    return &info;
  }
};

// The callable slot a fast call's options carry (the function's data, a small integer).
inline int32_t FastCallSlot(const v8::FastApiCallbackOptions& options) {
  return v8::internal::Internals::SmiValue(static_cast<v8::internal::Address>(options.data_ptr));
}

// Asks V8 for the regular call (which reports the error or does what the fast path may not).
template <class R>
R FastFallback(v8::FastApiCallbackOptions& options) {
  options.fallback = true;
  if constexpr (!std::is_void_v<R>) return R{};
}

// Every parameter from its wire form; false when one is out of its range.
template <class... A>
bool FastArgs(std::tuple<std::remove_cvref_t<A>...>& args, FastWire<A>... wire) {
  return std::apply([&](auto&... a) { return (FastArg<A>(wire, a) && ... && true); }, args);
}

// Runs the C++ call; an exception is kept for the regular call V8 makes next (so it runs once).
template <class R, class Call>
R FastGuarded(const Callable* self, v8::FastApiCallbackOptions& options, Call&& call) {
  try {
    return call();
  } catch (...) {
    FastCallError::callable = self;
    FastCallError::error = std::current_exception();
    return FastFallback<R>(options);
  }
}

// The fast function `Fast` of a callable with this signature, made once.
// REQUIRES: kFastCall<R, A...>.
template <auto Fast, class R, class... A>
const v8::CFunction* FastFunctionOf() {
  static const v8::CFunction function(reinterpret_cast<const void*>(Fast), FastSignature<R, A...>::Info());
  return &function;
}

#endif

}  // namespace Platform::detail
