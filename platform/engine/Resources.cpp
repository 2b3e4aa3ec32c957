/*
 * Finds text resources by name inside a package and builds object hierarchies from registered
 * builder functions. Resource lookups turn a name into an ordered list of candidate paths, and
 * loading and existence checks both rest on that lookup. Instantiating a template runs its builder
 * inside a world batch, so the new objects are complete and parented before their creation steps
 * run. The static forms without a package or registry argument go through the current engine.
 */
#include "platform/engine/Resources.h"

#include <iterator>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Exception.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Package.h"
#include "platform/engine/World.h"

namespace Platform {

std::optional<std::string> Resources::Locate(const Package& package, std::string_view name) {
  // The order is the precedence, and the empty extension comes first: "AppConfig" gives
  // "res/AppConfig", then "res/AppConfig.txt", then "res/AppConfig.json" and so on.
  static const char* const kExtensions[] = {"", ".txt", ".json", ".bytes", ".mjs", ".cjs", ".js"};
  if (name.empty()) return std::nullopt;
  std::vector<std::string> candidates;
  candidates.reserve(std::size(kExtensions));
  for (const char* ext : kExtensions) {
    std::string candidate = "res/";
    candidate += name;
    candidate += ext;
    // The prefix is tested after normalizing, because "res/../assets/x" does start with "res/"
    // until its ".." is resolved. When the first candidate is rejected, the list stays empty.
    std::optional<std::string> normalized = Package::Normalize(candidate);
    // A name stays inside the built-in resources ("../assets/x" is not a resource).
    if (!normalized || normalized->rfind("res/", 0) != 0) break;
    candidates.push_back(std::move(*normalized));
  }
  // The candidates share a folder: one look at it answers them all.
  return package.FirstFile(candidates);
}

std::optional<std::string> Resources::LoadText(const Package& package, std::string_view name) {
  std::optional<std::string> path = Locate(package, name);
  if (!path) return std::nullopt;
  return package.ReadFile(*path);
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  Package* package = CurrentEngine().GetPackage();
  if (!package) return std::nullopt;
  return LoadText(*package, name);
}

bool Resources::Exists(std::string_view name) {
  Package* package = CurrentEngine().GetPackage();
  return package && Locate(*package, name).has_value();
}

void TemplateRegistry::Register(std::string name, TemplateBuilder builder) {
  m_builders[std::move(name)] = std::move(builder);
}

bool TemplateRegistry::Exists(std::string_view name) const { return m_builders.find(name) != m_builders.end(); }

GameObject* TemplateRegistry::Instantiate(std::string_view name, Transform* parent, bool worldPositionStays) {
  auto it = m_builders.find(name);
  // A name registered with an empty function is handled like an unknown one, since calling it
  // would throw.
  if (it == m_builders.end() || !it->second) {
    Log::Error("[Templates] no object template named '" + std::string(name) + "'");
    return nullptr;
  }
  // Running a copy matters when the builder registers its own name again: that would replace the
  // stored function while it is executing.
  TemplateBuilder builder = it->second;  // the builder may register templates
  GameObject* root = nullptr;
  // The catch below swallows what the builder or SetParent throws, so the batch is still closed
  // after a failure.
  m_world.BeginBatch();
  try {
    root = builder();
    if (root && parent) root->GetTransform()->SetParent(parent, worldPositionStays);
  } catch (...) {
    LogCaughtException(std::current_exception(), "object template '" + std::string(name) + "'");
    // SetParent can throw after the root was assigned; clearing it makes the caller get null in
    // that case as well.
    root = nullptr;
  }
  // Creation steps run in EndBatch and may destroy the new root, so the result is taken from a
  // handle afterwards and not from the raw pointer.
  Handle<GameObject> handle(root);
  m_world.EndBatch();  // creation steps of the new objects
  if (!root) Log::Error("[Templates] object template '" + std::string(name) + "' built nothing");
  return handle.Get();
}

void Templates::Register(std::string name, TemplateBuilder builder) {
  CurrentEngine().GetTemplates().Register(std::move(name), std::move(builder));
}
bool Templates::Exists(std::string_view name) { return CurrentEngine().GetTemplates().Exists(name); }
GameObject* Templates::Instantiate(std::string_view name, Transform* parent, bool worldPositionStays) {
  return CurrentEngine().GetTemplates().Instantiate(name, parent, worldPositionStays);
}

}  // namespace Platform
