#pragma once
// The analytics SDK as the analytics bridge `PJDataManager` and the scripts see it. Main thread
// only (an implementation may post the SDK calls to another thread).
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "sdk/PJUserInfo.h"

namespace QXGame::Union {

using PJDataParams = std::optional<std::map<std::string, std::string>>;
using PJDataText = std::optional<std::string>;  // a text or none

class IPJDataSDK {
 public:
  virtual ~IPJDataSDK() = default;
  virtual void init(const PJDataText& appId, const PJDataText& channelid, const PJDataText& groupid) = 0;
  virtual void onPause() = 0;
  virtual void onResume() = 0;
  virtual std::shared_ptr<PJUserInfo> createUserInfo(const std::string& infoType) = 0;
  virtual void sendUserLog(const std::string& eventName, std::shared_ptr<PJUserInfo> info) = 0;
  virtual void setCustomEvent(const std::string& eventId, const std::string& eventLabel, const std::string& name,
                              const PJDataParams& paramesDic) = 0;
};

}  // namespace QXGame::Union
