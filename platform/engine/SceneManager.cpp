/*
 * Keeps a registry of scene builders, a list of open scenes and a queue of load and unload
 * operations, and turns queued operations into opened and closed scenes. Requests are checked and
 * queued at once, but scenes change only when ProcessPending runs, or in OpenFirstScene, which
 * builds directly outside a frame. Both ways of loading go through Build, which closes the old
 * scenes for a single load, fills the new one and runs its creation steps before SceneLoaded is
 * raised. Builders and event handlers run guarded, so an exception from one is logged and the
 * operation still completes. The static functions at the end forward to the current engine's
 * system.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Exception.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace Platform {
namespace {
// Runs f and logs whatever it throws, with where as the context, so that the caller's own
// bookkeeping after the call still happens.
template <class F>
void Guarded(const std::string& where, F&& f) {
  try {
    f();
  } catch (...) {
    LogCaughtException(std::current_exception(), where);
  }
}
}  // namespace

SceneSystem::SceneSystem(World& world) : m_world(world) {
  // The kept scene stays outside m_scenes, so single loads do not close it, and it can't be
  // unloaded or made active. Scene's constructor is private, which rules out make_unique here.
  m_kept.reset(new Scene("DontDestroyOnLoad", -1));
  m_kept->m_loaded = true;
  // The scene that exists before the first load; the first single load replaces it.
  m_scenes.emplace_back(new Scene("", -1));
  m_scenes.back()->m_loaded = true;
  m_active = m_scenes.back().get();
}

SceneSystem::~SceneSystem() = default;

// The index is the position in m_registry. Entries are never removed, so an index handed out stays
// valid: names registered as Logo, Main give 0 and 1, and registering Logo again returns 0.
int SceneSystem::RegisterScene(std::string name, SceneBuilder builder) {
  for (size_t i = 0; i < m_registry.size(); ++i) {
    if (m_registry[i].name == name) {
      m_registry[i].builder = std::move(builder);
      return static_cast<int>(i);
    }
  }
  m_registry.push_back({std::move(name), std::move(builder)});
  return static_cast<int>(m_registry.size() - 1);
}

bool SceneSystem::HasScene(std::string_view name) const { return GetBuildIndex(name) >= 0; }

int SceneSystem::GetBuildIndex(std::string_view name) const {
  for (size_t i = 0; i < m_registry.size(); ++i)
    if (m_registry[i].name == name) return static_cast<int>(i);
  return -1;
}

// Expects a valid index; both callers check it. The builder is looked up when the operation is
// processed, so registering the name again before then changes what gets built.
std::shared_ptr<AsyncOperation> SceneSystem::Enqueue(int buildIndex, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  op->m_kind = AsyncOperation::Kind::Load;
  op->m_buildIndex = buildIndex;
  op->m_sceneName = m_registry[buildIndex].name;
  op->m_mode = mode;
  // The queue shares ownership, so the load goes ahead even when the caller drops the returned
  // operation, as LoadScene does.
  m_pending.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneSystem::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  int index = GetBuildIndex(name);
  if (index < 0) {
    Log::Error("[SceneManager] Scene '" + std::string(name) +
               "' couldn't be loaded: no scene of that name is registered");
    return nullptr;
  }
  return Enqueue(index, mode);
}

std::shared_ptr<AsyncOperation> SceneSystem::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
    Log::Error("[SceneManager] Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded: no scene has that index");
    return nullptr;
  }
  return Enqueue(buildIndex, mode);
}

// True means that the load was queued, not that the scene is open.
bool SceneSystem::LoadScene(std::string_view name, LoadSceneMode mode) { return LoadSceneAsync(name, mode) != nullptr; }
bool SceneSystem::LoadScene(int buildIndex, LoadSceneMode mode) { return LoadSceneAsync(buildIndex, mode) != nullptr; }

std::shared_ptr<AsyncOperation> SceneSystem::UnloadSceneAsync(std::string_view name) {
  Scene* scene = GetSceneByName(name);
  if (!scene) {
    Log::Error("[SceneManager] Scene '" + std::string(name) + "' couldn't be unloaded: it is not open");
    return nullptr;
  }
  return UnloadSceneAsync(scene);
}

std::shared_ptr<AsyncOperation> SceneSystem::UnloadSceneAsync(Scene* scene) {
  // Looks for the pointer among the open scenes before using what it points to. Null and the kept
  // scene are refused here too.
  bool open = scene && std::any_of(m_scenes.begin(), m_scenes.end(), [&](auto& s) { return s.get() == scene; });
  if (!open) {
    Log::Error("[SceneManager] UnloadSceneAsync: the scene is not open");
    return nullptr;
  }
  // Counts the scenes open now, not those already queued for unloading. With two open, both can be
  // queued; Unload checks again and refuses the second.
  if (m_scenes.size() <= 1) {
    Log::Error("[SceneManager] Unloading the last open scene '" + scene->GetName() + "' is not supported");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->m_kind = AsyncOperation::Kind::Unload;
  op->m_sceneName = scene->GetName();
  // Held through a handle, since the scene may be closed by another operation before this one's
  // turn comes.
  op->m_unloadTarget = scene;
  m_pending.push_back(op);
  return op;
}

bool SceneSystem::OpenFirstScene(std::string_view name) {
  int index = GetBuildIndex(name);
  if (index < 0) {
    Log::Error("[SceneManager] Scene '" + std::string(name) +
               "' couldn't be opened: no scene of that name is registered");
    return false;
  }
  return OpenFirstScene(index);
}

bool SceneSystem::OpenFirstScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
    Log::Error("[SceneManager] no scene has build index " + std::to_string(buildIndex));
    return false;
  }
  // Build destroys the open scenes' objects on the spot. During a frame that has to wait for the
  // last phase, which is what the queue is for.
  if (m_world.GetEngine().InFrame()) {
    Log::Error("[SceneManager] OpenFirstScene is for start-up, outside a frame");
    return false;
  }
  Scene* scene = Build(buildIndex, LoadSceneMode::Single);
  Guarded("SceneLoaded handler", [&] { m_sceneLoaded.Raise(scene, LoadSceneMode::Single); });
  return true;
}

Scene* SceneSystem::GetActiveScene() const { return m_active; }

// Only an open scene is accepted; otherwise the active scene stays as it was and the result is
// false.
bool SceneSystem::SetActiveScene(Scene* scene) {
  for (auto& s : m_scenes)
    if (s.get() == scene) {
      m_active = scene;
      return true;
    }
  return false;
}

std::vector<Scene*> SceneSystem::GetLoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : m_scenes) out.push_back(s.get());
  return out;
}

// Several open scenes may share a name; the one loaded earliest is returned.
Scene* SceneSystem::GetSceneByName(std::string_view name) const {
  for (auto& s : m_scenes)
    if (s->GetName() == name) return s.get();
  return nullptr;
}

// The scene being built comes first, so a builder's objects land in it even when an additive load
// leaves another scene active. While a single load raises SceneUnloaded there is neither an active
// nor an open scene, and new objects go to the kept scene.
Scene* SceneSystem::TargetSceneForNewObjects() const {
  if (m_building) return m_building;
  if (m_active) return m_active;
  return m_scenes.empty() ? m_kept.get() : m_scenes.front().get();
}

void SceneSystem::DestroySceneObjects(Scene& scene) { m_world.DestroyAllObjectsOf(scene); }

Scene* SceneSystem::Build(int buildIndex, LoadSceneMode mode) {
  const Entry& entry = m_registry[buildIndex];
  if (mode == LoadSceneMode::Single) {
    for (auto& s : m_scenes) DestroySceneObjects(*s);
    std::vector<std::unique_ptr<Scene>> closed;
    // Takes the scenes off the open list before any handler runs. Handlers then see no open
    // scenes, while closed keeps the Scene objects alive until the end of this block.
    closed.swap(m_scenes);
    m_active = nullptr;
    for (auto& s : closed) {
      s->m_loaded = false;
      Scene* raw = s.get();
      Guarded("SceneUnloaded handler", [&] { m_sceneUnloaded.Raise(raw); });
      DestroySceneObjects(*s);  // whatever the handlers created there
    }
  }
  std::unique_ptr<Scene> owned(new Scene(entry.name, buildIndex));
  Scene* scene = owned.get();
  scene->m_loaded = true;
  m_scenes.push_back(std::move(owned));
  // An additive load becomes active only when no scene is.
  if (mode == LoadSceneMode::Single || !m_active) m_active = scene;
  Scene* previousBuilding = m_building;
  // The batch holds back creation steps until the builder has returned, so these steps see the
  // finished scene with its fields set.
  m_world.BeginBatch();
  m_building = scene;
  SceneBuilder builder = entry.builder;  // a builder may register scenes
  Guarded("scene builder '" + entry.name + "'", [&] {
    if (builder) builder(*scene);
  });
  // Reset before the creation steps run: what they create goes to the active scene, which for an
  // additive load is usually not the new one.
  m_building = previousBuilding;
  m_world.EndBatch();  // creation steps of the new objects
  return scene;
}

// Every processed operation ends here, including unloads that were refused or had nothing left to
// do. The state is set first, so handlers of Completed already see it as done.
void SceneSystem::Finish(AsyncOperation& op) {
  op.m_done = true;
  op.m_progress = 1;
  Guarded("AsyncOperation completed handler", [&] { op.m_completed.Raise(op); });
}

void SceneSystem::Activate(AsyncOperation& op) {
  Scene* scene = Build(op.m_buildIndex, op.m_mode);
  // Set before the events, so that handlers of SceneLoaded and Completed can reach the scene
  // through the operation. SceneLoaded comes first.
  op.m_scene = scene;
  Guarded("SceneLoaded handler", [&] { m_sceneLoaded.Raise(scene, op.m_mode); });
  Finish(op);
}

void SceneSystem::Unload(AsyncOperation& op) {
  Scene* scene = op.m_unloadTarget.Get();
  auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [&](auto& s) { return s.get() == scene; });
  // The scene was closed after the request, for example by a single load queued ahead of it. The
  // goal is reached, so this finishes without an error.
  if (!scene || it == m_scenes.end()) {
    Finish(op);
    return;
  }
  if (m_scenes.size() <= 1) {
    Log::Error("[SceneManager] Unloading the last open scene '" + scene->GetName() + "' is not supported");
    Finish(op);
    return;
  }
  DestroySceneObjects(*scene);
  scene->m_loaded = false;
  // Takes ownership before the erase, so the scene outlives the SceneUnloaded handlers and the
  // second pass over its objects; it is freed when this function returns.
  std::unique_ptr<Scene> closed = std::move(*it);
  m_scenes.erase(it);
  // The earliest loaded of the remaining scenes takes over.
  if (m_active == scene) m_active = m_scenes.empty() ? nullptr : m_scenes.front().get();
  Guarded("SceneUnloaded handler", [&] { m_sceneUnloaded.Raise(scene); });
  DestroySceneObjects(*scene);
  Finish(op);
}

void SceneSystem::ProcessPending() {
  if (m_pending.empty()) return;
  std::vector<std::shared_ptr<AsyncOperation>> pending;
  // Works on a copy of the queue, because builders and handlers may add operations while the loop
  // runs.
  pending.swap(m_pending);
  std::vector<std::shared_ptr<AsyncOperation>> held;
  for (auto& op : pending) {
    if (op->m_kind == AsyncOperation::Kind::Unload) {
      Unload(*op);
    } else if (!op->m_allowActivation) {
      // A held load does not block those behind it: with A held and B ready, B opens now. If B's
      // handlers ask for C, the next queue is A, C.
      op->m_progress = 0.9f;  // loaded, waiting for its activation to be allowed
      held.push_back(op);
    } else {
      Activate(*op);
    }
  }
  // Operations asked for while these ran wait for the next frame, behind the held ones.
  held.insert(held.end(), m_pending.begin(), m_pending.end());
  m_pending.swap(held);
}

// Dropped operations never finish, so their Completed is not raised, and neither is SceneUnloaded.
// The open scenes are gone through again after the kept one, for objects created in them during
// the teardown.
void SceneSystem::DestroyAll() {
  m_pending.clear();
  for (auto& s : m_scenes) DestroySceneObjects(*s);
  DestroySceneObjects(*m_kept);
  for (auto& s : m_scenes) DestroySceneObjects(*s);
}

// ---- facade

SceneSystem& SceneManager::System() { return CurrentEngine().GetScenes(); }
// The registry belongs to one engine's system, so scenes registered here are known only to the
// engine that is current at the time of the call.
int SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
  return System().RegisterScene(std::move(name), std::move(builder));
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  return System().LoadSceneAsync(name, mode);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  return System().LoadSceneAsync(buildIndex, mode);
}
bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) { return System().LoadScene(name, mode); }
bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { return System().LoadScene(buildIndex, mode); }
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  return System().UnloadSceneAsync(name);
}
Scene* SceneManager::GetActiveScene() { return System().GetActiveScene(); }
int SceneManager::SceneCount() { return System().SceneCount(); }
Scene* SceneManager::GetSceneByName(std::string_view name) { return System().GetSceneByName(name); }
// The event lives in the current engine's system; handlers added to it hear of that engine's
// scenes only.
Event<Scene*, LoadSceneMode>& SceneManager::SceneLoaded() { return System().SceneLoaded(); }
Event<Scene*>& SceneManager::SceneUnloaded() { return System().SceneUnloaded(); }

}  // namespace Platform
