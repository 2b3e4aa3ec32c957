#include "sdk/DravoSDKAndroid.h"

#include <stdexcept>

#include "platform/java/JavaClass.h"
#include "sdk/AndroidBridge.h"
#include "sdk/DravoCallbacks.h"

namespace QXGame::Union {

using Platform::Java::JavaArgs;
using Platform::Java::JavaClass;
using Platform::Java::JavaObject;
using Platform::Java::JavaValue;

namespace {

std::shared_ptr<AndroidInstanceCaller> Singleton(const char* className) {
  auto instance = JavaClass::ForName(className)->CallStatic<std::shared_ptr<JavaObject>>("getInstance");
  if (!instance) throw std::runtime_error(std::string("[DravoSDK] ") + className + ".getInstance() gave none");
  return std::make_shared<AndroidInstanceCaller>(std::move(instance));
}

}  // namespace

std::shared_ptr<IDravoSDK> IDravoSDKFactory::createDravoSDK() { return std::make_shared<DravoSDKAndroid>(); }
std::shared_ptr<IDravoSDKPayParam> IDravoSDKFactory::createPayParam() {
  return std::make_shared<DravoPayParamsAndroid>();
}

DravoSDKAndroid::DravoSDKAndroid()
    : m_instance(Singleton("com.dravosdk.DravoSdk")), m_instanceData(Singleton("com.dravosdk.DravoSdkData")) {}

void DravoSDKAndroid::init(const std::string& url) {
  m_instance->Call("init", {AndroidBridge::GetActivity(), url, std::make_shared<DravoInitCallbackAndroid>(),
                            std::make_shared<DravoLogoutCallbackAndroid>()});
}
void DravoSDKAndroid::login() { m_instance->Call("login", {std::make_shared<DravoLoginCallbackAndroid>()}); }
void DravoSDKAndroid::logout() { m_instance->Call("logout", {}); }
void DravoSDKAndroid::setUrl(const std::string& url) { m_instance->Call("setUrl", {url}); }
void DravoSDKAndroid::bindIDCard(bool isForceValidate) {
  m_instance->Call("bindIDCard", {isForceValidate, std::make_shared<DravoBindIDCardCallbackAndroid>()});
}
void DravoSDKAndroid::fetchChannelIdAsync() { m_instance->CallAndSaveString("getChannelID", {}); }
void DravoSDKAndroid::fetchAdCodeAsync() { m_instance->CallAndSaveString("getAdCode", {}); }
void DravoSDKAndroid::fetchBindIdCardAsync() { m_instance->CallAndSaveBoolean("isBindIDCard", {}); }
std::string DravoSDKAndroid::getChannelId() { return m_instance->GetSavedString("getChannelID"); }
std::string DravoSDKAndroid::getAdCode() { return m_instance->GetSavedString("getAdCode"); }
bool DravoSDKAndroid::getBindIdCard() { return m_instance->GetSavedBoolean("isBindIDCard"); }

void DravoSDKAndroid::pay(const std::shared_ptr<IDravoSDKPayParam>& param) {
  auto* android = dynamic_cast<DravoPayParamsAndroid*>(param.get());
  if (!android) throw std::invalid_argument("[DravoSDK] pay: the pay parameters are none or not made by createPayParam");
  m_instance->Call("pay", {android->GetJavaObject(), std::make_shared<DravoPayCallbackAndroid>()});
}

void DravoSDKAndroid::eventLogin() { m_instance->Call("eventLogin", {}); }
void DravoSDKAndroid::eventLogout() { m_instance->Call("eventLogout", {}); }
void DravoSDKAndroid::eventCreateRole() { m_instance->Call("eventCreateRole", {}); }
void DravoSDKAndroid::eventPay() { m_instance->Call("eventPay", {}); }
void DravoSDKAndroid::eventLevelup() { m_instance->Call("eventLevelup", {}); }

void DravoSDKAndroid::eventCustom(const std::string&, const DravoParams& paramesDic) {
  std::shared_ptr<JavaObject> map;
  if (paramesDic) {
    map = std::make_shared<JavaObject>("java.util.HashMap");
    for (const auto& [key, value] : *paramesDic) map->Call("put", {key, value});
  }
  m_instance->Call("eventCustom", {"register", map});
}

void DravoSDKAndroid::setGameUserID(const std::string& userId) { m_instanceData->Call("setGameUserID", {userId}); }
void DravoSDKAndroid::setGameUserLevel(const std::string& userLevel) {
  m_instanceData->Call("setGameUserLevel", {userLevel});
}
void DravoSDKAndroid::setGameUserName(const std::string& userName) {
  m_instanceData->Call("setGameUserName", {userName});
}
void DravoSDKAndroid::setServerId(const std::string& serverId) { m_instanceData->Call("setServerId", {serverId}); }
void DravoSDKAndroid::setServerName(const std::string& serverName) {
  m_instanceData->Call("setServerName", {serverName});
}

DravoPayParamsAndroid::DravoPayParamsAndroid()
    : m_param(std::make_shared<JavaObject>("com.dravosdk.params.DravoSdkPayParams")) {}

void DravoPayParamsAndroid::setProductId(const std::string& v) { m_param->Call("setProductId", {v}); }
void DravoPayParamsAndroid::setOrderID(const std::string& v) { m_param->Call("setOrderID", {v}); }
void DravoPayParamsAndroid::setProductDesc(const std::string& v) { m_param->Call("setProductDesc", {v}); }
void DravoPayParamsAndroid::setProductName(const std::string& v) { m_param->Call("setProductName", {v}); }
void DravoPayParamsAndroid::setPrice(int32_t v) { m_param->Call("setPrice", {v}); }
void DravoPayParamsAndroid::setServerId(const std::string& v) { m_param->Call("setServerId", {v}); }
void DravoPayParamsAndroid::setRoleId(const std::string& v) { m_param->Call("setRoleId", {v}); }
void DravoPayParamsAndroid::setRoleName(const std::string& v) { m_param->Call("setRoleName", {v}); }
void DravoPayParamsAndroid::setRoleLevel(const std::string& v) { m_param->Call("setRoleLevel", {v}); }
void DravoPayParamsAndroid::setExtension(const std::string& v) { m_param->Call("setExtension", {v}); }
void DravoPayParamsAndroid::setBuyNum(int32_t v) { m_param->Call("setBuyNum", {v}); }
void DravoPayParamsAndroid::setCoinName(const std::string& v) { m_param->Call("setCoinName", {v}); }
void DravoPayParamsAndroid::setCoinNum(int32_t v) { m_param->Call("setCoinNum", {v}); }
void DravoPayParamsAndroid::setServerName(const std::string& v) { m_param->Call("setServerName", {v}); }
void DravoPayParamsAndroid::setGameNotifyUrl(const std::string& v) { m_param->Call("setGameNotifyUrl", {v}); }

}  // namespace QXGame::Union
