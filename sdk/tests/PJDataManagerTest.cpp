#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "sdk/PJDataManager.h"

struct PJDataManagerTestAccess {
  static void SetSdk(std::shared_ptr<QXGame::Union::IPJDataSDK> sdk) { PJDataManager::_dataSdk = std::move(sdk); }
  static std::optional<std::vector<PJDataTempData>>& Cache() { return PJDataManager::cacheArray; }
};

namespace {

struct RecordingSdk : QXGame::Union::IPJDataSDK {
  std::vector<std::string> calls;
  void init(const std::string&, const std::string&, const std::string&) override {}
  void onPause() override {}
  void onResume() override {}
  void setCustomEvent(const std::string& id, const std::string& label, const std::string& name,
                      const QXGame::Union::PJDataParams& p) override {
    calls.push_back(id + "|" + label + "|" + name + "|" + (p ? std::to_string(p->size()) : "none"));
  }
};

TEST(PJDataManager, DropsEventsSilentlyBeforeInit) {
  std::vector<std::string> lines;
  Platform::Log::SetOutput([&](Platform::LogLevel, std::string_view line) { lines.emplace_back(line); });
  ASSERT_EQ(PJDataManager::dataSdk(), nullptr);
  PJDataManager::setCustomEvent(100001, "访问登录界面", "", std::nullopt);
  PJDataManager::setCustomEvent("100002", "开始加载资源", "", std::map<std::string, std::string>{{"k", "v"}});
  Platform::Log::ResetOutput();
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(PJDataManagerTestAccess::Cache().has_value());
}

TEST(PJDataManager, HoldsBackDuringTheWaitThenForwards) {
  auto sdk = std::make_shared<RecordingSdk>();
  PJDataManagerTestAccess::SetSdk(sdk);
  PJDataManagerTestAccess::Cache().emplace();
  PJDataManager::setCustomEvent(-7, "a", "n", std::nullopt);
  ASSERT_EQ(PJDataManagerTestAccess::Cache()->size(), 1u);
  EXPECT_EQ(PJDataManagerTestAccess::Cache()->front().eventId, "-7");
  EXPECT_TRUE(sdk->calls.empty());
  PJDataManagerTestAccess::Cache().reset();
  PJDataManager::setCustomEvent(100003, "资源加载完成", "", std::map<std::string, std::string>{{"k", "v"}});
  EXPECT_EQ(sdk->calls, (std::vector<std::string>{"100003|资源加载完成||1"}));
  PJDataManagerTestAccess::SetSdk(nullptr);
}

}  // namespace
