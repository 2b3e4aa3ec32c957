#pragma once
// The analytics SDK bridge on Android, and its user-info records. Main thread only; every SDK call is
// posted to the UI thread (AndroidBridge), which reads the Java classes and application context that
// init publishes together (a posted call sees either none of them or a complete set). A posted call
// that fails is logged as an error there; nothing reaches the UI thread's caller and nothing retries.
#include <memory>
#include <mutex>
#include <string>

#include "platform/java/JavaClass.h"
#include "platform/java/JavaObject.h"
#include "platform/java/JavaProxy.h"
#include "sdk/IPJDataSDK.h"

namespace QXGame::Union {

class PJDataSDKAndroid : public IPJDataSDK {
 public:
  // Logs "[PJData] init appId = .., channelId = .., groupId = .."; with any of them none logs the
  // error "[PJData]appId or channelid or groupid can't be null " and does nothing else. Otherwise
  // looks up "com.quellin.analyticssdk.BaseSdk", "com.quellin.analyticssdk.AnalyticsEvent" and the
  // application context on the calling thread (throwing when they are missing), publishes them, and
  // posts setRequestPermissionsCount(0), setAppListGet(false), init(activity, appId, channelid,
  // groupid) to BaseSdk.
  void init(const PJDataText& appId, const PJDataText& channelid, const PJDataText& groupid) override;
  void onPause() override;
  void onResume() override;
  // A PJUserInfoAndroid, made on the calling thread.
  std::shared_ptr<PJUserInfo> createUserInfo(const std::string& infoType) override;
  // Posts AnalyticsEvent.<eventName>(application context, info's user object); `info` must be a
  // PJUserInfoAndroid (anything else fails, logged, on the UI thread).
  void sendUserLog(const std::string& eventName, std::shared_ptr<PJUserInfo> info) override;
  // Takes the map's entries now, then posts AnalyticsEvent.setCustomEvent(application context,
  // eventId, eventLabel, a new AnalyticsEvent$CustomInfo whose `custom` is a java.util.HashMap of the
  // entries (left unset without a map), none); `name` is not passed on.
  void setCustomEvent(const std::string& eventId, const std::string& eventLabel, const std::string& name,
                      const PJDataParams& paramesDic) override;

  // What init published (shared by every instance).
  struct Published {
    std::shared_ptr<Platform::Java::JavaClass> baseSDK;
    std::shared_ptr<Platform::Java::JavaClass> analyticsEvent;
    std::shared_ptr<Platform::Java::JavaObject> applicationContext;
  };
  static std::shared_ptr<const Published> State();

 private:
  static void Post(const char* what, std::function<void(const Published&)> call);
  static std::mutex s_mutex;
  // Guarded by s_mutex, replaced whole; never destroyed (posted calls may run while the process exits).
  static std::shared_ptr<const Published>& s_state;
};

// A user-info record backed by the Java holder "com.quellin.analyticssdk.AnalyticsEvent$" + type,
// made in the constructor with its `user` field read once. Setters write the user object's field
// named by the key on the calling thread (and log "[PJData] SetUserInfo <key> = <value>"); a missing
// field or one of another type throws.
class PJUserInfoAndroid : public PJUserInfo {
 public:
  explicit PJUserInfoAndroid(const std::string& userInfoType);

  void setKeyValue(const std::string& key, const std::string& value) override;
  void setKeyValue(const std::string& key, float value) override;
  void setKeyValueInt(const std::string& key, int32_t value) override;
  std::shared_ptr<Platform::Java::JavaObject> GetAndroidUser() const { return m_androidObjUser; }

 private:
  std::shared_ptr<Platform::Java::JavaObject> m_androidObj;
  std::shared_ptr<Platform::Java::JavaObject> m_androidObjUser;
};

// A user profile read once from a Java object's fields (userLev an int, the others texts; all empty
// or 0 without an object). A proxy of "com.quellin.analyticssdk.AnalyticsEvent.UserInfo"; the host
// makes none.
class UserInfo : public Platform::Java::JavaProxy {
 public:
  explicit UserInfo(const std::shared_ptr<Platform::Java::JavaObject>& javaObject);

  std::string userName, userType, userId, areaName, userRoleId;
  int32_t userLev = 0;
  std::string vipLev, leaderRank, stage, eliteStage;
};

}  // namespace QXGame::Union
