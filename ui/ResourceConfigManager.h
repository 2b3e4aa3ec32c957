#pragma once
// The process-wide relay through which UI components report resource events to the scripts. Main
// thread only. Components report to the shared instance; scripts may make further instances.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

enum class ResourceEventType : int32_t { ButtonClick = 0, ToggleChange = 1, Open = 2, Show = 3 };

// Callback shape of resource events.
using MyEventCallback =
    std::function<void(Platform::GameObject* obj, ResourceEventType eventType, const std::string& resource)>;

class ResourceConfigManager {
 public:
  // Subscribers in subscription order.
  Platform::Event<Platform::GameObject*, ResourceEventType, const std::string&> onEventCallback;

  // The shared relay, made on first use and never replaced.
  static const std::shared_ptr<ResourceConfigManager>& instance();

  // Raises onEventCallback; without subscribers nothing happens and nothing is kept for later ones.
  void MyEventCallback(Platform::GameObject* obj, ResourceEventType eventType, const std::string& resource);
  // Unsubscribes every subscriber.
  void Clear();
};
