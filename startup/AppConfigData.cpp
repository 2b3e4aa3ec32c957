#include <nlohmann/json.hpp>
#include <stdexcept>

#include "startup/AppConfig.h"

namespace {

void MapText(const nlohmann::json& object, const char* key, std::string& field) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_string()) throw std::runtime_error(std::string("AppConfig: field \"") + key + "\" is not a string");
  field = it->get<std::string>();
}

}  // namespace

AppConfigData AppConfigData::FromJson(std::string_view json) {
  nlohmann::json object;
  try {
    object = nlohmann::json::parse(json);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(std::string("AppConfig: ") + e.what());
  }
  if (!object.is_object()) throw std::runtime_error("AppConfig: the resource is not a JSON object");
  AppConfigData data;
  MapText(object, "appName", data.appName);
  MapText(object, "appVersion", data.appVersion);
  MapText(object, "resVersion", data.resVersion);
  MapText(object, "platform", data.platform);
  MapText(object, "channelName", data.channelName);
  if (auto it = object.find("isRelease"); it != object.end()) {
    if (!it->is_boolean()) throw std::runtime_error("AppConfig: field \"isRelease\" is not a boolean");
    data.isRelease = it->get<bool>();
  }
  MapText(object, "extraConfig", data.extraConfig);
  return data;
}
