#include <gtest/gtest.h>

#include "startup/AppConfig.h"

namespace {

TEST(AppConfigData, MapsFieldsByNameAndKeepsDefaultsOfAbsentKeys) {
  AppConfigData d = AppConfigData::FromJson(
      R"({"appName":"Demo","appVersion":"2.0.0","isRelease":true,"extraConfig":"{\"server\":\"127.0.0.1:1\"}","other":5})");
  EXPECT_EQ(d.appName, "Demo");
  EXPECT_EQ(d.appVersion, "2.0.0");
  EXPECT_EQ(d.resVersion, "1.0.0.1");
  EXPECT_EQ(d.platform, "");
  EXPECT_TRUE(d.isRelease);
  EXPECT_EQ(d.extraConfig, R"({"server":"127.0.0.1:1"})");

  AppConfigData defaults;
  EXPECT_EQ(defaults.appVersion, "1.0.0");
  EXPECT_EQ(defaults.resVersion, "1.0.0.1");
  EXPECT_FALSE(defaults.isRelease);
  EXPECT_TRUE(defaults.appName.empty() && defaults.channelName.empty() && defaults.extraConfig.empty());
}

TEST(AppConfigData, MalformedTextThrows) {
  for (const char* bad : {"", "{", "[]", "3", R"({"isRelease":"yes"})", R"({"appName":1})"})
    EXPECT_THROW(AppConfigData::FromJson(bad), std::runtime_error) << bad;
}

}  // namespace

#include "startup/testing/StartupTestSupport.h"

namespace {

class AppConfigResourceTest : public startup_testing::StartupTest {
 protected:
  void TearDown() override {
    AppConfig::ResetForTests();
    StartupTest::TearDown();
  }
};

TEST_F(AppConfigResourceTest, WithoutTheResourceTheDefaultsStand) {
  StartEngine();
  AppConfig::ResetForTests();
  EXPECT_EQ(AppConfig::AppVersion(), "1.0.0");
  EXPECT_EQ(AppConfig::ResVersion(), "1.0.0.1");
  EXPECT_FALSE(AppConfig::IsRelease());
  EXPECT_EQ(AppConfig::AppName(), "");
  EXPECT_EQ(AppConfig::Platform(), "");
  EXPECT_EQ(AppConfig::ChannelName(), "");
  EXPECT_EQ(AppConfig::ExtraConfig(), "");
}

TEST_F(AppConfigResourceTest, TheResourceIsReadOnceAndAMalformedOneIsTriedAgain) {
  startup_testing::WriteFile(m_packageDir / "res/AppConfig.json", "{\"appName\":");
  StartEngine();
  AppConfig::ResetForTests();
  EXPECT_THROW(AppConfig::AppName(), std::runtime_error);
  startup_testing::WriteFile(m_packageDir / "res/AppConfig.json", R"({"appName":"Demo","isRelease":true})");
  EXPECT_EQ(AppConfig::AppName(), "Demo");  // nothing was stored by the failed access
  EXPECT_TRUE(AppConfig::IsRelease());
  startup_testing::WriteFile(m_packageDir / "res/AppConfig.json", R"({"appName":"Changed"})");
  EXPECT_EQ(AppConfig::AppName(), "Demo");  // kept for the process
}

}  // namespace
