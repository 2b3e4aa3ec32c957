#pragma once
// The aggregation SDK bridge on Android: every operation that reaches the SDK is posted to the UI
// thread through an AndroidInstanceCaller of one of the SDK's two Java singletons and returns at
// once; the SDK answers through listener proxies (DravoCallbacks.h), made anew for each call, whose
// events the scripts read from the SDK event queue. Main thread only (the posted parts run on the UI
// thread; see AndroidInstanceCaller).
#include <memory>

#include "platform/java/JavaObject.h"
#include "sdk/AndroidInstanceCaller.h"
#include "sdk/IDravoSDK.h"

namespace QXGame::Union {

class DravoSDKAndroid : public IDravoSDK {
 public:
  // Looks up both singletons on the calling thread (getInstance() of "com.dravosdk.DravoSdk" and
  // "com.dravosdk.DravoSdkData"); throws when either is missing or gives none.
  DravoSDKAndroid();

  void init(const std::string& url) override;
  void login() override;
  void logout() override;
  void setUrl(const std::string& url) override;
  void bindIDCard(bool isForceValidate) override;
  void fetchChannelIdAsync() override;
  void fetchAdCodeAsync() override;
  void fetchBindIdCardAsync() override;
  std::string getChannelId() override;
  std::string getAdCode() override;
  bool getBindIdCard() override;
  // Throws (nothing posted) when `param` is none or not a DravoPayParamsAndroid.
  void pay(const std::shared_ptr<IDravoSDKPayParam>& param) override;
  void eventLogin() override;
  void eventLogout() override;
  void eventCreateRole() override;
  void eventPay() override;
  void eventLevelup() override;
  // Builds a java.util.HashMap of the entries on the calling thread (none stays none), then posts
  // eventCustom("register", map): the label is not passed on.
  void eventCustom(const std::string& eventLabel, const DravoParams& paramesDic) override;
  void setGameUserID(const std::string& userId) override;
  void setGameUserLevel(const std::string& userLevel) override;
  void setGameUserName(const std::string& userName) override;
  void setServerId(const std::string& serverId) override;
  void setServerName(const std::string& serverName) override;

 private:
  std::shared_ptr<AndroidInstanceCaller> m_instance;      // DravoSdk
  std::shared_ptr<AndroidInstanceCaller> m_instanceData;  // DravoSdkData
};

// The pay parameters: a Java "com.dravosdk.params.DravoSdkPayParams" made on the calling thread; each
// setter calls the Java setter of the same name at once. Main thread only.
class DravoPayParamsAndroid : public IDravoSDKPayParam {
 public:
  DravoPayParamsAndroid();
  std::shared_ptr<Platform::Java::JavaObject> GetJavaObject() const { return m_param; }

  void setProductId(const std::string& productId) override;
  void setOrderID(const std::string& orderId) override;
  void setProductDesc(const std::string& desc) override;
  void setProductName(const std::string& name) override;
  void setPrice(int32_t price) override;
  void setServerId(const std::string& serverId) override;
  void setRoleId(const std::string& roleId) override;
  void setRoleName(const std::string& roleName) override;
  void setRoleLevel(const std::string& roleLevel) override;
  void setExtension(const std::string& ext) override;
  void setBuyNum(int32_t num) override;
  void setCoinName(const std::string& name) override;
  void setCoinNum(int32_t num) override;
  void setServerName(const std::string& name) override;
  void setGameNotifyUrl(const std::string& url) override;

 private:
  std::shared_ptr<Platform::Java::JavaObject> m_param;
};

}  // namespace QXGame::Union
