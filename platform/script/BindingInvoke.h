#pragma once
// Call trampolines of the binding layer: argument unpacking (with out/ref boxes), result conversion,
// exceptions both ways, and the callables behind methods, constructors, accessors and host functions.
// Internal; main thread only.
#include <v8.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/script/FastCall.h"
#include "platform/script/ScriptConvert.h"

namespace Platform::detail {

template <class... A>
struct TypeList {};

// --- parameters ------------------------------------------------------------------------------------

// By value or by const reference.
template <class P, class Enable = void>
struct Param {
  using Bare = std::remove_cvref_t<P>;
  using Stored = Bare;
  static int Match(v8::Isolate* isolate, v8::Local<v8::Value> v) { return Convert<Bare>::Match(isolate, v); }
  static Stored Get(v8::Isolate* isolate, v8::Local<v8::Value> v) { return Convert<Bare>::From(isolate, v); }
  static P Pass(Stored& s) {
    if constexpr (std::is_reference_v<P>)
      return s;
    else
      return std::move(s);
  }
  static void WriteBack(v8::Isolate*, Stored&) {}
  static std::string Name(const Binder* b) { return Convert<Bare>::Name(b); }
  static constexpr bool kNumeric = std::is_arithmetic_v<Bare> && !std::is_same_v<Bare, bool>;
  static constexpr bool kBox = false;
};

// A non-const reference to a value type, passed as a box `{ value }` that the call writes when it
// returns. A ref parameter reads `value` first (undefined gives the type's default); an out parameter
// (marked with Platform::Out at registration) never reads it, so whatever the box held (null, a value
// of another type, nothing) is ignored and the call starts from the type's default.
template <class T>
struct Param<T&, std::enable_if_t<!std::is_const_v<T> && IsValueType<T>::value>> {
  struct Stored {
    v8::Local<v8::Object> box;
    T value{};
  };
  static int Match(v8::Isolate*, v8::Local<v8::Value> v) {
    return (v->IsObject() && !v->IsArray() && !v->IsFunction() && !RecordOf(v)) ? kExact : kNoMatch;
  }
  static Stored Get(v8::Isolate* isolate, v8::Local<v8::Value> v, bool out) {
    if (!v->IsObject() || v->IsArray() || v->IsFunction() || RecordOf(v)) ThrowExpected(isolate, "a box { value }", v);
    Stored s{v.As<v8::Object>()};
    if (out) return s;
    v8::Local<v8::Value> current;
    if (!s.box->Get(isolate->GetCurrentContext(), NewString(isolate, "value")).ToLocal(&current))
      throw ScriptTypeError("box value unreadable");
    if (!current->IsUndefined()) s.value = Convert<T>::From(isolate, current);
    return s;
  }
  static T& Pass(Stored& s) { return s.value; }
  static void WriteBack(v8::Isolate* isolate, Stored& s) {
    Discard(s.box->Set(isolate->GetCurrentContext(), NewString(isolate, "value"), Convert<T>::To(isolate, s.value)));
  }
  static std::string Name(const Binder* b) { return "ref " + Convert<T>::Name(b); }
  static std::string OutName(const Binder* b) { return "out " + Convert<T>::Name(b); }
  static constexpr bool kNumeric = false;
  static constexpr bool kBox = true;
};

// A reference to a bound class: a host object, never null.
template <class T>
struct Param<T&, std::enable_if_t<kIsObjectType<std::remove_const_t<T>>>> {
  using U = std::remove_const_t<T>;
  using Stored = U*;
  static int Match(v8::Isolate*, v8::Local<v8::Value> v) { return MatchObject<U>(v, false); }
  static Stored Get(v8::Isolate* isolate, v8::Local<v8::Value> v) { return UnwrapObject<U>(isolate, v, false); }
  static T& Pass(Stored& s) { return *s; }
  static void WriteBack(v8::Isolate*, Stored&) {}
  static std::string Name(const Binder* b) { return Convert<U>::Name(b); }
  static constexpr bool kNumeric = false;
  static constexpr bool kBox = false;
};

template <>
struct Param<std::string_view> {
  using Stored = std::string;
  static int Match(v8::Isolate* isolate, v8::Local<v8::Value> v) { return Convert<std::string>::Match(isolate, v); }
  static Stored Get(v8::Isolate* isolate, v8::Local<v8::Value> v) { return Convert<std::string>::From(isolate, v); }
  static std::string_view Pass(Stored& s) { return s; }
  static void WriteBack(v8::Isolate*, Stored&) {}
  static std::string Name(const Binder*) { return "string"; }
  static constexpr bool kNumeric = false;
  static constexpr bool kBox = false;
};

template <>
struct Param<const char*> {
  using Stored = std::string;
  static int Match(v8::Isolate* isolate, v8::Local<v8::Value> v) { return Convert<std::string>::Match(isolate, v); }
  static Stored Get(v8::Isolate* isolate, v8::Local<v8::Value> v) { return Convert<std::string>::From(isolate, v); }
  static const char* Pass(Stored& s) { return s.c_str(); }
  static void WriteBack(v8::Isolate*, Stored&) {}
  static std::string Name(const Binder*) { return "string"; }
  static constexpr bool kNumeric = false;
  static constexpr bool kBox = false;
};

// --- results and callback arguments ----------------------------------------------------------------

template <class R>
struct ReturnTraits {
  using Bare = std::remove_cvref_t<R>;
  template <class V>
  static void Set(v8::ReturnValue<v8::Value> rv, v8::Isolate* isolate, V&& v) {
    if constexpr (requires { Convert<Bare>::Return(rv, isolate, v); })
      Convert<Bare>::Return(rv, isolate, v);
    else
      rv.Set(Convert<Bare>::To(isolate, v));
  }
  static std::string Name(const Binder* b) { return Convert<Bare>::Name(b); }
};
template <>
struct ReturnTraits<void> {
  static std::string Name(const Binder*) { return "void"; }
};
// A reference to a bound class is returned as that host object.
template <class T>
requires kIsObjectType<std::remove_const_t<T>>
struct ReturnTraits<T&> {
  static void Set(v8::ReturnValue<v8::Value> rv, v8::Isolate* isolate, T& v) { rv.Set(Convert<T*>::To(isolate, &v)); }
  static std::string Name(const Binder* b) { return Convert<std::remove_const_t<T>*>::Name(b); }
};

template <class A>
v8::Local<v8::Value> ArgToJs(v8::Isolate* isolate, const std::remove_reference_t<A>& arg) {
  using Bare = std::remove_cvref_t<A>;
  if constexpr (kIsObjectType<Bare> && std::is_lvalue_reference_v<A>)
    return Convert<const Bare*>::To(isolate, &arg);
  else
    return Convert<Bare>::To(isolate, arg);
}

template <class A>
std::string ArgName(const Binder* b) {
  using Bare = std::remove_cvref_t<A>;
  return Convert<Bare>::Name(b);
}

template <class R, class... A>
std::string SignatureName<R(A...)>::Get(const Binder* b) {
  std::string out = "(";
  bool first = true;
  ((out += (first ? "" : ", "), out += ArgName<A>(b), first = false), ...);
  (void)first;
  return out + ") => " + ReturnTraits<R>::Name(b);
}

// --- callables -------------------------------------------------------------------------------------

class Callable;

// Every callable by a small index, which its function's data holds as a small integer: a trampoline
// reads it from the data without calling into V8 (an External's pointer takes a call). Main thread
// only; a slot is reused once its callable is gone.
struct CallableSlots {
  static inline std::vector<Callable*> table;
  static inline std::vector<int32_t> freeSlots;
  static int32_t Add(Callable* c) {
    if (!freeSlots.empty()) {
      int32_t slot = freeSlots.back();
      freeSlots.pop_back();
      table[static_cast<size_t>(slot)] = c;
      return slot;
    }
    table.push_back(c);
    return static_cast<int32_t>(table.size() - 1);
  }
  static void Remove(int32_t slot) {
    table[static_cast<size_t>(slot)] = nullptr;
    freeSlots.push_back(slot);
  }
  // The callable whose slot a function's data holds.
  static Callable* Of(v8::Local<v8::Value> data) {
    int32_t slot = 0;
    SmiOf(data, slot);
    return table[static_cast<size_t>(slot)];
  }
};

class Callable {
 public:
  Callable() : slot(CallableSlots::Add(this)) {}
  virtual ~Callable() { CallableSlots::Remove(slot); }
  Callable(const Callable&) = delete;
  Callable& operator=(const Callable&) = delete;
  // The function data that names this callable (its slot as a small integer).
  v8::Local<v8::Value> Data(v8::Isolate* isolate) const { return v8::Integer::New(isolate, slot); }
  virtual void Invoke(const v8::FunctionCallbackInfo<v8::Value>& info) = 0;
  // 0 when the arguments cannot be passed; otherwise higher is a closer fit.
  virtual int Score(const v8::FunctionCallbackInfo<v8::Value>& info) const = 0;
  virtual std::string Params(const Binder* b) const = 0;
  virtual std::string Result(const Binder* b) const = 0;
  // The parameter list with every numeric type replaced by '#': two overloads with the same key
  // differ only in numeric width.
  virtual std::string WidthKey() const = 0;
  // "_int32_float": the suffix of the typed name of a numeric-width twin.
  virtual std::string TypedSuffix(const Binder* b) const = 0;
  virtual v8::FunctionCallback Trampoline() const = 0;
  // Bit i set: parameter i (from 0) is a box { value }.
  virtual uint32_t BoxMask() const = 0;
#if GH_V8_FAST_API
  // The fast function of a method of plain numbers, or null.
  virtual const v8::CFunction* FastFunction() const { return nullptr; }
#endif

