#pragma once
// The binding layer: registers C++ classes, enums and callback shapes with one script environment,
// under namespace-qualified names on the global object `host` ("Test.Widget" is host.Test.Widget).
// Each bound class has one registration function beside it, `void BindXxx(Binder&)`, and each system
// folder one `RegisterXxxBindings(Binder&)` calling them; the environment runs the registration
// functions every time it is built (ScriptBindings). Script conventions: docs/script-api.md.
// Main thread only.
#include <v8.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/ScriptValue.h"
#include "platform/script/BindingInvoke.h"

namespace Platform {

class Binder;
class ScriptEnv;
using BindingFunction = std::function<void(Binder&)>;

// The process-wide list of registration functions that every new environment runs, in order (the
// application adds each folder's RegisterXxxBindings once at start).
class ScriptBindings {
 public:
  static void Add(BindingFunction registration);
  static void Clear();
  static const std::vector<BindingFunction>& All();
};

namespace detail {
template <class T>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<Platform::Event<A...>> : std::true_type {};
template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};
template <class T>
struct IsAtomic : std::false_type {};
template <class U>
struct IsAtomic<std::atomic<U>> : std::true_type {
  using Value = U;
};

// Event members: the event object's add(fn) / remove(fn).
class EventMember {
 public:
  virtual ~EventMember() = default;
  virtual void Add(const v8::FunctionCallbackInfo<v8::Value>& info) = 0;
  virtual void Remove(const v8::FunctionCallbackInfo<v8::Value>& info) = 0;
  virtual std::string Params(const Binder* b) const = 0;
  std::string name;
  std::string display;
  bool isStatic = false;
  v8::Global<v8::Function> addFn, removeFn;
  v8::Global<v8::Private> cacheKey;
};
}  // namespace detail

// The parameters of a bound method, static method or constructor that the call only sets, counted
// from 1 without the receiver: `.Method("TryGetInt32", fn, Platform::Out{1})`. Each must be a box
// parameter (a non-const reference to a value type); the script's box is written, never read. Box
// parameters without the mark are ref parameters: read first, then written.
class Out {
 public:
  Out(std::initializer_list<int> params) {
    for (int p : params) {
      if (p < 1 || p > 32) throw std::invalid_argument("Platform::Out: parameters are counted from 1");
      m_mask |= 1u << (p - 1);
    }
  }
  uint32_t Mask() const { return m_mask; }

 private:
  uint32_t m_mask = 0;
};

template <class T>
class ClassBuilder;
template <class E>
class EnumBuilder;
namespace detail {
template <class T, class E>
class EventMemberOf;
}

class Binder {
 public:
  explicit Binder(detail::EnvCore& env);
  ~Binder();
  Binder(const Binder&) = delete;
  Binder& operator=(const Binder&) = delete;

  // Starts the registration of T under its script name ("Ns.Sub.Name"; no dots for the global
  // namespace). Register a base class before the classes derived from it.
  template <class T>
  ClassBuilder<T> Class(const std::string& scriptName);
  template <class E>
  EnumBuilder<E> Enum(const std::string& scriptName);
  // Registers a callback shape R(A...) in this environment.
  template <class Sig>
  Binder& Shape() {
    m_env.RegisterShape({&detail::ShapeTag<Sig>::tag, &detail::SignatureName<Sig>::Get});
    return *this;
  }

  // Makes everything registered so far visible under `host`. The environment calls it after its
  // registration functions; call it again after registering more later.
  void Finish();

  // Every registered class, enum and callback shape with its members, as text (one line each): the
  // reviewable listing of what scripts can reach.
  std::string DumpRegistry() const;

  ScriptEnv& Env() const;
  detail::EnvCore& Core() const { return m_env; }

  // --- internal, used by the templates and Binder.cpp --------------------------------------------
  enum class MemberKind {
    Constructor,
    Method,
    StaticMethod,
    Field,
    ReadonlyField,
    Property,
    ReadonlyProperty,
    StaticField,
    ReadonlyStaticField,
    StaticProperty,
    ReadonlyStaticProperty,
    Event,
    StaticEvent,
    Callback
  };
  struct Member {
    MemberKind kind;
    std::string name;
    std::vector<std::unique_ptr<detail::Callable>> overloads;  // methods and constructors
    std::unique_ptr<detail::Callable> getter, setter;
    std::unique_ptr<detail::EventMember> event;
    std::string note;  // "atomic"
  };
  struct ClassData {
    detail::ClassInfo* info = nullptr;
    std::vector<Member> members;
  };
  struct EnumData {
    detail::ClassInfo* info = nullptr;
    std::vector<std::pair<std::string, double>> values;
    bool installed = false;
  };

