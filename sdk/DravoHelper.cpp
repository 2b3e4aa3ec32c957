#include "sdk/DravoHelper.h"

namespace QXGame::Union {

const std::string DravoHelper::SDKCallbakPackageName = "com.dravosdk.callback";
std::optional<std::string> DravoHelper::adCode;
std::optional<std::string> DravoHelper::channelId;

std::string DravoHelper::CallbackClassFullPath(const std::string& className) {
  return SDKCallbakPackageName + "." + className;
}

const std::string DravoEvent::InitResult = "DravoSDK.InitResult";
const std::string DravoEvent::CheckVersionResult = "DravoSDK.CheckVersionResult";
const std::string DravoEvent::LogoutResult = "DravoSDK.LogoutResult";
const std::string DravoEvent::LoginResult = "DravoSDK.LoginResult";
const std::string DravoEvent::PayResult = "DravoSDK.PayResult";
const std::string DravoEvent::BindIDCardResult = "DravoSDK.BindIDCardResult";

}  // namespace QXGame::Union
