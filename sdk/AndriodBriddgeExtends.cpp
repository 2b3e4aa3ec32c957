/*
 * Gives calls into Java one function per result type, so that callers write getInt or
 * CallStaticString instead of naming a template argument. Each function hands its member name and
 * arguments to the receiver, which may be a caller object, a Java object or a Java class. On the
 * way it passes through one null check that throws std::invalid_argument. No state is kept here
 * and nothing is caught, so an exception from the Java side goes on to the caller.
 */
#include "sdk/AndriodBriddgeExtends.h"

#include <stdexcept>

namespace QXGame::Union {

namespace {

// Works for the three kinds of receiver pointer, as it needs no more than a test for null. It
// returns the reference it was given, without copying the pointer, so the result is valid just as
// long as the argument.
template <class P>
const P& Receiver(const P& receiver, const std::string& member) {
  // Must come before the arrow is applied to the result, because using a null pointer is undefined
  // behaviour. The message names the Java member: for "getLevel" it reads "[AndriodBriddgeExtends]
  // getLevel: the receiver is null".
  if (!receiver) throw std::invalid_argument("[AndriodBriddgeExtends] " + member + ": the receiver is null");
  return receiver;
}

// T appears only as the return type, so it cannot be deduced and each use has to spell it out. It
// selects the type the Java result is read as.
template <class T>
T Call(const AndriodBriddgeExtends::JavaObjectPtr& r, const std::string& name, const Platform::Java::JavaArgs& args) {
  return Receiver(r, name)->Call<T>(name, args);
}
// Calls a static method through an instance, so even here a null object is refused.
template <class T>
T CallStatic(const AndriodBriddgeExtends::JavaObjectPtr& r, const std::string& name,
             const Platform::Java::JavaArgs& args) {
  return Receiver(r, name)->CallStatic<T>(name, args);
}
template <class T>
T Field(const AndriodBriddgeExtends::JavaObjectPtr& r, const std::string& name) {
  return Receiver(r, name)->Get<T>(name);
}
// Takes a class, not an object, unlike the static method calls above.
template <class T>
T StaticField(const AndriodBriddgeExtends::JavaClassPtr& r, const std::string& name) {
  return Receiver(r, name)->GetStatic<T>(name);
}

}  // namespace

using E = AndriodBriddgeExtends;

// These four take a caller object and use its CallTyped. The four after them have the same names
// but take a Java object; the type of the first argument decides which is chosen.
bool E::getBool(const CallerPtr& r, const std::string& m, const Args& a) { return Receiver(r, m)->CallTyped<bool>(m, a); }
int32_t E::getInt(const CallerPtr& r, const std::string& m, const Args& a) { return Receiver(r, m)->CallTyped<int32_t>(m, a); }
int64_t E::getInt64(const CallerPtr& r, const std::string& m, const Args& a) { return Receiver(r, m)->CallTyped<int64_t>(m, a); }
// The return type needs its E:: because it stands before the function's name; after that name the
// class scope applies, so Text and Args can be written plainly.
E::Text E::getString(const CallerPtr& r, const std::string& m, const Args& a) { return Receiver(r, m)->CallTyped<Text>(m, a); }

bool E::getBool(const JavaObjectPtr& r, const std::string& m, const Args& a) { return Call<bool>(r, m, a); }
int32_t E::getInt(const JavaObjectPtr& r, const std::string& m, const Args& a) { return Call<int32_t>(r, m, a); }
int64_t E::getInt64(const JavaObjectPtr& r, const std::string& m, const Args& a) { return Call<int64_t>(r, m, a); }
E::Text E::getString(const JavaObjectPtr& r, const std::string& m, const Args& a) { return Call<Text>(r, m, a); }
// From here on the names start with a capital and say Call; the behaviour is the same as for the
// getters above.
E::Bytes E::CallBytes(const JavaObjectPtr& r, const std::string& m, const Args& a) { return Call<Bytes>(r, m, a); }
E::JavaObjectPtr E::CallObject(const JavaObjectPtr& r, const std::string& m, const Args& a) { return Call<JavaObjectPtr>(r, m, a); }
E::ObjectArray E::CallObjectArray(const JavaObjectPtr& r, const std::string& m, const Args& a) { return Call<ObjectArray>(r, m, a); }

// The receiver is an object of the class, and the method called is a static one.
E::JavaObjectPtr E::CallStaticObject(const JavaObjectPtr& r, const std::string& m, const Args& a) { return CallStatic<JavaObjectPtr>(r, m, a); }
int32_t E::CallStaticInt(const JavaObjectPtr& r, const std::string& m, const Args& a) { return CallStatic<int32_t>(r, m, a); }
E::IntArray E::CallStaticIntArray(const JavaObjectPtr& r, const std::string& m, const Args& a) { return CallStatic<IntArray>(r, m, a); }
int64_t E::CallStaticInt64(const JavaObjectPtr& r, const std::string& m, const Args& a) { return CallStatic<int64_t>(r, m, a); }
E::Text E::CallStaticString(const JavaObjectPtr& r, const std::string& m, const Args& a) { return CallStatic<Text>(r, m, a); }
E::TextArray E::CallStaticStringArray(const JavaObjectPtr& r, const std::string& m, const Args& a) { return CallStatic<TextArray>(r, m, a); }
bool E::CallStaticBool(const JavaObjectPtr& r, const std::string& m, const Args& a) { return CallStatic<bool>(r, m, a); }

// Reads a field, whereas getInt with a small g calls a method. The same holds for GetString and
// GetBool, so a change of one letter's case still names an existing function but asks Java for
// something else.
int32_t E::GetInt(const JavaObjectPtr& r, const std::string& m) { return Field<int32_t>(r, m); }
E::IntArray E::GetIntArray(const JavaObjectPtr& r, const std::string& m) { return Field<IntArray>(r, m); }
E::Text E::GetString(const JavaObjectPtr& r, const std::string& m) { return Field<Text>(r, m); }
E::TextArray E::GetStringArray(const JavaObjectPtr& r, const std::string& m) { return Field<TextArray>(r, m); }
bool E::GetBool(const JavaObjectPtr& r, const std::string& m) { return Field<bool>(r, m); }
E::Bytes E::GetBytes(const JavaObjectPtr& r, const std::string& m) { return Field<Bytes>(r, m); }
E::JavaObjectPtr E::GetObject(const JavaObjectPtr& r, const std::string& m) { return Field<JavaObjectPtr>(r, m); }
E::ObjectArray E::GetObjectArray(const JavaObjectPtr& r, const std::string& m) { return Field<ObjectArray>(r, m); }

// Static fields are read from a class pointer. An object pointer belongs to the field readers
// above.
E::JavaObjectPtr E::GetStaticObject(const JavaClassPtr& r, const std::string& m) { return StaticField<JavaObjectPtr>(r, m); }
int32_t E::GetStaticInt(const JavaClassPtr& r, const std::string& m) { return StaticField<int32_t>(r, m); }
E::IntArray E::GetStaticIntArray(const JavaClassPtr& r, const std::string& m) { return StaticField<IntArray>(r, m); }
int64_t E::GetStaticInt64(const JavaClassPtr& r, const std::string& m) { return StaticField<int64_t>(r, m); }
E::Text E::GetStaticString(const JavaClassPtr& r, const std::string& m) { return StaticField<Text>(r, m); }
E::TextArray E::GetStaticStringArray(const JavaClassPtr& r, const std::string& m) { return StaticField<TextArray>(r, m); }
bool E::GetStaticBool(const JavaClassPtr& r, const std::string& m) { return StaticField<bool>(r, m); }
E::Bytes E::GetStaticBytes(const JavaClassPtr& r, const std::string& m) { return StaticField<Bytes>(r, m); }

}  // namespace QXGame::Union
