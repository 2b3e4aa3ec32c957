#pragma once
// Asks the application's own Java activity to open the join page of a QQ group and reports the
// outcome through callbacks. An engine component without fields (its first-frame step does nothing).
// Main thread only: everything runs on the calling thread, synchronously.
#include <functional>
#include <string>

#include "platform/engine/Component.h"

class JoinQQ : public Platform::Behaviour {
 public:
  // The application's activity class (GetInstance(), joinQQGroup(String) -> boolean).
  static constexpr const char* kActivityClass = "com.velmora.quindaro.PlayerActivitySelf";

  // Logs "JoinQQGroup <key>", the class and the activity, calls joinQQGroup(key), then logs
  // "加群跳转成功！" and runs `success`, or logs "加群跳转失败！" and runs `fail` (either may be none).
  // `iosKey` and `iosUid` are not used on Android. Throws when the class or method is missing.
  void JoinQQGroup(const std::string& key, const std::string& iosKey, const std::string& iosUid,
                   const std::function<void()>& success, const std::function<void()>& fail);
};
