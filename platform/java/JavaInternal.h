#pragma once
// Internal to platform/java: the cached JDK classes and method ids the interop uses, member records
// of resolved methods and fields, and the call machinery behind JavaClass and JavaObject.
// Thread-safe: the type cache is written once when the VM starts and read-only afterwards; member
// records are immutable once made.
#include <jni.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/java/JavaValue.h"
#include "platform/java/JniRefs.h"

namespace Platform::Java {

class JavaClass;

namespace detail {

// The reference types an argument kind can become: its box (or String), as a bit set.
enum BoxBit : uint8_t { kString = 1, kBoolean = 2, kInteger = 4, kLong = 8, kFloat = 16, kDouble = 32 };

struct JavaTypes {
  GlobalRef<jclass> object, string, klass, throwable, runtimeException, boolean, integer, longBox, floatBox, doubleBox,
      shortBox, byteBox, byteArray, intArray, objectArray, handler, runnable;
  jmethodID classGetName, classIsPrimitive, classGetMethods, classGetDeclaredMethods, classGetDeclaredConstructors,
      classGetSuperclass, classGetField, classGetDeclaredField;
  jmethodID methodGetName, methodGetParameterTypes, methodGetReturnType, methodGetModifiers, methodIsBridge,
      ctorGetParameterTypes, fieldGetType, fieldGetModifiers;
  jmethodID throwableGetMessage, objectToString, objectGetClass;
  jmethodID booleanValueOf, integerValueOf, longValueOf, floatValueOf, doubleValueOf;
  jmethodID booleanValue, numberIntValue, numberLongValue, numberFloatValue, numberDoubleValue;
  jmethodID handlerCreate, runnableCreate;
};

// REQUIRES: the VM runs (InitJavaTypes has run).
const JavaTypes& Types();
bool TypesReady();
// At VM start, on the starting thread. Throws JavaException when a class is missing.
void InitJavaTypes(JNIEnv* env);
// Registers the native methods of the product's Java helpers (JavaProxy.cpp, JavaRunnable.cpp).
void RegisterNatives(JNIEnv* env);
void RegisterProxyNatives(JNIEnv* env);
void RegisterRunnableNatives(JNIEnv* env);

// Widening primitive conversions (JLS 5.1.2) between the kinds 'B' 'S' 'C' 'I' 'J' 'F' 'D'.
inline int NumericRank(char k) {
  switch (k) {
    case 'B': return 1;
    case 'S': return 2;
    case 'I': return 3;
    case 'J': return 4;
    case 'F': return 5;
    case 'D': return 6;
    default: return 0;
  }
}
inline bool Widens(char from, char to) {
  if (from == 'C') return NumericRank(to) >= 3;
  const int a = NumericRank(from), b = NumericRank(to);
  return a && b && a < b;
}

// A parameter, field or result type.
struct JavaType {
  char kind = 'V';  // 'Z' 'B' 'C' 'S' 'I' 'J' 'F' 'D' 'V', or 'L' for every reference type
  GlobalRef<jclass> cls;
  std::string name;      // "int", "java.lang.String"
  uint8_t accepts = 0;   // references: the boxes (and String) it can hold
  uint8_t exactly = 0;   // references: the box (or String) it is
};

struct MethodInfo {
  jmethodID id = nullptr;
  bool isStatic = false;
  std::vector<JavaType> params;
  JavaType result;
  std::string display;  // "setTitle(java.lang.CharSequence)"
};

struct FieldInfo {
  jfieldID id = nullptr;
  bool isStatic = false;
  JavaType type;
};

// A call's result, typed by what the method (or field) really returns.
struct RawResult {
  char kind = 'V';
  jvalue value{};
  LocalRef<jobject> object;
};

// The class of `cls` (a local or global reference), registered under its name on first sight.
std::shared_ptr<JavaClass> ClassOf(JNIEnv* env, jclass cls);

// Calls `name` on `receiver` (null: a static call on `cls`), picking the method that fits `args`.
RawResult CallMethod(JNIEnv* env, const JavaClass& cls, jobject receiver, std::string_view name, const JavaArgs& args);
LocalRef<jobject> Construct(JNIEnv* env, const JavaClass& cls, const JavaArgs& args);
RawResult ReadField(JNIEnv* env, const JavaClass& cls, jobject receiver, std::string_view name);
void WriteField(JNIEnv* env, const JavaClass& cls, jobject receiver, std::string_view name, const JavaValue& value);

// The result as T; throws a java.lang.ClassCastException-named JavaException when it is of another
// kind (owner.member names it in the message).
template <class T>
T ResultAs(JNIEnv* env, RawResult& raw, std::string_view owner, std::string_view member);

// A Java value as an argument-kind value (boxes and strings unboxed, other objects as handles).
JavaValue ValueFromJava(JNIEnv* env, jobject obj);
// A value as a Java object (primitives boxed); a null reference for Null.
LocalRef<jobject> ValueToJava(JNIEnv* env, const JavaValue& value);

std::string ClassNameOf(JNIEnv* env, jclass cls);

}  // namespace detail
}  // namespace Platform::Java
