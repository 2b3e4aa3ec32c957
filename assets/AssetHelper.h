#pragma once
// The scripts' door into the asset system: typed loads by key (blocking, as tasks, as operation
// handles), instantiation of object templates, bytes of text assets, release, download size and
// dependency download, and the asset system's exception handler. Main thread only; all static.
//
// Kinds: text assets (Platform::TextAsset), object templates (Platform::ObjectTemplate), sprites
// (Platform::Sprite), 2D textures (Platform::Texture2D); materials, fonts, SDF fonts, audio clips and
// skeletal-animation data load as Platform::DataAsset (their data; the platform renders and plays
// nothing). Each blocking or task load takes one reference that Release gives back; each instance one
// that ReleaseInstance gives back; each returned handle is the caller's to release with ReleaseHandle.
#include <memory>
#include <optional>
#include <string>

#include "platform/assetsys/AssetSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptValue.h"
#include "platform/engine/Task.h"
#include "platform/engine/Texture2D.h"
#include "platform/uikit/Graphic.h"

class AssetHelper {
 public:
  using Handle = Platform::AsyncOperationHandle;

  AssetHelper() = default;

  static std::shared_ptr<Platform::TextAsset> LoadTextAsset(const std::string& key);
  static std::shared_ptr<Platform::ObjectTemplate> LoadGameObject(const std::string& key);
  static std::shared_ptr<Platform::DataAsset> LoadMaterial(const std::string& key);
  static std::shared_ptr<Platform::Sprite> LoadSprite(const std::string& key);
  static std::shared_ptr<Platform::Texture2D> LoadTexture(const std::string& key);
  // A copy of the text asset's bytes (its reference is given back at once); null, with the error
  // "没有该配置, key :<key>" in the log, when the key gives no text asset.
  static std::optional<Platform::ScriptBytes> LoadBytesAsset(const std::string& key);
  // A new root object of the active scene, or null.
  static Platform::GameObject* InstantiateGameObject(const std::string& key);

  // Any asset, as a script value (a host object of its type), or null.
  static Platform::Task<Platform::ScriptValue> LoadAssetAsync(const std::string& key);
  // Logs "加载配置失败，key: <key>" at warning level and releases the handle when the load fails.
  static Platform::Task<std::shared_ptr<Platform::ObjectTemplate>> LoadGameObjectAsync(const std::string& key);
  static Platform::Task<std::shared_ptr<Platform::DataAsset>> LoadMatrialAsync(const std::string& key);
  static Platform::Task<std::shared_ptr<Platform::Sprite>> LoadSpriteAsync(const std::string& key);
  static Platform::Task<std::shared_ptr<Platform::TextAsset>> LoadTextAssetAsync(const std::string& key);
  static Platform::Task<std::shared_ptr<Platform::DataAsset>> LoadFontAssetAsync(const std::string& key);
  static Platform::Task<std::shared_ptr<Platform::DataAsset>> LoadSdfFontAssetAsync(const std::string& key);
  static Platform::Task<std::shared_ptr<Platform::DataAsset>> LoadAudioClipAsync(const std::string& key);
  static Platform::Task<std::shared_ptr<Platform::DataAsset>> LoadSkeletonAssetAsync(const std::string& key);
  // As LoadBytesAsset; an asset of another kind is released and gives null with the same error.
  static Platform::Task<std::optional<Platform::ScriptBytes>> LoadBytesAssetAsync(const std::string& key);
  // Under the hidden root (inactive until moved under an active parent), or null.
  static Platform::Task<Platform::GameObject*> InstantiateGameObjectAsync(const std::string& key);

  static Handle LoadGameObjectOperation(const std::string& key);
  static Handle LoadTextOperation(const std::string& key);
  static Handle LoadFontAssetOperation(const std::string& key);
  static Handle LoadAudioClipOperation(const std::string& key);
  static Handle LoadSkeletonAssetOperation(const std::string& key);
  static Handle LoadMaterialOperation(const std::string& key);
  static Handle LoadSpriteOperation(const std::string& key);
  static Handle LoadTexture2dOperation(const std::string& key);
  static Handle InstantiateGameObjectOperation(const std::string& key);
  static Handle GetDownloadSizeAsync(const std::string& key);
  static Handle DownloadDependenciesAsync(const std::string& key);

  // Gives one load reference back (an object the asset system did not load: nothing).
  static void Release(const void* asset);
  static void ReleaseInstance(Platform::GameObject* instance);
  static void ReleaseHandle(const Handle& handle);
  static void SetExceptionHandler(std::function<void(Handle, std::string)> handler);

  // The hidden root "AssetInstantiateObjects" (made, inactive, when missing or destroyed).
  static Platform::GameObject* InstantiateGameObjectRoot();
  static Platform::Handle<Platform::GameObject> m_InstantiateGameObjectRoot;

  // The asset as a script value (a host object of its C++ type).
  static Platform::ScriptValue ToScriptValue(const std::shared_ptr<void>& asset, std::optional<Platform::AssetKind> kind);
};
