#include "sdk/DravoCallbacks.h"

#include "platform/engine/Log.h"
#include "sdk/DravoHelper.h"
#include "sdk/LogRedaction.h"
#include "sdk/SDKBridge.h"

namespace QXGame::Union {

using Platform::Log;
using Platform::ScriptValue;
using Platform::Java::JavaText;

namespace {

ScriptValue TextValue(const JavaText& text) { return text ? ScriptValue(*text) : ScriptValue(nullptr); }
std::string TextOf(const JavaText& text) { return text.value_or("null"); }

// "[DravoSDK] JavaCallBack, Func:<func>, <a>:<ret>, <b>:<text>" and the event [ret, text].
void Answer(const char* func, const char* retName, const char* textName, const std::string& event, int32_t ret,
            const JavaText& text, bool redact) {
  const std::string shown = redact ? RedactSecrets(TextOf(text)) : TextOf(text);
  Log::Info(std::string("[DravoSDK] JavaCallBack, Func:") + func + ", " + retName + ":" + std::to_string(ret) + ", " +
            textName + ":" + shown);
  SDKBridge::DispatchEvent(event, {ret, TextValue(text)});
}

}  // namespace

DravoCallbackBase::DravoCallbackBase(const std::string& className)
    : JavaProxy(DravoHelper::CallbackClassFullPath(className)) {}

DravoInitCallbackAndroid::DravoInitCallbackAndroid() : DravoCallbackBase("DravoSdkInitCallback") {
  Log::Info("[DravoSDK] DravoInitCallback()");
  On("onInitResult", [](int32_t i, JavaText s) { Answer("onInitResult", "i", "s", DravoEvent::InitResult, i, s, false); });
  On("onCheckVersion", [](int32_t i, int32_t i1, JavaText s) {
    Log::Info("[DravoSDK] JavaCallBack, Func:onCheckVersion, i:" + std::to_string(i) + ", i1:" + std::to_string(i1) +
              ", s:" + TextOf(s));
    SDKBridge::DispatchEvent(DravoEvent::CheckVersionResult, {i, i1, TextValue(s)});
  });
}

DravoLogoutCallbackAndroid::DravoLogoutCallbackAndroid() : DravoCallbackBase("DravoSdkLogoutCallback") {
  Log::Info("[DravoSDK] DravoLogoutCallback()");
  On("onLogoutResult",
     [](int32_t i, JavaText s) { Answer("onLogoutResult", "i", "s", DravoEvent::LogoutResult, i, s, false); });
}

DravoLoginCallbackAndroid::DravoLoginCallbackAndroid() : DravoCallbackBase("DravoSdkLoginCallback") {
  Log::Info("[DravoSDK] DravoLoginCallback()");
  On("onLoginResult", [](int32_t ret, JavaText result) {
    Answer("onLoginResult", "ret", "result", DravoEvent::LoginResult, ret, result, true);
  });
}

DravoPayCallbackAndroid::DravoPayCallbackAndroid() : DravoCallbackBase("DravoSdkPayCallback") {
  Log::Info("[DravoSDK] DravoPayCallback()");
  On("onPayResult", [](int32_t ret, JavaText result) {
    Answer("DravoPayCallback", "ret", "result", DravoEvent::PayResult, ret, result, true);
  });
}

DravoBindIDCardCallbackAndroid::DravoBindIDCardCallbackAndroid() : DravoCallbackBase("DravoSdkBindIDCardCallback") {
  Log::Info("[DravoSDK] DravoBindIDCardCallback()");
  On("onBindIDCardResult", [](int32_t ret, JavaText result) {
    Answer("onBindIDCardResult", "ret", "result", DravoEvent::BindIDCardResult, ret, result, false);
  });
}

}  // namespace QXGame::Union
