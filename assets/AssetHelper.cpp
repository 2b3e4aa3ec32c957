/*
 * Turns asset keys into typed assets, byte copies, script values, instances or raw operation
 * handles, each time by starting an operation on the shared AssetSystem. Blocking calls wait on
 * the operation and then read it; task calls attach a callback that builds the result once the
 * operation ends; operation calls return the handle at once. A failed typed load shows up as a
 * null result, not as an exception. The one piece of state is the hidden root, which parents the
 * asynchronous instances.
 */
#include "assets/AssetHelper.h"

#include "platform/engine/Log.h"

using Platform::AssetKind;
using Platform::AssetSystem;
using Platform::Task;
using Platform::TaskCompletionSource;

Platform::Handle<Platform::GameObject> AssetHelper::m_InstantiateGameObjectRoot;

namespace {

// With a kind, a key of another type fails the operation, as when a text is asked for as a
// texture. With nullopt whatever the key names is loaded, so the caller must look at ResultKind
// before casting.
AssetHelper::Handle Start(const std::string& key, std::optional<AssetKind> kind) {
  return AssetSystem::Get().LoadAssetAsync(key, kind);
}

template <class T>
std::shared_ptr<T> Blocking(const std::string& key, AssetKind kind) {
  AssetHelper::Handle op = Start(key, kind);
  op->WaitForCompletion();
  return op->Status() == Platform::AsyncOperationStatus::Succeeded ? op->ResultAs<T>() : nullptr;
}

// A task completed with `make(op)` once the operation ends.
template <class T, class F>
Task<T> When(AssetHelper::Handle op, F make) {
  TaskCompletionSource<T> source;
  Task<void> done = op->AsTask();
  // op, make and a copy of source live on in the callback, since this function has returned by the
  // time a pending operation ends.
  done.OnCompleted([source, op, make]() mutable {
    try {
      source.TrySetResult(make(op));
    } catch (...) {
      // Hands an exception from make to whoever awaits the task; otherwise the task would stay
      // pending for ever.
      source.TrySetException(std::current_exception());
    }
  });
  return source.GetTask();
}

template <class T>
Task<std::shared_ptr<T>> Typed(const std::string& key, AssetKind kind) {
  return When<std::shared_ptr<T>>(Start(key, kind), [](const AssetHelper::Handle& op) {
    return op->Status() == Platform::AsyncOperationStatus::Succeeded ? op->ResultAs<T>() : nullptr;
  });
}

const char* kNoConfig = "没有该配置, key :";

}  // namespace

std::shared_ptr<Platform::TextAsset> AssetHelper::LoadTextAsset(const std::string& key) {
  return Blocking<Platform::TextAsset>(key, AssetKind::Text);
}
std::shared_ptr<Platform::ObjectTemplate> AssetHelper::LoadGameObject(const std::string& key) {
  return Blocking<Platform::ObjectTemplate>(key, AssetKind::ObjectTemplate);
}
std::shared_ptr<Platform::DataAsset> AssetHelper::LoadMaterial(const std::string& key) {
  return Blocking<Platform::DataAsset>(key, AssetKind::Material);
}
std::shared_ptr<Platform::Sprite> AssetHelper::LoadSprite(const std::string& key) {
  return Blocking<Platform::Sprite>(key, AssetKind::Sprite);
}
std::shared_ptr<Platform::Texture2D> AssetHelper::LoadTexture(const std::string& key) {
  Handle op = Start(key, AssetKind::Texture);
  op->WaitForCompletion();
  if (op->Status() != Platform::AsyncOperationStatus::Succeeded) return nullptr;
  // A texture request can end with a sprite as its result. Its texture is taken out here, because
  // a Sprite object read as a Texture2D would be the wrong type.
  if (op->ResultKind() == AssetKind::Sprite) return op->ResultAs<Platform::Sprite>()->GetTexture();
  return op->ResultAs<Platform::Texture2D>();
}

std::optional<Platform::ScriptBytes> AssetHelper::LoadBytesAsset(const std::string& key) {
  std::shared_ptr<Platform::TextAsset> text = LoadTextAsset(key);
  if (!text) {
    Platform::Log::Error(kNoConfig + key);
    return std::nullopt;
  }
  // Copied while the reference is still held: giving back the last one lets the bundle be
  // unloaded.
  Platform::ScriptBytes bytes(text->GetBytes().data(), text->GetBytes().size());
  Release(text.get());
  return bytes;
}

