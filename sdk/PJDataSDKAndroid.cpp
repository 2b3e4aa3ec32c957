/*
 * Carries analytics calls to the SDK's Java classes on the Android UI thread. init looks the
 * classes up and publishes them as one read-only record; SDK calls then go through Post, which
 * fetches that record on the UI thread, hands it to the given function and logs exceptions. Until
 * a record is published, a posted call does nothing. User info objects work differently: they are
 * created and filled on the calling thread, and sendUserLog passes them over.
 */
#include "sdk/PJDataSDKAndroid.h"

#include <charconv>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "sdk/AndroidBridge.h"
#include "sdk/PJDataManager.h"

namespace QXGame::Union {

using Platform::Log;
using Platform::Java::JavaArgs;
using Platform::Java::JavaClass;
using Platform::Java::JavaObject;

std::mutex PJDataSDKAndroid::s_mutex;
// Allocated once and not deleted, so no destructor at process exit drops the record while a
// UI-thread call may still ask for it.
std::shared_ptr<const PJDataSDKAndroid::Published>& PJDataSDKAndroid::s_state =
    *new std::shared_ptr<const PJDataSDKAndroid::Published>;

// Returns a copy of the pointer, which keeps the record alive after the lock is released, even if
// another init replaces it. Java calls therefore run without holding the mutex.
std::shared_ptr<const PJDataSDKAndroid::Published> PJDataSDKAndroid::State() {
  std::lock_guard<std::mutex> lock(s_mutex);
  return s_state;
}

// `what` is kept as a bare pointer until the call runs, so it must outlive it; the callers here
// pass string literals. The inner catch handles failures of the call itself on the UI thread, the
// outer one a failure to hand it over.
void PJDataSDKAndroid::Post(const char* what, std::function<void(const Published&)> call) {
  auto run = [what, call = std::move(call)] {
    try {
      std::shared_ptr<const Published> state = State();
      if (state) call(*state);
    } catch (const std::exception& e) {
      Log::Error(std::string("[PJData] ") + what + " failed: " + e.what());
    }
  };
  try {
    AndroidBridge::RunOnUiThread(std::move(run));
  } catch (const std::exception& e) {
    Log::Error(std::string("[PJData] ") + what + " failed: " + e.what());
  }
}

void PJDataSDKAndroid::init(const PJDataText& appId, const PJDataText& channelid, const PJDataText& groupid) {
  Log::Info("[PJData] init appId = " + appId.value_or("") + ", channelId = " + channelid.value_or("") +
            ", groupId = " + groupid.value_or(""));
  // Only missing values are refused; an empty text passes. Returning here publishes nothing, so
  // the state stays as it was.
  if (!appId || !channelid || !groupid) {
    Log::Error("[PJData]appId or channelid or groupid can't be null ");
    return;
  }
  auto published = std::make_shared<Published>();
  // These lookups run on the calling thread outside Post, so an exception from them reaches the
  // caller of init and nothing is published.
  published->baseSDK = JavaClass::ForName("com.quellin.analyticssdk.BaseSdk");
  published->analyticsEvent = JavaClass::ForName("com.quellin.analyticssdk.AnalyticsEvent");
  published->applicationContext = AndroidBridge::GetApplicationContext(AndroidBridge::GetActivity());
  {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_state = std::move(published);
  }
  // Posted only after publishing, since the function gets its classes from State(). The three
  // texts are captured as copies because the call may outlive the arguments.
  Post("init", [app = *appId, channel = *channelid, group = *groupid](const Published& s) {
    if (!s.baseSDK) return;
    s.baseSDK->CallStatic("setRequestPermissionsCount", {0});
    s.baseSDK->CallStatic("setAppListGet", {false});
    s.baseSDK->CallStatic("init", {AndroidBridge::GetActivity(), app, channel, group});
  });
}

void PJDataSDKAndroid::onPause() {
  Post("onPause", [](const Published& s) {
    if (s.baseSDK) s.baseSDK->CallStatic("onPause", {AndroidBridge::GetActivity()});
  });
}

void PJDataSDKAndroid::onResume() {
  Post("onResume", [](const Published& s) {
    if (s.baseSDK) s.baseSDK->CallStatic("onResume", {AndroidBridge::GetActivity()});
  });
}

std::shared_ptr<PJUserInfo> PJDataSDKAndroid::createUserInfo(const std::string& infoType) {
  return std::make_shared<PJUserInfoAndroid>(infoType);
}

void PJDataSDKAndroid::sendUserLog(const std::string& eventName, std::shared_ptr<PJUserInfo> info) {
  Post("sendUserLog", [eventName, info = std::move(info)](const Published& s) {
    if (!s.analyticsEvent) return;
    Log::Info("[PJData]发送事件!" + eventName);
    // The cast gives null for a null `info` as well as for another kind of user info; both end in
    // the exception, which Post logs.
    auto* android = dynamic_cast<PJUserInfoAndroid*>(info.get());
    if (!android) throw std::invalid_argument("the user info of " + eventName + " is not an Android user info");
    // The event name is used as the name of the static Java method, so it must match one that
    // takes a context and a user object.
    s.analyticsEvent->CallStatic(
        eventName, {AndroidBridge::GetApplicationContext(AndroidBridge::GetActivity()), android->GetAndroidUser()});
  });
}

void PJDataSDKAndroid::setCustomEvent(const std::string& eventId, const std::string& eventLabel, const std::string&,
                                      const PJDataParams& paramesDic) {
  // The parameters are copied because the caller's map may be changed or gone when this runs. The
  // event's name, the unnamed third argument, is not passed to Java.
  Post("setCustomEvent", [eventId, eventLabel, entries = paramesDic](const Published& s) {
    if (!s.analyticsEvent) return;
    Log::Info("[PJData]自定义事件! " + eventId + " " + eventLabel);
    auto info = std::make_shared<JavaObject>("com.quellin.analyticssdk.AnalyticsEvent$CustomInfo");
    // Without parameters the `custom` field keeps what the Java constructor gave it; an empty map
    // still sets an empty HashMap.
    if (entries) {
      auto map = std::make_shared<JavaObject>("java.util.HashMap");
      for (const auto& [key, value] : *entries) map->Call("put", {key, value});
      info->Set("custom", map);
    }
    s.analyticsEvent->CallStatic("setCustomEvent", {s.applicationContext, eventId, eventLabel, info, nullptr});
  });
}

// The type is the name of a class nested in AnalyticsEvent. Values are later written to the object
// in its `user` field, so a missing one is refused here and not at the first setKeyValue.
PJUserInfoAndroid::PJUserInfoAndroid(const std::string& userInfoType)
    : PJUserInfo(userInfoType),
      m_androidObj(std::make_shared<JavaObject>("com.quellin.analyticssdk.AnalyticsEvent$" + userInfoType)),
      m_androidObjUser(m_androidObj->Get<std::shared_ptr<JavaObject>>("user")) {
  if (!m_androidObjUser) throw std::runtime_error("[PJData] the user info " + userInfoType + " has no user object");
}

// The key is a field name of the Java user object. The log line comes after Set, so it does not
// appear when Set throws.
void PJUserInfoAndroid::setKeyValue(const std::string& key, const std::string& value) {
  m_androidObjUser->Set(key, value);
  Log::Info("[PJData] SetUserInfo " + key + " = " + value);
}

void PJUserInfoAndroid::setKeyValue(const std::string& key, float value) {
  m_androidObjUser->Set(key, value);
  char text[32];
  // to_chars writes the shortest text that reads back as the same float, whatever the locale: 0.1f
  // is logged as 0.1. On an error the logged value is empty.
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  Log::Info("[PJData] SetUserInfo " + key + " = " + std::string(text, ec == std::errc() ? end : text));
}

void PJUserInfoAndroid::setKeyValueInt(const std::string& key, int32_t value) {
  m_androidObjUser->Set(key, value);
  Log::Info("[PJData] SetUserInfo " + key + " = " + std::to_string(value));
}

UserInfo::UserInfo(const std::shared_ptr<JavaObject>& javaObject)
    : JavaProxy("com.quellin.analyticssdk.AnalyticsEvent.UserInfo") {
  // A null object is accepted and leaves the fields at their defaults.
  if (!javaObject) return;
  // A null Java text is read as an empty string, so these fields do not tell the two apart.
  auto text = [&](const char* field) { return javaObject->Get<Platform::Java::JavaText>(field).value_or(""); };
  userName = text("userName");
  userType = text("userType");
  userId = text("userId");
  areaName = text("areaName");
  userRoleId = text("userRoleId");
  userLev = javaObject->Get<int32_t>("userLev");
  vipLev = text("vipLev");
  leaderRank = text("leaderRank");
  stage = text("stage");
  eliteStage = text("eliteStage");
}

}  // namespace QXGame::Union

// Defined beside the Android bridge, so PJDataManager.cpp needs no Android header. The bridge is
// made only once InitWith has accepted the resource.
void PJDataManager::Init(const std::string& channelId) {
  InitWith(channelId, [] { return std::make_shared<QXGame::Union::PJDataSDKAndroid>(); });
}
