/*
 * Exposes the engine's math types, scene objects, scenes, time and log to scripts through a
 * Binder, and answers script lookups of components by class. A process-wide table maps a script
 * class's typeId to a ComponentType, whose cast tests a component and whose optional add creates
 * one. A lookup such as GetComponent goes from the ScriptClass argument through that table to a
 * walk over a GameObject's components, its children or its parents. RegisterPlatformBindings runs
 * the Bind functions in turn, and the lambdas they hand over run later, when scripts call them.
 */
#include "platform/script/PlatformBindings.h"

#include <mutex>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/script/ScriptEnv.h"

namespace Platform {

namespace detail {

namespace {
// A function-local static, so the table is built on first use and registration works even from
// another file's static initializer.
std::unordered_map<int, ComponentType>& ComponentTypes() {
  static std::unordered_map<int, ComponentType> types;
  return types;
}
}  // namespace

// Registering the same typeId again overwrites the entry in place, so the last registration wins.
void RegisterComponentType(int typeId, ComponentType type) { ComponentTypes()[typeId] = type; }

// Returns null for an unknown typeId. The pointer refers into the map and stays valid when later
// registrations rehash it, because unordered_map keeps its elements in place; only erasing an
// entry would invalidate it, and nothing here erases.
const ComponentType* FindComponentType(int typeId) {
  auto it = ComponentTypes().find(typeId);
  return it == ComponentTypes().end() ? nullptr : &it->second;
}

}  // namespace detail

namespace {

// Turns a missing table entry into a ScriptTypeError naming the class, so the lookups below can
// use the returned reference without a null check. Passing a class such as Platform.Vector2, which
// has no component entry, ends here.
const detail::ComponentType& ComponentTypeOf(const ScriptClass& cls) {
  const detail::ComponentType* type = detail::FindComponentType(cls.typeId);
  if (!type) throw ScriptTypeError(cls.name + " is not a component type");
  return *type;
}

// Uses the cast only as a test and returns the component's own base pointer, not the cast result.
// The first match in Components() order wins; null means there was none. Ownership stays with the
// object.
Component* FirstOfType(const GameObject& go, const detail::ComponentType& type) {
  for (const auto& c : go.Components())
    if (type.cast(c.get())) return c.get();
  return nullptr;
}

// Same test as FirstOfType, but collects the matches in Components() order. No match gives an
// empty vector, not null.
std::vector<Component*> AllOfType(const GameObject& go, const detail::ComponentType& type) {
  std::vector<Component*> out;
  for (const auto& c : go.Components())
    if (type.cast(c.get())) out.push_back(c.get());
  return out;
}

// Depth first from `go`; inactive objects only when asked for, as GameObject's own lookups do.
Component* InChildren(const GameObject& go, const detail::ComponentType& type, bool includeInactive) {
  // Prunes the whole branch, not just this object: under an inactive object no child is visited.
  // It applies to the starting object too, so a search from an inactive object finds nothing
  // unless includeInactive is set.
  if (!includeInactive && !go.ActiveInHierarchy()) return nullptr;
  // The object itself is checked before its children, so a match on the starting object hides
  // those below it.
  if (Component* c = FirstOfType(go, type)) return c;
  // A child's whole subtree is searched before the next sibling. With children A and B, a match on
  // a grandchild under A is returned before one on B itself.
  for (int i = 0, n = go.ChildCount(); i < n; ++i)
    if (Component* c = InChildren(*go.ChildAt(i), type, includeInactive)) return c;
  return nullptr;
}

// Walks from the object itself up to the root and returns the nearest match, or null once
// ParentObject() runs out.
Component* InParent(const GameObject& go, const detail::ComponentType& type, bool includeInactive) {
  for (const GameObject* g = &go; g; g = g->ParentObject()) {
    // Skips this object but still moves up, unlike InChildren, which stops at an inactive object.
    // An inactive child under an active parent therefore still finds the parent's component.
    if (!includeInactive && !g->ActiveInHierarchy()) continue;
    if (Component* c = FirstOfType(*g, type)) return c;
  }
  return nullptr;
}

// Fails in two distinct ways: a class that is no component type throws in ComponentTypeOf, and a
// component type registered without an add function throws here. The second case keeps such types
// available to lookups while scripts can't create them.
Component* AddOfType(GameObject& go, const ScriptClass& cls) {
  const detail::ComponentType& type = ComponentTypeOf(cls);
  if (!type.add) throw ScriptTypeError(cls.name + " cannot be added by scripts");
  return type.add(go);
}

// Lookups by type, shared by scene objects and components (which look through their object).
template <class T>
void BindComponentLookups(ClassBuilder<T>& b, GameObject& (*objectOf)(const T&)) {
  // The lambdas capture objectOf by value because they outlive this call; a reference to the
  // parameter would dangle. Names bound twice are overloads that differ in argument count.
  b.Method(
       "GetComponent",
       [objectOf](const T& self, const ScriptClass& cls) { return FirstOfType(objectOf(self), ComponentTypeOf(cls)); })
      .Method(
          "GetComponents",
          [objectOf](const T& self, const ScriptClass& cls) { return AllOfType(objectOf(self), ComponentTypeOf(cls)); })
      .Method("GetComponentInChildren",
              [objectOf](const T& self, const ScriptClass& cls) {
                // Leaving out the flag means inactive objects are excluded, the same as passing
                // false.
                return InChildren(objectOf(self), ComponentTypeOf(cls), false);
              })
      .Method("GetComponentInChildren",
              [objectOf](const T& self, const ScriptClass& cls, bool includeInactive) {
                return InChildren(objectOf(self), ComponentTypeOf(cls), includeInactive);
              })
      .Method("GetComponentInParent",
              [objectOf](const T& self, const ScriptClass& cls) {
                return InParent(objectOf(self), ComponentTypeOf(cls), false);
              })
      .Method("GetComponentInParent", [objectOf](const T& self, const ScriptClass& cls, bool includeInactive) {
        return InParent(objectOf(self), ComponentTypeOf(cls), includeInactive);
      });
}

// These types get a constructor without arguments and one taking a float per component. Fields are
// writable from scripts, while magnitude and eulerAngles are derived from them and have no setter.
void BindMath(Binder& binder) {
  binder.Class<Vector2>("Platform.Vector2")
      .Constructor<>()
      .Constructor<float, float>()
      .Field("x", &Vector2::x)
      .Field("y", &Vector2::y)
      .ReadonlyProperty("magnitude", &Vector2::Magnitude);
  binder.Class<Vector3>("Platform.Vector3")
      .Constructor<>()
      .Constructor<float, float, float>()
      .Field("x", &Vector3::x)
      .Field("y", &Vector3::y)
      .Field("z", &Vector3::z)
      .ReadonlyProperty("magnitude", &Vector3::Magnitude);
  binder.Class<Quaternion>("Platform.Quaternion")
      .Constructor<>()
      .Constructor<float, float, float, float>()
      .Field("x", &Quaternion::x)
      .Field("y", &Quaternion::y)
      .Field("z", &Quaternion::z)
      .Field("w", &Quaternion::w)
      .ReadonlyProperty("eulerAngles", &Quaternion::EulerAngles)
      .StaticMethod("Euler", [](float x, float y, float z) { return Quaternion::Euler(x, y, z); });
}

// Binds a base class before the classes that name it with Base: Object first, then Component ahead
// of Behaviour and Transform.
void BindObjects(Binder& binder) {
  // Script references hold a Handle rather than a bare pointer, and its IsAlive decides whether
  // the object still exists, so a script may keep a reference past the object's destruction.
  binder.Class<Object>("Platform.Object")
      .WeakReference<Handle<Object>>([](Object* o) { return Handle<Object>(o); },
                                     [](const Handle<Object>& h) { return h.IsAlive(); })
      .ReadonlyProperty("instanceId", &Object::GetInstanceID)
      .StaticMethod("Destroy", [](Object* o) { Object::Destroy(o); })
      .StaticMethod("Destroy", [](Object* o, float delaySeconds) { Object::Destroy(o, delaySeconds); })
      .StaticMethod("DestroyImmediate", &Object::DestroyImmediate)
      .StaticMethod("DontDestroyOnLoad", &Object::DontDestroyOnLoad);

  binder.Class<Scene>("Platform.Scene")
      .Base<Object>()
      .ReadonlyProperty("name", [](const Scene& s) { return s.GetName(); })
      .ReadonlyProperty("buildIndex", &Scene::GetBuildIndex)
      .ReadonlyProperty("isLoaded", &Scene::IsLoaded)
      .ReadonlyProperty("rootCount", &Scene::GetRootCount)
      .Method("GetRootGameObjects", [](const Scene& s) { return s.GetRootGameObjects(); });

  // The builder is kept in a variable because BindComponentLookups needs it again, by non-const
  // reference, after this chain.
  auto go = binder.Class<GameObject>("Platform.GameObject");
  go.Base<Object>()
      .StaticMethod("Create", [](const std::string& name) { return GameObject::Create(name); })
      .StaticMethod("Create",
                    [](const std::string& name, Transform* parent) { return GameObject::Create(name, parent); })
      .StaticMethod("Find", [](const std::string& nameOrPath) { return GameObject::Find(nameOrPath); })
      .Property(
          "name", [](const GameObject& g) { return g.GetName(); },
          [](GameObject& g, const std::string& name) { g.SetName(name); })
      .ReadonlyProperty("transform", &GameObject::GetTransform)
      .ReadonlyProperty("scene", &GameObject::GetScene)
      .ReadonlyProperty("activeSelf", &GameObject::ActiveSelf)
      .ReadonlyProperty("activeInHierarchy", &GameObject::ActiveInHierarchy)
      .Method("SetActive", &GameObject::SetActive)
      .ReadonlyProperty("parent", &GameObject::ParentObject)
      .ReadonlyProperty("childCount", &GameObject::ChildCount)
      .Method("GetChild",
              [](const GameObject& g, int32_t index) {
                // An index out of range gives null and never reaches ChildAt. With three children,
                // 0 to 2 return a child, while -1 and 3 return null.
                return index >= 0 && index < g.ChildCount() ? g.ChildAt(index) : nullptr;
              })
      .ReadonlyProperty("children",
                        [](const GameObject& g) {
                          std::vector<GameObject*> out;
                          // Builds a new vector on each read, so a script that reparents or
                          // destroys children while looping over the result doesn't change the
                          // list it is walking.
                          for (int i = 0, n = g.ChildCount(); i < n; ++i) out.push_back(g.ChildAt(i));
                          return out;
                        })
      .Method("AddComponent", &AddOfType);
  // The template argument must be spelled out: a lambda can't be matched against a function
  // pointer type that still depends on T. Once T is fixed, the captureless lambda converts to the
  // pointer.
  BindComponentLookups<GameObject>(go, [](const GameObject& g) -> GameObject& { return const_cast<GameObject&>(g); });

  // Binding a class isn't enough for lookups by type: ComponentTypeOf accepts it only if its
  // typeId is in the table. Object, Scene and GameObject aren't components and get no such call.
  detail::NoteComponentType<Component>();
  auto component = binder.Class<Component>("Platform.Component");
  component.Base<Object>()
      .ReadonlyProperty("gameObject", &Component::GetGameObject)
      .ReadonlyProperty("transform", &Component::GetTransform)
      .ReadonlyProperty("name", [](const Component& c) { return c.GetName(); });
  // Lookups on a component search the object that holds it, so they can return its siblings or the
  // component itself. The object is dereferenced unchecked, so the component must be attached to
  // one.
  BindComponentLookups<Component>(component, [](const Component& c) -> GameObject& { return *c.GetGameObject(); });

  detail::NoteComponentType<Behaviour>();
  binder.Class<Behaviour>("Platform.Behaviour")
      .Base<Component>()
      .Property("enabled", &Behaviour::GetEnabled, &Behaviour::SetEnabled)
      .ReadonlyProperty("isActiveAndEnabled", &Behaviour::IsActiveAndEnabled);

  detail::NoteComponentType<Transform>();
  // The one-argument SetParent and the parent setter go through lambdas because a member pointer
  // carries no default arguments; the second SetParent binds the member with its full parameter
  // list.
  binder.Class<Transform>("Platform.Transform")
      .Base<Component>()
      .Property("parent", &Transform::GetParent, [](Transform& t, Transform* parent) { t.SetParent(parent); })
      .Method("SetParent", [](Transform& t, Transform* parent) { t.SetParent(parent); })
      .Method("SetParent", &Transform::SetParent)
      .ReadonlyProperty("childCount", &Transform::GetChildCount)
      .Method("GetChild", &Transform::GetChild)
      .ReadonlyProperty("children", [](const Transform& t) { return t.Children(); })
      .Method("Find", [](const Transform& t, const std::string& path) { return t.Find(path); })
      .Property("siblingIndex", &Transform::GetSiblingIndex, &Transform::SetSiblingIndex)
      .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
      .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
      .ReadonlyProperty("root", &Transform::GetRoot)
      .Method("IsChildOf", &Transform::IsChildOf)
      .ReadonlyProperty("path", &Transform::GetPath)
      .Property("localPosition", &Transform::GetLocalPosition, &Transform::SetLocalPosition)
      .Property("position", &Transform::GetPosition, &Transform::SetPosition)
      .Property("localRotation", &Transform::GetLocalRotation, &Transform::SetLocalRotation)
      .Property("rotation", &Transform::GetRotation, &Transform::SetRotation)
      .Property("localEulerAngles", &Transform::GetLocalEulerAngles, &Transform::SetLocalEulerAngles)
      .Property("localScale", &Transform::GetLocalScale, &Transform::SetLocalScale)
      .ReadonlyProperty("lossyScale", &Transform::GetLossyScale)
      .Method("TransformPoint", &Transform::TransformPoint)
      .Method("InverseTransformPoint", &Transform::InverseTransformPoint);
}

// LoadScene and LoadSceneAsync have four overloads each: a scene name or a build index, with or
// without a mode. Leaving out the mode leaves the choice to SceneManager's own default.
void BindScenes(Binder& binder) {
  binder.Enum<LoadSceneMode>("Platform.LoadSceneMode")
      .Value("Single", LoadSceneMode::Single)
      .Value("Additive", LoadSceneMode::Additive);
  binder.Class<AsyncOperation>("Platform.AsyncOperation")
      .ReadonlyProperty("isDone", &AsyncOperation::IsDone)
      .ReadonlyProperty("progress", &AsyncOperation::GetProgress)
      .Property("allowSceneActivation", &AsyncOperation::GetAllowSceneActivation,
                &AsyncOperation::SetAllowSceneActivation)
      .ReadonlyProperty("scene", &AsyncOperation::GetScene)
      .Event("completed", &AsyncOperation::Completed);
  binder.Class<SceneManager>("Platform.SceneManager")
      .StaticMethod("LoadScene", [](const std::string& name) { return SceneManager::LoadScene(name); })
      .StaticMethod("LoadScene",
                    [](const std::string& name, LoadSceneMode mode) { return SceneManager::LoadScene(name, mode); })
      .StaticMethod("LoadScene", [](int32_t buildIndex) { return SceneManager::LoadScene(buildIndex); })
      .StaticMethod("LoadScene",
                    [](int32_t buildIndex, LoadSceneMode mode) { return SceneManager::LoadScene(buildIndex, mode); })
      .StaticMethod("LoadSceneAsync", [](const std::string& name) { return SceneManager::LoadSceneAsync(name); })
      .StaticMethod("LoadSceneAsync", [](const std::string& name,
                                         LoadSceneMode mode) { return SceneManager::LoadSceneAsync(name, mode); })
      .StaticMethod("LoadSceneAsync", [](int32_t buildIndex) { return SceneManager::LoadSceneAsync(buildIndex); })
      .StaticMethod("LoadSceneAsync", [](int32_t buildIndex,
                                         LoadSceneMode mode) { return SceneManager::LoadSceneAsync(buildIndex, mode); })
      .StaticMethod("UnloadSceneAsync", [](const std::string& name) { return SceneManager::UnloadSceneAsync(name); })
      .StaticMethod("GetActiveScene", &SceneManager::GetActiveScene)
      .StaticMethod("GetSceneByName", [](const std::string& name) { return SceneManager::GetSceneByName(name); })
      .ReadonlyStaticProperty("sceneCount", &SceneManager::SceneCount)
      .StaticEvent("sceneLoaded", &SceneManager::SceneLoaded)
      .StaticEvent("sceneUnloaded", &SceneManager::SceneUnloaded);
}

// Time and Log are bound with static members only and no constructor. Of the Time values, only
// timeScale can be set.
void BindTimeAndLog(Binder& binder) {
  binder.Class<Time>("Platform.Time")
      .ReadonlyStaticProperty("deltaTime", &Time::DeltaTime)
      .ReadonlyStaticProperty("unscaledDeltaTime", &Time::UnscaledDeltaTime)
      .ReadonlyStaticProperty("time", &Time::GetTime)
      .ReadonlyStaticProperty("unscaledTime", &Time::UnscaledTime)
      .StaticProperty("timeScale", &Time::TimeScale, &Time::SetTimeScale)
      // A 32-bit int, as engines give it (the engine counts in 64 bits).
      .ReadonlyStaticProperty("frameCount", [] { return static_cast<int32_t>(Time::FrameCount()); })
      .ReadonlyStaticProperty("realtimeSinceStartup", &Time::RealtimeSinceStartup);
  binder.Class<Log>("Platform.Log")
      .StaticMethod("Info", [](const std::string& message) { Log::Info(message); })
      .StaticMethod("Warning", [](const std::string& message) { Log::Warning(message); })
      .StaticMethod("Error", [](const std::string& message) { Log::Error(message); })
      .StaticMethod("Exception", [](const std::string& message) { Log::Exception(message); })
      .StaticMethod("Exception",
                    [](const std::string& message, const std::string& stack) { Log::Exception(message, stack); });
}

}  // namespace

void RegisterPlatformBindings(Binder& binder) {
  BindMath(binder);
  BindObjects(binder);
  BindScenes(binder);
  BindTimeAndLog(binder);
  RegisterEngineServiceBindings(binder);
  // The environment itself, as host objects hand it on (the console evaluates in the main one).
  // Held weakly: a disposed environment reads as null.
  binder.Class<ScriptEnv>("Platform.ScriptEnv")
      .WeakReference<std::weak_ptr<ScriptEnv>>([](ScriptEnv* e) { return e->weak_from_this(); },
                                               [](const std::weak_ptr<ScriptEnv>& w) {
                                                 // Both checks are needed: lock fails once the
                                                 // environment is destroyed, and IsDisposed catches
                                                 // one that is disposed but still held by some
                                                 // shared_ptr. The environment must be owned by a
                                                 // shared_ptr, since otherwise weak_from_this gives
                                                 // an empty pointer and it would read as null from
                                                 // the start.
                                                 auto env = w.lock();
                                                 return env && !env->IsDisposed();
                                               });
}

}  // namespace Platform