Platform::GameObject* AssetHelper::InstantiateGameObject(const std::string& key) {
  Handle op = AssetSystem::Get().InstantiateAsync(key, nullptr, false, true);
  op->WaitForCompletion();
  return op->Instance();
}

Task<Platform::ScriptValue> AssetHelper::LoadAssetAsync(const std::string& key) {
  return When<Platform::ScriptValue>(Start(key, std::nullopt), [](const Handle& op) {
    if (op->Status() != Platform::AsyncOperationStatus::Succeeded) return Platform::ScriptValue(nullptr);
    return ToScriptValue(op->Result(), op->ResultKind());
  });
}

Task<std::shared_ptr<Platform::ObjectTemplate>> AssetHelper::LoadGameObjectAsync(const std::string& key) {
  // key is captured by value: the caller's string may be gone when the callback runs.
  return When<std::shared_ptr<Platform::ObjectTemplate>>(Start(key, AssetKind::ObjectTemplate), [key](const Handle& op) {
    if (op->Status() == Platform::AsyncOperationStatus::Succeeded) return op->ResultAs<Platform::ObjectTemplate>();
    Platform::Log::Warning("加载配置失败，key: " + key);
    // The caller gets null and so has no pointer to pass to Release; the failed operation is given
    // back here.
    ReleaseHandle(op);
    // Spelled out as a shared_ptr because both returns of the lambda must have the same type; a
    // bare nullptr would not compile.
    return std::shared_ptr<Platform::ObjectTemplate>();
  });
}

Task<std::shared_ptr<Platform::DataAsset>> AssetHelper::LoadMatrialAsync(const std::string& key) {
  return Typed<Platform::DataAsset>(key, AssetKind::Material);
}
Task<std::shared_ptr<Platform::Sprite>> AssetHelper::LoadSpriteAsync(const std::string& key) {
  return Typed<Platform::Sprite>(key, AssetKind::Sprite);
}
Task<std::shared_ptr<Platform::TextAsset>> AssetHelper::LoadTextAssetAsync(const std::string& key) {
  return Typed<Platform::TextAsset>(key, AssetKind::Text);
}
Task<std::shared_ptr<Platform::DataAsset>> AssetHelper::LoadFontAssetAsync(const std::string& key) {
  return Typed<Platform::DataAsset>(key, AssetKind::Font);
}
Task<std::shared_ptr<Platform::DataAsset>> AssetHelper::LoadSdfFontAssetAsync(const std::string& key) {
  return Typed<Platform::DataAsset>(key, AssetKind::SdfFont);
}
Task<std::shared_ptr<Platform::DataAsset>> AssetHelper::LoadAudioClipAsync(const std::string& key) {
  return Typed<Platform::DataAsset>(key, AssetKind::AudioClip);
}
Task<std::shared_ptr<Platform::DataAsset>> AssetHelper::LoadSkeletonAssetAsync(const std::string& key) {
  return Typed<Platform::DataAsset>(key, AssetKind::Skeleton);
}

Task<std::optional<Platform::ScriptBytes>> AssetHelper::LoadBytesAssetAsync(const std::string& key) {
  return When<std::optional<Platform::ScriptBytes>>(Start(key, std::nullopt), [key](const Handle& op) {
    bool loaded = op->Status() == Platform::AsyncOperationStatus::Succeeded;
    // No kind was requested, so a key of another kind can load successfully. For ui/icon.png
    // loaded is true but the kind is Sprite, so the sprite is released, the error logged and null
    // returned.
    if (!loaded || op->ResultKind() != AssetKind::Text) {
      if (loaded) Release(op->Result().get());  // another kind: its reference is not kept
      Platform::Log::Error(kNoConfig + key);
      return std::optional<Platform::ScriptBytes>();
    }
    auto text = op->ResultAs<Platform::TextAsset>();
    Platform::ScriptBytes bytes(text->GetBytes().data(), text->GetBytes().size());
    Release(text.get());
    return std::optional<Platform::ScriptBytes>(bytes);
  });
}

Task<Platform::GameObject*> AssetHelper::InstantiateGameObjectAsync(const std::string& key) {
  Handle op = InstantiateGameObjectOperation(key);
  return When<Platform::GameObject*>(op, [](const Handle& o) { return o->Instance(); });
}

