#pragma once
// The current Android activity and the Android UI thread. Thread-safe.
//
// The activity is read once from the static field `currentActivity` of the engine's Android player
// class and then served from the cache (a first read that finds none is not cached). Posting runs a
// call on the UI thread through the activity's runOnUiThread: Android runs it at once when the poster
// is the UI thread, else queues it, so calls posted from one thread run in posting order. Nothing
// waits for a posted call.
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/java/JavaObject.h"

namespace QXGame::Union {

class AndroidBridge {
 public:
  // The engine's Android player class (holds the running activity in `currentActivity`).
  static constexpr std::string_view PlayerClassName = "gamehost.engine.GamePlayer";

  // The cached activity; the first call reads it and logs the player class and the activity found.
  // Throws when the class or field is missing, or when there is no activity.
  static std::shared_ptr<Platform::Java::JavaObject> GetActivity();
  // `activity.getApplicationContext()`.
  static std::shared_ptr<Platform::Java::JavaObject> GetApplicationContext(
      const std::shared_ptr<Platform::Java::JavaObject>& activity);

  // Posts `call` to the UI thread (a one-shot Java runnable: what it holds is released once it ran).
  // Throws when there is no activity to post through.
  static void RunOnUiThread(std::function<void()> call);

 private:
  friend struct AndroidBridgeTestAccess;
  static std::mutex s_mutex;
  // Guarded by s_mutex; never destroyed (the UI thread may post while the process exits).
  static std::shared_ptr<Platform::Java::JavaObject>& m_activity;
};

}  // namespace QXGame::Union