  const int32_t slot;
  int arity = 0;
  uint32_t outMask = 0;     // the box parameters that are out parameters (Platform::Out)
  bool isInstance = false;  // an instance member: its template carries the class's signature
  std::string display;      // "Test.Widget.Add", for errors
};

// Raises the pending C++ exception in the calling script.
void RaiseInScript(v8::Isolate* isolate, std::exception_ptr error);

template <class... A>
struct ArgPack {
  using Tuple = std::tuple<typename Param<A>::Stored...>;
  static constexpr size_t kCount = sizeof...(A);

  static constexpr uint32_t kBoxMask = [] {
    uint32_t mask = 0, bit = 1;
    ((mask |= Param<A>::kBox ? bit : 0, bit <<= 1), ...);
    return mask;
  }();

  template <size_t I, class P>
  static typename Param<P>::Stored GetAt(v8::Isolate* isolate, const v8::FunctionCallbackInfo<v8::Value>& info,
                                         size_t& index, uint32_t outMask) {
    index = I;
    if constexpr (Param<P>::kBox)
      return Param<P>::Get(isolate, info[static_cast<int>(I)], ((outMask >> I) & 1) != 0);
    else
      return Param<P>::Get(isolate, info[static_cast<int>(I)]);
  }
  template <size_t... I>
  static Tuple Read(const v8::FunctionCallbackInfo<v8::Value>& info, const std::string& display, uint32_t outMask,
                    std::index_sequence<I...>) {
    v8::Isolate* isolate = info.GetIsolate();
    if constexpr (kCount == 0) {
      (void)isolate;
      (void)display;
      (void)outMask;
      return Tuple{};
    } else {
      size_t index = 0;
      try {
        return Tuple{GetAt<I, A>(isolate, info, index, outMask)...};
      } catch (const ScriptTypeError& e) {
        throw ScriptTypeError(display + ": argument " + std::to_string(index + 1) + ": " + e.what());
      } catch (const ScriptRangeError& e) {
        throw ScriptRangeError(display + ": argument " + std::to_string(index + 1) + ": " + e.what());
      }
    }
  }
  template <size_t... I>
  static void WriteBack(v8::Isolate* isolate, Tuple& args, std::index_sequence<I...>) {
    (Param<A>::WriteBack(isolate, std::get<I>(args)), ...);
    (void)isolate;
    (void)args;
  }
  template <size_t... I>
  static int Score(const v8::FunctionCallbackInfo<v8::Value>& info, std::index_sequence<I...>) {
    if (info.Length() != static_cast<int>(kCount)) return 0;
    v8::Isolate* isolate = info.GetIsolate();
    int scores[] = {Param<A>::Match(isolate, info[static_cast<int>(I)])..., 1};
    (void)isolate;
    int total = 1;
    for (int s : scores) {
      if (s == 0) return 0;
      total += s;
    }
    return total;
  }
  template <class P>
  static std::string NameAt(const Binder* b, bool out) {
    if constexpr (Param<P>::kBox)
      return out ? Param<P>::OutName(b) : Param<P>::Name(b);
    else
      return Param<P>::Name(b);
  }
  static std::string Names(const Binder* b, uint32_t outMask) {
    std::string out;
    size_t i = 0;
    ((out += (out.empty() ? "" : ", "), out += NameAt<A>(b, ((outMask >> i++) & 1) != 0)), ...);
    (void)b;
    (void)outMask;
    return out;
  }
  static std::string WidthKey() {
    std::string out;
    ((out += Param<A>::kNumeric ? std::string("#") : std::string(typeid(typename Param<A>::Stored).name()), out += ','),
     ...);
    return out;
  }
  static std::string TypedSuffix(const Binder* b) {
    std::string out;
    ((out += "_", out += Param<A>::Name(b)), ...);
    (void)b;
    return out;
  }
};

template <class Self, class F, class... P>
decltype(auto) CallWithSelf(F& f, Self* self, P&&... p) {
  if constexpr (std::is_member_function_pointer_v<F>)
    return (self->*f)(std::forward<P>(p)...);
  else if constexpr (std::is_invocable_v<F&, Self*, P&&...>)
    return f(self, std::forward<P>(p)...);
  else
    return f(*self, std::forward<P>(p)...);
}

// Shared body of every callable: read the arguments, call, convert the result, write boxes back.
template <class R, class... A>
struct CallBody {
  using Pack = ArgPack<A...>;
  template <class Fn>
  static void Run(const v8::FunctionCallbackInfo<v8::Value>& info, const std::string& display, uint32_t outMask,
                  Fn&& call) {
    auto args = Pack::Read(info, display, outMask, std::index_sequence_for<A...>{});
    v8::Isolate* isolate = info.GetIsolate();
    if constexpr (std::is_void_v<R>) {
      std::apply([&](auto&... s) { call(Param<A>::Pass(s)...); }, args);
    } else if constexpr (std::is_reference_v<R>) {
      R r = std::apply([&](auto&... s) -> R { return call(Param<A>::Pass(s)...); }, args);
      ReturnTraits<R>::Set(info.GetReturnValue(), isolate, r);
    } else {
      R r = std::apply([&](auto&... s) -> R { return call(Param<A>::Pass(s)...); }, args);
      ReturnTraits<R>::Set(info.GetReturnValue(), isolate, std::move(r));
    }
    Pack::WriteBack(isolate, args, std::index_sequence_for<A...>{});
  }
};

// Unwraps the receiver of an instance member; a wrong receiver is a TypeError, a destroyed object
// an Error naming its class. Instance members carry a V8 signature of their class, so V8 has already
// checked that the receiver is an instance of it (or of a derived class): its field 0 is ours.
template <class T>
[[gnu::noinline]] T* UnwrapThisSlow(WrapperRecord* r, const std::string& display) {
  T* p = r ? CastRecord<T>(r) : nullptr;
  if (!p) throw ScriptTypeError(display + ": called on a receiver that is not its class");
  if (r->cls->anyAliveCheck && !RecordAlive(r)) ThrowDestroyed(r);
  return p;
}

template <class T>
inline T* UnwrapThis(const v8::FunctionCallbackInfo<v8::Value>& info, int typeId, const std::string& display) {
  auto* r = static_cast<WrapperRecord*>(WrapperField(info.Holder(), 0));
  if (r && r->typeId == typeId && !r->checkAlive) return static_cast<T*>(r->ptr);
  return UnwrapThisSlow<T>(r, display);
}

// What every callable with the parameter list A... shares: its signature's metadata and the V8 trampoline,
// which calls the final class's Invoke directly.
template <class Self, class... A>
class ArgsCallable : public Callable {
 public:
  ArgsCallable(std::string name) {
    arity = sizeof...(A);
    display = std::move(name);
  }
  static void Call(const v8::FunctionCallbackInfo<v8::Value>& info) {
    static_cast<Self*>(CallableSlots::Of(info.Data()))->Invoke(info);
  }
  int Score(const v8::FunctionCallbackInfo<v8::Value>& info) const override {
    return ArgPack<A...>::Score(info, std::index_sequence_for<A...>{});
  }
  std::string Params(const Binder* b) const override { return ArgPack<A...>::Names(b, this->outMask); }
  uint32_t BoxMask() const override { return ArgPack<A...>::kBoxMask; }
  std::string WidthKey() const override { return ArgPack<A...>::WidthKey(); }
  std::string TypedSuffix(const Binder* b) const override { return ArgPack<A...>::TypedSuffix(b); }
  v8::FunctionCallback Trampoline() const override { return &Call; }
};

template <class T, class F, class R, class ArgList>
class MethodCallable;

template <class T, class F, class R, class... A>
class MethodCallable<T, F, R, TypeList<A...>> final
    : public ArgsCallable<MethodCallable<T, F, R, TypeList<A...>>, A...> {
 public:
  MethodCallable(F fn, std::string name)
      : ArgsCallable<MethodCallable, A...>(std::move(name)), m_fn(std::move(fn)), m_typeId(TypeId<T>()) {
    this->isInstance = true;
  }
  void Invoke(const v8::FunctionCallbackInfo<v8::Value>& info) override {
    try {
      if constexpr (kFastCall<R, A...>) {
        std::exception_ptr fastError;
        if (FastCallError::Take(this, fastError)) std::rethrow_exception(fastError);
      }
      T* self = UnwrapThis<T>(info, m_typeId, this->display);
      CallBody<R, A...>::Run(info, this->display, this->outMask, [&](auto&&... p) -> decltype(auto) {
        return CallWithSelf<T>(m_fn, self, std::forward<decltype(p)>(p)...);
      });
    } catch (...) {
      RaiseInScript(info.GetIsolate(), std::current_exception());
    }
  }
  std::string Result(const Binder* b) const override { return ReturnTraits<R>::Name(b); }

#if GH_V8_FAST_API
  const v8::CFunction* FastFunction() const override {
    if constexpr (kFastCall<R, A...>)
      return FastFunctionOf<&Fast, R, A...>();
    else
      return nullptr;
  }
  // Called by optimised code: the receiver passed V8's signature check, so it is a wrapper.
  static R Fast(v8::Local<v8::Object> receiver, FastWire<A>... wire, v8::FastApiCallbackOptions& options) {
    auto* self = static_cast<MethodCallable*>(CallableSlots::table[static_cast<size_t>(FastCallSlot(options))]);
    auto* r = static_cast<WrapperRecord*>(WrapperField(receiver, 0));
    std::tuple<std::remove_cvref_t<A>...> args;
    if (!r || r->typeId != self->m_typeId || (r->checkAlive && !RecordAlive(r)) || !FastArgs<A...>(args, wire...))
      return FastFallback<R>(options);
    return FastGuarded<R>(self, options, [&] {
      return std::apply([&](auto&... a) -> R { return CallWithSelf<T>(self->m_fn, static_cast<T*>(r->ptr), a...); },
                        args);
    });
  }
#endif

 private:
  F m_fn;
  int m_typeId;
};

template <class F, class R, class ArgList>
class StaticCallable;

template <class F, class R, class... A>
class StaticCallable<F, R, TypeList<A...>> final : public ArgsCallable<StaticCallable<F, R, TypeList<A...>>, A...> {
 public:
  StaticCallable(F fn, std::string name) : ArgsCallable<StaticCallable, A...>(std::move(name)), m_fn(std::move(fn)) {}
  void Invoke(const v8::FunctionCallbackInfo<v8::Value>& info) override {
    try {
      if constexpr (kFastCall<R, A...>) {
        std::exception_ptr fastError;
        if (FastCallError::Take(this, fastError)) std::rethrow_exception(fastError);
      }
      CallBody<R, A...>::Run(info, this->display, this->outMask,
                             [&](auto&&... p) -> decltype(auto) { return m_fn(std::forward<decltype(p)>(p)...); });
    } catch (...) {
      RaiseInScript(info.GetIsolate(), std::current_exception());
    }
  }
  std::string Result(const Binder* b) const override { return ReturnTraits<R>::Name(b); }

#if GH_V8_FAST_API
  const v8::CFunction* FastFunction() const override {
    if constexpr (kFastCall<R, A...>)
      return FastFunctionOf<&Fast, R, A...>();
    else
      return nullptr;
  }
  // Called by optimised code; the receiver (the class's constructor) is not used.
  static R Fast(v8::Local<v8::Object>, FastWire<A>... wire, v8::FastApiCallbackOptions& options) {
    auto* self = static_cast<StaticCallable*>(CallableSlots::table[static_cast<size_t>(FastCallSlot(options))]);
    std::tuple<std::remove_cvref_t<A>...> args;
    if (!FastArgs<A...>(args, wire...)) return FastFallback<R>(options);
    return FastGuarded<R>(self, options,
                          [&] { return std::apply([&](auto&... a) -> R { return self->m_fn(a...); }, args); });
  }
#endif