// The handle calls test no status: the caller must wait for the end and check Status before
// reading the result.
AssetHelper::Handle AssetHelper::LoadGameObjectOperation(const std::string& key) { return Start(key, AssetKind::ObjectTemplate); }
AssetHelper::Handle AssetHelper::LoadTextOperation(const std::string& key) { return Start(key, AssetKind::Text); }
AssetHelper::Handle AssetHelper::LoadFontAssetOperation(const std::string& key) { return Start(key, AssetKind::Font); }
AssetHelper::Handle AssetHelper::LoadAudioClipOperation(const std::string& key) { return Start(key, AssetKind::AudioClip); }
AssetHelper::Handle AssetHelper::LoadSkeletonAssetOperation(const std::string& key) { return Start(key, AssetKind::Skeleton); }
AssetHelper::Handle AssetHelper::LoadMaterialOperation(const std::string& key) { return Start(key, AssetKind::Material); }
AssetHelper::Handle AssetHelper::LoadSpriteOperation(const std::string& key) { return Start(key, AssetKind::Sprite); }
// The result may be a sprite, which LoadTexture unwraps and this call does not: check ResultKind
// before casting.
AssetHelper::Handle AssetHelper::LoadTexture2dOperation(const std::string& key) { return Start(key, AssetKind::Texture); }
AssetHelper::Handle AssetHelper::InstantiateGameObjectOperation(const std::string& key) {
  // Looked up on every call because a scene change may have destroyed the previous root.
  Platform::GameObject* root = InstantiateGameObjectRoot();
  return AssetSystem::Get().InstantiateAsync(key, root->GetTransform(), false, true);
}
AssetHelper::Handle AssetHelper::GetDownloadSizeAsync(const std::string& key) { return AssetSystem::Get().GetDownloadSizeAsync(key); }
AssetHelper::Handle AssetHelper::DownloadDependenciesAsync(const std::string& key) {
  return AssetSystem::Get().DownloadDependenciesAsync(key);
}

void AssetHelper::Release(const void* asset) {
  // Null is let through as a no-op, so the result of a failed load can be passed straight in.
  if (asset) AssetSystem::Get().Release(asset);
}
void AssetHelper::ReleaseInstance(Platform::GameObject* instance) { (void)AssetSystem::Get().ReleaseInstance(instance); }
void AssetHelper::ReleaseHandle(const Handle& handle) { AssetSystem::Get().ReleaseHandle(handle); }
void AssetHelper::SetExceptionHandler(std::function<void(Handle, std::string)> handler) {
  // An empty function wrapped in the lambda below would count as a handler and throw
  // std::bad_function_call at the first error, so it is passed on as nullptr.
  if (!handler) return AssetSystem::SetExceptionHandler(nullptr);
  AssetSystem::SetExceptionHandler([handler](Handle op, const std::string& error) { handler(std::move(op), error); });
}

Platform::GameObject* AssetHelper::InstantiateGameObjectRoot() {
  if (Platform::GameObject* root = m_InstantiateGameObjectRoot.Get()) return root;
  Platform::GameObject* root = Platform::GameObject::Create("AssetInstantiateObjects");
  // Being inactive, the root keeps the instances under it inactive in the hierarchy, whatever
  // their own flag says.
  root->SetActive(false);
  m_InstantiateGameObjectRoot = root;
  return root;
}

// kind must be the asset's real kind: a shared_ptr<void> carries no static type and
// static_pointer_cast checks nothing, so a wrong kind would expose the object as the wrong class.
Platform::ScriptValue AssetHelper::ToScriptValue(const std::shared_ptr<void>& asset, std::optional<AssetKind> kind) {
  if (!asset || !kind) return Platform::ScriptValue(nullptr);
  switch (*kind) {
    case AssetKind::Text: return Platform::MakeScriptHostObject(std::static_pointer_cast<Platform::TextAsset>(asset));
    case AssetKind::Texture: return Platform::MakeScriptHostObject(std::static_pointer_cast<Platform::Texture2D>(asset));
    case AssetKind::Sprite: return Platform::MakeScriptHostObject(std::static_pointer_cast<Platform::Sprite>(asset));
    case AssetKind::ObjectTemplate:
      return Platform::MakeScriptHostObject(std::static_pointer_cast<Platform::ObjectTemplate>(asset));
    // Covers the kinds loaded as DataAsset, such as materials and fonts. A new kind with a class
    // of its own needs its own case above.
    default: return Platform::MakeScriptHostObject(std::static_pointer_cast<Platform::DataAsset>(asset));
  }
}
