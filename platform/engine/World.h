#pragma once
// The engine's object world: owns every scene object, carries out activation, the creation steps,
// the per-frame and late step lists, and destruction (immediate and at the end of the frame).
// Main thread only. System code uses GameObject/Component/Object; this class is the engine's side.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"

namespace Platform {

class Behaviour;
class Component;
class Engine;
class GameObject;
class RoutineScheduler;
class Scene;
class SceneSystem;
class TimeState;
class Transform;

// The behaviours signed up for one per-frame step. Removal while the list is being walked leaves a
// hole that the next compaction closes; additions during a walk are visited from the next walk.
class StepList {
 public:
  void Add(Behaviour* b, int& index);
  void Remove(int& index);
  // Calls visit for each behaviour present when the walk began and still present.
  void Walk(const std::function<void(Behaviour*)>& visit);
  size_t Size() const { return m_items.size() - m_holes; }

 private:
  void Compact();
  std::vector<Behaviour*> m_items;
  std::vector<int*> m_indexSlots;  // where each item keeps its index
  size_t m_holes = 0;
  bool m_walking = false;
};

class World {
 public:
  World(Engine& engine, TimeState& time, RoutineScheduler& routines);
  ~World();
  void SetScenes(SceneSystem* scenes) { m_scenes = scenes; }

  Engine& GetEngine() const { return m_engine; }
  TimeState& GetTime() const { return m_time; }
  RoutineScheduler& GetRoutines() const { return m_routines; }
  SceneSystem& GetScenes() const { return *m_scenes; }

  GameObject* CreateGameObject(std::string name, Transform* parent, Scene* scene = nullptr);

  // While a batch is open (scene build, template instantiation) creation steps are held and run in
  // creation order when the outermost batch ends.
  void BeginBatch();
  void EndBatch();
  bool InBatch() const { return m_batchDepth > 0; }

  // Activation and enabling (GameObject::SetActive, Transform::SetParent, Behaviour::SetEnabled).
  void RefreshActive(GameObject& go);
  void SetBehaviourEnabled(Behaviour& b, bool enabled);
  void OnComponentAdded(Component& c);
  void SetUpdateActive(Behaviour& b, bool active);
  void SetLateUpdateActive(Behaviour& b, bool active);

  // Destruction.
  void RequestDestroy(Object* object, double delaySeconds);
  void DestroyNow(Object* object);
  void DestroyAllObjectsOf(Scene& scene);
  void MoveToScene(GameObject& root, Scene& scene);
  void KeepAcrossLoads(Object* object);

  // Frame phases.
  void RunStartSteps();
  void RunUpdateSteps();
  void RunLateUpdateSteps();
  void ProcessDestroyQueue();

  // Application events to awake behaviours of active objects.
  void BroadcastPause(bool paused);
  void BroadcastFocus(bool focused);
  void BroadcastQuit();

  // Depth-first over the open scenes' roots (load order), then the kept scene. visit returns false
  // to stop. Inactive subtrees are skipped unless includeInactive.
  void Visit(bool includeInactive, const std::function<bool(GameObject&)>& visit) const;
  GameObject* Find(std::string_view nameOrPath) const;

  size_t ObjectCount() const { return m_objects.size(); }
  size_t UpdateListSize() const { return m_updates.Size(); }
  size_t LateUpdateListSize() const { return m_lateUpdates.Size(); }

 private:
  void SetHierarchyActive(GameObject& go, bool parentActive);
  void ActivateBehaviour(Behaviour& b);
  void EnableBehaviour(Behaviour& b);
  void DisableBehaviour(Behaviour& b);
  void DestroyGameObjectNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void CollectSubtree(GameObject& go, std::vector<GameObject*>& out);
  void Unlink(GameObject& go);
  void Free(GameObject& go);

  Engine& m_engine;
  TimeState& m_time;
  RoutineScheduler& m_routines;
  SceneSystem* m_scenes = nullptr;
  std::unordered_map<GameObject*, std::unique_ptr<GameObject>> m_objects;
  int m_batchDepth = 0;
  std::vector<Handle<Behaviour>> m_heldAwake;
  std::vector<Handle<Behaviour>> m_pendingStart;
  StepList m_updates;
  StepList m_lateUpdates;
  struct DestroyRequest {
    Handle<Object> object;
    double due;
  };
  std::vector<DestroyRequest> m_destroyQueue;
};

}  // namespace Platform
