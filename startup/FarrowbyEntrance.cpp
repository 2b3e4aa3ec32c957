#include "startup/FarrowbyEntrance.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace QXBase::Farrowby {

Platform::Handle<FarrowbyEntrance> FarrowbyEntrance::instance;

FarrowbyEntrance* FarrowbyEntrance::GetInstance() {
  if (!instance.Get()) {
    Platform::GameObject* holder = Platform::GameObject::Create("FarrowbyLoader");
    Platform::Object::DontDestroyOnLoad(holder);
    FarrowbyEntrance* preloader = holder->AddComponent<FarrowbyEntrance>();
    preloader->sceneName = "SceneLoading";
    instance = Platform::Handle<FarrowbyEntrance>(preloader);
  }
  return instance.Get();
}

void FarrowbyEntrance::StartLoad() {
  isClear = false;
  if (!operation) StartCoroutine(LoadRoutine());
}

void FarrowbyEntrance::SetReady() {
  if (operation) operation->SetAllowSceneActivation(true);
}

void FarrowbyEntrance::Cancel() {
  if (operation) operation->SetAllowSceneActivation(false);
}

void FarrowbyEntrance::Clear() {
  isClear = true;
  if (operation) operation->SetAllowSceneActivation(true);
}

void FarrowbyEntrance::SetResult(int32_t result) {
  if (OnResultCallBack) OnResultCallBack(result);
}

Platform::Routine FarrowbyEntrance::LoadRoutine() {
  // The engine logs the error of an unknown scene; no load is pending then.
  operation = Platform::SceneManager::LoadSceneAsync(sceneName, Platform::LoadSceneMode::Additive);
  if (!operation) co_return;
  operation->SetAllowSceneActivation(false);
  std::shared_ptr<Platform::AsyncOperation> own = operation;
  while (!own->IsDone()) co_await Platform::WaitForNextFrame();
  operation = nullptr;
  if (isClear) {
    // The scene this load produced, not another open scene of the same name.
    if (Platform::Scene* loaded = own->GetScene()) Platform::SceneManager::System().UnloadSceneAsync(loaded);
    co_return;
  }
  if (OnSceneAppearCallBack) OnSceneAppearCallBack();
}

}  // namespace QXBase::Farrowby