 private:
  F m_fn;
};

// Attaches a newly constructed host object to the `this` of a constructor call.
void AttachConstructed(v8::Isolate* isolate, v8::Local<v8::Object> self, int typeId, void* ptr,
                       const std::type_info* dynamicType, void* dynamicPtr, std::shared_ptr<void> owner);

template <class T, class F, class ArgList>
class CtorCallable;

template <class T, class F, class... A>
class CtorCallable<T, F, TypeList<A...>> final : public ArgsCallable<CtorCallable<T, F, TypeList<A...>>, A...> {
 public:
  CtorCallable(F fn, std::string name) : ArgsCallable<CtorCallable, A...>(std::move(name)), m_fn(std::move(fn)) {}
  void Invoke(const v8::FunctionCallbackInfo<v8::Value>& info) override {
    try {
      if (!info.IsConstructCall()) throw ScriptTypeError(this->display + ": a constructor must be called with 'new'");
      auto args = ArgPack<A...>::Read(info, this->display, this->outMask, std::index_sequence_for<A...>{});
      std::shared_ptr<T> made = std::apply([&](auto&... s) { return m_fn(Param<A>::Pass(s)...); }, args);
      if (!made) throw ScriptError(this->display + ": the constructor made no object");
      ArgPack<A...>::WriteBack(info.GetIsolate(), args, std::index_sequence_for<A...>{});
      T* p = made.get();
      const std::type_info* dyn = nullptr;
      void* dynPtr = p;
      if constexpr (std::is_polymorphic_v<T>) {
        dyn = &typeid(*p);
        dynPtr = dynamic_cast<void*>(p);
      }
      AttachConstructed(info.GetIsolate(), info.This(), TypeId<T>(), p, dyn, dynPtr, std::move(made));
    } catch (...) {
      RaiseInScript(info.GetIsolate(), std::current_exception());
    }
  }
  std::string Result(const Binder*) const override { return ""; }

