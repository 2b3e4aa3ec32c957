/*
 * Turns registered C++ classes, enums and events into V8 templates and objects below the global
 * `host`, and tracks the script wrapper of each C++ object handed out. Registration only fills
 * tables; Finish then builds the templates and installs the constructors. At run time Wrap and
 * Attach tie a script object to a WrapperRecord through two internal fields, and an identity map
 * finds the existing wrapper for an address. Records and host functions end either in a two-pass
 * weak callback or in Clear, and the two must agree on who deletes what.
 */
#include "platform/script/Binder.h"

#include <cxxabi.h>
#include <libplatform/libplatform.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <sstream>

#include "platform/script/ScriptEnv.h"

namespace Platform {

namespace detail {

// Only the addresses of these tags matter here: stored in internal field 1, they tell a wrapper
// from an event object, which has the same number of internal fields.
WrapperTag kWrapperTag;
WrapperTag kEventTag;

// Ids are dense, start at 0 and are shared by the whole process, so a binder can use them as
// vector indexes.
int NextTypeId() {
  static std::atomic<int> next{0};
  return next++;
}

// Walks from the record's class towards its root; the nearest class with an aliveCheck decides.
// The pointer is converted at each step because a base subobject may lie at another address than
// the object. With no check on the way the object counts as alive.
bool RecordAlive(const WrapperRecord* record) {
  void* p = record->ptr;
  for (const ClassInfo* c = record->cls; c; c = c->base) {
    if (c->aliveCheck) return c->aliveCheck(p, record->owner);
    if (!c->base) break;
    p = c->toBase(p);
  }
  return true;
}

namespace {
// The weak reference of a weakly referenced class, made from the object (walking up to the class
// that declares the policy).
std::shared_ptr<void> MakeWeakOwner(const ClassInfo* cls, void* p) {
  // The pointer moves up together with the class, so makeOwner gets a pointer to the class that
  // declares it. Without a policy the result is an empty owner.
  for (const ClassInfo* c = cls; c; c = c->base) {
    if (c->makeOwner) return c->makeOwner(p);
    if (!c->base) break;
    p = c->toBase(p);
  }
  return {};
}
}  // namespace

namespace {

// The demangler allocates its result with malloc, hence the free; free accepts the null of a
// failed call, and the raw name is then used.
std::string Demangle(const char* name) {
  int status = 0;
  char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string s = status == 0 && out ? out : name;
  std::free(out);
  return s;
}

// Null when the isolate has no environment; ClassNameOf copes with a null binder, while the
// wrapping functions below need a real one.
Binder* BinderOf(v8::Isolate* isolate) {
  EnvCore* env = EnvCore::From(isolate);
  return env ? &env->GetBinder() : nullptr;
}

}  // namespace

// The order matters: functions, arrays and typed arrays are objects too, so they are tested before
// the wrapper look-up and the final "object". A wrapper is named by its bound class.
std::string KindOf(v8::Isolate* isolate, v8::Local<v8::Value> v) {
  if (v.IsEmpty() || v->IsUndefined()) return "undefined";
  if (v->IsNull()) return "null";
  if (v->IsBoolean()) return "boolean";
  if (v->IsNumber()) return "number";
  if (v->IsBigInt()) return "bigint";
  if (v->IsString()) return "string";
  if (v->IsSymbol()) return "symbol";
  if (v->IsFunction()) return "function";
  if (v->IsArray()) return "array";
  if (v->IsUint8Array()) return "Uint8Array";
  if (WrapperRecord* r = RecordOf(v)) return r->cls->scriptName;
  (void)isolate;
  return "object";
}

// Throws a C++ exception, so the caller must be inside a catch that passes it on with
// RaiseInScript, as EventGetter does.
void ThrowExpected(v8::Isolate* isolate, std::string_view expected, v8::Local<v8::Value> got) {
  throw ScriptTypeError("expected " + std::string(expected) + ", got " + KindOf(isolate, got));
}

void ThrowDestroyed(const WrapperRecord* record) { throw ScriptError(record->cls->scriptName + " has been destroyed"); }

void ThrowUnregisteredShape(v8::Isolate*, const std::string& shapeName) {
  throw ScriptTypeError("the callback shape " + shapeName + " is not registered in this environment");
}

// `fallback` is a mangled C++ type name, shown demangled when the type is not bound here.
std::string ClassNameOf(const Binder* binder, int typeId, const char* fallback) {
  if (binder)
    if (ClassInfo* c = binder->FindClass(typeId)) return c->scriptName;
  return Demangle(fallback);
}

v8::Local<v8::Value> WrapObject(v8::Isolate* isolate, int typeId, const std::type_info* dynamicType, void* ptr,
                                void* dynamicPtr, std::shared_ptr<void> owner, bool identity) {
  Binder* binder = BinderOf(isolate);
  ClassInfo* cls = nullptr;
  void* p = ptr;
  if (dynamicType) {
    // The most derived type wins when it is bound: a base pointer to a bound derived object gets
    // the derived wrapper. Class and pointer must change together, since dynamicPtr belongs to the
    // dynamic class and `ptr` to the static one.
    if ((cls = binder->FindClass(*dynamicType))) p = dynamicPtr;
  }
  // An unbound dynamic type falls back to the static class and its own pointer; only when that is
  // unbound as well does the call fail.
  if (!cls) {
    cls = binder->FindClass(typeId);
    p = ptr;
  }
  if (!cls)
    throw ScriptTypeError("the class " + Demangle(dynamicType ? dynamicType->name() : "?") +
                          " is not bound in this environment");
  return binder->Wrap(cls, p, std::move(owner), identity);
}

void AttachConstructed(v8::Isolate* isolate, v8::Local<v8::Object> self, int typeId, void* ptr,
                       const std::type_info* dynamicType, void* dynamicPtr, std::shared_ptr<void> owner) {
  Binder* binder = BinderOf(isolate);
  ClassInfo* cls = binder->FindClass(typeId);
  // A subclass made by the constructor (a factory may return one) still gets its own prototype only
  // when handed out later; `this` keeps the class that was constructed.
  (void)dynamicType;
  (void)dynamicPtr;
  // Attach writes both internal fields, which a plain object does not have.
  if (self->InternalFieldCount() != kWrapperFields) throw ScriptTypeError("constructor called on a foreign object");
  binder->Attach(self, cls, ptr, std::move(owner));
}

void RaiseInScript(v8::Isolate* isolate, std::exception_ptr error) {
  EnvCore::From(isolate)->ThrowToScript(std::move(error));
}

v8::Local<v8::Value> NewHostFunction(v8::Isolate* isolate, std::unique_ptr<Callable> callable) {
  return BinderOf(isolate)->NewHostFunction(std::move(callable));
}

// --- events ----------------------------------------------------------------------------------------

// The event object's host object (null for static events).
WrapperRecord* EventOwner(const v8::FunctionCallbackInfo<v8::Value>& info, const std::string& display) {
  v8::Local<v8::Object> self = info.This();
  // The field count is tested first, because field 1 can be read only on an object that has it.
  if (self->InternalFieldCount() != kWrapperFields || self->GetAlignedPointerFromInternalField(1) != &kEventTag)
    throw ScriptTypeError(display + ": called on something that is not its event object");
  return static_cast<WrapperRecord*>(self->GetAlignedPointerFromInternalField(0));
}

// A reference of another environment is ruled out before Get, so a handle is never read in an
// isolate it does not belong to. An empty reference holds no function.
bool HoldsFunction(v8::Isolate* isolate, const std::shared_ptr<JsRef>& ref, v8::Local<v8::Value> fn) {
  return ref && ref->Env() == EnvCore::From(isolate) && ref->Get(isolate)->StrictEquals(fn);
}

namespace {

// The function's data is a raw pointer to the EventMember, so the member has to outlive the
// function.
void EventAddCallback(const v8::FunctionCallbackInfo<v8::Value>& info) {
  static_cast<EventMember*>(info.Data().As<v8::External>()->Value())->Add(info);
}
void EventRemoveCallback(const v8::FunctionCallbackInfo<v8::Value>& info) {
  static_cast<EventMember*>(info.Data().As<v8::External>()->Value())->Remove(info);
}
void EventGetter(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  auto* member = static_cast<EventMember*>(info.Data().As<v8::External>()->Value());
  try {
    // The getter's template carries no signature, so V8 does not check the receiver and this line
    // does. A static event has no host object to look for.
    if (!member->isStatic && !RecordOf(info.This()))
      throw ScriptTypeError(member->display + ": called on a receiver that is not its class");
    info.GetReturnValue().Set(EnvCore::From(isolate)->GetBinder().EventObject(info.This(), *member));
  } catch (...) {
    // C++ exceptions must not unwind through V8's frames, so each one is turned into a script
    // exception here.
    RaiseInScript(isolate, std::current_exception());
  }
}

// The constructor of classes that registered none; its data is the script name. Wrap is not
// affected, because creating an object from the instance template does not run this callback.
void NoConstructor(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  std::string name = ToUtf8(isolate, info.Data());
  isolate->ThrowException(v8::Exception::TypeError(NewString(isolate, name + " cannot be constructed by scripts")));
}

// Resolves an overloaded member by the kinds of its arguments.
class OverloadSet final : public Callable {
 public:
  // The candidates are borrowed from the Member that owns the overloads, in registration order.
  OverloadSet(std::vector<Callable*> candidates, std::string name, const Binder* binder)
      : m_candidates(std::move(candidates)), m_binder(binder) {
    display = std::move(name);
  }
  static void Call(const v8::FunctionCallbackInfo<v8::Value>& info) {
    static_cast<OverloadSet*>(CallableSlots::Of(info.Data()))->Invoke(info);
  }
  void Invoke(const v8::FunctionCallbackInfo<v8::Value>& info) override {
    Callable* best = nullptr;
    // Starting at 0 means that a candidate scoring 0 is no match. The comparison below is strict,
    // so a tie goes to the overload registered first: scores 2, 5, 5 pick the second.
    int bestScore = 0;
    for (Callable* c : m_candidates) {
      int s = c->Score(info);
      if (s > bestScore) {
        best = c;
        bestScore = s;
      }
    }
    if (best) return best->Invoke(info);
    // Nothing matched: the message names the kinds that were passed and the parameters of each
    // overload, so a script author can compare the two.
    v8::Isolate* isolate = info.GetIsolate();
    std::string got;
    for (int i = 0; i < info.Length(); ++i) got += (i ? ", " : "") + KindOf(isolate, info[i]);
    std::string text = display + ": no overload takes (" + got + "); overloads:";
    for (Callable* c : m_candidates) text += " (" + c->Params(m_binder) + ")";
    isolate->ThrowException(v8::Exception::TypeError(NewString(isolate, text)));
  }
  // A set stands in front of overloads and is never a candidate itself. FunctionFor needs only its
  // trampoline and data, so the descriptive methods have nothing to tell.
  int Score(const v8::FunctionCallbackInfo<v8::Value>&) const override { return 0; }
  std::string Params(const Binder*) const override { return {}; }
  std::string Result(const Binder*) const override { return {}; }
  std::string WidthKey() const override { return {}; }
  std::string TypedSuffix(const Binder*) const override { return {}; }
  v8::FunctionCallback Trampoline() const override { return &Call; }
  uint32_t BoxMask() const override { return 0; }