  detail::ClassInfo* FindClass(int typeId) const {
    return typeId >= 0 && static_cast<size_t>(typeId) < m_byTypeId.size() ? m_byTypeId[typeId] : nullptr;
  }
  detail::ClassInfo* FindClass(const std::type_info& type) const;
  detail::ClassInfo* FindClassByTag(const void* tag) const;
  ScriptClass ClassOfConstructor(v8::Local<v8::Value> value) const;
  ClassData& NewClass(int typeId, const std::type_info& type, const void* tag, const std::string& scriptName);
  EnumData& NewEnum(int typeId, const std::type_info& type, const std::string& scriptName);
  Member& AddMember(ClassData& data, MemberKind kind, const std::string& name);

  v8::Local<v8::Value> Wrap(detail::ClassInfo* cls, void* ptr, std::shared_ptr<void> owner, bool identity);
  void Attach(v8::Local<v8::Object> self, detail::ClassInfo* cls, void* ptr, std::shared_ptr<void> owner);
  v8::Local<v8::Value> NewHostFunction(std::unique_ptr<detail::Callable> callable);
  v8::Local<v8::Value> EventObject(v8::Local<v8::Object> owner, detail::EventMember& member);
  size_t LiveWrappers() const { return m_records.size(); }
  // Drops every wrapper and host function (dispose).
  void Clear();

 private:
  static void WeakRecord(const v8::WeakCallbackInfo<detail::WrapperRecord>& info);
  static void DeleteRecord(const v8::WeakCallbackInfo<detail::WrapperRecord>& info);
  void ForgetRecord(detail::WrapperRecord* record);
  void InstallClass(ClassData& data);
  void BuildTemplate(ClassData& data);
  void InstallEnum(EnumData& data);
  v8::Local<v8::Object> NamespaceFor(const std::string& scriptName, std::string& leaf);
  v8::Local<v8::FunctionTemplate> FunctionFor(Member& member, v8::Local<v8::Signature> signature,
                                              const std::string& display);

  struct HostFunction;

  detail::EnvCore& m_env;
  std::vector<std::unique_ptr<detail::ClassInfo>> m_classInfos;
  std::vector<std::unique_ptr<ClassData>> m_classes;
  std::vector<std::unique_ptr<EnumData>> m_enums;
  std::vector<detail::ClassInfo*> m_byTypeId;
  std::unordered_map<std::type_index, detail::ClassInfo*> m_byType;
  std::unordered_map<const void*, detail::ClassInfo*> m_byTag;
  std::unordered_map<std::string, detail::ClassInfo*> m_byName;
  std::unordered_map<void*, detail::WrapperRecord*> m_identity;
  std::unordered_set<detail::WrapperRecord*> m_records;
  std::unordered_set<HostFunction*> m_hostFunctions;
  std::vector<std::unique_ptr<detail::Callable>> m_overloadSets;
  v8::Global<v8::ObjectTemplate> m_eventTemplate;
  v8::Global<v8::Private> m_eventOwnerKey;
};

template <class T>
class ClassBuilder {
 public:
  ClassBuilder(Binder& binder, Binder::ClassData& data) : m_binder(binder), m_data(data) {}

