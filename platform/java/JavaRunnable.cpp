#include "platform/java/JavaRunnable.h"

#include "platform/engine/Log.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaInternal.h"
#include "platform/java/JavaObject.h"
#include "platform/java/JavaVm.h"
#include "platform/java/PeerRegistry.h"

namespace Platform::Java {

namespace {

struct Callback {
  std::function<void()> run;
  bool once = false;
};

// Never destroyed: Java threads may run or release callbacks while the process exits.
detail::PeerRegistry<Callback>& Callbacks() {
  static auto* callbacks = new detail::PeerRegistry<Callback>;
  return *callbacks;
}

void JNICALL RunNative(JNIEnv*, jclass, jlong peer) noexcept {
  try {
    std::shared_ptr<Callback> callback = Callbacks().Find(peer);
    if (!callback) return;
    if (callback->once && !Callbacks().Take(peer)) return;  // another thread ran it first
    callback->run();
  } catch (const std::exception& e) {
    Log::Exception(std::string("[Java] a runnable failed: ") + e.what());
  } catch (...) {
    Log::Exception("[Java] a runnable failed");
  }
}

void JNICALL ReleaseNative(JNIEnv*, jclass, jlong peer) noexcept {
  try {
    Callbacks().Take(peer);
  } catch (...) {
  }
}

}  // namespace

void detail::RegisterRunnableNatives(JNIEnv* env) {
  JNINativeMethod methods[] = {
      {const_cast<char*>("runNative"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&RunNative)},
      {const_cast<char*>("release"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&ReleaseNative)},
  };
  if (env->RegisterNatives(Types().runnable.Get(), methods, 2) != JNI_OK) ThrowPendingJavaException(env);
}

std::shared_ptr<JavaObject> JavaRunnable::Create(std::function<void()> callback, bool once) {
  JNIEnv* env = JavaVm::Env();
  const int64_t id = Callbacks().Add(std::make_shared<Callback>(Callback{std::move(callback), once}));
  LocalRef<jobject> runnable(env, env->CallStaticObjectMethod(detail::Types().runnable.Get(),
                                                              detail::Types().runnableCreate, static_cast<jlong>(id)));
  if (env->ExceptionCheck()) {
    Callbacks().Take(id);
    ThrowPendingJavaException(env);
  }
  return JavaObject::Wrap(env, runnable.Get());
}

size_t JavaRunnable::LiveCallbacks() { return Callbacks().Size(); }

}  // namespace Platform::Java