 private:
  F m_fn;
};

// --- signatures of functions and member pointers ---------------------------------------------------

template <class F>
struct FnTraits : FnTraits<decltype(&F::operator())> {
  static constexpr bool kMember = false;
};
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
  using Ret = R;
  using Args = TypeList<A...>;
  static constexpr bool kMember = false;
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};
#define GH_MEMBER_TRAITS(quals)           \
  template <class R, class C, class... A> \
  struct FnTraits<R (C::*)(A...) quals> { \
    using Ret = R;                        \
    using Args = TypeList<A...>;          \
    using Class = C;                      \
    static constexpr bool kMember = true; \
  };
GH_MEMBER_TRAITS()
GH_MEMBER_TRAITS(const)
GH_MEMBER_TRAITS(noexcept)
GH_MEMBER_TRAITS(const noexcept)
GH_MEMBER_TRAITS(&)
GH_MEMBER_TRAITS(const&)
#undef GH_MEMBER_TRAITS

template <class L>
struct TailOf;
template <class H, class... T>
struct TailOf<TypeList<H, T...>> {
  using Head = H;
  using Type = TypeList<T...>;
};

// Lambdas report their call operator as a member; undo that so they read as free functions.
template <class F>
struct CallableTraits {
  using Raw = FnTraits<std::decay_t<F>>;
  static constexpr bool kIsLambda = std::is_class_v<std::decay_t<F>>;
  static constexpr bool kMember = Raw::kMember && !kIsLambda;
  using Ret = typename Raw::Ret;
  using Args = typename Raw::Args;
};

