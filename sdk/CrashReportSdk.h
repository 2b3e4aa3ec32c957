#pragma once
// Stand-in for the crash-report SDK of the phone build: it records the settings it is given and logs
// each one ("[CrashReport] ..."); it reports nothing anywhere. Main thread only.
#include <optional>
#include <string>

#include "platform/engine/Log.h"

class CrashReportSdk {
 public:
  struct Settings {
    bool quitAfterReport = true;       // the SDK's own default
    std::optional<std::string> appId;  // set by Start
    std::optional<Platform::LogLevel> autoReportLevel;
    bool unhandledErrorHandler = false;
  };

  static void SetQuitAfterReport(bool quit);
  static void Start(const std::string& appId);
  // Errors of this log level (and only this one) would be reported automatically.
  static void SetAutoReportLogLevel(Platform::LogLevel level);
  static void EnableUnhandledErrorHandler(bool enable);

  static const Settings& GetSettings() { return s_settings; }
  static void ResetForTests() { s_settings = Settings(); }

 private:
  static Settings s_settings;
};
