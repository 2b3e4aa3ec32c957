#pragma once
// The account SDK's listener proxies, which the scripts hand to the SDK, and the factory that makes
// them. Each proxy implements "com.velmora.vlmsdk.listener." + its class name; each callback (on a
// Java thread the SDK chooses) may log a line, then appends one event (VLMEvent) to the SDK event
// queue. A Java int arrives as a 32-bit int, a message as a text (none stays none); an empty payload
// is an empty array. Thread-safe (no state).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/java/JavaProxy.h"

namespace QXGame::Union {

class VLMRegisterCallback : public Platform::Java::JavaProxy {
 public:
  VLMRegisterCallback();
};
class VLMLoginCallback : public Platform::Java::JavaProxy {
 public:
  VLMLoginCallback();  // logs ">>>>> VLMLoginCallback"
};
class VLMIDCardCallback : public Platform::Java::JavaProxy {
 public:
  VLMIDCardCallback();  // logs ">>>>> VLMIDCardCallback"
};
class VLMPhoneBoundCallback : public Platform::Java::JavaProxy {
 public:
  VLMPhoneBoundCallback();
};
class VLMPayCallback : public Platform::Java::JavaProxy {
 public:
  VLMPayCallback();
};

class VLMHelper {
 public:
  using Proxy = std::shared_ptr<Platform::Java::JavaProxy>;
  static Proxy GetRegistCallBack();
  static Proxy GetLoginCallBack();
  static Proxy GetIDCardCallBack();
  static Proxy GetPhoneBonudCallBack();
  static Proxy GetPayCallBack();
};

// Callback interfaces declared for the scripts; no host class implements them.
class LoginInfo;
class IDCardInfo;
class PhoneBindInfo;

class IPJGameLoginCallBack {
 public:
  virtual ~IPJGameLoginCallBack() = default;
  virtual void onLoginSuccess(int32_t type, std::shared_ptr<LoginInfo> loginInfo) = 0;
  virtual void onLoginFail(int32_t type, const std::string& msg) = 0;
  virtual void onLoginError(int32_t type, const std::string& msg) = 0;
  virtual void onLoginViewClose() = 0;
};
class IPjGameIDCardBoundCallback {
 public:
  virtual ~IPjGameIDCardBoundCallback() = default;
  virtual void onBindIDCardSuccess(std::shared_ptr<IDCardInfo> javaObject) = 0;
  virtual void onBindIDCardFail(const std::string& msg) = 0;
  virtual void onBindIDCardViewClose() = 0;
};
class IPjGamePhoneBoundCallback {
 public:
  virtual ~IPjGamePhoneBoundCallback() = default;
  virtual void onBindPhoneSuccess(std::shared_ptr<PhoneBindInfo> info) = 0;
  virtual void onBindPhoneFail(const std::string& msg) = 0;
  virtual void onBindPhoneViewClose() = 0;
};
class IPJDataObtainDeviceidCallBack {
 public:
  virtual ~IPJDataObtainDeviceidCallBack() = default;
  virtual void onReceived(const std::string& uuid) = 0;
};

}  // namespace QXGame::Union
