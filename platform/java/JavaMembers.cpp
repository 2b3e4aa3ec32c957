// Member look-up by name and argument kinds (through reflection, once per class, name and argument
// kinds), and the calls themselves, made with each member's real types. Rules: JavaClass.h.
#include <algorithm>
#include <cstring>

#include "platform/java/JavaClass.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaInternal.h"
#include "platform/java/JavaObject.h"
#include "platform/java/JavaProxy.h"
#include "platform/java/JavaText.h"

namespace Platform::Java {

namespace detail {

struct MemberSet {
  std::vector<std::unique_ptr<MethodInfo>> candidates;  // immutable once made
};

namespace {

constexpr jint kPublic = 0x0001;
constexpr jint kStatic = 0x0008;


char PrimitiveOf(JavaValue::Kind k) {
  switch (k) {
    case JavaValue::Kind::Bool: return 'Z';
    case JavaValue::Kind::Int: return 'I';
    case JavaValue::Kind::Long: return 'J';
    case JavaValue::Kind::Float: return 'F';
    case JavaValue::Kind::Double: return 'D';
    default: return 0;
  }
}

uint8_t BoxOf(char primitive) {
  switch (primitive) {
    case 'Z': return kBoolean;
    case 'I': return kInteger;
    case 'J': return kLong;
    case 'F': return kFloat;
    case 'D': return kDouble;
    default: return 0;
  }
}

// The primitive a box class unboxes to; 0 for any other class.
char UnboxedKind(JNIEnv* env, jclass cls) {
  const JavaTypes& t = Types();
  if (env->IsSameObject(cls, t.integer.Get())) return 'I';
  if (env->IsSameObject(cls, t.longBox.Get())) return 'J';
  if (env->IsSameObject(cls, t.doubleBox.Get())) return 'D';
  if (env->IsSameObject(cls, t.floatBox.Get())) return 'F';
  if (env->IsSameObject(cls, t.boolean.Get())) return 'Z';
  if (env->IsSameObject(cls, t.shortBox.Get())) return 'S';
  if (env->IsSameObject(cls, t.byteBox.Get())) return 'B';
  return 0;
}

char KindOfPrimitiveName(const std::string& name) {
  static const std::pair<const char*, char> kinds[] = {{"boolean", 'Z'}, {"byte", 'B'}, {"char", 'C'},
                                                        {"short", 'S'},   {"int", 'I'},  {"long", 'J'},
                                                        {"float", 'F'},   {"double", 'D'}, {"void", 'V'}};
  for (const auto& [n, k] : kinds)
    if (name == n) return k;
  return 'V';
}

JavaType TypeOf(JNIEnv* env, jclass cls) {
  const JavaTypes& t = Types();
  JavaType type;
  type.name = ClassNameOf(env, cls);
  const bool primitive = env->CallBooleanMethod(cls, t.classIsPrimitive);
  CheckJava(env);
  if (primitive) {
    type.kind = KindOfPrimitiveName(type.name);
    return type;
  }
  type.kind = 'L';
  type.cls = GlobalRef<jclass>(env, cls);
  const std::pair<const GlobalRef<jclass>*, uint8_t> boxes[] = {{&t.string, kString}, {&t.boolean, kBoolean},
                                                                {&t.integer, kInteger}, {&t.longBox, kLong},
                                                                {&t.floatBox, kFloat},  {&t.doubleBox, kDouble}};
  for (const auto& [box, bit] : boxes) {
    if (env->IsAssignableFrom(box->Get(), cls)) type.accepts |= bit;
    if (env->IsSameObject(box->Get(), cls)) type.exactly |= bit;
  }
  return type;
}

// The parameter types of a Method or Constructor, as one record.
std::unique_ptr<MethodInfo> MethodOf(JNIEnv* env, jobject member, const std::string& name, bool isCtor,
                                     bool isStatic) {
  const JavaTypes& t = Types();
  auto info = std::make_unique<MethodInfo>();
  info->isStatic = isStatic;
  info->id = env->FromReflectedMethod(member);
  CheckJava(env);
  LocalRef<jobjectArray> params(
      env, static_cast<jobjectArray>(env->CallObjectMethod(member, isCtor ? t.ctorGetParameterTypes
                                                                          : t.methodGetParameterTypes)));
  CheckJava(env);
  const jsize n = env->GetArrayLength(params.Get());
  info->display = name + "(";
  for (jsize i = 0; i < n; ++i) {
    LocalRef<jclass> p(env, static_cast<jclass>(env->GetObjectArrayElement(params.Get(), i)));
    info->params.push_back(TypeOf(env, p.Get()));
    info->display += (i ? ", " : "") + info->params.back().name;
  }
  info->display += ")";
  if (!isCtor) {
    LocalRef<jclass> r(env, static_cast<jclass>(env->CallObjectMethod(member, t.methodGetReturnType)));
    CheckJava(env);
    info->result = TypeOf(env, r.Get());
  }
  return info;
}

std::string NameOfMember(JNIEnv* env, jobject member) {
  LocalRef<jstring> s(env, static_cast<jstring>(env->CallObjectMethod(member, Types().methodGetName)));
  CheckJava(env);
  return JavaStringToUtf8(env, s.Get());
}

// Adds the methods of `array` named `name` (static or not) to `out`, skipping bridges, those already
// there, and with `nonPublicOnly` the public ones.
void Collect(JNIEnv* env, jobjectArray array, const std::string& name, bool isStatic, bool nonPublicOnly,
             std::vector<std::unique_ptr<MethodInfo>>& out) {
  const JavaTypes& t = Types();
  const jsize n = env->GetArrayLength(array);
  for (jsize i = 0; i < n; ++i) {
    LocalRef<jobject> m(env, env->GetObjectArrayElement(array, i));
    if (NameOfMember(env, m.Get()) != name) continue;
    const jint mods = env->CallIntMethod(m.Get(), t.methodGetModifiers);
    CheckJava(env);
    const bool bridge = env->CallBooleanMethod(m.Get(), t.methodIsBridge);
    CheckJava(env);
    if (bridge || ((mods & kStatic) != 0) != isStatic || (nonPublicOnly && (mods & kPublic))) continue;
    auto info = MethodOf(env, m.Get(), name, false, isStatic);
    const bool seen = std::any_of(out.begin(), out.end(), [&](const auto& o) { return o->display == info->display; });
    if (!seen) out.push_back(std::move(info));
  }
}

std::shared_ptr<MemberSet> BuildMethods(JNIEnv* env, jclass cls, const std::string& name, bool isStatic) {
  const JavaTypes& t = Types();
  auto set = std::make_shared<MemberSet>();
  LocalFrame frame(env, 32);
  if (name == "<init>") {
    LocalRef<jobjectArray> ctors(env,
                                 static_cast<jobjectArray>(env->CallObjectMethod(cls, t.classGetDeclaredConstructors)));
    CheckJava(env);
    const jsize n = env->GetArrayLength(ctors.Get());
    for (jsize i = 0; i < n; ++i) {
      LocalRef<jobject> c(env, env->GetObjectArrayElement(ctors.Get(), i));
      set->candidates.push_back(MethodOf(env, c.Get(), name, true, false));
    }
    return set;
  }
  LocalRef<jobjectArray> publics(env, static_cast<jobjectArray>(env->CallObjectMethod(cls, t.classGetMethods)));
  CheckJava(env);
  Collect(env, publics.Get(), name, isStatic, false, set->candidates);
  LocalRef<jclass> c(env, static_cast<jclass>(env->NewLocalRef(cls)));
  while (c) {
    LocalRef<jobjectArray> declared(
        env, static_cast<jobjectArray>(env->CallObjectMethod(c.Get(), t.classGetDeclaredMethods)));
    CheckJava(env);
    Collect(env, declared.Get(), name, isStatic, true, set->candidates);
    c = LocalRef<jclass>(env, static_cast<jclass>(env->CallObjectMethod(c.Get(), t.classGetSuperclass)));
    CheckJava(env);
  }
  return set;
}

// How well an argument fits a parameter: 0 not at all, higher is closer.
int Score(JNIEnv* env, const JavaValue& arg, const JavaClass* argClass, const JavaType& p) {
  using K = JavaValue::Kind;
  const K kind = arg.GetKind();
  if (kind == K::Null) return p.kind == 'L' ? 3 : 0;
  if (char a = PrimitiveOf(kind)) {
    if (p.kind == 'L') return (p.exactly & BoxOf(a)) ? 6 : (p.accepts & BoxOf(a)) ? 4 : 0;
    if (p.kind == a) return 10;
    if (a != 'Z' && Widens(a, p.kind)) return 9 - (NumericRank(p.kind) - NumericRank(a) - 1);
    if (a == 'D' && p.kind == 'F') return 1;  // a script number that is no int32
    return 0;
  }
  if (kind == K::String) return p.kind != 'L' ? 0 : (p.exactly & kString) ? 10 : (p.accepts & kString) ? 5 : 0;
  jclass r = argClass->Get();
  if (kind == K::Proxy) {
    if (p.kind != 'L') return 0;
    return env->IsSameObject(r, p.cls.Get()) ? 10 : env->IsAssignableFrom(r, p.cls.Get()) ? 8 : 0;
  }
  // An object.
  if (p.kind == 'L') return env->IsSameObject(r, p.cls.Get()) ? 10 : env->IsAssignableFrom(r, p.cls.Get()) ? 5 : 0;
  const char unboxed = UnboxedKind(env, r);
  if (!unboxed) return 0;
  return unboxed == p.kind ? 3 : Widens(unboxed, p.kind) ? 2 : 0;
}

bool AtLeastAsSpecific(JNIEnv* env, const JavaType& a, const JavaType& b) {
  if (a.kind != 'L' && b.kind != 'L') return a.kind == b.kind || Widens(a.kind, b.kind);
  if (a.kind == 'L' && b.kind == 'L') return env->IsAssignableFrom(a.cls.Get(), b.cls.Get());
  return a.kind != 'L';
}

std::string KindsText(const JavaArgs& args) {
  std::string s;
  for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + DescribeJavaValue(args[i]);
  return s;
}

const MethodInfo* Resolve(JNIEnv* env, const MemberSet& set, const JavaArgs& args,
                          const std::vector<const JavaClass*>& classes, const std::string& what) {
  std::vector<const MethodInfo*> best;
  int bestScore = 0;
  for (const auto& m : set.candidates) {
    if (m->params.size() != args.size()) continue;
    int total = 1;  // a method without parameters fits a call without arguments
    for (size_t i = 0; i < args.size() && total; ++i) {
      const int s = Score(env, args[i], classes.empty() ? nullptr : classes[i], m->params[i]);
      total = s ? total + s : 0;
    }
    if (!total || total < bestScore) continue;
    if (total > bestScore) best.clear();
    bestScore = total;
    best.push_back(m.get());
  }
  if (best.size() > 1) {
    std::vector<const MethodInfo*> most;
    for (const MethodInfo* a : best) {
      bool dominates = true;
      for (const MethodInfo* b : best)
        for (size_t i = 0; i < args.size() && dominates; ++i)
          dominates = a == b || AtLeastAsSpecific(env, a->params[i], b->params[i]);
      if (dominates) most.push_back(a);
    }
    if (most.size() != 1) {
      std::string list;
      for (const MethodInfo* m : best) list += (list.empty() ? "" : ", ") + m->display;
      throw JavaException("java.lang.NoSuchMethodError", "ambiguous call " + what + "(" + KindsText(args) +
                                                             "): " + list);
    }
    best = most;
  }
  if (best.empty()) {
    std::string list;
    for (const auto& m : set.candidates) list += (list.empty() ? "" : ", ") + m->display;
    throw JavaException("java.lang.NoSuchMethodError", "no " + what + "(" + KindsText(args) + ")" +
                                                           (list.empty() ? "" : "; there are: " + list));
  }
  return best.front();
}

}  // namespace
}  // namespace detail

namespace {

// The last choices of this thread, so a repeated call takes no lock. Entries point at method records,
// which live as long as their class, that is for the process.
struct ChoiceCache {
  static constexpr size_t kSlots = 32;
  struct Entry {
    const JavaClass* cls = nullptr;
    std::string key;
    const detail::MethodInfo* method = nullptr;
  };
  Entry entries[kSlots];
};
thread_local ChoiceCache t_choices;

}  // namespace

const detail::MethodInfo& JavaClass::FindMethod(JNIEnv* env, std::string_view name, bool isStatic,
                                                const JavaArgs& args,
                                                const std::vector<const JavaClass*>& objectClasses) const {
  // The choice's key: static or not, the name, then the argument kinds with the class of each object
  // or proxy argument. Built on the stack, so a repeated call allocates nothing.
  char stackKey[160];
  std::string heapKey;
  const size_t most = 2 + name.size() + args.size() * (1 + sizeof(const JavaClass*));
  char* k = stackKey;
  if (most > sizeof stackKey) {
    heapKey.resize(most);
    k = heapKey.data();
  }
  size_t n = 0;
  k[n++] = isStatic ? 's' : 'i';
  name.copy(k + n, name.size());
  n += name.size();
  k[n++] = '\0';
  for (size_t i = 0; i < args.size(); ++i) {
    k[n++] = static_cast<char>('a' + static_cast<int>(args[i].GetKind()));
    if (!objectClasses.empty() && objectClasses[i]) {
      const JavaClass* c = objectClasses[i];
      std::memcpy(k + n, &c, sizeof c);
      n += sizeof c;
    }
  }
  const std::string_view key(k, n);
  ChoiceCache::Entry& slot =
      t_choices.entries[(std::hash<std::string_view>{}(key) ^ reinterpret_cast<uintptr_t>(this)) % ChoiceCache::kSlots];
  if (slot.cls == this && slot.key == key) return *slot.method;

  const std::string setKey(key.substr(0, 1 + name.size()));
  std::shared_ptr<detail::MemberSet> set;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto chosen = m_resolved.find(std::string(key));
    if (chosen != m_resolved.end()) {
      slot.cls = this;
      slot.key.assign(key);
      slot.method = chosen->second;
      return *chosen->second;
    }
    auto it = m_methods.find(setKey);
    if (it != m_methods.end()) set = it->second;
  }
  if (!set) {
    auto built = detail::BuildMethods(env, m_class.Get(), std::string(name), isStatic);
    std::lock_guard<std::mutex> lock(m_mutex);
    set = m_methods.emplace(setKey, std::move(built)).first->second;
  }
  const std::string what = std::string(isStatic ? "static method " : name == "<init>" ? "constructor " : "method ") +
                           m_name + "." + std::string(name);
  const detail::MethodInfo* found = detail::Resolve(env, *set, args, objectClasses, what);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resolved.emplace(std::string(key), found);
  }
  slot.cls = this;
  slot.key.assign(key);
  slot.method = found;
  return *found;
}

