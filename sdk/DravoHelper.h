#pragma once
// Names of the login and payment aggregation SDK: its listener package, and the event names its
// answers are queued under. Main thread only (storage the scripts read and write).
#include <optional>
#include <string>

namespace QXGame::Union {

class DravoHelper {
 public:
  // "com.dravosdk.callback"; read-only for scripts.
  static const std::string SDKCallbakPackageName;
  // Storage for the scripts; the host never touches them. Initially none.
  static std::optional<std::string> adCode;
  static std::optional<std::string> channelId;

  // SDKCallbakPackageName + "." + className.
  static std::string CallbackClassFullPath(const std::string& className);
};

// The names of the events the aggregation SDK's answers put on the SDK event queue.
class DravoEvent {
 public:
  static const std::string InitResult;          // "DravoSDK.InitResult"
  static const std::string CheckVersionResult;  // "DravoSDK.CheckVersionResult"
  static const std::string LogoutResult;        // "DravoSDK.LogoutResult"
  static const std::string LoginResult;         // "DravoSDK.LoginResult"
  static const std::string PayResult;           // "DravoSDK.PayResult"
  static const std::string BindIDCardResult;    // "DravoSDK.BindIDCardResult"
};

}  // namespace QXGame::Union
