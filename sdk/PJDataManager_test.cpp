/*
 * Drives the analytics bridge with a recording SDK on an engine whose clock is stepped by hand.
 * Start resets the bridge's statics, writes the resource and builds the engine; Init then runs
 * InitWith with the recorder, and the tests compare the recorded lines. Start has to come before
 * Init, because the resource and the hold-back delay both come from the engine.
 */
#include "sdk/PJDataManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/Package.h"

// Friend of the bridge. InitWith works once per process, so without Reset only the first test
// could initialise it.
struct PJDataManagerTestAccess {
  static void Reset() {
    PJDataManager::_inited = false;
    PJDataManager::_dataSdk = nullptr;
    PJDataManager::cacheArray.reset();
  }
  static const std::optional<std::vector<PJDataTempData>>& Cache() { return PJDataManager::cacheArray; }
};

namespace {

using QXGame::Union::PJDataParams;
using QXGame::Union::PJDataText;

// Writes init and setCustomEvent calls as text lines, so that one vector comparison checks their
// arguments and their order. The other calls leave no trace.
struct RecordingSdk : QXGame::Union::IPJDataSDK {
  std::vector<std::string> calls;
  void init(const PJDataText& a, const PJDataText& c, const PJDataText& g) override {
    calls.push_back("init " + a.value_or("-") + " " + c.value_or("-") + " " + g.value_or("-"));
  }
  void onPause() override {}
  void onResume() override {}
  std::shared_ptr<QXGame::Union::PJUserInfo> createUserInfo(const std::string&) override { return nullptr; }
  void sendUserLog(const std::string&, std::shared_ptr<QXGame::Union::PJUserInfo>) override {}
  void setCustomEvent(const std::string& id, const std::string& label, const std::string& name,
                      const PJDataParams& p) override {
    // Only the number of parameters is recorded; "none" tells a missing map from an empty one,
    // which gives 0.
    calls.push_back(id + "|" + label + "|" + name + "|" + (p ? std::to_string(p->size()) : "none"));
  }
};

// A stepped engine over a package whose "PJData" resource holds `pjData` (none: no resource).
class AnalyticsBridge : public ::testing::Test {
 protected:
  void Start(const std::optional<std::string>& pjData) {
    PJDataManagerTestAccess::Reset();
    std::filesystem::create_directories(m_dir.Path() / "res");
    // The directory lasts for the whole test, so a file from an earlier Start would otherwise
    // still be there in the case without a resource.
    std::filesystem::remove(m_dir.Path() / "res/PJData.txt");
    // Binary mode keeps line ends such as "\r\n" exactly as given.
    if (pjData) std::ofstream(m_dir.Path() / "res/PJData.txt", std::ios::binary) << *pjData;
    Platform::EngineOptions options;
    options.package = Platform::Package::Open(m_dir.Path());
    m_engine.reset();  // engines nest: the old one must be gone before the next is made
    m_engine = std::make_unique<Platform::Testing::SteppedEngine>(std::move(options));
  }
  // Drops the static reference to this test's recorder, so that no state reaches the next test.
  void TearDown() override { PJDataManagerTestAccess::Reset(); }
  void Init(const std::string& channel = "9") {
    PJDataManager::InitWith(channel, [this] { return m_sdk; });
  }