  // The registered base class whose members and prototype this class inherits.
  template <class B>
  ClassBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>, "Base<B>: B must be a base class of T");
    detail::ClassInfo* base = m_binder.FindClass(detail::TypeId<B>());
    if (!base) throw std::logic_error(m_data.info->scriptName + ": register the base class first");
    m_data.info->base = base;
    m_data.info->toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
    m_data.info->anyAliveCheck = m_data.info->anyAliveCheck || base->anyAliveCheck;
    m_data.info->weakRef = m_data.info->weakRef || base->weakRef;
    return *this;
  }
  // Objects of this class (and derived ones) read as null once `alive` says false; members then
  // throw an Error naming the class. For objects the wrapper keeps alive (shared owner).
  ClassBuilder& Liveness(bool (*alive)(const T&)) {
    m_data.info->aliveCheck = [alive](const void* p, const std::shared_ptr<void>&) {
      return alive(*static_cast<const T*>(p));
    };
    m_data.info->anyAliveCheck = true;
    return *this;
  }
  // Objects owned elsewhere (engine objects) and reached through a weak reference: the wrapper keeps
  // `makeRef(object)` instead of an owner, and the object counts as destroyed once `alive(ref)` is
  // false (it is then never touched again). Derived classes inherit the policy.
  template <class Ref>
  ClassBuilder& WeakReference(Ref (*makeRef)(T*), bool (*alive)(const Ref&)) {
    m_data.info->makeOwner = [makeRef](void* p) -> std::shared_ptr<void> {
      return std::make_shared<Ref>(makeRef(static_cast<T*>(p)));
    };
    m_data.info->aliveCheck = [alive](const void*, const std::shared_ptr<void>& owner) {
      return owner && alive(*static_cast<const Ref*>(owner.get()));
    };
    m_data.info->anyAliveCheck = true;
    m_data.info->weakRef = true;
    return *this;
  }
  // Process-lifetime objects (singletons) may be handed to scripts by raw pointer.
  ClassBuilder& StaticLifetime() {
    m_data.info->staticLifetime = true;
    return *this;
  }

  template <class... A>
  ClassBuilder& Constructor() {
    return Constructor([](A... args) { return std::make_shared<T>(std::forward<A>(args)...); });
  }
  // A factory returning std::shared_ptr<T>.
  template <class F>
  ClassBuilder& Constructor(F factory, Out out = {}) {
    using Tr = detail::CallableTraits<F>;
    auto& m = m_binder.AddMember(m_data, Binder::MemberKind::Constructor, "constructor");
    m.overloads.push_back(
        std::make_unique<detail::CtorCallable<T, F, typename Tr::Args>>(std::move(factory), m_data.info->scriptName));
    MarkOut(*m.overloads.back(), out);
    return *this;
  }

  // A member function of T (or of a base), or a callable taking T&, const T& or T* first.
  template <class F>
  ClassBuilder& Method(const std::string& name, F fn, Out out = {}) {
    auto& m = m_binder.AddMember(m_data, Binder::MemberKind::Method, name);
    m.overloads.push_back(MakeMethod(std::move(fn), Display(name)));
    MarkOut(*m.overloads.back(), out);
    return *this;
  }
  template <class F>
  ClassBuilder& StaticMethod(const std::string& name, F fn, Out out = {}) {
    auto& m = m_binder.AddMember(m_data, Binder::MemberKind::StaticMethod, name);
    m.overloads.push_back(MakeStatic(std::move(fn), Display(name)));
    MarkOut(*m.overloads.back(), out);
    return *this;
  }

  // A data member. A std::function member is a callback field (takes a function or null), a
  // Platform::Event member an event object with add/remove (always read-only).
  template <class C, class M>
  ClassBuilder& Field(const std::string& name, M C::*member) {
    return AddField(name, member, !std::is_const_v<M>);
  }
  template <class C, class M>
  ClassBuilder& ReadonlyField(const std::string& name, M C::*member) {
    return AddField(name, member, false);
  }

  template <class G, class S>
  ClassBuilder& Property(const std::string& name, G getter, S setter) {
    auto& m = m_binder.AddMember(m_data, Binder::MemberKind::Property, name);
    m.getter = MakeMethod(std::move(getter), Display(name));
    m.setter = MakeMethod(std::move(setter), Display(name));
    return *this;
  }
  template <class G>
  ClassBuilder& ReadonlyProperty(const std::string& name, G getter) {
    auto& m = m_binder.AddMember(m_data, Binder::MemberKind::ReadonlyProperty, name);
    m.getter = MakeMethod(std::move(getter), Display(name));
    return *this;
  }

  // A static variable; std::atomic variables are loaded and stored atomically.
  template <class V>
  ClassBuilder& StaticField(const std::string& name, V* variable) {
    using Plain = std::remove_const_t<V>;
    const bool writable = !std::is_const_v<V>;
    auto& m = m_binder.AddMember(
        m_data, writable ? Binder::MemberKind::StaticField : Binder::MemberKind::ReadonlyStaticField, name);
    if constexpr (detail::IsAtomic<Plain>::value) {
      using U = typename detail::IsAtomic<Plain>::Value;
      m.note = "atomic";
      m.getter = MakeStatic([variable]() -> U { return variable->load(); }, Display(name));
      if constexpr (!std::is_const_v<V>) m.setter = MakeStatic([variable](U v) { variable->store(v); }, Display(name));
    } else {
      m.getter = MakeStatic([variable]() -> Plain { return *variable; }, Display(name));
      if constexpr (!std::is_const_v<V>)
        m.setter = MakeStatic([variable](Plain v) { *variable = std::move(v); }, Display(name));
    }
    NoteShape<Plain>();
    return *this;
  }
  template <class V>
  ClassBuilder& ReadonlyStaticField(const std::string& name, V* variable) {
    return StaticField(name, static_cast<const V*>(variable));
  }
  template <class G, class S>
  ClassBuilder& StaticProperty(const std::string& name, G getter, S setter) {
    auto& m = m_binder.AddMember(m_data, Binder::MemberKind::StaticProperty, name);
    m.getter = MakeStatic(std::move(getter), Display(name));
    m.setter = MakeStatic(std::move(setter), Display(name));
    return *this;
  }
  template <class G>
  ClassBuilder& ReadonlyStaticProperty(const std::string& name, G getter) {
    auto& m = m_binder.AddMember(m_data, Binder::MemberKind::ReadonlyStaticProperty, name);
    m.getter = MakeStatic(std::move(getter), Display(name));
    return *this;
  }

  // An event reached through an accessor: a member function `Event<...>& (T::*)()` or a callable
  // taking T& (StaticEvent: a function without arguments).
  template <class F>
  ClassBuilder& Event(const std::string& name, F accessor) {
    using E = std::remove_reference_t<std::invoke_result_t<F&, T&>>;
    AddEvent<E>(
        name, [accessor](T* self) -> E& { return std::invoke(accessor, *self); }, false);
    return *this;
  }
  template <class F>
  ClassBuilder& StaticEvent(const std::string& name, F accessor) {
    using E = std::remove_reference_t<std::invoke_result_t<F&>>;
    AddEvent<E>(
        name, [accessor](T*) -> E& { return accessor(); }, true);
    return *this;
  }

  // Registers a callback shape with the environment as part of this class's bindings.
  template <class Sig>
  ClassBuilder& Shape() {
    m_binder.Shape<Sig>();
    return *this;
  }

 private:
  std::string Display(const std::string& name) const { return m_data.info->scriptName + "." + name; }

  static void MarkOut(detail::Callable& c, Out out) {
    if (out.Mask() & ~c.BoxMask())
      throw std::logic_error(c.display + ": Platform::Out marks a parameter that is not a box { value }");
    c.outMask = out.Mask();
  }

  // Shapes of callback parameters and fields are registered with the class, so that every
  // environment that has the class accepts them.
  template <class P>
  void NoteShape() {
    using Bare = std::remove_cvref_t<P>;
    if constexpr (detail::IsStdFunction<Bare>::value) {
      NoteFunctionShape(static_cast<Bare*>(nullptr));
    } else if constexpr (detail::IsEvent<Bare>::value) {
      NoteShape<typename Bare::Handler>();
    }
  }
  template <class S>
  void NoteFunctionShape(std::function<S>*) {
    m_binder.Shape<S>();
  }
  template <class... A>
  void NoteShapes(detail::TypeList<A...>*) {
    (NoteShape<A>(), ...);
  }

  template <class F>
  std::unique_ptr<detail::Callable> MakeMethod(F fn, std::string display) {
    using Tr = detail::CallableTraits<F>;
    using R = typename Tr::Ret;
    if constexpr (Tr::kMember) {
      using Args = typename Tr::Args;
      NoteShapes(static_cast<Args*>(nullptr));
      NoteShape<R>();
      return std::make_unique<detail::MethodCallable<T, F, R, Args>>(std::move(fn), std::move(display));
    } else {
      using Self = typename detail::TailOf<typename Tr::Args>::Head;
      static_assert(std::is_convertible_v<T*, std::remove_cvref_t<std::remove_pointer_t<Self>>*>,
                    "a callable method takes the object (T&, const T& or T*) first");
      using Args = typename detail::TailOf<typename Tr::Args>::Type;
      NoteShapes(static_cast<Args*>(nullptr));
      NoteShape<R>();
      return std::make_unique<detail::MethodCallable<T, F, R, Args>>(std::move(fn), std::move(display));
    }
  }
  template <class F>
  std::unique_ptr<detail::Callable> MakeStatic(F fn, std::string display) {
    using Tr = detail::CallableTraits<F>;
    NoteShapes(static_cast<typename Tr::Args*>(nullptr));
    NoteShape<typename Tr::Ret>();
    return std::make_unique<detail::StaticCallable<F, typename Tr::Ret, typename Tr::Args>>(std::move(fn),
                                                                                            std::move(display));
  }

  template <class C, class M>
  ClassBuilder& AddField(const std::string& name, M C::*member, bool writable);
  template <class E>
  void AddEvent(const std::string& name, std::function<E&(T*)> access, bool isStatic) {
    static_assert(detail::IsEvent<E>::value, "an event member must be a Platform::Event");
    auto& m = m_binder.AddMember(m_data, isStatic ? Binder::MemberKind::StaticEvent : Binder::MemberKind::Event, name);
    auto ev = std::make_unique<detail::EventMemberOf<T, E>>(std::move(access));
    ev->name = name;
    ev->display = Display(name);
    ev->isStatic = isStatic;
    m.event = std::move(ev);
    NoteShape<E>();
  }

  Binder& m_binder;
  Binder::ClassData& m_data;
};

