#pragma once
// The build configuration that the scripts read: the built-in JSON text resource "AppConfig" mapped
// onto an `AppConfigData`, loaded on first use and kept for the process. The host itself never reads
// it. Main thread only.
#include <memory>
#include <string>
#include <string_view>

// Plain record; the scripts can make and change one.
struct AppConfigData {
  std::string appName;
  std::string appVersion = "1.0.0";
  std::string resVersion = "1.0.0.1";
  std::string platform;
  std::string channelName;
  bool isRelease = false;
  std::string extraConfig;

  // Maps a JSON object onto a record by field name: a key that is absent keeps its default, an unknown
  // key is ignored. Text that is not a JSON object, or a field of the wrong JSON type, throws
  // std::runtime_error with the mapper's message.
  static AppConfigData FromJson(std::string_view json);
};

class AppConfig {
 public:
  // The record, loaded on the first access: from the resource when it exists, else the defaults.
  // A malformed resource makes the access throw and stores nothing, so the next access tries again.
  static AppConfigData& appConfigData();
  // The same record, as the scripts hold it (`AppConfig.AppConfigData`): a field a script sets is
  // what every later access reads.
  static std::shared_ptr<AppConfigData> SharedAppConfigData();

  static const std::string& AppName() { return appConfigData().appName; }
  static const std::string& AppVersion() { return appConfigData().appVersion; }
  static const std::string& ResVersion() { return appConfigData().resVersion; }
  static const std::string& Platform() { return appConfigData().platform; }
  static const std::string& ChannelName() { return appConfigData().channelName; }
  static bool IsRelease() { return appConfigData().isRelease; }
  static const std::string& ExtraConfig() { return appConfigData().extraConfig; }
  static void SaveJson() {}  // has no effect

  // Forgets the loaded record (tests; a new package).
  static void ResetForTests();

 private:
  static std::shared_ptr<AppConfigData> s_data;
};
