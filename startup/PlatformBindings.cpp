// The few engine types the start-up scripts reach under host.Platform (quit, the persistent and
// streaming-assets folders, scene objects by name and their components by class name). Registered only
// when no other folder has bound them.
#include <string>

#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/script/Binder.h"
#include "startup/EngineObjectBinding.h"
#include "startup/bindings.h"

namespace {

// Platform.Application: statics only.
struct ApplicationFacade {};

// The first component of the object whose bound class (or a bound base of it) has this script name or
// short name ("LoadingView", "QXBase.Farrowby.FarrowbyEntrance").
Platform::Component* ComponentByName(Platform::Binder& binder, Platform::GameObject& object, const std::string& name) {
  for (const auto& component : object.Components()) {
    Platform::Component* c = component.get();
    for (const Platform::detail::ClassInfo* cls = binder.FindClass(typeid(*c)); cls; cls = cls->base)
      if (cls->scriptName == name || cls->shortName == name) return c;
  }
  return nullptr;
}

}  // namespace

void RegisterStartupPlatformBindings(Platform::Binder& binder) {
  if (!binder.FindClass(typeid(ApplicationFacade))) {
    binder.Class<ApplicationFacade>("Platform.Application")
        .StaticMethod("Quit", [] { Platform::Application::Quit(); })
        .ReadonlyStaticProperty("persistentDataPath", [] { return Platform::Application::PersistentDataPath(); })
        .ReadonlyStaticProperty("streamingAssetsPath", [] { return Platform::Application::StreamingAssetsPath(); })
        .StaticMethod("OpenURL", [](std::string url) { Platform::Application::OpenURL(std::move(url)); });
  }
  if (!binder.FindClass(typeid(Platform::Component))) {
    Startup::EngineClass<Platform::Component>(binder, "Platform.Component")
        .ReadonlyProperty("name", [](const Platform::Component& c) { return c.GetName(); })
        .ReadonlyProperty("gameObject", [](const Platform::Component& c) { return c.GetGameObject(); });
  }
  if (!binder.FindClass(typeid(Platform::GameObject))) {
    Platform::Binder* b = &binder;
    Startup::EngineClass<Platform::GameObject>(binder, "Platform.GameObject")
        .StaticMethod("Find", [](std::string name) { return Platform::GameObject::Find(name); })
        .ReadonlyProperty("name", [](const Platform::GameObject& g) { return g.GetName(); })
        .ReadonlyProperty("activeSelf", [](const Platform::GameObject& g) { return g.ActiveSelf(); })
        .Method("SetActive", [](Platform::GameObject& g, bool active) { g.SetActive(active); })
        .Method("GetComponent",
                [b](Platform::GameObject& g, std::string type) { return ComponentByName(*b, g, type); });
  }
}
