/*
 * Owns the scene objects and drives their behaviours through Awake, OnEnable, Start, the per-frame
 * steps, OnDisable and OnDestroy. Activation flows down the hierarchy and ends in a queue of
 * pending Start steps; a behaviour joins the update lists once its Start has run. Any step may
 * call back into the world, so flags are set before the step runs, handles are checked again after
 * it, and loops work on copies or indexes. Destruction runs all steps of a subtree first, then
 * unlinks it, then frees it children first. The scene system must be set before objects are
 * created or visited.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Exception.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

namespace Platform {
namespace {

// Every component step runs under its own catch: the error is logged and the frame goes on.
template <class F>
void Guard(Component* where, const char* step, F&& f) {
  try {
    f();
  } catch (...) {
    std::string at = where ? where->TypeName() + "." + step + " (" + where->GetTransform()->GetPath() + ")" : step;
    LogCaughtException(std::current_exception(), at);
  }
}

// Returns a snapshot of handles, so a step may add or remove components while the caller loops. A
// behaviour destroyed in the meantime yields null from Get, which callers that run steps test for.
std::vector<Handle<Behaviour>> BehavioursOf(const GameObject& go) {
  std::vector<Handle<Behaviour>> out;
  for (auto& c : go.Components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.emplace_back(b);
  return out;
}

std::vector<Handle<GameObject>> ChildrenOf(const GameObject& go) {
  std::vector<Handle<GameObject>> out;
  for (Transform* t : go.GetTransform()->Children()) out.emplace_back(t->GetGameObject());
  return out;
}

}  // namespace

// ---- StepList

void StepList::Add(Behaviour* b, int& index) {
  // The index doubles as the membership flag: negative means not listed, so adding twice has no
  // effect.
  if (index >= 0) return;
  index = static_cast<int>(m_items.size());
  m_items.push_back(b);
  // The address of the caller's index is kept because Compact writes new positions through it. The
  // field must therefore stay alive until Remove is called, which is why Free takes behaviours off
  // both lists before their memory goes.
  m_indexSlots.push_back(&index);
}

void StepList::Remove(int& index) {
  if (index < 0) return;
  m_items[index] = nullptr;
  m_indexSlots[index] = nullptr;
  index = -1;
  ++m_holes;
  // Compacts only when more than half the slots are holes, which keeps removal cheap on average.
  // With 4 items, the second removal gives 4 > 4 and does nothing; the third gives 6 > 4 and
  // compacts. During a walk this waits, since moving items would make the walk skip some.
  if (!m_walking && m_holes * 2 > m_items.size()) Compact();
}

void StepList::Walk(const std::function<void(Behaviour*)>& visit) {
  // Only the outermost walk clears the flag and compacts; a walk nested inside a visit must not
  // shift items under the outer one.
  bool outer = !m_walking;
  m_walking = true;
  // The size is fixed here so that items added by a visit wait for the next walk. Access is by
  // index because such an addition may reallocate the vector.
  size_t n = m_items.size();
  for (size_t i = 0; i < n; ++i)
    if (Behaviour* b = m_items[i]) visit(b);
  if (outer) {
    m_walking = false;
    if (m_holes) Compact();
  }
}

// Slides the live items down in order and tells each its new position. For [A, hole, C], C moves
// from 2 to 1 and its index field becomes 1. Order is kept, so behaviours go on being stepped in
// the order they joined.
void StepList::Compact() {
  size_t j = 0;
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (!m_items[i]) continue;
    m_items[j] = m_items[i];
    m_indexSlots[j] = m_indexSlots[i];
    *m_indexSlots[j] = static_cast<int>(j);
    ++j;
  }
  m_items.resize(j);
  m_indexSlots.resize(j);
  m_holes = 0;
}

// ---- World

World::World(Engine& engine, TimeState& time, RoutineScheduler& routines)
    : m_engine(engine), m_time(time), m_routines(routines) {}

World::~World() {
  // Normally empty (the engine's shutdown destroys every scene); free what is left without steps.
  while (!m_objects.empty()) {
    // The map gives an arbitrary object, so the climb to its root comes first: Free releases whole
    // subtrees, and starting at the top leaves no parent pointing at a freed child.
    auto it = m_objects.begin();
    GameObject* go = it->first;
    while (go->ParentObject()) go = go->ParentObject();
    std::vector<GameObject*> subtree;
    CollectSubtree(*go, subtree);
    for (auto* g : subtree) g->m_destroying = true;
    Unlink(*go);
    Free(*go);
  }
}

GameObject* World::CreateGameObject(std::string name, Transform* parent, Scene* scene) {
  std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name)));
  GameObject* go = owned.get();
  m_objects.emplace(go, std::move(owned));
  {
    // The owner slot names the new object only while its transform is being constructed. The
    // previous value is put back, so a creation nested inside another component's construction
    // leaves the outer owner in place.
    GameObject*& owner = GameObject::ConstructingOwner();
    GameObject* previous = owner;
    owner = go;
    auto transform = std::make_unique<Transform>();
    owner = previous;
    transform->m_gameObject = go;
    go->m_transform = transform.get();
    go->m_components.push_back(std::move(transform));
  }
  Scene* target = scene ? scene : m_scenes->TargetSceneForNewObjects();
  go->m_scene = target;
  // The object starts as an active root and is only then moved under its parent, so SetParent
  // always begins from a consistent state. No steps are due yet, as the transform is its only
  // component.
  target->m_roots.push_back(go);
  go->m_activeInHierarchy = true;
  if (parent) go->m_transform->SetParent(parent, false);
  return go;
}

void World::BeginBatch() { ++m_batchDepth; }

void World::EndBatch() {
  if (m_batchDepth <= 0 || --m_batchDepth > 0) return;
  std::vector<Handle<Behaviour>> held;
  // The list is swapped out first because an Awake run below may open a batch of its own and
  // refill m_heldAwake. The depth is already zero here, so the held behaviours are not simply held
  // again.
  held.swap(m_heldAwake);
  for (auto& h : held)
    if (Behaviour* b = h.Get()) ActivateBehaviour(*b);
}

void World::RefreshActive(GameObject& go) {
  GameObject* parent = go.ParentObject();
  SetHierarchyActive(go, parent ? parent->m_activeInHierarchy : true);
}

// Applies the parent's state combined with the object's own flag, then recurses. If the result is
// unchanged the subtree is left alone, since its state depends on nothing else above it. An object
// switched off itself stays inactive under an active parent, and so do its children.
void World::SetHierarchyActive(GameObject& go, bool parentActive) {
  bool now = parentActive && go.m_activeSelf;
  if (go.m_destroying && now) return;  // a dying object never comes back
  if (now == go.m_activeInHierarchy) return;
  go.m_activeInHierarchy = now;
  Handle<GameObject> self(&go);
  for (auto& h : BehavioursOf(go)) {
    if (!self || go.m_activeInHierarchy != now) return;  // a step changed it; that change did the rest
    Behaviour* b = h.Get();
    if (!b) continue;
    if (now) {
      ActivateBehaviour(*b);
    } else {
      DisableBehaviour(*b);
      // OnDisable may have destroyed the behaviour, hence the handle test before its routines are
      // stopped.
      if (h) m_routines.StopAll(*b);
    }
  }
  for (auto& child : ChildrenOf(go)) {
    if (!self || go.m_activeInHierarchy != now) return;
    GameObject* c = child.Get();
    // A step may have moved the child elsewhere; its state then follows its new parent, not this
    // one.
    if (c && c->ParentObject() == &go) SetHierarchyActive(*c, now);
  }
}

void World::ActivateBehaviour(Behaviour& b) {
  GameObject& go = *b.m_gameObject;
  if (!go.m_activeInHierarchy || b.m_destroying) return;
  Handle<Behaviour> h(&b);
  if (!b.m_awake) {
    if (m_batchDepth > 0) {
      m_heldAwake.push_back(h);
      return;
    }
    // Set before the call, so a reactivation from inside Awake cannot run Awake a second time.
    // Awake runs even for a disabled behaviour; only the enable steps depend on m_enabled.
    b.m_awake = true;
    Guard(&b, "Awake", [&] { b.Awake(); });
    if (!h || !go.m_activeInHierarchy) return;
  }
  if (b.m_enabled) EnableBehaviour(b);
}

void World::EnableBehaviour(Behaviour& b) {
  if (b.m_enabledState || b.m_destroying) return;
  b.m_enabledState = true;
  Handle<Behaviour> h(&b);
  Guard(&b, "OnEnable", [&] { b.OnEnable(); });
  // OnEnable may have destroyed or disabled the behaviour; going on would queue a Start or list it
  // for updates against that change.
  if (!h || !b.m_enabledState) return;
  if (!b.m_started) {
    // The flag keeps a behaviour that is switched off and on again before its Start from being
    // queued twice.
    if (!b.m_startQueued) {
      b.m_startQueued = true;
      m_pendingStart.push_back(h);
    }
  } else {
    if (b.m_wantsUpdate) m_updates.Add(&b, b.m_updateIndex);
    if (b.m_wantsLateUpdate) m_lateUpdates.Add(&b, b.m_lateIndex);
  }
}

void World::DisableBehaviour(Behaviour& b) {
  if (!b.m_enabledState) return;
  b.m_enabledState = false;
  // Leaves the lists before OnDisable runs, so no further update reaches it even in the walk now
  // under way. A queued Start stays in the queue, and RunStartSteps passes over it while it is
  // disabled.
  m_updates.Remove(b.m_updateIndex);
  m_lateUpdates.Remove(b.m_lateIndex);
  Guard(&b, "OnDisable", [&] { b.OnDisable(); });
}

void World::SetBehaviourEnabled(Behaviour& b, bool enabled) {
  if (b.m_enabled == enabled) return;
  b.m_enabled = enabled;
  if (!b.m_awake) return;  // Awake has not run: the enable steps come with it
  if (enabled) {
    if (b.m_gameObject->m_activeInHierarchy) EnableBehaviour(b);
  } else {
    DisableBehaviour(b);
  }
}

void World::OnComponentAdded(Component& c) {
  if (auto* b = dynamic_cast<Behaviour*>(&c)) ActivateBehaviour(*b);
}

void World::SetUpdateActive(Behaviour& b, bool active) {
  // The wish is recorded even when it cannot take effect yet; RunStartSteps and EnableBehaviour
  // read it once the behaviour is started and enabled.
  b.m_wantsUpdate = active;
  if (active && b.m_started && b.m_enabledState) m_updates.Add(&b, b.m_updateIndex);
  if (!active) m_updates.Remove(b.m_updateIndex);
}

void World::SetLateUpdateActive(Behaviour& b, bool active) {
  b.m_wantsLateUpdate = active;
  if (active && b.m_started && b.m_enabledState) m_lateUpdates.Add(&b, b.m_lateIndex);
  if (!active) m_lateUpdates.Remove(b.m_lateIndex);
}

// ---- destruction

void World::RequestDestroy(Object* object, double delaySeconds) {
  if (!object) return;
  object->m_destroyRequested = true;
  // A delay of zero or less becomes minus infinity, which is due at any clock value. A delay of 2
  // requested at time 10 is due at 12.
  double due = delaySeconds > 0 ? m_time.Time() + delaySeconds : -std::numeric_limits<double>::infinity();
  m_destroyQueue.push_back({Handle<Object>(object), due});
}

void World::DestroyNow(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyGameObjectNow(*go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(*c);
  } else {
    Log::Error("[Engine] Destroy: only scene objects and components can be destroyed (unload scenes instead)");
  }
}

void World::CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (Transform* t : go.m_transform->Children()) CollectSubtree(*t->GetGameObject(), out);
}

void World::DestroyGameObjectNow(GameObject& go) {
  if (go.m_destroying) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(go, subtree);
  // The whole subtree is marked before any step runs, so a step can neither reactivate one of
  // these objects nor start its destruction again.
  for (auto* g : subtree) g->m_destroying = true;
  // Disable steps, as a deactivation, parents first.
  for (auto* g : subtree) {
    bool wasActive = g->m_activeInHierarchy;
    g->m_activeInHierarchy = false;
    for (auto& h : BehavioursOf(*g)) {
      if (Behaviour* b = h.Get(); b && wasActive) DisableBehaviour(*b);
      if (Behaviour* b = h.Get()) m_routines.StopAll(*b);
    }
  }
  // Destroy steps of behaviours that woke.
  for (auto* g : subtree) {
    for (auto& h : BehavioursOf(*g)) {
      Behaviour* b = h.Get();
      if (!b || !b->m_awake || b->m_destroying) continue;
      b->m_destroying = true;
      Guard(b, "OnDestroy", [&] { b->OnDestroy(); });
    }
  }
  // Unlinking waits until all steps are done, so OnDisable and OnDestroy still find the object at
  // its place in the hierarchy.
  Unlink(go);
  Free(go);
}

void World::DestroyComponentNow(Component& c) {
  GameObject& go = *c.m_gameObject;
  if (dynamic_cast<Transform*>(&c)) {
    Log::Error("[Engine] Destroy: the transform of '" + go.GetName() +
               "' cannot be destroyed on its own; destroy the scene object instead");
    return;
  }
  if (go.m_destroying || c.m_destroying) return;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    Handle<Behaviour> h(b);
    DisableBehaviour(*b);
    // OnDisable may itself destroy this component; the nested call then completes the removal, and
    // b and c no longer exist.
    if (!h) return;
    m_routines.StopAll(*b);
    b->m_destroying = true;
    if (b->m_awake) Guard(b, "OnDestroy", [&] { b->OnDestroy(); });
    if (!h) return;
    m_updates.Remove(b->m_updateIndex);
    m_lateUpdates.Remove(b->m_lateIndex);
    m_routines.StopAll(*b);
  }
  c.m_destroying = true;
  auto& list = go.m_components;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it == list.end()) return;
  // Ownership is taken out and the list closed up before the destructor runs, so code reached from
  // it sees a list without this component. After the reset, c is dangling.
  std::unique_ptr<Component> dead = std::move(*it);
  list.erase(it);
  dead.reset();
}

void World::Unlink(GameObject& go) {
  Transform* t = go.m_transform;
  if (Transform* parent = t->m_parent) {
    auto& siblings = parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
    t->m_parent = nullptr;
    // A parent that is itself dying is not told about the loss of a child.
    if (!parent->GetGameObject()->m_destroying) parent->OnTransformChildrenChanged();
  } else if (Scene* s = go.m_scene) {
    s->m_roots.erase(std::remove(s->m_roots.begin(), s->m_roots.end(), &go), s->m_roots.end());
  }
}

void World::Free(GameObject& go) {
  // Children first; objects a destroy step put under a dying parent go with it.
  while (!go.m_transform->m_children.empty()) {
    GameObject& child = *go.m_transform->m_children.back()->GetGameObject();
    child.m_destroying = true;
    // The child is detached from both sides before the recursion, so the loop always advances and
    // the child never refers to a freed parent.
    go.m_transform->m_children.pop_back();
    child.m_transform->m_parent = nullptr;
    Free(child);
  }
  // The step lists hold raw pointers, so every behaviour must leave them before its object is
  // released.
  for (auto& h : BehavioursOf(go)) {
    Behaviour* b = h.Get();
    m_updates.Remove(b->m_updateIndex);
    m_lateUpdates.Remove(b->m_lateIndex);
    m_routines.StopAll(*b);
  }
  auto it = m_objects.find(&go);
  if (it == m_objects.end()) return;
  std::unique_ptr<GameObject> dead = std::move(it->second);
  m_objects.erase(it);
  dead.reset();
}

void World::DestroyAllObjectsOf(Scene& scene) {
  // Destroy steps may create new roots in this scene, so further passes give those their steps
  // too. The limit of 8 ends a chain that keeps creating objects.
  for (int pass = 0; pass < 8 && !scene.m_roots.empty(); ++pass) {
    // Copied because each destruction removes its root from m_roots.
    auto roots = scene.m_roots;
    for (GameObject* r : roots) DestroyGameObjectNow(*r);
  }
  // Objects that destroy steps kept creating in this scene go without steps.
  while (!scene.m_roots.empty()) {
    GameObject* r = scene.m_roots.back();
    std::vector<GameObject*> subtree;
    CollectSubtree(*r, subtree);
    for (auto* g : subtree) g->m_destroying = true;
    Unlink(*r);
    Free(*r);
  }
}

void World::MoveToScene(GameObject& root, Scene& scene) {
  if (root.m_scene == &scene) return;
  if (Scene* old = root.m_scene)
    old->m_roots.erase(std::remove(old->m_roots.begin(), old->m_roots.end(), &root), old->m_roots.end());
  scene.m_roots.push_back(&root);
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  // Only the root is listed in a scene, but every object in the subtree records the scene it
  // belongs to.
  for (auto* g : subtree) g->m_scene = &scene;
}

void World::KeepAcrossLoads(Object* object) {
  GameObject* go = dynamic_cast<GameObject*>(object);
  if (!go)
    if (auto* c = dynamic_cast<Component*>(object)) go = c->GetGameObject();
  if (!go) return;
  if (go->ParentObject()) {
    Log::Warning("[Engine] DontDestroyOnLoad only works for root objects: '" + go->GetName() + "'");
    return;
  }
  MoveToScene(*go, *m_scenes->GetKeptScene());
}

void World::ProcessDestroyQueue() {
  for (int round = 0; round < 8 && !m_destroyQueue.empty(); ++round) {
    // Swapped out so that requests made by destroy steps land in a fresh queue, which is merged
    // below and handled in the next round.
    std::vector<DestroyRequest> queue;
    queue.swap(m_destroyQueue);
    double now = m_time.Time();
    bool any = false;
    std::vector<DestroyRequest> later;
    for (auto& r : queue) {
      Object* o = r.object.Get();
      if (!o) continue;
      if (r.due <= now) {
        DestroyNow(o);
        any = true;
      } else {
        later.push_back(std::move(r));
      }
    }
    // Requests made by destroy steps are carried out in this phase too.
    later.insert(later.end(), std::make_move_iterator(m_destroyQueue.begin()),
                 std::make_move_iterator(m_destroyQueue.end()));
    m_destroyQueue = std::move(later);
    // With nothing destroyed in this round, only requests not yet due remain. After 8 rounds,
    // whatever is left waits for the next call.
    if (!any) break;
  }
}

// ---- frame phases

void World::RunStartSteps() {
  for (size_t i = 0; i < m_pendingStart.size(); ++i) {  // grows while Start steps enable others
    Behaviour* b = m_pendingStart[i].Get();
    if (!b) continue;
    // Cleared even if Start is skipped below, so a behaviour disabled now can be queued again when
    // it is next enabled.
    b->m_startQueued = false;
    if (b->m_started || !b->m_enabledState) continue;
    b->m_started = true;
    Handle<Behaviour> h(b);
    Guard(b, "Start", [&] { b->Start(); });
    if (!h || !b->m_enabledState) continue;
    if (b->m_wantsUpdate) m_updates.Add(b, b->m_updateIndex);
    if (b->m_wantsLateUpdate) m_lateUpdates.Add(b, b->m_lateIndex);
  }
  m_pendingStart.clear();
}

void World::RunUpdateSteps() {
  m_updates.Walk([](Behaviour* b) { Guard(b, "Update", [&] { b->Update(); }); });
}

void World::RunLateUpdateSteps() {
  m_lateUpdates.Walk([](Behaviour* b) { Guard(b, "LateUpdate", [&] { b->LateUpdate(); }); });
}

// ---- application events and lookup

namespace {
// Collects the targets first and calls them afterwards, because a handler may change the hierarchy
// being visited. Activity is checked again before each call, so an object deactivated by an
// earlier handler gets no event.
template <class F>
void BroadcastTo(const World& world, const char* step, F&& call) {
  std::vector<Handle<Behaviour>> targets;
  world.Visit(false, [&](GameObject& go) {
    for (auto& h : BehavioursOf(go))
      if (Behaviour* b = h.Get()) targets.push_back(h);
    return true;
  });
  for (auto& h : targets) {
    Behaviour* b = h.Get();
    if (!b || !b->GetGameObject()->ActiveInHierarchy()) continue;
    Guard(b, step, [&] { call(*b); });
  }
}
}  // namespace

void World::BroadcastPause(bool paused) {
  BroadcastTo(*this, "OnApplicationPause", [paused](Behaviour& b) {
    if (b.m_awake) b.OnApplicationPause(paused);
  });
}
void World::BroadcastFocus(bool focused) {
  BroadcastTo(*this, "OnApplicationFocus", [focused](Behaviour& b) {
    if (b.m_awake) b.OnApplicationFocus(focused);
  });
}
void World::BroadcastQuit() {
  BroadcastTo(*this, "OnApplicationQuit", [](Behaviour& b) {
    if (b.m_awake) b.OnApplicationQuit();
  });
}

void World::Visit(bool includeInactive, const std::function<bool(GameObject&)>& visit) const {
  std::function<bool(GameObject&)> walk = [&](GameObject& go) {
    // Returning true skips this subtree and lets the visit continue; false from visit ends the
    // whole traversal, scenes included.
    if (!includeInactive && !go.m_activeInHierarchy) return true;
    if (!visit(go)) return false;
    const auto& children = go.m_transform->Children();
    for (size_t i = 0; i < children.size(); ++i)
      if (!walk(*children[i]->GetGameObject())) return false;
    return true;
  };
  std::vector<Scene*> scenes = m_scenes->GetLoadedScenes();
  scenes.push_back(m_scenes->GetKeptScene());
  for (Scene* s : scenes) {
    const auto& roots = s->GetRootGameObjects();
    for (size_t i = 0; i < roots.size(); ++i)
      if (!walk(*roots[i])) return;
  }
}

// Returns the first active match in Visit order, or null. Without a leading slash the path may
// match at any depth; with one, its first part must name a root.
GameObject* World::Find(std::string_view nameOrPath) const {
  bool anchored = !nameOrPath.empty() && nameOrPath.front() == '/';
  std::vector<std::string_view> parts;
  size_t start = anchored ? 1 : 0;
  // Splits at slashes: "A/B" gives "A", then start becomes 2 and gives "B", and start 4 exceeds
  // the size 3. At least one part always results, so the anchored test below has a valid object.
  while (start <= nameOrPath.size()) {
    size_t slash = nameOrPath.find('/', start);
    if (slash == std::string_view::npos) slash = nameOrPath.size();
    parts.push_back(nameOrPath.substr(start, slash - start));
    start = slash + 1;
  }
  GameObject* found = nullptr;
  Visit(false, [&](GameObject& go) {
    const GameObject* g = &go;
    // Compares from the last part upwards: for "/Root/Child" the object must be named Child and
    // its parent Root. g then stands at Root, which must have no parent.
    for (size_t i = parts.size(); i-- > 0;) {
      if (!g || g->GetName() != parts[i]) return true;
      if (i > 0) g = g->ParentObject();
    }
    if (anchored && g->ParentObject()) return true;
    found = &go;
    return false;
  });
  return found;
}

}  // namespace Platform