// --- callbacks -------------------------------------------------------------------------------------

template <class R, class... A>
R JsFunctor<R, A...>::operator()(A... args) const {
  EnvCore* env = ref->Env();
  if (!env || !env->Alive()) {
    ref->LogDisposedOnce("callback");
    if constexpr (std::is_void_v<R>)
      return;
    else
      return R{};
  }
  v8::Isolate* isolate = env->Isolate();
  v8::Isolate::Scope isolateScope(isolate);
  v8::HandleScope handles(isolate);
  v8::Local<v8::Context> context = env->Context();
  v8::Context::Scope contextScope(context);
  CallScope depth(env);
  v8::TryCatch tryCatch(isolate);
  v8::Local<v8::Value> argv[sizeof...(A) + 1] = {ArgToJs<A>(isolate, args)..., v8::Local<v8::Value>()};
  v8::Local<v8::Function> fn = ref->Get(isolate).template As<v8::Function>();
  v8::Local<v8::Value> result;
  if (!fn->Call(context, v8::Undefined(isolate), static_cast<int>(sizeof...(A)), argv).ToLocal(&result))
    env->ThrowError(tryCatch);
  if constexpr (std::is_void_v<R>) {
    (void)result;
  } else {
    try {
      return Convert<std::remove_cvref_t<R>>::From(isolate, result);
    } catch (const std::exception& e) {
      throw ScriptError(std::string("callback result: ") + e.what());
    }
  }
}

v8::Local<v8::Value> NewHostFunction(v8::Isolate* isolate, std::unique_ptr<Callable> callable);

template <class R, class... A>
v8::Local<v8::Value> HostFunctionToJs(v8::Isolate* isolate, const std::function<R(A...)>& fn) {
  using Fn = std::function<R(A...)>;
  return NewHostFunction(isolate, std::make_unique<StaticCallable<Fn, R, TypeList<A...>>>(fn, "host function"));
}

}  // namespace Platform::detail
