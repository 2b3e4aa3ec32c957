#pragma once
// The login and payment aggregation SDK as the scripts see it: the SDK object (23 operations, in slot
// order), the pay-parameter builder (15 setters) and the factory that makes both. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace QXGame::Union {

class IDravoSDKPayParam {
 public:
  virtual ~IDravoSDKPayParam() = default;
  virtual void setProductId(const std::string& productId) = 0;
  virtual void setOrderID(const std::string& orderId) = 0;
  virtual void setProductDesc(const std::string& desc) = 0;
  virtual void setProductName(const std::string& name) = 0;
  virtual void setPrice(int32_t price) = 0;
  virtual void setServerId(const std::string& serverId) = 0;
  virtual void setRoleId(const std::string& roleId) = 0;
  virtual void setRoleName(const std::string& roleName) = 0;
  virtual void setRoleLevel(const std::string& roleLevel) = 0;
  virtual void setExtension(const std::string& ext) = 0;
  virtual void setBuyNum(int32_t num) = 0;
  virtual void setCoinName(const std::string& name) = 0;
  virtual void setCoinNum(int32_t num) = 0;
  virtual void setServerName(const std::string& name) = 0;
  virtual void setGameNotifyUrl(const std::string& url) = 0;
};

using DravoParams = std::optional<std::map<std::string, std::string>>;

class IDravoSDK {
 public:
  virtual ~IDravoSDK() = default;
  virtual void init(const std::string& url) = 0;
  virtual void login() = 0;
  virtual void logout() = 0;
  virtual void setUrl(const std::string& url) = 0;
  virtual void bindIDCard(bool isForceValidate) = 0;
  virtual void fetchChannelIdAsync() = 0;
  virtual void fetchAdCodeAsync() = 0;
  virtual void fetchBindIdCardAsync() = 0;
  virtual std::string getChannelId() = 0;
  virtual std::string getAdCode() = 0;
  virtual bool getBindIdCard() = 0;
  virtual void pay(const std::shared_ptr<IDravoSDKPayParam>& param) = 0;
  virtual void eventLogin() = 0;
  virtual void eventLogout() = 0;
  virtual void eventCreateRole() = 0;
  virtual void eventPay() = 0;
  virtual void eventLevelup() = 0;
  virtual void eventCustom(const std::string& eventLabel, const DravoParams& paramesDic) = 0;
  virtual void setGameUserID(const std::string& userId) = 0;
  virtual void setGameUserLevel(const std::string& userLevel) = 0;
  virtual void setGameUserName(const std::string& userName) = 0;
  virtual void setServerId(const std::string& serverId) = 0;
  virtual void setServerName(const std::string& serverName) = 0;
};

// Makes the bridge's objects (the Android implementations); no state.
class IDravoSDKFactory {
 public:
  static std::shared_ptr<IDravoSDK> createDravoSDK();
  static std::shared_ptr<IDravoSDKPayParam> createPayParam();
};

}  // namespace QXGame::Union
