#pragma once
// Scenes: built by builder functions registered by name (the build index is the registration
// order), loaded singly (replacing every open scene but the kept one) or additively, optionally with
// activation held until released, and unloaded. Main thread only.
//
// Loads and unloads take effect in the last phase of the frame in which they were asked for (a held
// load: in the first such phase after its activation was allowed), in the order asked. A single
// load first destroys the objects of every open scene except the kept one, then builds the new scene,
// makes it the active scene, runs the creation steps of its objects and raises SceneLoaded. An
// operation's progress is 0 until it is processed, 0.9 while its activation is held, and 1 once done.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace Platform {

class GameObject;
class World;
class SceneSystem;

enum class LoadSceneMode { Single, Additive };

class Scene final : public Object {
 public:
  const std::string& GetName() const { return m_name; }
  // -1 for scenes not built from the registry (the start-up scene, the kept scene).
  int GetBuildIndex() const { return m_buildIndex; }
  bool IsLoaded() const { return m_loaded; }
  // Root objects in creation order.
  const std::vector<GameObject*>& GetRootGameObjects() const { return m_roots; }
  int GetRootCount() const { return static_cast<int>(m_roots.size()); }

 private:
  friend class SceneSystem;
  friend class World;
  friend class GameObject;
  friend class Transform;
  Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}

  std::string m_name;
  int m_buildIndex;
  bool m_loaded = false;
  std::vector<GameObject*> m_roots;
};

// Fills a new scene: creates its objects (GameObject::Create places them in that scene) and sets
// the components' fields. The creation steps run after the builder has returned.
using SceneBuilder = std::function<void(Scene& scene)>;

// An asynchronous scene load or unload. Main thread only.
class AsyncOperation {
 public:
  bool IsDone() const { return m_done; }
  float GetProgress() const { return m_progress; }
  bool GetAllowSceneActivation() const { return m_allowActivation; }
  // Holding (false) keeps a load at progress 0.9 and unfinished; allowing lets it finish at the end
  // of the frame. Unloads ignore it.
  void SetAllowSceneActivation(bool allow) { m_allowActivation = allow; }
  // Raised once, when the operation is done.
  Event<AsyncOperation&>& Completed() { return m_completed; }
  // The loaded scene once done (null for unloads and before).
  Scene* GetScene() const { return m_scene.Get(); }

 private:
  friend class SceneSystem;
  enum class Kind { Load, Unload };
  Kind m_kind = Kind::Load;
  std::string m_sceneName;
  int m_buildIndex = -1;
  LoadSceneMode m_mode = LoadSceneMode::Single;
  Handle<Scene> m_unloadTarget;
  bool m_done = false;
  float m_progress = 0;
  bool m_allowActivation = true;
  Handle<Scene> m_scene;
  Event<AsyncOperation&> m_completed;
};

// The scene side of the engine. Reached through the SceneManager facade or Engine::GetScenes().
class SceneSystem {
 public:
  explicit SceneSystem(World& world);
  ~SceneSystem();

  // Registers a scene; returns its build index. A second registration of a name replaces the
  // builder and keeps the index.
  int RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  int GetBuildIndex(std::string_view name) const;  // -1 when unknown
  int SceneCountInBuildSettings() const { return static_cast<int>(m_registry.size()); }

  // Null (and an error in the log) for an unknown scene.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // As LoadSceneAsync, without an operation to watch. Returns false for an unknown scene.
  bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads the first open scene of that name. Null (and an error in the log) when none is open or
  // when it is the only open scene.
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

  // Builds a scene singly at once. Only outside a frame (the application's first scene); returns
  // false for an unknown scene or when called during a frame.
  bool OpenFirstScene(std::string_view name);
  bool OpenFirstScene(int buildIndex);

  Scene* GetActiveScene() const;
  bool SetActiveScene(Scene* scene);
  // Open scenes in load order (not the kept scene).
  std::vector<Scene*> GetLoadedScenes() const;
  int SceneCount() const { return static_cast<int>(m_scenes.size()); }
  Scene* GetSceneByName(std::string_view name) const;
  Scene* GetKeptScene() const { return m_kept.get(); }

  Event<Scene*, LoadSceneMode>& SceneLoaded() { return m_sceneLoaded; }
  Event<Scene*>& SceneUnloaded() { return m_sceneUnloaded; }

  // The scene new objects go to: the one being built, else the active scene.
  Scene* TargetSceneForNewObjects() const;
  // Frame loop: processes the pending operations (end of frame).
  void ProcessPending();
  // Engine shutdown: destroys every scene's objects.
  void DestroyAll();

 private:
  struct Entry {
    std::string name;
    SceneBuilder builder;
  };
  std::shared_ptr<AsyncOperation> Enqueue(int buildIndex, LoadSceneMode mode);
  void Activate(AsyncOperation& op);
  void Unload(AsyncOperation& op);
  Scene* Build(int buildIndex, LoadSceneMode mode);
  void DestroySceneObjects(Scene& scene);
  void Finish(AsyncOperation& op);

  World& m_world;
  std::vector<Entry> m_registry;
  std::vector<std::unique_ptr<Scene>> m_scenes;  // open scenes in load order
  std::unique_ptr<Scene> m_kept;
  Scene* m_active = nullptr;
  Scene* m_building = nullptr;
  std::vector<std::shared_ptr<AsyncOperation>> m_pending;
  Event<Scene*, LoadSceneMode> m_sceneLoaded;
  Event<Scene*> m_sceneUnloaded;
};

// Facade over the current engine's scene system.
class SceneManager {
 public:
  static int RegisterScene(std::string name, SceneBuilder builder);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
  static Scene* GetActiveScene();
  static int SceneCount();
  static Scene* GetSceneByName(std::string_view name);
  static Event<Scene*, LoadSceneMode>& SceneLoaded();
  static Event<Scene*>& SceneUnloaded();
  static SceneSystem& System();
};

}  // namespace Platform
