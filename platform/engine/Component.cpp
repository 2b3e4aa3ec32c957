#include "platform/engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/engine/Exception.h"
#include "platform/engine/Log.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/World.h"

namespace Platform {

Component::Component() : m_gameObject(GameObject::ConstructingOwner()) {}

Transform* Component::GetTransform() const { return m_gameObject ? m_gameObject->GetTransform() : nullptr; }

const std::string& Component::GetName() const {
  static const std::string empty;
  return m_gameObject ? m_gameObject->GetName() : empty;
}

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  for (std::string_view noise : {std::string_view("(anonymous namespace)::"), std::string_view("Platform::")})
    for (size_t at; (at = name.find(noise)) != std::string::npos;) name.erase(at, noise.size());
  return name;
}

std::string Component::Describe() const {
  return TypeName() + " (" + (m_gameObject ? m_gameObject->GetTransform()->GetPath() : std::string("detached")) + ")";
}

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
  if (!GetGameObject()) {
    m_enabled = enabled;
    return;
  }
  GetGameObject()->GetWorld().SetBehaviourEnabled(*this, enabled);
}

bool Behaviour::IsActiveAndEnabled() const {
  return m_enabledState && GetGameObject() && GetGameObject()->ActiveInHierarchy();
}

void Behaviour::Update() { SetUpdateActive(false); }
void Behaviour::LateUpdate() { SetLateUpdateActive(false); }

void Behaviour::SetUpdateActive(bool active) {
  if (GetGameObject())
    GetGameObject()->GetWorld().SetUpdateActive(*this, active);
  else
    m_wantsUpdate = active;
}
void Behaviour::SetLateUpdateActive(bool active) {
  if (GetGameObject())
    GetGameObject()->GetWorld().SetLateUpdateActive(*this, active);
  else
    m_wantsLateUpdate = active;
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) { return StartCoroutine(std::string(), std::move(routine)); }

RoutineHandle Behaviour::StartCoroutine(std::string name, Routine routine) {
  if (!routine) return {};
  GameObject* go = GetGameObject();
  if (!go || !go->ActiveInHierarchy() || IsBeingDestroyed()) {
    Log::Error("Coroutine couldn't be started because the game object '" + GetName() + "' is inactive!");
    return {};
  }
  return go->GetWorld().GetRoutines().Start(*this, std::move(name), std::move(routine));
}

RoutineHandle Behaviour::StartCoroutine(const std::string& name) {
  auto it = m_routineFactories.find(name);
  if (it == m_routineFactories.end()) {
    Log::Error("Coroutine '" + name + "' couldn't be started: " + TypeName() + " has no routine of that name");
    return {};
  }
  Routine routine;
  try {
    routine = it->second();
  } catch (...) {
    LogCaughtException(std::current_exception(), TypeName() + "." + name);
    return {};
  }
  return StartCoroutine(std::string(name), std::move(routine));
}

void Behaviour::StopCoroutine(const RoutineHandle& routine) {
  if (GetGameObject()) GetGameObject()->GetWorld().GetRoutines().Stop(routine);
}

void Behaviour::StopCoroutine(const std::string& name) {
  if (GetGameObject()) GetGameObject()->GetWorld().GetRoutines().StopNamed(*this, name);
}

void Behaviour::StopAllCoroutines() {
  if (GetGameObject()) GetGameObject()->GetWorld().GetRoutines().StopAll(*this);
}

void Behaviour::RegisterRoutine(std::string name, std::function<Routine()> factory) {
  m_routineFactories[std::move(name)] = std::move(factory);
}

void Behaviour::RegisterAnimationEvent(std::string functionName, std::function<void(const AnimationEvent&)> handler) {
  m_animationEvents[std::move(functionName)] = std::move(handler);
}

bool Behaviour::HasAnimationEvent(std::string_view functionName) const {
  return m_animationEvents.find(std::string(functionName)) != m_animationEvents.end();
}

int GameObject::SendAnimationEvent(const AnimationEvent& event) {
  std::vector<Handle<Behaviour>> targets;
  for (auto& c : m_components)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(b);
  int called = 0;
  for (auto& h : targets) {
    Behaviour* b = h.Get();
    if (!b) continue;
    auto it = b->m_animationEvents.find(event.functionName);
    if (it == b->m_animationEvents.end()) continue;
    auto handler = it->second;  // the handler may replace itself
    ++called;
    try {
      handler(event);
    } catch (...) {
      LogCaughtException(std::current_exception(), b->TypeName() + "." + event.functionName + " (animation event)");
    }
  }
  if (called == 0) Log::Error("AnimationEvent '" + event.functionName + "' on '" + m_name + "' has no receiver");
  return called;
}

}  // namespace Platform
