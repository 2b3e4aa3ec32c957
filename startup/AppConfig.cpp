#include "startup/AppConfig.h"

#include <optional>

#include "platform/engine/Resources.h"

std::shared_ptr<AppConfigData> AppConfig::s_data;

AppConfigData& AppConfig::appConfigData() { return *SharedAppConfigData(); }

std::shared_ptr<AppConfigData> AppConfig::SharedAppConfigData() {
  if (!s_data) {
    std::optional<std::string> text = ::Platform::Resources::LoadText("AppConfig");
    s_data = std::make_shared<AppConfigData>(text ? AppConfigData::FromJson(*text) : AppConfigData());
  }
  return s_data;
}

void AppConfig::ResetForTests() { s_data.reset(); }
