// Bindings of the Java interop helpers, the SDK event queue and the native dialogs.
#include "platform/java/JavaScriptConvert.h"
#include "platform/script/Binder.h"
#include "sdk/AndriodBriddgeExtends.h"
#include "sdk/AndroidBridge.h"
#include "sdk/AndroidInstanceCaller.h"
#include "sdk/BindingsInternal.h"
#include "sdk/SDKBridge.h"
#include "sdk/Tools.h"

namespace QXGame::Union {

namespace {

using E = AndriodBriddgeExtends;
using Platform::ScriptBytes;

std::optional<ScriptBytes> Bytes(const Platform::Java::JavaBytes& bytes) {
  if (!bytes) return std::nullopt;
  return ScriptBytes(*bytes);
}

void BindAndroidBridge(Platform::Binder& b) {
  b.Class<AndroidBridge>("QXGame.Union.AndroidBridge")
      .StaticMethod("GetActivity", &AndroidBridge::GetActivity)
      .StaticMethod("GetApplicationContext", &AndroidBridge::GetApplicationContext);
}

void BindAndroidInstanceCaller(Platform::Binder& b) {
  using C = AndroidInstanceCaller;
  b.Class<C>("QXGame.Union.AndroidInstanceCaller")
      .Constructor<std::shared_ptr<Platform::Java::JavaObject>>()
      .Method("Call", &C::Call)
      .Method("CallAndSaveBoolean", &C::CallAndSaveBoolean)
      .Method("CallAndSaveString", &C::CallAndSaveString)
      .Method("CallAndString", &C::CallAndString)
      .Method("GetSavedBoolean", &C::GetSavedBoolean)
      .Method("GetSavedString", &C::GetSavedString)
      .Method("showPay", &C::showPay)
      .Method("getBool", [](C& self, const std::string& m, C::JavaArgs a) { return self.CallTyped<bool>(m, std::move(a)); })
      .Method("getInt", [](C& self, const std::string& m, C::JavaArgs a) { return self.CallTyped<int32_t>(m, std::move(a)); })
      .Method("getInt64", [](C& self, const std::string& m, C::JavaArgs a) { return self.CallTyped<int64_t>(m, std::move(a)); })
      .Method("getString",
              [](C& self, const std::string& m, C::JavaArgs a) { return self.CallTyped<C::JavaText>(m, std::move(a)); });
}

void BindAndriodBriddgeExtends(Platform::Binder& b) {
  using Caller = const E::CallerPtr&;
  using Obj = const E::JavaObjectPtr&;
  using Cls = const E::JavaClassPtr&;
  using Name = const std::string&;
  using Args = const E::Args&;
  b.Class<E>("QXGame.Union.AndriodBriddgeExtends")
      .StaticMethod("getBool", static_cast<bool (*)(Caller, Name, Args)>(&E::getBool))
      .StaticMethod("getInt", static_cast<int32_t (*)(Caller, Name, Args)>(&E::getInt))
      .StaticMethod("getInt64", static_cast<int64_t (*)(Caller, Name, Args)>(&E::getInt64))
      .StaticMethod("getString", static_cast<E::Text (*)(Caller, Name, Args)>(&E::getString))
      .StaticMethod("getBool", static_cast<bool (*)(Obj, Name, Args)>(&E::getBool))
      .StaticMethod("getInt", static_cast<int32_t (*)(Obj, Name, Args)>(&E::getInt))
      .StaticMethod("getInt64", static_cast<int64_t (*)(Obj, Name, Args)>(&E::getInt64))
      .StaticMethod("getString", static_cast<E::Text (*)(Obj, Name, Args)>(&E::getString))
      .StaticMethod("CallStaticObject", &E::CallStaticObject)
      .StaticMethod("CallStaticInt", &E::CallStaticInt)
      .StaticMethod("CallStaticIntArray", &E::CallStaticIntArray)
      .StaticMethod("CallStaticInt64", &E::CallStaticInt64)
      .StaticMethod("CallStaticString", &E::CallStaticString)
      .StaticMethod("CallStaticStringArray", &E::CallStaticStringArray)
      .StaticMethod("CallStaticBool", &E::CallStaticBool)
      .StaticMethod("CallBytes", [](Obj r, Name m, Args a) { return Bytes(E::CallBytes(r, m, a)); })
      .StaticMethod("CallObject", &E::CallObject)
      .StaticMethod("CallObjectArray", &E::CallObjectArray)
      .StaticMethod("GetInt", &E::GetInt)
      .StaticMethod("GetIntArray", &E::GetIntArray)
      .StaticMethod("GetString", &E::GetString)
      .StaticMethod("GetStringArray", &E::GetStringArray)
      .StaticMethod("GetBool", &E::GetBool)
      .StaticMethod("GetBytes", [](Obj r, Name m) { return Bytes(E::GetBytes(r, m)); })
      .StaticMethod("GetObject", &E::GetObject)
      .StaticMethod("GetObjectArray", &E::GetObjectArray)
      .StaticMethod("GetStaticObject", &E::GetStaticObject)
      .StaticMethod("GetStaticInt", &E::GetStaticInt)
      .StaticMethod("GetStaticIntArray", &E::GetStaticIntArray)
      .StaticMethod("GetStaticInt64", &E::GetStaticInt64)
      .StaticMethod("GetStaticString", &E::GetStaticString)
      .StaticMethod("GetStaticStringArray", &E::GetStaticStringArray)
      .StaticMethod("GetStaticBool", &E::GetStaticBool)
      .StaticMethod("GetStaticBytes", [](Cls r, Name m) { return Bytes(E::GetStaticBytes(r, m)); });
}

void BindEventQueue(Platform::Binder& b) {
  b.Class<AndroidJavaEvent>("QXGame.Union.AndroidJavaEvent")
      .Constructor<std::string, Platform::ScriptArray>()
      .Field("name", &AndroidJavaEvent::name)
      .Field("parames", &AndroidJavaEvent::parames);
  b.Class<SDKBridge>("QXGame.Union.SDKBridge")
      .StaticMethod("DispatchEvent", &SDKBridge::DispatchEvent)
      .StaticMethod("hasEvent", &SDKBridge::hasEvent)
      .StaticMethod("DequeueEvent", &SDKBridge::DequeueEvent)
      .StaticMethod("Clear", &SDKBridge::Clear);
}

void BindTools(Platform::Binder& b) {
  b.Class<Tools>("Tools")
      .StaticMethod("GetAndroidSdkVersion", &Tools::GetAndroidSdkVersion)
      .StaticMethod("ShowAlert", &Tools::ShowAlert);
}

}  // namespace

void BindInteropHelpers(Platform::Binder& b) {
  BindAndroidBridge(b);
  BindAndroidInstanceCaller(b);
  BindAndriodBriddgeExtends(b);
  BindEventQueue(b);
  BindTools(b);
}

}  // namespace QXGame::Union
