#pragma once
// Built-in resources and object templates. Main thread only.
//
// A built-in text resource named K is the package file "res/K" when it exists, otherwise "res/K"
// with the first of the extensions ".txt", ".json", ".bytes", ".mjs", ".cjs", ".js" that exists
// ("AppConfig" may be "res/AppConfig.json"). Names are confined to "res/" like every package path.
//
// Object templates are registered by name in code: a builder creates a hierarchy (with
// GameObject::Create and AddComponent), sets its fields and returns the root. Instantiating runs the
// builder; the creation steps of the new objects run after it has returned (and after the root has
// been placed under its parent).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class GameObject;
class Package;
class Transform;
class World;

class Resources {
 public:
  // The package path of the resource ("res/AppConfig.json"), or nullopt.
  static std::optional<std::string> Locate(const Package& package, std::string_view name);
  static std::optional<std::string> LoadText(const Package& package, std::string_view name);

  // Through the current engine's package (nullopt when it has none).
  static std::optional<std::string> LoadText(std::string_view name);
  static bool Exists(std::string_view name);
};

using TemplateBuilder = std::function<GameObject*()>;

class TemplateRegistry {
 public:
  explicit TemplateRegistry(World& world) : m_world(world) {}
  // A second registration of a name replaces the builder.
  void Register(std::string name, TemplateBuilder builder);
  bool Exists(std::string_view name) const;
  // Null (and an error in the log) for an unknown name or a builder that returned null or threw.
  GameObject* Instantiate(std::string_view name, Transform* parent = nullptr, bool worldPositionStays = false);

 private:
  World& m_world;
  std::map<std::string, TemplateBuilder, std::less<>> m_builders;
};

// Facade over the current engine's templates.
class Templates {
 public:
  static void Register(std::string name, TemplateBuilder builder);
  static bool Exists(std::string_view name);
  static GameObject* Instantiate(std::string_view name, Transform* parent = nullptr, bool worldPositionStays = false);
};

}  // namespace Platform
