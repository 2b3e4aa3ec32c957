// Bindings of the account SDK's listener factory, event names, result records and the callback
// interfaces declared for the scripts.
#include "platform/java/JavaScriptConvert.h"
#include "platform/script/Binder.h"
#include "sdk/BindingsInternal.h"
#include "sdk/LoginInfo.h"
#include "sdk/VLMEvent.h"
#include "sdk/VLMHelper.h"

namespace QXGame::Union {

namespace {

// The string is the name that scripts use and the member pointer is the C++ side. The two are
// independent, so renaming a C++ member leaves scripts working as long as its string stays as it
// is.
void BindHelperAndNames(Platform::Binder& b) {
  // The five factories are static and no constructor is bound, so a script asks the class itself
  // for a listener and never needs an instance.
  b.Class<VLMHelper>("QXGame.Union.VLMHelper")
      .StaticMethod("GetRegistCallBack", &VLMHelper::GetRegistCallBack)
      .StaticMethod("GetLoginCallBack", &VLMHelper::GetLoginCallBack)
      .StaticMethod("GetIDCardCallBack", &VLMHelper::GetIDCardCallBack)
      .StaticMethod("GetPhoneBonudCallBack", &VLMHelper::GetPhoneBonudCallBack)
      .StaticMethod("GetPayCallBack", &VLMHelper::GetPayCallBack);
  // The names are read-only, so a script can compare an event's name with VLMEvent.LoginSuc but
  // cannot reassign it. The native side queues events under the same constants, which keeps both
  // ends in step when a value changes.
  b.Class<VLMEvent>("QXGame.Union.VLMEvent")
      .Constructor<>()
      .ReadonlyStaticField("RegistSuc", &VLMEvent::RegistSuc)
      .ReadonlyStaticField("RegistFail", &VLMEvent::RegistFail)
      .ReadonlyStaticField("RegistError", &VLMEvent::RegistError)
      .ReadonlyStaticField("LoginSuc", &VLMEvent::LoginSuc)
      .ReadonlyStaticField("LoginFail", &VLMEvent::LoginFail)
      .ReadonlyStaticField("LoginError", &VLMEvent::LoginError)
      .ReadonlyStaticField("LoginViewClose", &VLMEvent::LoginViewClose)
      .ReadonlyStaticField("BindIDCardSuc", &VLMEvent::BindIDCardSuc)
      .ReadonlyStaticField("BindIDCardFail", &VLMEvent::BindIDCardFail)
      .ReadonlyStaticField("BindIDCardViewClose", &VLMEvent::BindIDCardViewClose)
      .ReadonlyStaticField("BindPhoneSuc", &VLMEvent::BindPhoneSuc)
      .ReadonlyStaticField("BindPhoneFail", &VLMEvent::BindPhoneFail)
      .ReadonlyStaticField("BindPhoneViewClose", &VLMEvent::BindPhoneViewClose)
      .ReadonlyStaticField("PaySuc", &VLMEvent::PaySuc)
      .ReadonlyStaticField("PayFail", &VLMEvent::PayFail)
      .ReadonlyStaticField("PayViewClose", &VLMEvent::PayViewClose);
}

// Binds the result types that hold what the SDK reports. Two of them start blank and are filled by
// SetUp, the other two take their Java object in the constructor.
void BindRecords(Platform::Binder& b) {
  // The fields are bound writable. The event queued for a login success carries one of these as
  // its second value, after the result code.
  b.Class<LoginInfo>("QXGame.Union.LoginInfo")
      .Constructor<>()
      .Field("ticket", &LoginInfo::ticket)
      .Field("mirvId", &LoginInfo::mirvId)
      .Field("inputUserId", &LoginInfo::inputUserId)
      .Field("autoLoginSessionKey", &LoginInfo::autoLoginSessionKey)
      .Field("RealNameStatus", &LoginInfo::RealNameStatus)
      .Method("SetUp", &LoginInfo::SetUp);
  b.Class<PayInfo>("QXGame.Union.PayInfo")
      .Constructor<>()
      .Field("orderId", &PayInfo::orderId)
      .Field("appOrderId", &PayInfo::appOrderId)
      .Method("SetUp", &PayInfo::SetUp);
  // No fields are bound here, so a script reads the content through getInfo.
  b.Class<PhoneBindInfo>("QXGame.Union.PhoneBindInfo")
      .Constructor<std::shared_ptr<Platform::Java::JavaObject>>()
      .Method("getInfo", &PhoneBindInfo::getInfo);
  // With just a constructor bound, a script can create this record and pass it on but finds no
  // members of its own to read.
  b.Class<IDCardInfo>("QXGame.Union.IDCardInfo").Constructor<std::shared_ptr<Platform::Java::JavaObject>>();
}

// These types have no bound constructor: a script calls their methods on an instance it is given.
// Registration and payment have listener factories above but no interface in this group.
void BindCallbackInterfaces(Platform::Binder& b) {
  b.Class<IPJGameLoginCallBack>("QXGame.Union.IPJGameLoginCallBack")
      .Method("onLoginSuccess", &IPJGameLoginCallBack::onLoginSuccess)
      .Method("onLoginFail", &IPJGameLoginCallBack::onLoginFail)
      .Method("onLoginError", &IPJGameLoginCallBack::onLoginError)
      .Method("onLoginViewClose", &IPJGameLoginCallBack::onLoginViewClose);
  // The prefix is spelled IPj here and for the phone interface, but IPJ for login and device id.
  // Script names are case-sensitive, so the spelling matters.
  b.Class<IPjGameIDCardBoundCallback>("QXGame.Union.IPjGameIDCardBoundCallback")
      .Method("onBindIDCardSuccess", &IPjGameIDCardBoundCallback::onBindIDCardSuccess)
      .Method("onBindIDCardFail", &IPjGameIDCardBoundCallback::onBindIDCardFail)
      .Method("onBindIDCardViewClose", &IPjGameIDCardBoundCallback::onBindIDCardViewClose);
  b.Class<IPjGamePhoneBoundCallback>("QXGame.Union.IPjGamePhoneBoundCallback")
      .Method("onBindPhoneSuccess", &IPjGamePhoneBoundCallback::onBindPhoneSuccess)
      .Method("onBindPhoneFail", &IPjGamePhoneBoundCallback::onBindPhoneFail)
      .Method("onBindPhoneViewClose", &IPjGamePhoneBoundCallback::onBindPhoneViewClose);
  b.Class<IPJDataObtainDeviceidCallBack>("QXGame.Union.IPJDataObtainDeviceidCallBack")
      .Method("onReceived", &IPJDataObtainDeviceidCallBack::onReceived);
}

}  // namespace

// The three helpers have internal linkage, so other source files reach them through this function.
// A new group of bindings has to be called from here, or its classes never get to the binder.
void BindAccountSdk(Platform::Binder& b) {
  BindHelperAndNames(b);
  BindRecords(b);
  BindCallbackInterfaces(b);
}

}  // namespace QXGame::Union