 private:
  std::vector<Callable*> m_candidates;
  const Binder* m_binder;
};

// Overloads that differ only in numeric width, each with its typed name ("Write_int32").
std::vector<std::pair<Callable*, std::string>> TwinNames(const Binder::Member& m, const Binder* binder) {
  std::vector<std::pair<Callable*, std::string>> out;
  if (m.overloads.size() < 2) return out;
  std::map<std::string, std::vector<Callable*>> byKey;
  for (const auto& c : m.overloads)
    if (c->arity > 0) byKey[c->WidthKey()].push_back(c.get());
  for (auto& [key, group] : byKey) {
    if (group.size() < 2 || key.find('#') == std::string::npos) continue;
    for (Callable* c : group) out.emplace_back(c, m.name + c->TypedSuffix(binder));
  }
  // The map ordered the groups by key; sorting by position in `overloads` brings back registration
  // order, which DumpRegistry prints.
  std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
    auto ia = std::find_if(m.overloads.begin(), m.overloads.end(), [&](auto& u) { return u.get() == a.first; });
    auto ib = std::find_if(m.overloads.begin(), m.overloads.end(), [&](auto& u) { return u.get() == b.first; });
    return ia < ib;
  });
  return out;
}

}  // namespace
}  // namespace detail

// --- ScriptBindings --------------------------------------------------------------------------------