namespace detail {
// An event reached through an accessor: of the receiver's object (T*), or static (null T*).
template <class T, class E>
class EventMemberOf final : public EventMember {
 public:
  explicit EventMemberOf(std::function<E&(T*)> access) : m_access(std::move(access)) {}
  void Add(const v8::FunctionCallbackInfo<v8::Value>& info) override { Run(info, true); }
  void Remove(const v8::FunctionCallbackInfo<v8::Value>& info) override { Run(info, false); }
  std::string Params(const Binder* b) const override {
    std::string s = Convert<typename E::Handler>::Name(b);  // "(int32) => void"
    return s.substr(1, s.rfind(") =>") - 1);
  }

 private:
  void Run(const v8::FunctionCallbackInfo<v8::Value>& info, bool add);
  std::function<E&(T*)> m_access;
};

// A script handler of an object's event that hands the object to the handlers by reference: while it
// runs, wrapping the object uses its owner.
template <class... A>
struct OwnerHintedHandler {
  JsFunctor<void, A...> handler;
  void* ptr;
  std::weak_ptr<void> owner;
  void operator()(A... args) const {
    ScopedOwnerHint hint(ptr, owner.lock());
    handler(args...);
  }
};

// Whether `ref` holds the script function `fn` of this isolate's environment.
bool HoldsFunction(v8::Isolate* isolate, const std::shared_ptr<JsRef>& ref, v8::Local<v8::Value> fn);

// The subscription of `fn` is found in the C++ event itself, never in the script wrapper: a
// wrapper collected and made anew removes what the old one added. remove(fn) takes back the most
// recent subscription of fn, as removing a handler from a multicast delegate does.
template <class... A>
int64_t FindScriptHandler(v8::Isolate* isolate, const Platform::Event<A...>& event, v8::Local<v8::Value> fn) {
  return event.FindLast([&](const std::function<void(A...)>& h) {
    if (const auto* js = h.template target<JsFunctor<void, A...>>()) return HoldsFunction(isolate, js->ref, fn);
    if (const auto* hinted = h.template target<OwnerHintedHandler<A...>>())
      return HoldsFunction(isolate, hinted->handler.ref, fn);
    return false;
  });
}

WrapperRecord* EventOwner(const v8::FunctionCallbackInfo<v8::Value>& info, const std::string& display);

template <class... A>
std::function<void(A...)> MakeOwnerHinted(std::function<void(A...)> handler, void* ptr, std::weak_ptr<void> owner,
                                          std::function<void(A...)>*) {
  const auto* js = handler.template target<JsFunctor<void, A...>>();
  if (!js) return handler;
  return OwnerHintedHandler<A...>{*js, ptr, std::move(owner)};
}

template <class T, class E>
void EventMemberOf<T, E>::Run(const v8::FunctionCallbackInfo<v8::Value>& info, bool add) {
  v8::Isolate* isolate = info.GetIsolate();
  try {
    WrapperRecord* r = EventOwner(info, display);
    T* self = nullptr;
    if (!isStatic) {
      self = r ? CastRecord<T>(r) : nullptr;
      if (!self) throw ScriptTypeError(display + ": not an event of this class");
      if (r->cls->anyAliveCheck && !RecordAlive(r)) ThrowDestroyed(r);
    }
    v8::Local<v8::Value> fn = info[0];
    if (!fn->IsFunction()) ThrowExpected(isolate, "a function", fn);
    E& event = m_access(self);
    if (add) {
      typename E::Handler handler = Convert<typename E::Handler>::From(isolate, fn);
      if (r && r->owner && !r->cls->weakRef) {
        // The object may hand itself to its handlers by reference: let them wrap it with its owner.
        handler = MakeOwnerHinted(std::move(handler), r->ptr, r->owner, static_cast<typename E::Handler*>(nullptr));
      }
      event.Add(std::move(handler));
    } else {
      const int64_t token = FindScriptHandler(isolate, event, fn);
      if (token) event.Remove(token);
      info.GetReturnValue().Set(token != 0);
    }
  } catch (const ScriptTypeError& e) {
    RaiseInScript(isolate,
                  std::make_exception_ptr(ScriptTypeError(std::string(e.what()).rfind(display, 0) == 0
                                                              ? e.what()
                                                              : display + (add ? ".add: " : ".remove: ") + e.what())));
  } catch (...) {
    RaiseInScript(isolate, std::current_exception());
  }
}
}  // namespace detail

