#include "sdk/VLMHelper.h"

#include "platform/engine/Log.h"
#include "sdk/LoginInfo.h"
#include "sdk/SDKBridge.h"
#include "sdk/VLMEvent.h"

namespace QXGame::Union {

using Platform::Log;
using Platform::ScriptValue;
using Platform::Java::JavaObject;
using Platform::Java::JavaText;

namespace {

constexpr const char* kListenerPackage = "com.velmora.vlmsdk.listener.";

ScriptValue TextValue(const JavaText& text) { return text ? ScriptValue(*text) : ScriptValue(nullptr); }

}  // namespace

VLMRegisterCallback::VLMRegisterCallback() : JavaProxy(std::string(kListenerPackage) + "VLMRegisterCallback") {
  On("onRegisterSuccess", [](std::shared_ptr<JavaObject>) { SDKBridge::DispatchEvent(VLMEvent::RegistSuc, {}); });
  On("onRegisterFail", [](JavaText msg) { SDKBridge::DispatchEvent(VLMEvent::RegistFail, {TextValue(msg)}); });
  On("onRegisterError", [](JavaText msg) { SDKBridge::DispatchEvent(VLMEvent::RegistError, {TextValue(msg)}); });
}

VLMLoginCallback::VLMLoginCallback() : JavaProxy(std::string(kListenerPackage) + "VLMLoginCallback") {
  Log::Info(">>>>> VLMLoginCallback");
  On("onLoginSuccess", [](int32_t type, std::shared_ptr<JavaObject> result) {
    Log::Info(">>>>> onLoginSuccess");
    auto info = std::make_shared<LoginInfo>();
    info->SetUp(result);
    SDKBridge::DispatchEvent(VLMEvent::LoginSuc, {type, Platform::MakeScriptHostObject(info)});
  });
  On("onLoginFail", [](int32_t type, JavaText msg) {
    Log::Info(">>>>> onLoginFail");
    SDKBridge::DispatchEvent(VLMEvent::LoginFail, {type, TextValue(msg)});
  });
  On("onLoginError", [](int32_t type, JavaText msg) {
    Log::Info(">>>>> onLoginError");
    SDKBridge::DispatchEvent(VLMEvent::LoginError, {type, TextValue(msg)});
  });
  On("onLoginViewClose", [] {
    Log::Info(">>>>> onLoginViewClose");
    SDKBridge::DispatchEvent(VLMEvent::LoginViewClose, {});
  });
}

VLMIDCardCallback::VLMIDCardCallback() : JavaProxy(std::string(kListenerPackage) + "VLMIDCardCallback") {
  Log::Info(">>>>> VLMIDCardCallback");
  On("onBindIDCardSuccess", [](std::shared_ptr<JavaObject>) {
    Log::Info(">>>>> onBindIDCardSuccess");
    SDKBridge::DispatchEvent(VLMEvent::BindIDCardSuc, {});
  });
  On("onBindIDCardFail", [](JavaText msg) {
    Log::Info(">>>>> onBindIDCardFail");
    SDKBridge::DispatchEvent(VLMEvent::BindIDCardFail, {TextValue(msg)});
  });
  On("onBindIDCardViewClose", [] {
    Log::Info(">>>>> onBindIDCardViewClose");
    SDKBridge::DispatchEvent(VLMEvent::BindIDCardViewClose, {});
  });
}

VLMPhoneBoundCallback::VLMPhoneBoundCallback() : JavaProxy(std::string(kListenerPackage) + "VLMPhoneBoundCallback") {
  On("onBindPhoneSuccess", [](std::shared_ptr<JavaObject>) { SDKBridge::DispatchEvent(VLMEvent::BindPhoneSuc, {}); });
  On("onBindPhoneFail", [](JavaText msg) { SDKBridge::DispatchEvent(VLMEvent::BindPhoneFail, {TextValue(msg)}); });
  On("onBindPhoneViewClose", [] { SDKBridge::DispatchEvent(VLMEvent::BindPhoneViewClose, {}); });
}

VLMPayCallback::VLMPayCallback() : JavaProxy(std::string(kListenerPackage) + "VLMPayCallback") {
  On("onPaySuccess", [](int32_t type, std::shared_ptr<JavaObject> result) {
    auto info = std::make_shared<PayInfo>();
    info->SetUp(result);
    SDKBridge::DispatchEvent(VLMEvent::PaySuc, {type, Platform::MakeScriptHostObject(info)});
  });
  On("onPayFail", [](int32_t type, JavaText msg) { SDKBridge::DispatchEvent(VLMEvent::PayFail, {type, TextValue(msg)}); });
  On("onPayViewClose", [] { SDKBridge::DispatchEvent(VLMEvent::PayViewClose, {}); });
}

VLMHelper::Proxy VLMHelper::GetRegistCallBack() { return std::make_shared<VLMRegisterCallback>(); }
VLMHelper::Proxy VLMHelper::GetLoginCallBack() { return std::make_shared<VLMLoginCallback>(); }
VLMHelper::Proxy VLMHelper::GetIDCardCallBack() { return std::make_shared<VLMIDCardCallback>(); }
VLMHelper::Proxy VLMHelper::GetPhoneBonudCallBack() { return std::make_shared<VLMPhoneBoundCallback>(); }
VLMHelper::Proxy VLMHelper::GetPayCallBack() { return std::make_shared<VLMPayCallback>(); }

}  // namespace QXGame::Union