namespace {
// Built on first use, so other files can add bindings from their static initialisers whatever
// order those run in.
std::vector<BindingFunction>& GlobalBindings() {
  static std::vector<BindingFunction> list;
  return list;
}
}  // namespace

void ScriptBindings::Add(BindingFunction registration) { GlobalBindings().push_back(std::move(registration)); }
void ScriptBindings::Clear() { GlobalBindings().clear(); }
const std::vector<BindingFunction>& ScriptBindings::All() { return GlobalBindings(); }

// --- Binder ----------------------------------------------------------------------------------------

using namespace detail;

// One script function and the C++ callable behind it, allocated on the heap because V8 holds its
// address for the weak callback. A null `binder` means that the binder has let go of it and must
// not be touched.
struct Binder::HostFunction {
  std::unique_ptr<Callable> callable;
  v8::Global<v8::Function> fn;
  Binder* binder = nullptr;
};

Binder::Binder(EnvCore& env) : m_env(env) {
  v8::Isolate* isolate = env.Isolate();
  v8::Local<v8::Context> context = env.Context();
  v8::Local<v8::ObjectTemplate> eventTemplate = v8::ObjectTemplate::New(isolate);
  // Event objects get the wrapper's field count: field 0 holds the owner's record, field 1 the
  // event tag.
  eventTemplate->SetInternalFieldCount(kWrapperFields);
  m_eventTemplate.Reset(isolate, eventTemplate);
  // A private key is invisible to scripts, so they can neither read nor remove the link to the
  // owner.
  m_eventOwnerKey.Reset(isolate, v8::Private::New(isolate, NewString(isolate, "eventOwner")));
  // NamespaceFor reads `host` back and expects an object, so it is made before a class can be
  // installed.
  Discard(context->Global()->Set(context, NewString(isolate, "host"), v8::Object::New(isolate)));
}

Binder::~Binder() { Clear(); }

ScriptEnv& Binder::Env() const { return *m_env.Owner(); }

ClassInfo* Binder::FindClass(const std::type_info& type) const {
  auto it = m_byType.find(std::type_index(type));
  return it == m_byType.end() ? nullptr : it->second;
}

// Compares function objects by identity, so a value that is not an installed class's constructor,
// an enum object for example, gives a default ScriptClass. The search is linear in the number of
// classes.
ScriptClass Binder::ClassOfConstructor(v8::Local<v8::Value> value) const {
  v8::Isolate* isolate = m_env.Isolate();
  for (const auto& data : m_classes) {
    const ClassInfo* c = data->info;
    if (!c->constructor.IsEmpty() && c->constructor.Get(isolate) == value) return ScriptClass{c->typeId, c->scriptName};
  }
  return ScriptClass{};
}

ClassInfo* Binder::FindClassByTag(const void* tag) const {
  auto it = m_byTag.find(tag);
  return it == m_byTag.end() ? nullptr : it->second;
}

// Each part between dots becomes a property name in NamespaceFor, so no part may be empty: "A.B"
// passes, while "", ".A", "A." and "A..B" throw.
static void CheckScriptName(const std::string& name) {
  if (name.empty() || name.front() == '.' || name.back() == '.' || name.find("..") != std::string::npos)
    throw std::invalid_argument("invalid script name '" + name + "'");
}

