#include "sdk/PJDataManager.h"

bool PJDataManager::_inited = false;
std::shared_ptr<QXGame::Union::IPJDataSDK> PJDataManager::_dataSdk;
std::optional<std::vector<PJDataTempData>> PJDataManager::cacheArray;

void PJDataManager::setCustomEvent(int32_t eventId, const std::string& eventLabel, const std::string& name,
                                   const QXGame::Union::PJDataParams& paramesDic) {
  setCustomEvent(std::to_string(eventId), eventLabel, name, paramesDic);
}

void PJDataManager::setCustomEvent(const std::string& eventId, const std::string& eventLabel, const std::string& name,
                                   const QXGame::Union::PJDataParams& paramesDic) {
  if (!_dataSdk) return;  // not initialised yet: dropped
  if (cacheArray) {
    cacheArray->push_back({eventId, eventLabel, name, paramesDic});
    return;
  }
  _dataSdk->setCustomEvent(eventId, eventLabel, name, paramesDic);
}
