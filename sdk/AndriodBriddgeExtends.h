#pragma once
// The Java access functions the scripts use: each takes the receiver first, then the method or field
// name (`methodName` also where it names a field), then, for calls, the argument array.
//   - getBool, getInt, getInt64, getString on an AndroidInstanceCaller post the call to the UI thread
//     (AndroidInstanceCaller::CallTyped) and return the default of their type at once (false, 0, 0,
//     none) when called from any other thread, as the scripts do.
//   - Every other function runs on the calling thread and returns the Java result, or throws the
//     interop's error (class, method or field missing, a Java exception, a result of another kind).
// Thread-safe (the handles are).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/java/JavaClass.h"
#include "platform/java/JavaObject.h"
#include "sdk/AndroidInstanceCaller.h"

namespace QXGame::Union {

class AndriodBriddgeExtends {
 public:
  using JavaObjectPtr = std::shared_ptr<Platform::Java::JavaObject>;
  using JavaClassPtr = std::shared_ptr<Platform::Java::JavaClass>;
  using CallerPtr = std::shared_ptr<AndroidInstanceCaller>;
  using Args = Platform::Java::JavaArgs;
  using Text = Platform::Java::JavaText;
  using Bytes = Platform::Java::JavaBytes;
  using IntArray = Platform::Java::JavaIntArray;
  using TextArray = Platform::Java::JavaTextArray;
  using ObjectArray = Platform::Java::JavaObjectArray;

  // Posted.
  static bool getBool(const CallerPtr& receiver, const std::string& methodName, const Args& args);
  static int32_t getInt(const CallerPtr& receiver, const std::string& methodName, const Args& args);
  static int64_t getInt64(const CallerPtr& receiver, const std::string& methodName, const Args& args);
  static Text getString(const CallerPtr& receiver, const std::string& methodName, const Args& args);

  // Instance calls.
  static bool getBool(const JavaObjectPtr& receiver, const std::string& methodName, const Args& args);
  static int32_t getInt(const JavaObjectPtr& receiver, const std::string& methodName, const Args& args);
  static int64_t getInt64(const JavaObjectPtr& receiver, const std::string& methodName, const Args& args);
  static Text getString(const JavaObjectPtr& receiver, const std::string& methodName, const Args& args);
  static Bytes CallBytes(const JavaObjectPtr& receiver, const std::string& methodName, const Args& args);
  static JavaObjectPtr CallObject(const JavaObjectPtr& receiver, const std::string& methodName, const Args& args);
  static ObjectArray CallObjectArray(const JavaObjectPtr& receiver, const std::string& methodName, const Args& args);

  // Static calls on the receiver's class.
  static JavaObjectPtr CallStaticObject(const JavaObjectPtr& receiver, const std::string& methodName, const Args& args);
  static int32_t CallStaticInt(const JavaObjectPtr& receiver, const std::string& methodName, const Args& args);
  static IntArray CallStaticIntArray(const JavaObjectPtr& receiver, const std::string& methodName, const Args& args);
  static int64_t CallStaticInt64(const JavaObjectPtr& receiver, const std::string& methodName, const Args& args);
  static Text CallStaticString(const JavaObjectPtr& receiver, const std::string& methodName, const Args& args);
  static TextArray CallStaticStringArray(const JavaObjectPtr& receiver, const std::string& methodName,
                                         const Args& args);
  static bool CallStaticBool(const JavaObjectPtr& receiver, const std::string& methodName, const Args& args);

  // Instance field reads.
  static int32_t GetInt(const JavaObjectPtr& receiver, const std::string& methodName);
  static IntArray GetIntArray(const JavaObjectPtr& receiver, const std::string& methodName);
  static Text GetString(const JavaObjectPtr& receiver, const std::string& methodName);
  static TextArray GetStringArray(const JavaObjectPtr& receiver, const std::string& methodName);
  static bool GetBool(const JavaObjectPtr& receiver, const std::string& methodName);
  static Bytes GetBytes(const JavaObjectPtr& receiver, const std::string& methodName);
  static JavaObjectPtr GetObject(const JavaObjectPtr& receiver, const std::string& methodName);
  static ObjectArray GetObjectArray(const JavaObjectPtr& receiver, const std::string& methodName);

  // Static field reads.
  static JavaObjectPtr GetStaticObject(const JavaClassPtr& receiver, const std::string& methodName);
  static int32_t GetStaticInt(const JavaClassPtr& receiver, const std::string& methodName);
  static IntArray GetStaticIntArray(const JavaClassPtr& receiver, const std::string& methodName);
  static int64_t GetStaticInt64(const JavaClassPtr& receiver, const std::string& methodName);
  static Text GetStaticString(const JavaClassPtr& receiver, const std::string& methodName);
  static TextArray GetStaticStringArray(const JavaClassPtr& receiver, const std::string& methodName);
  static bool GetStaticBool(const JavaClassPtr& receiver, const std::string& methodName);
  static Bytes GetStaticBytes(const JavaClassPtr& receiver, const std::string& methodName);
};

}  // namespace QXGame::Union