Binder::ClassData& Binder::NewClass(int typeId, const std::type_info& type, const void* tag,
                                    const std::string& scriptName) {
  CheckScriptName(scriptName);
  // Both checks come before the tables change, so a rejected registration leaves nothing behind.
  // Classes and enums share the id and name tables, so an enum cannot take a class's name either.
  if (FindClass(typeId) || m_byName.count(scriptName))
    throw std::logic_error("the class " + scriptName + " is registered twice");
  auto info = std::make_unique<ClassInfo>();
  info->typeId = typeId;
  info->type = std::type_index(type);
  info->scriptName = scriptName;
  // For "A.B" this gives "B". Without a dot rfind returns npos, npos + 1 wraps to 0 and the whole
  // name is kept.
  info->shortName = scriptName.substr(scriptName.rfind('.') + 1);
  info->typeTag = tag;
  // Type ids are process-wide, so a binder may see them with gaps: id 7 in a table of 3 grows it
  // to 8, and the skipped entries stay null for FindClass.
  if (m_byTypeId.size() <= static_cast<size_t>(typeId)) m_byTypeId.resize(typeId + 1, nullptr);
  m_byTypeId[typeId] = info.get();
  m_byType[info->type] = info.get();
  m_byTag[tag] = info.get();
  m_byName[scriptName] = info.get();
  auto data = std::make_unique<ClassData>();
  data->info = info.get();
  // The tables hold raw pointers to the ClassInfo. They stay valid when the vectors grow, because
  // only the unique_ptrs move.
  m_classInfos.push_back(std::move(info));
  m_classes.push_back(std::move(data));
  return *m_classes.back();
}

Binder::EnumData& Binder::NewEnum(int typeId, const std::type_info& type, const std::string& scriptName) {
  CheckScriptName(scriptName);
  if (FindClass(typeId) || m_byName.count(scriptName))
    throw std::logic_error("the enum " + scriptName + " is registered twice");
  auto info = std::make_unique<ClassInfo>();
  info->typeId = typeId;
  info->type = std::type_index(type);
  info->scriptName = scriptName;
  info->shortName = scriptName.substr(scriptName.rfind('.') + 1);
  info->isEnum = true;
  if (m_byTypeId.size() <= static_cast<size_t>(typeId)) m_byTypeId.resize(typeId + 1, nullptr);
  // An enum goes into the id and name tables only; looking it up by C++ type or by tag finds
  // nothing.
  m_byTypeId[typeId] = info.get();
  m_byName[scriptName] = info.get();
  auto data = std::make_unique<EnumData>();
  data->info = info.get();
  m_classInfos.push_back(std::move(info));
  m_enums.push_back(std::move(data));
  return *m_enums.back();
}

// Returns the member to fill in. A second method, static method or constructor of the same name
// and kind gets the existing member back, so its callable joins the overloads.
Binder::Member& Binder::AddMember(ClassData& data, MemberKind kind, const std::string& name) {
  // The constructor function has been made from the template by then, and later template changes
  // would not reach it.
  if (data.info->installed) throw std::logic_error(data.info->scriptName + ": members added after Finish()");
  for (Member& m : data.members) {
    if (m.name != name) continue;
    const bool overloadable =
        kind == MemberKind::Method || kind == MemberKind::StaticMethod || kind == MemberKind::Constructor;
    if (overloadable && m.kind == kind) return m;
    auto staticKind = [](MemberKind k) {
      return k == MemberKind::StaticMethod || k == MemberKind::StaticField || k == MemberKind::ReadonlyStaticField ||
             k == MemberKind::StaticProperty || k == MemberKind::ReadonlyStaticProperty || k == MemberKind::StaticEvent;
    };
    // Static members live on the constructor and the others on the prototype, so a static and an
    // instance member may share a name. Two on the same side would overwrite each other and are
    // rejected, for example a method and a field both called "A".
    const bool isStatic = staticKind(kind);
    const bool otherStatic = staticKind(m.kind);
    if (isStatic == otherStatic) throw std::logic_error(data.info->scriptName + "." + name + " is registered twice");
  }
  data.members.push_back(Member{kind, name, {}, {}, {}, {}, {}});
  return data.members.back();
}

v8::Local<v8::FunctionTemplate> Binder::FunctionFor(Member& member, v8::Local<v8::Signature> signature,
                                                    const std::string& display) {
  v8::Isolate* isolate = m_env.Isolate();
  Callable* target;
  // A single overload is called directly, without scoring. Several go behind an OverloadSet, which
  // the binder keeps in m_overloadSets because the V8 function refers to it by address.
  if (member.overloads.size() == 1) {
    target = member.overloads.front().get();
  } else {
    std::vector<Callable*> candidates;
    for (auto& c : member.overloads) candidates.push_back(c.get());
    m_overloadSets.push_back(std::make_unique<OverloadSet>(std::move(candidates), display, this));
    target = m_overloadSets.back().get();
  }
#if GH_V8_FAST_API
  // A method of plain numbers also gets its fast function (optimised callers use it).
  const v8::CFunction* fast = member.overloads.size() == 1 ? target->FastFunction() : nullptr;
  // (V8 takes fast functions only for functions that are no constructors.)
  return v8::FunctionTemplate::New(isolate, target->Trampoline(), target->Data(isolate), signature, 0,
                                   fast ? v8::ConstructorBehavior::kThrow : v8::ConstructorBehavior::kAllow,
                                   v8::SideEffectType::kHasSideEffect, fast);
#else
  return v8::FunctionTemplate::New(isolate, target->Trampoline(), target->Data(isolate), signature);
#endif
}

