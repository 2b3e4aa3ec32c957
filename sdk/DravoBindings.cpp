// Bindings of the login and payment aggregation SDK bridge.
#include "platform/java/JavaScriptConvert.h"
#include "platform/script/Binder.h"
#include "sdk/BindingsInternal.h"
#include "sdk/DravoHelper.h"
#include "sdk/DravoSDKAndroid.h"
#include "sdk/IDravoSDK.h"

namespace QXGame::Union {

namespace {

void BindFactory(Platform::Binder& b) {
  b.Class<IDravoSDKFactory>("QXGame.Union.IDravoSDKFactory")
      .Constructor<>()
      .StaticMethod("createDravoSDK", &IDravoSDKFactory::createDravoSDK)
      .StaticMethod("createPayParam", &IDravoSDKFactory::createPayParam);
}

void BindSdk(Platform::Binder& b) {
  using S = IDravoSDK;
  b.Class<S>("QXGame.Union.IDravoSDK")
      .Method("init", &S::init)
      .Method("login", &S::login)
      .Method("logout", &S::logout)
      .Method("setUrl", &S::setUrl)
      .Method("bindIDCard", &S::bindIDCard)
      .Method("fetchChannelIdAsync", &S::fetchChannelIdAsync)
      .Method("fetchAdCodeAsync", &S::fetchAdCodeAsync)
      .Method("fetchBindIdCardAsync", &S::fetchBindIdCardAsync)
      .Method("getChannelId", &S::getChannelId)
      .Method("getAdCode", &S::getAdCode)
      .Method("getBindIdCard", &S::getBindIdCard)
      .Method("pay", &S::pay)
      .Method("eventLogin", &S::eventLogin)
      .Method("eventLogout", &S::eventLogout)
      .Method("eventCreateRole", &S::eventCreateRole)
      .Method("eventPay", &S::eventPay)
      .Method("eventLevelup", &S::eventLevelup)
      .Method("eventCustom", &S::eventCustom)
      .Method("setGameUserID", &S::setGameUserID)
      .Method("setGameUserLevel", &S::setGameUserLevel)
      .Method("setGameUserName", &S::setGameUserName)
      .Method("setServerId", &S::setServerId)
      .Method("setServerName", &S::setServerName);
  b.Class<DravoSDKAndroid>("QXGame.Union.DravoSDKAndroid").Base<IDravoSDK>();
}

void BindPayParam(Platform::Binder& b) {
  using P = IDravoSDKPayParam;
  b.Class<P>("QXGame.Union.IDravoSDKPayParam")
      .Method("setProductId", &P::setProductId)
      .Method("setOrderID", &P::setOrderID)
      .Method("setProductDesc", &P::setProductDesc)
      .Method("setProductName", &P::setProductName)
      .Method("setPrice", &P::setPrice)
      .Method("setServerId", &P::setServerId)
      .Method("setRoleId", &P::setRoleId)
      .Method("setRoleName", &P::setRoleName)
      .Method("setRoleLevel", &P::setRoleLevel)
      .Method("setExtension", &P::setExtension)
      .Method("setBuyNum", &P::setBuyNum)
      .Method("setCoinName", &P::setCoinName)
      .Method("setCoinNum", &P::setCoinNum)
      .Method("setServerName", &P::setServerName)
      .Method("setGameNotifyUrl", &P::setGameNotifyUrl);
  b.Class<DravoPayParamsAndroid>("QXGame.Union.DravoPayParamsAndroid")
      .Base<IDravoSDKPayParam>()
      .Method("GetJavaObject", &DravoPayParamsAndroid::GetJavaObject);
}

void BindNames(Platform::Binder& b) {
  b.Class<DravoHelper>("QXGame.Union.DravoHelper")
      .ReadonlyStaticField("SDKCallbakPackageName", &DravoHelper::SDKCallbakPackageName)
      .StaticField("adCode", &DravoHelper::adCode)
      .StaticField("channelId", &DravoHelper::channelId)
      .StaticMethod("CallbackClassFullPath", &DravoHelper::CallbackClassFullPath);
  b.Class<DravoEvent>("QXGame.Union.DravoEvent")
      .Constructor<>()
      .ReadonlyStaticField("InitResult", &DravoEvent::InitResult)
      .ReadonlyStaticField("CheckVersionResult", &DravoEvent::CheckVersionResult)
      .ReadonlyStaticField("LogoutResult", &DravoEvent::LogoutResult)
      .ReadonlyStaticField("LoginResult", &DravoEvent::LoginResult)
      .ReadonlyStaticField("PayResult", &DravoEvent::PayResult)
      .ReadonlyStaticField("BindIDCardResult", &DravoEvent::BindIDCardResult);
}

}  // namespace

void BindDravoSdk(Platform::Binder& b) {
  BindFactory(b);
  BindSdk(b);
  BindPayParam(b);
  BindNames(b);
}

}  // namespace QXGame::Union
