/*
 * Gives each object its id and life flag, and passes destroy and keep requests to the current
 * engine's world; a null object returns before the engine is looked up.
 */
#include "platform/engine/Object.h"

#include <atomic>

#include "platform/engine/Engine.h"
#include "platform/engine/World.h"

namespace Platform {
namespace {
std::atomic<int64_t> g_nextInstanceId{1};
}

Object::Object() : m_instanceId(g_nextInstanceId++), m_life(std::make_shared<detail::LifeFlag>()) {}

// Runs after the derived destructors, so handles still read non-null while those execute.
Object::~Object() { m_life->alive = false; }

void Object::Destroy(Object* object, float delaySeconds) {
  if (!object) return;
  CurrentEngine().GetWorld().RequestDestroy(object, delaySeconds);
}

void Object::DestroyImmediate(Object* object) {
  if (!object) return;
  CurrentEngine().GetWorld().DestroyNow(object);
}

void Object::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  CurrentEngine().GetWorld().KeepAcrossLoads(object);
}

}  // namespace Platform