void Binder::BuildTemplate(ClassData& data) {
  v8::Isolate* isolate = m_env.Isolate();
  ClassInfo* info = data.info;
  v8::Local<v8::FunctionTemplate> tmpl;
  // The constructor's template comes first, since the signature and all other members are attached
  // to it. It gets an empty signature itself.
  for (Member& m : data.members)
    if (m.kind == MemberKind::Constructor) tmpl = FunctionFor(m, {}, info->scriptName);
  if (tmpl.IsEmpty()) tmpl = v8::FunctionTemplate::New(isolate, &NoConstructor, NewString(isolate, info->scriptName));
  // Instance members accept only instances of this class (or of derived ones): V8 checks it.
  v8::Local<v8::Signature> signature = v8::Signature::New(isolate, tmpl);
  // Makes a function template for a getter, a setter or a typed overload. A null callable, such as
  // the missing setter of a read-only member, gives an empty template, and V8 then defines no such
  // accessor. Only instance callables get the receiver check.
  auto accessor = [&](Callable* c) {
    return c ? v8::FunctionTemplate::New(isolate, c->Trampoline(), c->Data(isolate),
                                         c->isInstance ? signature : v8::Local<v8::Signature>())
             : v8::Local<v8::FunctionTemplate>();
  };
  tmpl->SetClassName(NewString(isolate, info->shortName));
  // Reserves the two fields that Attach and Wrap fill: the record and the wrapper tag.
  tmpl->InstanceTemplate()->SetInternalFieldCount(kWrapperFields);
  // The base's template must exist already. Finish builds in registration order, so a base has to
  // be registered before the classes derived from it.
  if (info->base) tmpl->Inherit(info->base->tmpl.Get(isolate));
  v8::Local<v8::ObjectTemplate> proto = tmpl->PrototypeTemplate();
  for (Member& m : data.members) {
    v8::Local<v8::String> name = NewString(isolate, m.name);
    const std::string display = info->scriptName + "." + m.name;
    switch (m.kind) {
      case MemberKind::Constructor: break;
      case MemberKind::Method:
      case MemberKind::StaticMethod: {
        // Instance methods go on the prototype, static ones on the constructor function itself.
        v8::Local<v8::Template> owner =
            m.kind == MemberKind::Method ? v8::Local<v8::Template>(proto) : v8::Local<v8::Template>(tmpl);
        owner->Set(name,
                   FunctionFor(m, m.kind == MemberKind::Method ? signature : v8::Local<v8::Signature>(), display));
        // The typed names become ordinary methods bound to one overload each, so calling one skips
        // the overload choice.
        for (auto& [callable, typedName] : TwinNames(m, this))
          owner->Set(NewString(isolate, typedName), accessor(callable));
        break;
      }
      case MemberKind::Field:
      case MemberKind::ReadonlyField:
      case MemberKind::Property:
      case MemberKind::ReadonlyProperty:
      case MemberKind::Callback:
        proto->SetAccessorProperty(name, accessor(m.getter.get()), accessor(m.setter.get()));
        break;
      case MemberKind::StaticField:
      case MemberKind::ReadonlyStaticField:
      case MemberKind::StaticProperty:
      case MemberKind::ReadonlyStaticProperty:
        tmpl->SetAccessorProperty(name, accessor(m.getter.get()), accessor(m.setter.get()));
        break;
      case MemberKind::Event:
      case MemberKind::StaticEvent: {
        v8::Local<v8::Template> owner =
            m.kind == MemberKind::Event ? v8::Local<v8::Template>(proto) : v8::Local<v8::Template>(tmpl);
        // No setter is given, so scripts cannot assign to an event. EventGetter finds the member
        // through the External.
        owner->SetAccessorProperty(
            name, v8::FunctionTemplate::New(isolate, &EventGetter, v8::External::New(isolate, m.event.get())));
        break;
      }
    }
  }
  info->tmpl.Reset(isolate, tmpl);
}

// Walks the dotted name below `host`, creates the namespaces that are missing and returns the
// object that holds the last part. "A.B.C" goes through A and B, sets `leaf` to "C" and returns B;
// "A" returns `host` itself.
v8::Local<v8::Object> Binder::NamespaceFor(const std::string& scriptName, std::string& leaf) {
  v8::Isolate* isolate = m_env.Isolate();
  v8::Local<v8::Context> context = m_env.Context();
  v8::Local<v8::Value> hostValue;
  Discard(context->Global()->Get(context, NewString(isolate, "host")).ToLocal(&hostValue));
  v8::Local<v8::Object> node = hostValue.As<v8::Object>();
  size_t start = 0;
  for (size_t dot; (dot = scriptName.find('.', start)) != std::string::npos; start = dot + 1) {
    v8::Local<v8::String> part = NewString(isolate, scriptName.substr(start, dot - start));
    v8::Local<v8::Value> next;
    // Functions count as objects here, so a nested class can be placed on a class that is
    // installed already.
    if (!node->Get(context, part).ToLocal(&next) || !next->IsObject()) {
      next = v8::Object::New(isolate);
      Discard(node->Set(context, part, next));
    }
    node = next.As<v8::Object>();
  }
  leaf = scriptName.substr(start);
  return node;
}

