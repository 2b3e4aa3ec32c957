#pragma once
// The analytics bridge. Main thread only (its state is touched only there, the end of the start-up
// wait included). Three states:
//   not initialised  no SDK behind it: every custom event is dropped without a log line (the start-up
//                    milestones of a fresh start meet this state);
//   holding back     from a successful Init for 5 s of real time (a fixed delay on the engine's clock,
//                    unscaled, not a signal from the SDK): events are kept in `cacheArray`, copied;
//   forwarding       the held-back events went to the SDK in their order; new ones go straight on.
// Init runs once per process: `_inited` is set before anything else, so a failed Init (missing
// "PJData" resource, a token count other than 3) leaves the bridge not initialised for good.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/IPJDataSDK.h"

// One held-back custom event.
struct PJDataTempData {
  std::string eventId;
  std::string eventLabel;
  std::string name;
  QXGame::Union::PJDataParams paramesDic;
};

class PJDataManager {
 public:
  // Declared settings of the analytics SDK; nothing reads them (Init takes its values from the
  // "PJData" resource and its argument).
  static constexpr std::string_view dataSdkAppId = "123_456";
  static constexpr std::string_view dataSdkChannelId = "2";
  static constexpr std::string_view dataSdkGroupId = "1";
  static constexpr double kHoldBackSeconds = 5.0;

  // Reads "PJData" (app id, channel id, group id separated by single blanks), makes the Android SDK
  // bridge, initialises it with the resource's app id and group id and `channelId`, and starts the
  // hold-back. Throws when the resource is missing or does not hold exactly three tokens ("[PJData]
  // data sdk params is error"). Needs the engine (its resources and clock).
  static void Init(const std::string& channelId);
  // Init with the SDK `makeSdk` makes (Init passes the Android bridge).
  static void InitWith(const std::string& channelId,
                       const std::function<std::shared_ptr<QXGame::Union::IPJDataSDK>()>& makeSdk);

  // The SDK bridge made by Init; none before.
  static std::shared_ptr<QXGame::Union::IPJDataSDK> dataSdk() { return _dataSdk; }

  // The id as its decimal text, then as the text overload.
  static void setCustomEvent(int32_t eventId, const std::string& eventLabel, const std::string& name,
                             const QXGame::Union::PJDataParams& paramesDic);
  static void setCustomEvent(const std::string& eventId, const std::string& eventLabel, const std::string& name,
                             const QXGame::Union::PJDataParams& paramesDic);

  // The three tokens of a "PJData" text (split at single blanks, each trimmed of white space and line
  // ends); throws "[PJData] data sdk params is error" unless there are exactly three.
  static std::vector<std::string> ParseParams(std::string_view text);

 private:
  friend struct PJDataManagerTestAccess;
  static void EndHoldBack();

  static bool _inited;
  static std::shared_ptr<QXGame::Union::IPJDataSDK> _dataSdk;
  static std::optional<std::vector<PJDataTempData>> cacheArray;
};