template <class T>
template <class C, class M>
ClassBuilder<T>& ClassBuilder<T>::AddField(const std::string& name, M C::*member, bool writable) {
  static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>, "Field: a member of T or of a base of T");
  using Plain = std::remove_const_t<M>;
  if constexpr (detail::IsEvent<Plain>::value) {
    Plain C::*mutableMember = const_cast<Plain C::*>(member);
    AddEvent<Plain>(
        name, [mutableMember](T* self) -> Plain& { return static_cast<C&>(*self).*mutableMember; }, false);
  } else {
    const bool isCallback = detail::IsStdFunction<Plain>::value;
    auto kind = isCallback ? Binder::MemberKind::Callback
                           : (writable ? Binder::MemberKind::Field : Binder::MemberKind::ReadonlyField);
    auto& m = m_binder.AddMember(m_data, kind, name);
    m.getter =
        MakeMethod([member](const T& self) -> Plain { return static_cast<const C&>(self).*member; }, Display(name));
    if constexpr (!std::is_const_v<M>) {
      if (writable || isCallback)
        m.setter =
            MakeMethod([member](T& self, Plain v) { static_cast<C&>(self).*member = std::move(v); }, Display(name));
    }
  }
  return *this;
}

template <class E>
class EnumBuilder {
 public:
  EnumBuilder(Binder::EnumData& data) : m_data(data) {}
  EnumBuilder& Value(const std::string& name, E value) {
    m_data.values.emplace_back(name, static_cast<double>(static_cast<std::underlying_type_t<E>>(value)));
    return *this;
  }

 private:
  Binder::EnumData& m_data;
};

template <class T>
ClassBuilder<T> Binder::Class(const std::string& scriptName) {
  static_assert(detail::kIsObjectType<T>, "Class<T>: T must be a class without a value conversion");
  return ClassBuilder<T>(*this, NewClass(detail::TypeId<T>(), typeid(T), ScriptTypeTag<T>(), scriptName));
}

template <class E>
EnumBuilder<E> Binder::Enum(const std::string& scriptName) {
  static_assert(std::is_enum_v<E>, "Enum<E>: E must be an enum");
  return EnumBuilder<E>(NewEnum(detail::TypeId<E>(), typeid(E), scriptName));
}

}  // namespace Platform
