#pragma once
// The aggregation SDK's five listener proxies. Each constructor logs one line; each callback (on a
// Java thread the SDK chooses) logs one line and appends one event to the SDK event queue, nothing
// else. Payload ints are 32-bit ints, texts pass unchanged (none stays none). The login and pay
// result texts carry session tokens: their log lines show them with secret values redacted
// (LogRedaction.h); the queued payload stays whole. Thread-safe (no state).
#include <string>

#include "platform/java/JavaProxy.h"

namespace QXGame::Union {

// A proxy of the interface DravoHelper::CallbackClassFullPath(className).
class DravoCallbackBase : public Platform::Java::JavaProxy {
 public:
  explicit DravoCallbackBase(const std::string& className);
};

// DravoSdkInitCallback: onInitResult(int, String), onCheckVersion(int, int, String).
class DravoInitCallbackAndroid : public DravoCallbackBase {
 public:
  DravoInitCallbackAndroid();
};

// DravoSdkLogoutCallback: onLogoutResult(int, String).
class DravoLogoutCallbackAndroid : public DravoCallbackBase {
 public:
  DravoLogoutCallbackAndroid();
};

// DravoSdkLoginCallback: onLoginResult(int ret, String result).
class DravoLoginCallbackAndroid : public DravoCallbackBase {
 public:
  DravoLoginCallbackAndroid();
};

// DravoSdkPayCallback: onPayResult(int ret, String result).
class DravoPayCallbackAndroid : public DravoCallbackBase {
 public:
  DravoPayCallbackAndroid();
};

// DravoSdkBindIDCardCallback: onBindIDCardResult(int ret, String result).
class DravoBindIDCardCallbackAndroid : public DravoCallbackBase {
 public:
  DravoBindIDCardCallbackAndroid();
};

}  // namespace QXGame::Union