void Binder::InstallClass(ClassData& data) {
  v8::Isolate* isolate = m_env.Isolate();
  v8::Local<v8::Context> context = m_env.Context();
  std::string leaf;
  v8::Local<v8::Object> ns = NamespaceFor(data.info->scriptName, leaf);
  // V8 makes one function per template and context, so later calls for this class would give the
  // same function.
  v8::Local<v8::Function> fn = data.info->tmpl.Get(isolate)->GetFunction(context).ToLocalChecked();
  // A namespace made earlier for nested names ("A.B" before "A") keeps its members on the class.
  v8::Local<v8::Value> existing;
  if (ns->Get(context, NewString(isolate, leaf)).ToLocal(&existing) && existing->IsObject() &&
      !existing->IsFunction()) {
    v8::Local<v8::Array> keys;
    if (existing.As<v8::Object>()->GetOwnPropertyNames(context).ToLocal(&keys)) {
      for (uint32_t i = 0; i < keys->Length(); ++i) {
        v8::Local<v8::Value> k, v;
        if (keys->Get(context, i).ToLocal(&k) && existing.As<v8::Object>()->Get(context, k).ToLocal(&v))
          Discard(fn->Set(context, k, v));
      }
    }
  }
  // Replaces the plain namespace object, which is why its members had to be copied first.
  Discard(ns->Set(context, NewString(isolate, leaf), fn));
  data.info->constructor.Reset(isolate, fn);
  // From here on AddMember refuses new members and Finish skips the class.
  data.info->installed = true;
}

void Binder::InstallEnum(EnumData& data) {
  v8::Isolate* isolate = m_env.Isolate();
  v8::Local<v8::Context> context = m_env.Context();
  std::string leaf;
  v8::Local<v8::Object> ns = NamespaceFor(data.info->scriptName, leaf);
  v8::Local<v8::Object> obj = v8::Object::New(isolate);
  for (auto& [name, value] : data.values)
    Discard(obj->Set(context, NewString(isolate, name), v8::Number::New(isolate, value)));
  // Freezing has to follow the values, as a frozen object accepts no new property.
  Discard(obj->SetIntegrityLevel(context, v8::IntegrityLevel::kFrozen));
  Discard(ns->Set(context, NewString(isolate, leaf), obj));
  data.installed = true;
}

// All templates are built before the first class is installed, since making a constructor also
// makes its base's. Finish may run again after further registrations: what is installed is
// skipped.
void Binder::Finish() {
  for (auto& data : m_classes)
    if (!data->info->installed && data->info->tmpl.IsEmpty()) BuildTemplate(*data);
  for (auto& data : m_classes)
    if (!data->info->installed) InstallClass(*data);
  for (auto& data : m_enums)
    if (!data->installed) InstallEnum(*data);
}

// Makes an object that the script constructor created into a wrapper. From here the record shares
// ownership through `owner` and lives until the wrapper is collected or Clear runs.
void Binder::Attach(v8::Local<v8::Object> self, ClassInfo* cls, void* ptr, std::shared_ptr<void> owner) {
  // A weakly referenced class always uses the owner its own policy makes; the one passed in is
  // dropped.
  if (cls->weakRef) owner = MakeWeakOwner(cls, ptr);
  auto* record = new WrapperRecord{ptr, cls, cls->typeId, cls->anyAliveCheck, std::move(owner), {}, this};
  self->SetAlignedPointerInInternalField(0, record);
  self->SetAlignedPointerInInternalField(1, &kWrapperTag);
  record->handle.Reset(m_env.Isolate(), self);
  // A weak handle lets the collector take the wrapper; WeakRecord then gets the record as its
  // parameter.
  record->handle.SetWeak(record, &WeakRecord, v8::WeakCallbackType::kParameter);
  m_records.insert(record);
  // Takes over the entry if an older record had the same address. ForgetRecord is written so that
  // the older record cannot remove the new entry later.
  m_identity[ptr] = record;
}

v8::Local<v8::Value> Binder::Wrap(ClassInfo* cls, void* ptr, std::shared_ptr<void> owner, bool identity) {
  v8::Isolate* isolate = m_env.Isolate();
  // Without `identity` each call makes a new wrapper, which is not entered in the map either.
  if (identity) {
    auto it = m_identity.find(ptr);
    // The handle is empty between the two weak passes: the wrapper is gone but its record is still
    // listed.
    if (it != m_identity.end() && !it->second->handle.IsEmpty()) {
      WrapperRecord* r = it->second;
      // One address can belong to objects of different classes, for example a struct and its first
      // member, so the class is compared too. A derived wrapper serves a request for its base; a
      // base wrapper does not serve one for a derived class, which gets a new wrapper and takes
      // the map entry.
      bool compatible = r->cls == cls;
      for (ClassInfo* c = r->cls; c && !compatible; c = c->base) compatible = c == cls;
      // A dead record's address may belong to a new object by now: that one gets its own wrapper.
      if (compatible && (!r->cls->anyAliveCheck || RecordAlive(r))) return r->handle.Get(isolate);
    }
  }
  // The class's weak policy goes before an owner from the caller; only when neither exists is
  // ScopedOwnerHint asked by address.
  if (cls->weakRef)
    owner = MakeWeakOwner(cls, ptr);
  else if (!owner)
    owner = ScopedOwnerHint::Find(ptr);
  // A temporary record on the stack runs the alive check before any script object is made. An
  // object that is already dead reaches the script as null.
  WrapperRecord probe{ptr, cls, cls->typeId, cls->anyAliveCheck, owner, {}, this};
  if (cls->anyAliveCheck && !RecordAlive(&probe)) return v8::Null(isolate);
  // The wrapper can outlive the call, so without an owner the object might be destroyed under it.
  // Only classes marked staticLifetime go without one.
  if (!owner && !cls->staticLifetime)
    throw ScriptError(cls->scriptName + " is not owned by a shared_ptr and cannot be handed to scripts");
  v8::Local<v8::Object> obj;
  if (!cls->tmpl.Get(isolate)->InstanceTemplate()->NewInstance(m_env.Context()).ToLocal(&obj))
    throw ScriptError("could not make a wrapper of " + cls->scriptName);
  // `owner` is moved only now, after the last step that can throw, and the record is made once
  // there is an object to hold it.
  auto* record = new WrapperRecord{ptr, cls, cls->typeId, cls->anyAliveCheck, std::move(owner), {}, this};
  obj->SetAlignedPointerInInternalField(0, record);
  obj->SetAlignedPointerInInternalField(1, &kWrapperTag);
  record->handle.Reset(isolate, obj);
  record->handle.SetWeak(record, &WeakRecord, v8::WeakCallbackType::kParameter);
  m_records.insert(record);
  if (identity) m_identity[ptr] = record;
  return obj;
}

