/*
 * Looks up the running activity through a static field of the player class, keeps it behind a
 * mutex, and posts closures to the UI thread through that activity. RunOnUiThread goes through
 * GetActivity, so the first post may do the lookup too and pass on its errors. A failed lookup
 * leaves the cache empty, and the next call tries again.
 */
#include "sdk/AndroidBridge.h"

#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/java/JavaClass.h"
#include "platform/java/JavaRunnable.h"

namespace QXGame::Union {

using Platform::Java::JavaClass;
using Platform::Java::JavaObject;

std::mutex AndroidBridge::s_mutex;
std::shared_ptr<JavaObject>& AndroidBridge::m_activity = *new std::shared_ptr<JavaObject>;

std::shared_ptr<JavaObject> AndroidBridge::GetActivity() {
  // Held for the whole lookup, so threads that arrive together share one lookup and one object.
  std::lock_guard<std::mutex> lock(s_mutex);
  if (m_activity) return m_activity;
  std::shared_ptr<JavaClass> player = JavaClass::ForName(PlayerClassName);
  Platform::Log::Info("[AndroidBridge] player class: " + player->Name());
  std::shared_ptr<JavaObject> activity = player->GetStatic<std::shared_ptr<JavaObject>>("currentActivity");
  if (!activity) throw std::runtime_error("[AndroidBridge] there is no current activity");
  Platform::Log::Info("[AndroidBridge] current activity: " + activity->ToString());
  m_activity = activity;
  return m_activity;
}

std::shared_ptr<JavaObject> AndroidBridge::GetApplicationContext(const std::shared_ptr<JavaObject>& activity) {
  if (!activity) throw std::invalid_argument("[AndroidBridge] GetApplicationContext: the activity is null");
  return activity->Call<std::shared_ptr<JavaObject>>("getApplicationContext");
}

void AndroidBridge::RunOnUiThread(std::function<void()> call) {
  // The mutex is free again before the post, so a closure that runs at once may itself call
  // GetActivity.
  std::shared_ptr<JavaObject> activity = GetActivity();
  activity->Call("runOnUiThread", {Platform::Java::JavaRunnable::Create(std::move(call), true)});
}

}  // namespace QXGame::Union
