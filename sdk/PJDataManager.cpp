/*
 * Routes custom events by a state that is read from two statics: without `_dataSdk` they are
 * dropped, while `cacheArray` is engaged they are stored in it, and otherwise they go to the SDK.
 * InitWith sets both up once, and the delayed EndHoldBack sends what was stored and disengages the
 * cache.
 */
#include "sdk/PJDataManager.h"

#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Task.h"

bool PJDataManager::_inited = false;
std::shared_ptr<QXGame::Union::IPJDataSDK> PJDataManager::_dataSdk;
std::optional<std::vector<PJDataTempData>> PJDataManager::cacheArray;

std::vector<std::string> PJDataManager::ParseParams(std::string_view text) {
  std::vector<std::string> tokens;
  size_t start = 0;
  while (true) {
    const size_t blank = text.find(' ', start);
    // Two blanks in a row enclose an empty token, so "a  b c" gives four tokens and is refused,
    // while " B C" gives "", "B", "C" and passes.
    std::string_view token = text.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start);
    const size_t first = token.find_first_not_of(" \t\r\n\v\f");
    const size_t last = token.find_last_not_of(" \t\r\n\v\f");
    tokens.emplace_back(first == std::string_view::npos ? std::string_view() : token.substr(first, last - first + 1));
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
  if (tokens.size() != 3) throw std::runtime_error("[PJData] data sdk params is error");
  return tokens;
}

void PJDataManager::InitWith(const std::string& channelId,
                             const std::function<std::shared_ptr<QXGame::Union::IPJDataSDK>()>& makeSdk) {
  if (_inited) return;
  _inited = true;
  std::optional<std::string> text = Platform::Resources::LoadText("PJData");
  if (!text) throw std::runtime_error("[PJData] the built-in resource PJData is missing");
  const std::vector<std::string> params = ParseParams(*text);
  _dataSdk = makeSdk();
  // params[1] is counted but not used; the argument takes its place. "123_456 2 7" with channel
  // "9" gives init("123_456", "9", "7").
  _dataSdk->init(params[0], channelId, params[2]);
  // An engaged but empty vector already means holding back, so test the optional and not the
  // vector's size.
  cacheArray.emplace();
  Platform::Delay(kHoldBackSeconds).OnCompleted([] { EndHoldBack(); });
}

void PJDataManager::EndHoldBack() {
  if (!cacheArray) return;
  // The cache is taken out and disengaged before sending, so an event raised during the loop goes
  // straight to the SDK and cannot grow the vector being walked.
  std::vector<PJDataTempData> held = std::move(*cacheArray);
  cacheArray.reset();
  for (const PJDataTempData& e : held) {
    Platform::Log::Info("[PJData] send held-back event " + e.eventId);
    if (_dataSdk) _dataSdk->setCustomEvent(e.eventId, e.eventLabel, e.name, e.paramesDic);
  }
}

void PJDataManager::setCustomEvent(int32_t eventId, const std::string& eventLabel, const std::string& name,
                                   const QXGame::Union::PJDataParams& paramesDic) {
  setCustomEvent(std::to_string(eventId), eventLabel, name, paramesDic);
}

void PJDataManager::setCustomEvent(const std::string& eventId, const std::string& eventLabel, const std::string& name,
                                   const QXGame::Union::PJDataParams& paramesDic) {
  if (!_dataSdk) return;  // not initialised: dropped
  if (cacheArray) {
    cacheArray->push_back({eventId, eventLabel, name, paramesDic});
    return;
  }
  _dataSdk->setCustomEvent(eventId, eventLabel, name, paramesDic);
}
