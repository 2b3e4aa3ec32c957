// Typed results of calls and field reads, and values crossing to and from Java objects.
#include <string>

#include "platform/engine/TextCodec.h"
#include "platform/java/JavaClass.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaInternal.h"
#include "platform/java/JavaObject.h"
#include "platform/java/JavaProxy.h"
#include "platform/java/JavaText.h"

namespace Platform::Java {

std::string JavaValue::Text() const {
  if (const std::u16string* units = Utf16()) return Utf16ToUtf8(*units);
  if (const std::string* text = TryGet<std::string>()) return *text;
  return {};
}

std::string DescribeJavaValue(const JavaValue& value) {
  switch (value.GetKind()) {
    case JavaValue::Kind::Null: return "null";
    case JavaValue::Kind::Bool: return "boolean";
    case JavaValue::Kind::Int: return "int";
    case JavaValue::Kind::Long: return "long";
    case JavaValue::Kind::Float: return "float";
    case JavaValue::Kind::Double: return "double";
    case JavaValue::Kind::String: return "String";
    case JavaValue::Kind::Object: {
      const auto& obj = value.Get<std::shared_ptr<JavaObject>>();
      return obj->IsDisposed() ? "a released object" : obj->Class().Name();
    }
    case JavaValue::Kind::Proxy: return value.Get<std::shared_ptr<JavaProxy>>()->InterfaceName();
  }
  return "?";
}

namespace detail {

namespace {

const char* PrimitiveName(char k) {
  switch (k) {
    case 'Z': return "boolean";
    case 'B': return "byte";
    case 'C': return "char";
    case 'S': return "short";
    case 'I': return "int";
    case 'J': return "long";
    case 'F': return "float";
    case 'D': return "double";
    case 'V': return "void";
    default: return "an object";
  }
}

[[noreturn]] void Mismatch(JNIEnv* env, const RawResult& raw, std::string_view owner, std::string_view member, const char* wanted) {
  std::string got = PrimitiveName(raw.kind);
  if (raw.kind == 'L') {
    if (!raw.object) {
      got = "null";
    } else {
      LocalRef<jclass> cls(env, env->GetObjectClass(raw.object.Get()));
      got = "a " + ClassNameOf(env, cls.Get());
    }
  }
  throw JavaException(raw.kind == 'L' && !raw.object ? "java.lang.NullPointerException" : "java.lang.ClassCastException",
                      std::string(owner) + "." + std::string(member) + ": " + got + " cannot be read as " + wanted);
}

bool IsA(JNIEnv* env, const RawResult& raw, const GlobalRef<jclass>& cls) {
  return raw.object && env->IsInstanceOf(raw.object.Get(), cls.Get());
}

// A numeric box result as kind `k` (integers only from integer boxes of at most that width).
bool UnboxNumber(JNIEnv* env, const RawResult& raw, char k, jvalue& out) {
  if (raw.kind != 'L' || !raw.object) return false;
  const JavaTypes& t = Types();
  jobject o = raw.object.Get();
  const bool smallInt = IsA(env, raw, t.integer) || IsA(env, raw, t.shortBox) || IsA(env, raw, t.byteBox);
  const bool anyInt = smallInt || IsA(env, raw, t.longBox);
  const bool anyNumber = anyInt || IsA(env, raw, t.floatBox) || IsA(env, raw, t.doubleBox);
  switch (k) {
    case 'I':
      if (!smallInt) return false;
      out.i = env->CallIntMethod(o, t.numberIntValue);
      break;
    case 'J':
      if (!anyInt) return false;
      out.j = env->CallLongMethod(o, t.numberLongValue);
      break;
    case 'F':
      if (!anyNumber || IsA(env, raw, t.doubleBox)) return false;
      out.f = env->CallFloatMethod(o, t.numberFloatValue);
      break;
    case 'D':
      if (!anyNumber) return false;
      out.d = env->CallDoubleMethod(o, t.numberDoubleValue);
      break;
    default: return false;
  }
  CheckJava(env);
  return true;
}

template <class T>
std::optional<std::vector<T>> PrimitiveArray(JNIEnv* env, RawResult& raw, std::string_view owner, std::string_view member,
                                             const GlobalRef<jclass>& type, const char* wanted) {
  if (raw.kind != 'L') Mismatch(env, raw, owner, member, wanted);
  if (!raw.object) return std::nullopt;
  if (!IsA(env, raw, type)) Mismatch(env, raw, owner, member, wanted);
  auto array = static_cast<jarray>(raw.object.Get());
  std::vector<T> out(static_cast<size_t>(env->GetArrayLength(array)));
  if constexpr (std::is_same_v<T, uint8_t>)
    env->GetByteArrayRegion(static_cast<jbyteArray>(array), 0, static_cast<jsize>(out.size()),
                            reinterpret_cast<jbyte*>(out.data()));
  else
    env->GetIntArrayRegion(static_cast<jintArray>(array), 0, static_cast<jsize>(out.size()),
                           reinterpret_cast<jint*>(out.data()));
  CheckJava(env);
  return out;
}

// The elements of an Object[] result, each read by `read` (a local reference, possibly null).
template <class T, class F>
std::optional<std::vector<T>> ObjectArray(JNIEnv* env, RawResult& raw, std::string_view owner, std::string_view member, const char* wanted,
                                          F read) {
  if (raw.kind != 'L') Mismatch(env, raw, owner, member, wanted);
  if (!raw.object) return std::nullopt;
  if (!IsA(env, raw, Types().objectArray)) Mismatch(env, raw, owner, member, wanted);
  auto array = static_cast<jobjectArray>(raw.object.Get());
  const jsize n = env->GetArrayLength(array);
  std::vector<T> out;
  out.reserve(static_cast<size_t>(n));
  for (jsize i = 0; i < n; ++i) {
    LocalRef<jobject> e(env, env->GetObjectArrayElement(array, i));
    out.push_back(read(e));
  }
  return out;
}

}  // namespace

std::string ClassNameOf(JNIEnv* env, jclass cls) {
  LocalRef<jstring> name(env, static_cast<jstring>(env->CallObjectMethod(cls, Types().classGetName)));
  CheckJava(env);
  return JavaStringToUtf8(env, name.Get());
}

template <>
void ResultAs<void>(JNIEnv*, RawResult&, std::string_view, std::string_view) {}

template <>
bool ResultAs<bool>(JNIEnv* env, RawResult& raw, std::string_view owner, std::string_view member) {
  if (raw.kind == 'Z') return raw.value.z;
  if (IsA(env, raw, Types().boolean)) {
    const bool v = env->CallBooleanMethod(raw.object.Get(), Types().booleanValue);
    CheckJava(env);
    return v;
  }
  Mismatch(env, raw, owner, member, "a boolean");
}

namespace {

// The value of a primitive result (REQUIRES: raw.kind is a numeric or char kind) as T.
template <class T>
T PrimitiveAs(const RawResult& raw) {
  switch (raw.kind) {
    case 'B': return static_cast<T>(raw.value.b);
    case 'C': return static_cast<T>(raw.value.c);
    case 'S': return static_cast<T>(raw.value.s);
    case 'I': return static_cast<T>(raw.value.i);
    case 'J': return static_cast<T>(raw.value.j);
    case 'F': return static_cast<T>(raw.value.f);
    default: return static_cast<T>(raw.value.d);
  }
}

// A numeric result as the Java type `want` ('I', 'J', 'F', 'D'): its own kind or one Java widens to
// it, or a box that unboxes to such a number.
template <class T>
T NumberResult(JNIEnv* env, RawResult& raw, std::string_view owner, std::string_view member, char want,
               const char* wanted) {
  if (raw.kind == want || (raw.kind != 'Z' && raw.kind != 'L' && raw.kind != 'V' && Widens(raw.kind, want)))
    return PrimitiveAs<T>(raw);
  jvalue v{};
  if (UnboxNumber(env, raw, want, v)) {
    RawResult unboxed;
    unboxed.kind = want;
    unboxed.value = v;
    return PrimitiveAs<T>(unboxed);
  }
  Mismatch(env, raw, owner, member, wanted);
}

}  // namespace

template <>
int32_t ResultAs<int32_t>(JNIEnv* env, RawResult& raw, std::string_view owner, std::string_view member) {
  return NumberResult<int32_t>(env, raw, owner, member, 'I', "an int");
}
template <>
int64_t ResultAs<int64_t>(JNIEnv* env, RawResult& raw, std::string_view owner, std::string_view member) {
  return NumberResult<int64_t>(env, raw, owner, member, 'J', "a long");
}
template <>
float ResultAs<float>(JNIEnv* env, RawResult& raw, std::string_view owner, std::string_view member) {
  return NumberResult<float>(env, raw, owner, member, 'F', "a float");
}
template <>
double ResultAs<double>(JNIEnv* env, RawResult& raw, std::string_view owner, std::string_view member) {
  return NumberResult<double>(env, raw, owner, member, 'D', "a double");
}

template <>
JavaText ResultAs<JavaText>(JNIEnv* env, RawResult& raw, std::string_view owner, std::string_view member) {
  if (raw.kind == 'L' && !raw.object) return std::nullopt;
  if (!IsA(env, raw, Types().string)) Mismatch(env, raw, owner, member, "a String");
  return JavaStringToUtf8(env, static_cast<jstring>(raw.object.Get()));
}

template <>
std::shared_ptr<JavaObject> ResultAs<std::shared_ptr<JavaObject>>(JNIEnv* env, RawResult& raw, std::string_view owner, std::string_view member) {
  if (raw.kind != 'L') Mismatch(env, raw, owner, member, "an object");
  return JavaObject::Wrap(env, raw.object.Get());
}

template <>
JavaBytes ResultAs<JavaBytes>(JNIEnv* env, RawResult& raw, std::string_view owner, std::string_view member) {
  return PrimitiveArray<uint8_t>(env, raw, owner, member, Types().byteArray, "a byte[]");
}

template <>
JavaIntArray ResultAs<JavaIntArray>(JNIEnv* env, RawResult& raw, std::string_view owner, std::string_view member) {
  return PrimitiveArray<int32_t>(env, raw, owner, member, Types().intArray, "an int[]");
}

template <>
JavaTextArray ResultAs<JavaTextArray>(JNIEnv* env, RawResult& raw, std::string_view owner, std::string_view member) {
  return ObjectArray<JavaText>(env, raw, owner, member, "a String[]", [&](const LocalRef<jobject>& e) -> JavaText {
    if (!e) return std::nullopt;
    if (!env->IsInstanceOf(e.Get(), Types().string.Get()))
      throw JavaException("java.lang.ClassCastException", std::string(owner) + "." + std::string(member) + ": an element is no String");
    return JavaStringToUtf8(env, static_cast<jstring>(e.Get()));
  });
}

template <>
JavaObjectArray ResultAs<JavaObjectArray>(JNIEnv* env, RawResult& raw, std::string_view owner, std::string_view member) {
  return ObjectArray<std::shared_ptr<JavaObject>>(env, raw, owner, member, "an Object[]", [&](const LocalRef<jobject>& e) {
    return JavaObject::Wrap(env, e.Get());
  });
}

JavaValue ValueFromJava(JNIEnv* env, jobject obj) {
  if (!obj) return {};
  const JavaTypes& t = Types();
  if (env->IsInstanceOf(obj, t.string.Get())) return JavaStringToUtf8(env, static_cast<jstring>(obj));
  RawResult raw;
  raw.kind = 'L';
  raw.object = LocalRef<jobject>(env, env->NewLocalRef(obj));
  jvalue v{};
  if (env->IsInstanceOf(obj, t.integer.Get()) || env->IsInstanceOf(obj, t.shortBox.Get()) ||
      env->IsInstanceOf(obj, t.byteBox.Get())) {
    UnboxNumber(env, raw, 'I', v);
    return static_cast<int32_t>(v.i);
  }
  if (env->IsInstanceOf(obj, t.longBox.Get())) {
    UnboxNumber(env, raw, 'J', v);
    return static_cast<int64_t>(v.j);
  }
  if (env->IsInstanceOf(obj, t.floatBox.Get())) {
    UnboxNumber(env, raw, 'F', v);
    return static_cast<float>(v.f);
  }
  if (env->IsInstanceOf(obj, t.doubleBox.Get())) {
    UnboxNumber(env, raw, 'D', v);
    return static_cast<double>(v.d);
  }
  if (env->IsInstanceOf(obj, t.boolean.Get())) return ResultAs<bool>(env, raw, "an argument", "boolean");
  return JavaObject::Wrap(env, obj);
}

LocalRef<jobject> ValueToJava(JNIEnv* env, const JavaValue& value) {
  const JavaTypes& t = Types();
  jobject r = nullptr;
  switch (value.GetKind()) {
    case JavaValue::Kind::Null: return {};
    case JavaValue::Kind::Bool:
      r = env->CallStaticObjectMethod(t.boolean.Get(), t.booleanValueOf, static_cast<jboolean>(value.Get<bool>()));
      break;
    case JavaValue::Kind::Int: r = env->CallStaticObjectMethod(t.integer.Get(), t.integerValueOf, value.Get<int32_t>()); break;
    case JavaValue::Kind::Long:
      r = env->CallStaticObjectMethod(t.longBox.Get(), t.longValueOf, static_cast<jlong>(value.Get<int64_t>()));
      break;
    case JavaValue::Kind::Float:
      r = env->CallStaticObjectMethod(t.floatBox.Get(), t.floatValueOf, static_cast<jdouble>(value.Get<float>()));
      break;
    case JavaValue::Kind::Double:
      r = env->CallStaticObjectMethod(t.doubleBox.Get(), t.doubleValueOf, value.Get<double>());
      break;
    case JavaValue::Kind::String: {
      LocalRef<jstring> text = NewJavaStringOf(env, value);
      return LocalRef<jobject>(env, text.Release());
    }
    case JavaValue::Kind::Object: r = env->NewLocalRef(value.Get<std::shared_ptr<JavaObject>>()->Ref()->Get()); break;
    case JavaValue::Kind::Proxy: return value.Get<std::shared_ptr<JavaProxy>>()->JavaInstance(env);
  }
  CheckJava(env);
  return LocalRef<jobject>(env, r);
}

}  // namespace detail
}  // namespace Platform::Java