const detail::FieldInfo& JavaClass::FindField(JNIEnv* env, std::string_view name, bool isStatic) const {
  std::string key(isStatic ? "s " : "i ");
  key.append(name);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_fields.find(key);
    if (it != m_fields.end()) return *it->second;
  }
  const detail::JavaTypes& t = detail::Types();
  LocalFrame frame(env, 16);
  LocalRef<jstring> text = NewJavaString(env, name);
  const std::string what = std::string(isStatic ? "static field " : "field ") + m_name + "." + std::string(name);
  // Public fields of the class and its supertypes first, then the class chain's own.
  LocalRef<jobject> field(env, env->CallObjectMethod(m_class.Get(), t.classGetField, text.Get()));
  if (env->ExceptionCheck()) env->ExceptionClear();
  LocalRef<jclass> c(env, static_cast<jclass>(env->NewLocalRef(m_class.Get())));
  while (!field && c) {
    field = LocalRef<jobject>(env, env->CallObjectMethod(c.Get(), t.classGetDeclaredField, text.Get()));
    if (env->ExceptionCheck()) env->ExceptionClear();
    c = LocalRef<jclass>(env, static_cast<jclass>(env->CallObjectMethod(c.Get(), t.classGetSuperclass)));
    CheckJava(env);
  }
  if (!field) throw JavaException("java.lang.NoSuchFieldError", "no " + what);
  const jint mods = env->CallIntMethod(field.Get(), t.fieldGetModifiers);
  CheckJava(env);
  if (((mods & 0x0008) != 0) != isStatic)
    throw JavaException("java.lang.NoSuchFieldError",
                        "no " + what + " (" + std::string(name) + " is " + (isStatic ? "an instance" : "a static") +
                            " field)");
  auto info = std::make_shared<detail::FieldInfo>();
  info->isStatic = isStatic;
  info->id = env->FromReflectedField(field.Get());
  CheckJava(env);
  LocalRef<jclass> type(env, static_cast<jclass>(env->CallObjectMethod(field.Get(), t.fieldGetType)));
  CheckJava(env);
  info->type = detail::TypeOf(env, type.Get());
  std::lock_guard<std::mutex> lock(m_mutex);
  return *m_fields.emplace(key, std::move(info)).first->second;
}

