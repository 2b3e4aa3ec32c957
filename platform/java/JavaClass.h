#pragma once
// A Java class by its full name, with static calls, static fields and constructors. Thread-safe:
// a JavaClass lives for the process (one per class, shared) and may be used from any thread; each
// call runs on the calling thread, attaching it to the VM when needed.
//
// Method look-up: among the methods of the given name (public ones of the class and its supertypes,
// and the class chain's own non-public ones), those whose parameters fit the arguments the way Java
// converts them: a primitive fits its own type and the wider ones (int -> long, float, double), and
// its box and the box's supertypes (int -> Integer, Number, Object); a text fits String, CharSequence
// and Object; null fits every reference type; an object fits the types it is an instance of, and a
// box object also the primitive it unboxes to; a proxy fits its interface and the interface's
// supertypes. A script number that is not an int32 is a double; as a last resort it also fits a
// float parameter. The closest fit wins, then the most specific method; a tie is an error. The choice
// is cached per argument kinds.
//
// Results: a call is made with the method's real return type (also when the result is dropped) and
// the result is read as the type asked for: numbers as Java widens them (an int read as a 64-bit
// int), boxes unboxed, texts, arrays and objects as they are; anything else is a
// java.lang.ClassCastException-named error. Every failure (class, method or field missing, a Java
// exception, a result of another kind) throws a JavaException; every local reference a call makes
// is freed before it returns.
#include <jni.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/java/JavaValue.h"
#include "platform/java/JniRefs.h"

namespace Platform::Java {

namespace detail {
struct MethodInfo;
struct FieldInfo;
struct MemberSet;
}  // namespace detail

// Typed results besides bool, int32_t, int64_t, float, double, JavaText and
// std::shared_ptr<JavaObject> (null for a Java null).
using JavaBytes = std::optional<std::vector<uint8_t>>;
using JavaIntArray = std::optional<std::vector<int32_t>>;
using JavaTextArray = std::optional<std::vector<JavaText>>;
using JavaObjectArray = std::optional<std::vector<std::shared_ptr<JavaObject>>>;

class JavaClass {
 public:
  // The class of `fullName`, nested classes joined with '$' ("android.os.Build$VERSION"). Throws a
  // JavaException (java.lang.NoClassDefFoundError) when there is none.
  static std::shared_ptr<JavaClass> ForName(std::string_view fullName);

  JavaClass(JNIEnv* env, jclass cls, std::string name);
  JavaClass(const JavaClass&) = delete;
  JavaClass& operator=(const JavaClass&) = delete;

  const std::string& Name() const { return m_name; }
  jclass Get() const { return m_class.Get(); }

  // A new instance made by the constructor that fits `args`.
  std::shared_ptr<JavaObject> New(const JavaArgs& args = {}) const;

  // A static call whose result, if any, is dropped.
  void CallStatic(std::string_view method, const JavaArgs& args = {}) const;
  template <class T>
  T CallStatic(std::string_view method, const JavaArgs& args = {}) const;

  template <class T>
  T GetStatic(std::string_view field) const;
  // Throws when the value does not fit the field's type.
  void SetStatic(std::string_view field, const JavaValue& value) const;

  // Internal (JavaMembers.cpp): resolved members, cached for the process.
  const detail::MethodInfo& FindMethod(JNIEnv* env, std::string_view name, bool isStatic, const JavaArgs& args,
                                       const std::vector<const JavaClass*>& objectClasses) const;
  const detail::FieldInfo& FindField(JNIEnv* env, std::string_view name, bool isStatic) const;

 private:
  std::string m_name;
  GlobalRef<jclass> m_class;
  mutable std::mutex m_mutex;
  // Methods by "s name" / "i name", and the choice made per name and argument kinds.
  mutable std::unordered_map<std::string, std::shared_ptr<detail::MemberSet>> m_methods;  // guarded
  mutable std::unordered_map<std::string, const detail::MethodInfo*> m_resolved;          // guarded
  mutable std::unordered_map<std::string, std::shared_ptr<detail::FieldInfo>> m_fields;   // guarded
};

}  // namespace Platform::Java
