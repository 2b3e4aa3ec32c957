/*
 * Holds the one shared relay, created on first use, which hands each report to the current
 * subscribers until Clear removes them all.
 */
#include "ui/ResourceConfigManager.h"

const std::shared_ptr<ResourceConfigManager>& ResourceConfigManager::instance() {
  static const std::shared_ptr<ResourceConfigManager> shared = std::make_shared<ResourceConfigManager>();
  return shared;
}

void ResourceConfigManager::MyEventCallback(Platform::GameObject* obj, ResourceEventType eventType,
                                            const std::string& resource) {
  onEventCallback.Raise(obj, eventType, resource);
}

void ResourceConfigManager::Clear() { onEventCallback.Clear(); }
