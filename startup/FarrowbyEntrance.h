#pragma once
// The additive scene preloader: loads a scene in the background, added to the open scenes, with its
// activation held until the scripts allow it, then reports that it appeared, or unloads it again.
// One preloader lives on the object "FarrowbyLoader", kept across scene loads. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"

namespace QXBase::Farrowby {

class FarrowbyEntrance : public Platform::Behaviour {
 public:
  // The single preloader; reads null once its object is destroyed.
  static Platform::Handle<FarrowbyEntrance> instance;

  std::function<void()> OnSceneAppearCallBack;
  std::function<void(int32_t)> OnResultCallBack;
  std::string sceneName;
  // The pending load; null when none is pending.
  std::shared_ptr<Platform::AsyncOperation> operation;
  // The pending load is to be unloaded instead of shown.
  bool isClear = false;

  // The preloader, first making it (object "FarrowbyLoader", kept across loads, scene "SceneLoading")
  // when there is none.
  static FarrowbyEntrance* GetInstance();

  // Clears isClear; when no load is pending, starts loading `sceneName` with its activation held.
  void StartLoad();
  // Allows a pending load's activation.
  void SetReady();
  // Holds a pending load's activation again.
  void Cancel();
  // Sets isClear and allows a pending load's activation, so that it finishes and is then unloaded.
  void Clear();
  // Calls OnResultCallBack with the value when it is set.
  void SetResult(int32_t result);

 private:
  Platform::Routine LoadRoutine();
};

}  // namespace QXBase::Farrowby
