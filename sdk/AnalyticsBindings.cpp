// Bindings of the analytics bridge, its SDK interface and user-info records, and the QQ-group join.
#include "platform/java/JavaScriptConvert.h"
#include "platform/script/Binder.h"
#include "platform/script/PlatformBindings.h"
#include "sdk/BindingsInternal.h"
#include "sdk/JoinQQ.h"
#include "sdk/PJDataManager.h"
#include "sdk/PJDataSDKAndroid.h"

namespace QXGame::Union {

namespace {

// The interface is bound without a constructor. A script creates the Android class and calls the
// interface's methods on it.
void BindSdkInterface(Platform::Binder& b) {
  using S = IPJDataSDK;
  b.Class<S>("QXGame.Union.IPJDataSDK")
      .Method("init", &S::init)
      .Method("onPause", &S::onPause)
      .Method("onResume", &S::onResume)
      .Method("createUserInfo", &S::createUserInfo)
      .Method("sendUserLog", &S::sendUserLog)
      .Method("setCustomEvent", &S::setCustomEvent);
  // Binds no methods of its own: init, sendUserLog and the others come through Base.
  b.Class<PJDataSDKAndroid>("QXGame.Union.PJDataSDKAndroid").Base<IPJDataSDK>().Constructor<>();
}

void BindUserInfos(Platform::Binder& b) {
  using U = PJUserInfo;
  // The casts pick one overload each, as the bare member name would be ambiguous. Whole numbers
  // get a separate name because a script number does not tell 3 from 3.0, so an overload could not
  // choose between int and float.
  b.Class<U>("QXGame.Union.PJUserInfo")
      .ReadonlyProperty("userInfoType", [](const U& self) { return self.userInfoType(); })
      .Method("setKeyValue", static_cast<void (U::*)(const std::string&, const std::string&)>(&U::setKeyValue))
      .Method("setKeyValue", static_cast<void (U::*)(const std::string&, float)>(&U::setKeyValue))
      .Method("setKeyValueInt", &U::setKeyValueInt);
  b.Class<PJUserInfoAndroid>("QXGame.Union.PJUserInfoAndroid")
      .Base<PJUserInfo>()
      .Constructor<std::string>()
      .Method("GetAndroidUser", &PJUserInfoAndroid::GetAndroidUser);
  // Both getters take a fallback as their second argument, returned when no value of that kind is
  // held under the key.
  b.Class<PJUserInfoIOS>("QXGame.Union.PJUserInfoIOS")
      .Base<PJUserInfo>()
      .Constructor<std::string>()
      .Method("GetString", &PJUserInfoIOS::GetString)
      .Method("GetNumber", &PJUserInfoIOS::GetNumber);
  // Despite its name this does not derive from PJUserInfo. It is a Java proxy that reads a profile
  // object given to its constructor.
  b.Class<UserInfo>("QXGame.Union.UserInfo")
      .Base<Platform::Java::JavaProxy>()
      .Constructor<std::shared_ptr<Platform::Java::JavaObject>>()
      .Field("userName", &UserInfo::userName)
      .Field("userType", &UserInfo::userType)
      .Field("userId", &UserInfo::userId)
      .Field("areaName", &UserInfo::areaName)
      .Field("userRoleId", &UserInfo::userRoleId)
      .Field("userLev", &UserInfo::userLev)
      .Field("vipLev", &UserInfo::vipLev)
      .Field("leaderRank", &UserInfo::leaderRank)
      .Field("stage", &UserInfo::stage)
      .Field("eliteStage", &UserInfo::eliteStage);
}

// The script names here have no QXGame.Union prefix, unlike those of the other two groups,
// although the C++ types live in that namespace.
void BindManager(Platform::Binder& b) {
  b.Class<PJDataTempData>("PJDataTempData")
      .Constructor<>()
      .Field("eventId", &PJDataTempData::eventId)
      .Field("eventLabel", &PJDataTempData::eventLabel)
      .Field("name", &PJDataTempData::name)
      .Field("paramesDic", &PJDataTempData::paramesDic);
  using Params = const PJDataParams&;
  using Text = const std::string&;
  // The two setCustomEvent overloads differ in their first parameter, a number or a text, and the
  // casts select them. The id 100001 given as a number is sent as the text "100001".
  b.Class<PJDataManager>("PJDataManager")
      .StaticMethod("Init", &PJDataManager::Init)
      .ReadonlyStaticProperty("dataSdk", &PJDataManager::dataSdk)
      .StaticMethod("setCustomEvent", static_cast<void (*)(int32_t, Text, Text, Params)>(&PJDataManager::setCustomEvent))
      .StaticMethod("setCustomEvent", static_cast<void (*)(Text, Text, Text, Params)>(&PJDataManager::setCustomEvent));
  // Bound as a component, since it lives on a GameObject and is added to one instead of being
  // constructed.
  Platform::BindComponent<JoinQQ>(b, "JoinQQ").Method("JoinQQGroup", &JoinQQ::JoinQQGroup);
}

}  // namespace

// The way in for other source files; a group not called from here stays unknown to scripts.
void BindAnalytics(Platform::Binder& b) {
  BindSdkInterface(b);
  BindUserInfos(b);
  BindManager(b);
}

}  // namespace QXGame::Union