  // Declared before the engine and so destroyed after it: the engine's package lies in this
  // directory.
  Platform::Testing::ScratchDir m_dir;
  std::unique_ptr<Platform::Testing::SteppedEngine> m_engine;
  std::shared_ptr<RecordingSdk> m_sdk = std::make_shared<RecordingSdk>();
};

TEST_F(AnalyticsBridge, DropsEventsSilentlyBeforeInit) {
  Start("123_456 2 1");
  Platform::Testing::LogCapture log;
  ASSERT_EQ(PJDataManager::dataSdk(), nullptr);
  PJDataManager::setCustomEvent(100001, "访问登录界面", "", std::nullopt);
  PJDataManager::setCustomEvent("100002", "开始加载资源", "", std::map<std::string, std::string>{{"k", "v"}});
  EXPECT_TRUE(log.Lines().empty());
  // Nothing was stored either, so these events cannot turn up after a later Init.
  EXPECT_FALSE(PJDataManagerTestAccess::Cache().has_value());
  EXPECT_TRUE(m_sdk->calls.empty());
}

TEST_F(AnalyticsBridge, HoldsBackForFiveSecondsOfRealTimeThenForwardsInOrder) {
  Start("123_456 2 7\r\n");
  Init("9");
  EXPECT_EQ(PJDataManager::dataSdk(), m_sdk);
  // App id and group id from the resource, the channel from the argument; a trailing line end trimmed.
  EXPECT_EQ(m_sdk->calls, (std::vector<std::string>{"init 123_456 9 7"}));
  // Forgets the init line, so that the checks below see events only.
  m_sdk->calls.clear();
  Platform::Testing::LogCapture log;
  PJDataManager::setCustomEvent(100001, "a", "n1", std::nullopt);
  m_engine->Step(1.0);
  std::map<std::string, std::string> params{{"k", "v"}};
  PJDataManager::setCustomEvent("100002", "b", "n2", params);
  // Had the bridge kept a reference, the event would be recorded with 2 parameters; the expected
  // line ends in 1.
  params["late"] = "change";  // the held-back copy is taken at call time
  m_engine->Steps(3, 1.0);    // 4 s after Init
  EXPECT_TRUE(m_sdk->calls.empty());
  EXPECT_EQ(PJDataManagerTestAccess::Cache()->size(), 2u);
  m_engine->Step(1.0);  // 5 s
  EXPECT_EQ(m_sdk->calls, (std::vector<std::string>{"100001|a|n1|none", "100002|b|n2|1"}));
  EXPECT_FALSE(PJDataManagerTestAccess::Cache().has_value());
  EXPECT_EQ(log.Count(Platform::LogLevel::Info, "[PJData] send held-back event 100001"), 1);
  PJDataManager::setCustomEvent(100003, "c", "", std::nullopt);  // straight on now
  EXPECT_EQ(m_sdk->calls.back(), "100003|c||none");
}

TEST_F(AnalyticsBridge, ABadResourceLeavesTheBridgeUninitialisedForGood) {
  // In order: four tokens because of the double blank, two tokens, four tokens, and no resource at
  // all.
  const std::vector<std::optional<std::string>> bad = {"a  b c", "a b", "a b c d", std::nullopt};
  for (const auto& text : bad) {
    Start(text);
    try {
      Init();
      ADD_FAILURE() << "no error for " << text.value_or("(missing)");
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), text ? "[PJData] data sdk params is error" : "[PJData] the built-in resource PJData is missing");
    }
    EXPECT_EQ(PJDataManager::dataSdk(), nullptr);
    // `_inited` stayed set when the first call threw, so this one returns before it loads
    // anything. Start clears it for the next text.
    EXPECT_NO_THROW(Init());  // a second Init returns at once
    PJDataManager::setCustomEvent(1, "x", "", std::nullopt);
    // InitWith parses the text before it asks for the SDK, so the recorder was not even installed.
    EXPECT_TRUE(m_sdk->calls.empty());
  }
}

TEST_F(AnalyticsBridge, ParamsSplitAtSingleBlanksAndTrimEachToken) {
  EXPECT_EQ(PJDataManager::ParseParams("A B C"), (std::vector<std::string>{"A", "B", "C"}));
  // A tab does not separate tokens and stays inside "A\tx"; trimming touches only the ends, here
  // the line end after C.
  EXPECT_EQ(PJDataManager::ParseParams("A\tx B C\n"), (std::vector<std::string>{"A\tx", "B", "C"}));
  // A leading blank makes an empty first token, and the count of three still holds.
  EXPECT_EQ(PJDataManager::ParseParams(" B C"), (std::vector<std::string>{"", "B", "C"}));
}

}  // namespace
