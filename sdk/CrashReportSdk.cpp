/*
 * Each setter overwrites one field of a shared static record and then logs the new value; the
 * setters are independent and may be called in any order.
 */
#include "sdk/CrashReportSdk.h"

CrashReportSdk::Settings CrashReportSdk::s_settings;

void CrashReportSdk::SetQuitAfterReport(bool quit) {
  s_settings.quitAfterReport = quit;
  Platform::Log::Info(std::string("[CrashReport] quit after report: ") + (quit ? "true" : "false"));
}

void CrashReportSdk::Start(const std::string& appId) {
  // Until this runs the id is unset, which differs from an empty id; a second Start replaces the
  // first.
  s_settings.appId = appId;
  Platform::Log::Info("[CrashReport] start, app id: " + appId);
}

void CrashReportSdk::SetAutoReportLogLevel(Platform::LogLevel level) {
  s_settings.autoReportLevel = level;
  Platform::Log::Info(std::string("[CrashReport] auto report level: ") + Platform::LogLevelName(level));
}

void CrashReportSdk::EnableUnhandledErrorHandler(bool enable) {
  s_settings.unhandledErrorHandler = enable;
  Platform::Log::Info(std::string("[CrashReport] unhandled error handler: ") + (enable ? "on" : "off"));
}
