#pragma once
// The analytics SDK as the analytics bridge `PJDataManager` sees it. Main thread only.
#include <map>
#include <optional>
#include <string>

namespace QXGame::Union {

using PJDataParams = std::optional<std::map<std::string, std::string>>;

class IPJDataSDK {
 public:
  virtual ~IPJDataSDK() = default;
  virtual void init(const std::string& appId, const std::string& channelid, const std::string& groupid) = 0;
  virtual void onPause() = 0;
  virtual void onResume() = 0;
  virtual void setCustomEvent(const std::string& eventId, const std::string& eventLabel, const std::string& name,
                              const PJDataParams& paramesDic) = 0;
};

}  // namespace QXGame::Union
