/*
 * Drives each setter once with its log output captured, then checks both the stored record and the
 * exact lines in call order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/CrashReportSdk.h"

TEST(CrashReportSdk, RecordsAndLogsEachSetting) {
  std::vector<std::string> lines;
  Platform::Log::SetOutput([&](Platform::LogLevel, std::string_view line) { lines.emplace_back(line); });
  // The settings are static, so values left by other tests must go first.
  CrashReportSdk::ResetForTests();
  CrashReportSdk::SetQuitAfterReport(false);
  CrashReportSdk::Start("0123456789");
  CrashReportSdk::SetAutoReportLogLevel(Platform::LogLevel::Exception);
  CrashReportSdk::EnableUnhandledErrorHandler(true);
  // The sink writes to a local vector, so it must be detached before the test returns.
  Platform::Log::ResetOutput();
  const auto& s = CrashReportSdk::GetSettings();
  EXPECT_FALSE(s.quitAfterReport);
  EXPECT_EQ(s.appId, "0123456789");
  EXPECT_EQ(s.autoReportLevel, Platform::LogLevel::Exception);
  EXPECT_TRUE(s.unhandledErrorHandler);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "[CrashReport] quit after report: false", "[CrashReport] start, app id: 0123456789",
                       "[CrashReport] auto report level: exception", "[CrashReport] unhandled error handler: on"}));
}
