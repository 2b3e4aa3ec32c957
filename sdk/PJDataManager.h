#pragma once
// The analytics bridge. Main thread only. Until the scripts initialise it there is no SDK behind it
// and every custom event is dropped without a log line (the start-up milestones of a fresh start meet
// this state); between initialisation and the end of its start-up wait events are held back in
// `cacheArray`; after that they go straight to the SDK.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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
  // The SDK bridge made by initialisation; none before.
  static std::shared_ptr<QXGame::Union::IPJDataSDK> dataSdk() { return _dataSdk; }

  // The id as its decimal text, then as the text overload.
  static void setCustomEvent(int32_t eventId, const std::string& eventLabel, const std::string& name,
                             const QXGame::Union::PJDataParams& paramesDic);
  static void setCustomEvent(const std::string& eventId, const std::string& eventLabel, const std::string& name,
                             const QXGame::Union::PJDataParams& paramesDic);

 private:
  friend struct PJDataManagerTestAccess;
  static bool _inited;
  static std::shared_ptr<QXGame::Union::IPJDataSDK> _dataSdk;
  static std::optional<std::vector<PJDataTempData>> cacheArray;
};