// In the first pass V8 requires the handle to be reset and allows no other use of its API.
// Deleting the record may run the host object's destructor, so that waits for the second pass.
void Binder::WeakRecord(const v8::WeakCallbackInfo<WrapperRecord>& info) {
  info.GetParameter()->handle.Reset();
  info.SetSecondPassCallback(&DeleteRecord);
}

// The binder is null when Clear ran between the two passes; the record is then in no table and is
// only deleted. Deleting it releases its owner.
void Binder::DeleteRecord(const v8::WeakCallbackInfo<WrapperRecord>& info) {
  WrapperRecord* record = info.GetParameter();
  if (record->binder) record->binder->ForgetRecord(record);
  delete record;
}

void Binder::ForgetRecord(WrapperRecord* record) {
  m_records.erase(record);
  auto it = m_identity.find(record->ptr);
  // The address may have been taken over by a newer record, whose entry must stay.
  if (it != m_identity.end() && it->second == record) m_identity.erase(it);
}

// The callable lives as long as the script function: the struct is listed in m_hostFunctions and
// is deleted after V8 collects the function, or by Clear.
v8::Local<v8::Value> Binder::NewHostFunction(std::unique_ptr<Callable> callable) {
  v8::Isolate* isolate = m_env.Isolate();
  auto* hf = new HostFunction{std::move(callable), {}, this};
  v8::Local<v8::Function> fn =
      v8::Function::New(m_env.Context(), hf->callable->Trampoline(), hf->callable->Data(isolate)).ToLocalChecked();
  hf->fn.Reset(isolate, fn);
  // The same two passes as for wrapper records: reset first, delete later, and leave the binder
  // alone when Clear has detached it.
  hf->fn.SetWeak(
      hf,
      [](const v8::WeakCallbackInfo<HostFunction>& info) {
        HostFunction* h = info.GetParameter();
        h->fn.Reset();
        info.SetSecondPassCallback([](const v8::WeakCallbackInfo<HostFunction>& second) {
          HostFunction* h2 = second.GetParameter();
          if (h2->binder) h2->binder->m_hostFunctions.erase(h2);
          delete h2;
        });
      },
      v8::WeakCallbackType::kParameter);
  m_hostFunctions.insert(hf);
  return fn;
}

v8::Local<v8::Value> Binder::EventObject(v8::Local<v8::Object> owner, EventMember& member) {
  v8::Isolate* isolate = m_env.Isolate();
  v8::Local<v8::Context> context = m_env.Context();
  // Each event member has its own private key, made on first use, so several events can be cached
  // on one owner without clashing.
  if (member.cacheKey.IsEmpty())
    member.cacheKey.Reset(isolate, v8::Private::New(isolate, NewString(isolate, member.display)));
  v8::Local<v8::Private> cacheKey = member.cacheKey.Get(isolate);
  v8::Local<v8::Value> cached;
  // Reading the same event twice on one object gives the same event object.
  if (owner->GetPrivate(context, cacheKey).ToLocal(&cached) && cached->IsObject()) return cached;
  // One pair of functions serves all owners of this event. They know the event from their data and
  // the owner from field 0 of the object they are called on.
  if (member.addFn.IsEmpty()) {
    v8::Local<v8::External> data = v8::External::New(isolate, &member);
    member.addFn.Reset(isolate, v8::Function::New(context, &EventAddCallback, data).ToLocalChecked());
    member.removeFn.Reset(isolate, v8::Function::New(context, &EventRemoveCallback, data).ToLocalChecked());
  }
  v8::Local<v8::Object> obj = m_eventTemplate.Get(isolate)->NewInstance(context).ToLocalChecked();
  // A raw pointer to the owner's record. It stays valid because the private link set below keeps
  // the owner's wrapper, and so its record, from being collected.
  obj->SetAlignedPointerInInternalField(0, member.isStatic ? nullptr : RecordOf(owner));
  obj->SetAlignedPointerInInternalField(1, &kEventTag);
  Discard(obj->Set(context, NewString(isolate, "add"), member.addFn.Get(isolate)));
  Discard(obj->Set(context, NewString(isolate, "remove"), member.removeFn.Get(isolate)));
  Discard(obj->SetPrivate(context, m_eventOwnerKey.Get(isolate), owner));  // keeps the owner's wrapper alive
  // Owner and event object now refer to each other. Both references are inside the script heap, so
  // the collector can still free the pair once nothing else reaches it.
  Discard(owner->SetPrivate(context, cacheKey, obj));
  return obj;
}