namespace detail {

namespace {

// The classes the look-up needs for object and proxy arguments (none when there are none).
std::vector<const JavaClass*> ArgumentClasses(const JavaArgs& args) {
  std::vector<const JavaClass*> classes;
  for (size_t i = 0; i < args.size(); ++i) {
    const JavaValue& a = args[i];
    const JavaClass* c = nullptr;
    if (const auto* o = a.TryGet<std::shared_ptr<JavaObject>>())
      c = &(*o)->Class();
    else if (const auto* p = a.TryGet<std::shared_ptr<JavaProxy>>())
      c = JavaClass::ForName((*p)->InterfaceName()).get();
    if (!c) continue;
    if (classes.empty()) classes.resize(args.size(), nullptr);
    classes[i] = c;
  }
  return classes;
}

jobject Box(JNIEnv* env, const JavaValue& v) {
  const JavaTypes& t = Types();
  jobject r = nullptr;
  switch (v.GetKind()) {
    case JavaValue::Kind::Bool:
      r = env->CallStaticObjectMethod(t.boolean.Get(), t.booleanValueOf, static_cast<jboolean>(v.Get<bool>()));
      break;
    case JavaValue::Kind::Int: r = env->CallStaticObjectMethod(t.integer.Get(), t.integerValueOf, v.Get<int32_t>()); break;
    case JavaValue::Kind::Long:
      r = env->CallStaticObjectMethod(t.longBox.Get(), t.longValueOf, static_cast<jlong>(v.Get<int64_t>()));
      break;
    case JavaValue::Kind::Float:
      r = env->CallStaticObjectMethod(t.floatBox.Get(), t.floatValueOf, static_cast<jdouble>(v.Get<float>()));
      break;
    case JavaValue::Kind::Double: r = env->CallStaticObjectMethod(t.doubleBox.Get(), t.doubleValueOf, v.Get<double>()); break;
    default: break;
  }
  CheckJava(env);
  return r;
}

double NumberOf(const JavaValue& v) {
  switch (v.GetKind()) {
    case JavaValue::Kind::Int: return v.Get<int32_t>();
    case JavaValue::Kind::Long: return static_cast<double>(v.Get<int64_t>());
    case JavaValue::Kind::Float: return v.Get<float>();
    case JavaValue::Kind::Double: return v.Get<double>();
    default: return 0;
  }
}

// A primitive of kind `k` from a primitive argument (already known to fit).
jvalue Primitive(char k, const JavaValue& v) {
  jvalue j{};
  if (v.GetKind() == JavaValue::Kind::Bool) {
    j.z = v.Get<bool>();
    return j;
  }
  const bool integral = v.GetKind() == JavaValue::Kind::Int || v.GetKind() == JavaValue::Kind::Long;
  const int64_t whole = v.GetKind() == JavaValue::Kind::Int ? v.Get<int32_t>()
                        : v.GetKind() == JavaValue::Kind::Long ? v.Get<int64_t>() : 0;
  switch (k) {
    case 'B': j.b = static_cast<jbyte>(whole); break;
    case 'C': j.c = static_cast<jchar>(whole); break;
    case 'S': j.s = static_cast<jshort>(whole); break;
    case 'I': j.i = static_cast<jint>(whole); break;
    case 'J': j.j = static_cast<jlong>(whole); break;
    case 'F': j.f = integral ? static_cast<jfloat>(whole) : static_cast<jfloat>(NumberOf(v)); break;
    case 'D': j.d = integral ? static_cast<jdouble>(whole) : NumberOf(v); break;
    default: break;
  }
  return j;
}

// A primitive of kind `k` unboxed from a box object.
jvalue Unbox(JNIEnv* env, char k, jobject box) {
  const JavaTypes& t = Types();
  jvalue j{};
  switch (k) {
    case 'Z': j.z = env->CallBooleanMethod(box, t.booleanValue); break;
    case 'B': j.b = static_cast<jbyte>(env->CallIntMethod(box, t.numberIntValue)); break;
    case 'S': j.s = static_cast<jshort>(env->CallIntMethod(box, t.numberIntValue)); break;
    case 'C': j.c = static_cast<jchar>(env->CallIntMethod(box, t.numberIntValue)); break;
    case 'I': j.i = env->CallIntMethod(box, t.numberIntValue); break;
    case 'J': j.j = env->CallLongMethod(box, t.numberLongValue); break;
    case 'F': j.f = env->CallFloatMethod(box, t.numberFloatValue); break;
    case 'D': j.d = env->CallDoubleMethod(box, t.numberDoubleValue); break;
    default: break;
  }
  CheckJava(env);
  return j;
}

// What a call's arguments need while it runs: the local references made for them (deleted when the
// call is over, so no local frame is needed) and the references of object handles, kept alive.
class ArgumentRefs {
 public:
  explicit ArgumentRefs(JNIEnv* env) : m_env(env) {}
  ~ArgumentRefs() {
    for (size_t i = 0; i < m_count; ++i) m_env->DeleteLocalRef(m_locals[i]);
    for (jobject l : m_more) m_env->DeleteLocalRef(l);
  }
  ArgumentRefs(const ArgumentRefs&) = delete;
  ArgumentRefs& operator=(const ArgumentRefs&) = delete;

