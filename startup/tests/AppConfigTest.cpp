/*
 * Checks how AppConfigData::FromJson fills its fields from JSON text: keys are matched by field
 * name, absent ones keep the values of a default-constructed object, and malformed or mistyped
 * text throws std::runtime_error.
 */
#include <gtest/gtest.h>

#include "startup/AppConfig.h"

namespace {

TEST(AppConfigData, MapsFieldsByNameAndKeepsDefaultsOfAbsentKeys) {
  // The number under "other" matches no field and must not make parsing fail; extraConfig stays a
  // string and is not parsed further.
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