// Releases what the binder holds in V8 and in the host. The destructor calls it too; after an
// earlier call it finds only empty sets and handles.
void Binder::Clear() {
  // Second-pass callbacks already queued run now, while their records still exist.
  if (m_env.Isolate()) {
    while (v8::platform::PumpMessageLoop(RuntimePlatform(), m_env.Isolate())) {
    }
  }
  // The set is moved out first, so the loop does not depend on m_records while host destructors
  // run.
  auto records = std::move(m_records);
  m_records.clear();
  m_identity.clear();
  for (WrapperRecord* r : records) {
    // An empty handle means that the first pass has run and V8 still holds the record's address
    // for the second. Deleting it here would hand DeleteRecord a freed pointer.
    if (r->handle.IsEmpty()) {
      // Its second pass is still to come: leave the struct to it, but release the object now.
      r->binder = nullptr;
      r->owner.reset();
      continue;
    }
    // Resetting the handle cancels its weak callback, so no later pass can reach the deleted
    // record.
    r->handle.Reset();
    delete r;
  }
  auto functions = std::move(m_hostFunctions);
  m_hostFunctions.clear();
  for (HostFunction* h : functions) {
    // The same split as for records: a function waiting for its second pass loses its callable
    // now, and the callback deletes the struct.
    if (h->fn.IsEmpty()) {
      h->binder = nullptr;
      h->callable.reset();
      continue;
    }
    h->fn.Reset();
    delete h;
  }
  for (auto& data : m_classes) {
    for (Member& m : data->members)
      if (m.event) {
        // The event members still belong to their class data, so only their handles are dropped.
        m.event->addFn.Reset();
        m.event->removeFn.Reset();
        m.event->cacheKey.Reset();
      }
    data->info->tmpl.Reset();
    data->info->constructor.Reset();
  }
  m_eventTemplate.Reset();
  m_eventOwnerKey.Reset();
}

// --- registry listing ------------------------------------------------------------------------------

std::string Binder::DumpRegistry() const {
  // Classes, enums and shapes are sorted by name, so the text does not depend on the order in
  // which bindings were added. Members and enum values keep their registration order.
  std::ostringstream out;
  std::vector<const ClassData*> classes;
  for (auto& c : m_classes) classes.push_back(c.get());
  std::sort(classes.begin(), classes.end(), [](auto* a, auto* b) { return a->info->scriptName < b->info->scriptName; });
  for (const ClassData* c : classes) {
    out << "class " << c->info->scriptName;
    if (c->info->base) out << " : " << c->info->base->scriptName;
    out << "\n";
    for (const Member& m : c->members) {
      // A result that is empty or "void" is left out, so such a method ends with its closing
      // bracket.
      auto result = [&](const Callable* cb) {
        std::string r = cb->Result(this);
        return r.empty() || r == "void" ? std::string() : ": " + r;
      };
      switch (m.kind) {
        case MemberKind::Constructor:
          for (auto& o : m.overloads) out << "  constructor(" << o->Params(this) << ")\n";
          break;
        case MemberKind::Method:
        case MemberKind::StaticMethod: {
          const char* kind = m.kind == MemberKind::Method ? "method" : "static method";
          for (auto& o : m.overloads)
            out << "  " << kind << " " << m.name << "(" << o->Params(this) << ")" << result(o.get()) << "\n";
          // The typed names are listed as methods of their own, just as BuildTemplate defines
          // them.
          for (auto& [cb, typedName] : TwinNames(m, this))
            out << "  " << kind << " " << typedName << "(" << cb->Params(this) << ")" << result(cb) << "\n";
          break;
        }
        case MemberKind::Event:
        case MemberKind::StaticEvent:
          out << (m.kind == MemberKind::Event ? "  event " : "  static event ") << m.name << "("
              << m.event->Params(this) << ")\n";
          break;
        // The remaining kinds all have a getter, whose result is the member's type. A new
        // MemberKind must be added to this map or get its own case, because `at` throws for a kind
        // it does not know.
        default: {
          static const std::map<MemberKind, const char*> kNames = {
              {MemberKind::Field, "field"},
              {MemberKind::ReadonlyField, "readonly field"},
              {MemberKind::Property, "property"},
              {MemberKind::ReadonlyProperty, "readonly property"},
              {MemberKind::StaticField, "static field"},
              {MemberKind::ReadonlyStaticField, "readonly static field"},
              {MemberKind::StaticProperty, "static property"},
              {MemberKind::ReadonlyStaticProperty, "readonly static property"},
              {MemberKind::Callback, "callback"}};
          out << "  " << kNames.at(m.kind) << " " << m.name << ": " << m.getter->Result(this);
          if (!m.note.empty()) out << " (" << m.note << ")";
          out << "\n";
        }
      }
    }
  }
  std::vector<const EnumData*> enums;
  for (auto& e : m_enums) enums.push_back(e.get());
  std::sort(enums.begin(), enums.end(), [](auto* a, auto* b) { return a->info->scriptName < b->info->scriptName; });
  for (const EnumData* e : enums) {
    out << "enum " << e->info->scriptName << "\n";
    for (auto& [name, value] : e->values) out << "  " << name << " = " << value << "\n";
  }
  std::vector<std::string> shapes;
  // A shape's name is computed with this binder, so sorting has to wait until the names are made.
  for (const ShapeInfo& s : m_env.Shapes()) shapes.push_back(s.name(this));
  std::sort(shapes.begin(), shapes.end());
  for (const std::string& s : shapes) out << "shape " << s << "\n";
  return out.str();
}

}  // namespace Platform