  jobject Local(jobject obj) {
    if (!obj) return obj;
    if (m_count < kInline)
      m_locals[m_count++] = obj;
    else
      m_more.push_back(obj);
    return obj;
  }
  jobject Keep(std::shared_ptr<const GlobalRef<jobject>> ref) {
    m_kept.push_back(std::move(ref));
    return m_kept.back()->Get();
  }

 private:
  static constexpr size_t kInline = 8;
  JNIEnv* m_env;
  jobject m_locals[kInline];
  size_t m_count = 0;
  std::vector<jobject> m_more;
  std::vector<std::shared_ptr<const GlobalRef<jobject>>> m_kept;
};

// The Java argument for `v` passed as `p`.
jvalue Argument(JNIEnv* env, const JavaValue& v, const JavaType& p, ArgumentRefs& refs) {
  jvalue j{};
  switch (v.GetKind()) {
    case JavaValue::Kind::Null: j.l = nullptr; return j;
    case JavaValue::Kind::String: j.l = refs.Local(NewJavaStringOf(env, v).Release()); return j;
    case JavaValue::Kind::Object: {
      jobject obj = refs.Keep(v.Get<std::shared_ptr<JavaObject>>()->Ref());
      if (p.kind == 'L') {
        j.l = obj;
        return j;
      }
      return Unbox(env, p.kind, obj);
    }
    case JavaValue::Kind::Proxy:
      j.l = refs.Local(v.Get<std::shared_ptr<JavaProxy>>()->JavaInstance(env).Release());
      return j;
    default:
      if (p.kind == 'L') {
        j.l = refs.Local(Box(env, v));
        return j;
      }
      return Primitive(p.kind, v);
  }
}

// Fills `out` with the Java arguments of a call of `m`.
void Arguments(JNIEnv* env, const MethodInfo& m, const JavaArgs& args, jvalue* out, ArgumentRefs& refs) {
  for (size_t i = 0; i < args.size(); ++i) out[i] = Argument(env, args[i], m.params[i], refs);
}

}  // namespace

RawResult CallMethod(JNIEnv* env, const JavaClass& cls, jobject receiver, std::string_view name, const JavaArgs& args) {
  const std::vector<const JavaClass*> classes = ArgumentClasses(args);
  const MethodInfo& m = cls.FindMethod(env, name, receiver == nullptr, args, classes);
  ArgumentRefs refs(env);
  jvalue small[8];
  std::vector<jvalue> large;
  jvalue* a = small;
  if (args.size() > 8) {
    large.resize(args.size());
    a = large.data();
  }
  Arguments(env, m, args, a, refs);
  RawResult r;
  r.kind = m.result.kind;
  jclass c = cls.Get();
  jobject obj = nullptr;
  if (receiver) {
    switch (r.kind) {
      case 'V': env->CallVoidMethodA(receiver, m.id, a); break;
      case 'Z': r.value.z = env->CallBooleanMethodA(receiver, m.id, a); break;
      case 'B': r.value.b = env->CallByteMethodA(receiver, m.id, a); break;
      case 'C': r.value.c = env->CallCharMethodA(receiver, m.id, a); break;
      case 'S': r.value.s = env->CallShortMethodA(receiver, m.id, a); break;
      case 'I': r.value.i = env->CallIntMethodA(receiver, m.id, a); break;
      case 'J': r.value.j = env->CallLongMethodA(receiver, m.id, a); break;
      case 'F': r.value.f = env->CallFloatMethodA(receiver, m.id, a); break;
      case 'D': r.value.d = env->CallDoubleMethodA(receiver, m.id, a); break;
      default: obj = env->CallObjectMethodA(receiver, m.id, a); break;
    }
  } else {
    switch (r.kind) {
      case 'V': env->CallStaticVoidMethodA(c, m.id, a); break;
      case 'Z': r.value.z = env->CallStaticBooleanMethodA(c, m.id, a); break;
      case 'B': r.value.b = env->CallStaticByteMethodA(c, m.id, a); break;
      case 'C': r.value.c = env->CallStaticCharMethodA(c, m.id, a); break;
      case 'S': r.value.s = env->CallStaticShortMethodA(c, m.id, a); break;
      case 'I': r.value.i = env->CallStaticIntMethodA(c, m.id, a); break;
      case 'J': r.value.j = env->CallStaticLongMethodA(c, m.id, a); break;
      case 'F': r.value.f = env->CallStaticFloatMethodA(c, m.id, a); break;
      case 'D': r.value.d = env->CallStaticDoubleMethodA(c, m.id, a); break;
      default: obj = env->CallStaticObjectMethodA(c, m.id, a); break;
    }
  }
  r.object = LocalRef<jobject>(env, obj);
  CheckJava(env);
  return r;
}

LocalRef<jobject> Construct(JNIEnv* env, const JavaClass& cls, const JavaArgs& args) {
  const std::vector<const JavaClass*> classes = ArgumentClasses(args);
  const MethodInfo& m = cls.FindMethod(env, "<init>", false, args, classes);
  ArgumentRefs refs(env);
  std::vector<jvalue> a(args.size() + 1);
  Arguments(env, m, args, a.data(), refs);
  LocalRef<jobject> obj(env, env->NewObjectA(cls.Get(), m.id, a.data()));
  CheckJava(env);
  return obj;
}

RawResult ReadField(JNIEnv* env, const JavaClass& cls, jobject receiver, std::string_view name) {
  const FieldInfo& f = cls.FindField(env, name, receiver == nullptr);
  RawResult r;
  r.kind = f.type.kind;
  jclass c = cls.Get();
  jobject obj = nullptr;
  switch (r.kind) {
    case 'Z': r.value.z = receiver ? env->GetBooleanField(receiver, f.id) : env->GetStaticBooleanField(c, f.id); break;
    case 'B': r.value.b = receiver ? env->GetByteField(receiver, f.id) : env->GetStaticByteField(c, f.id); break;
    case 'C': r.value.c = receiver ? env->GetCharField(receiver, f.id) : env->GetStaticCharField(c, f.id); break;
    case 'S': r.value.s = receiver ? env->GetShortField(receiver, f.id) : env->GetStaticShortField(c, f.id); break;
    case 'I': r.value.i = receiver ? env->GetIntField(receiver, f.id) : env->GetStaticIntField(c, f.id); break;
    case 'J': r.value.j = receiver ? env->GetLongField(receiver, f.id) : env->GetStaticLongField(c, f.id); break;
    case 'F': r.value.f = receiver ? env->GetFloatField(receiver, f.id) : env->GetStaticFloatField(c, f.id); break;
    case 'D': r.value.d = receiver ? env->GetDoubleField(receiver, f.id) : env->GetStaticDoubleField(c, f.id); break;
    default: obj = receiver ? env->GetObjectField(receiver, f.id) : env->GetStaticObjectField(c, f.id); break;
  }
  CheckJava(env);
  r.object = LocalRef<jobject>(env, obj);
  return r;
}

void WriteField(JNIEnv* env, const JavaClass& cls, jobject receiver, std::string_view name, const JavaValue& value) {
  const FieldInfo& f = cls.FindField(env, name, receiver == nullptr);
  std::vector<const JavaClass*> classes = ArgumentClasses({value});
  if (!Score(env, value, classes.empty() ? nullptr : classes[0], f.type))
    throw JavaException("java.lang.ClassCastException", DescribeJavaValue(value) + " cannot be stored in the " +
                                                            f.type.name + " field " + cls.Name() + "." +
                                                            std::string(name));
  ArgumentRefs refs(env);
  const jvalue v = Argument(env, value, f.type, refs);
  jclass c = cls.Get();
  switch (f.type.kind) {
    case 'Z': receiver ? env->SetBooleanField(receiver, f.id, v.z) : env->SetStaticBooleanField(c, f.id, v.z); break;
    case 'B': receiver ? env->SetByteField(receiver, f.id, v.b) : env->SetStaticByteField(c, f.id, v.b); break;
    case 'C': receiver ? env->SetCharField(receiver, f.id, v.c) : env->SetStaticCharField(c, f.id, v.c); break;
    case 'S': receiver ? env->SetShortField(receiver, f.id, v.s) : env->SetStaticShortField(c, f.id, v.s); break;
    case 'I': receiver ? env->SetIntField(receiver, f.id, v.i) : env->SetStaticIntField(c, f.id, v.i); break;
    case 'J': receiver ? env->SetLongField(receiver, f.id, v.j) : env->SetStaticLongField(c, f.id, v.j); break;
    case 'F': receiver ? env->SetFloatField(receiver, f.id, v.f) : env->SetStaticFloatField(c, f.id, v.f); break;
    case 'D': receiver ? env->SetDoubleField(receiver, f.id, v.d) : env->SetStaticDoubleField(c, f.id, v.d); break;
    default: receiver ? env->SetObjectField(receiver, f.id, v.l) : env->SetStaticObjectField(c, f.id, v.l); break;
  }
  CheckJava(env);
}

}  // namespace detail
}  // namespace Platform::Java
