#include "startup/AppConfig.h"

#include "platform/engine/Resources.h"

std::optional<AppConfigData> AppConfig::s_data;

AppConfigData& AppConfig::appConfigData() {
  if (!s_data) {
    std::optional<std::string> text = ::Platform::Resources::LoadText("AppConfig");
    s_data = text ? AppConfigData::FromJson(*text) : AppConfigData();
  }
  return *s_data;
}

void AppConfig::ResetForTests() { s_data.reset(); }
