// Bindings of the asset facade (global namespace) and of the asset system's types (host.Platform).
#include "assets/AssetHelper.h"
#include "assets/BindingParts.h"
#include "platform/script/Binder.h"

namespace {

using namespace Platform;

// Hands over pointer and length together, so zero bytes inside the data do not cut it short and an
// empty vector gives a length of 0.
ScriptBytes Copy(const std::vector<uint8_t>& v) { return ScriptBytes(v.data(), v.size()); }

// The object a script value names (its shared owner's address), or null.
const void* Identity(const ScriptValue& v) {
  // TryGet gives null for a value that holds no host object, such as a number or a string, and the
  // function then falls through to null. The address is that of the C++ object itself, so two
  // script values naming the same object give the same identity.
  if (const auto* host = v.TryGet<ScriptHostObject>()) return host->object.get();
  return nullptr;
}

// Registers the types that the facade's loads and operations hand to scripts. The properties are
// bound read-only, so scripts can look at assets and operations but cannot assign to these
// members.
void BindAssetTypes(Binder& b) {
  // Platform.Texture2D is bound by the UI toolkit's bindings.
  b.Class<TextAsset>("Platform.TextAsset")
      .ReadonlyProperty("name", &TextAsset::GetName)
      .ReadonlyProperty("bytes", [](const TextAsset& t) { return Copy(t.GetBytes()); })
      .ReadonlyProperty("text", &TextAsset::GetText);
  // The kind goes out as its name from AssetKindName rather than as an enum value, so scripts
  // compare strings and no enum has to be bound for it.
  b.Class<DataAsset>("Platform.DataAsset")
      .ReadonlyProperty("name", &DataAsset::GetName)
      .ReadonlyProperty("kind", [](const DataAsset& d) { return std::string(AssetKindName(d.GetKind())); })
      .ReadonlyProperty("bytes", [](const DataAsset& d) { return Copy(d.GetBytes()); });
  b.Class<ObjectTemplate>("Platform.ObjectTemplate").ReadonlyProperty("name", &ObjectTemplate::GetName);
  // Scripts see the quoted names, not the C++ enumerators. A new enumerator needs its own Value
  // line here before scripts can refer to it by name.
  b.Enum<AsyncOperationStatus>("Platform.AsyncOperationStatus")
      .Value("None", AsyncOperationStatus::None)
      .Value("Succeeded", AsyncOperationStatus::Succeeded)
      .Value("Failed", AsyncOperationStatus::Failed);
  // The script name differs from the C++ class name, so a search for AsyncOperationHandle in the
  // C++ types leads to AssetOperation. The accessor for Completed returns a reference, as its
  // auto& return type demands, so script handlers are attached to the operation's own event and
  // not to a copy of it.
  b.Class<AssetOperation>("Platform.AsyncOperationHandle")
      .ReadonlyProperty("Status", &AssetOperation::Status)
      .ReadonlyProperty("IsDone", &AssetOperation::IsDone)
      .ReadonlyProperty("PercentComplete", &AssetOperation::PercentComplete)
      .ReadonlyProperty("OperationException", &AssetOperation::OperationException)
      .ReadonlyProperty("Result",
                        [](const AssetOperation& o) {
                          // A download-size operation has a number as its result, so Result gives
                          // the same value as the DownloadSize property. Other operations pass
                          // their result together with its kind to ToScriptValue, which makes the
                          // script value from the two.
                          if (o.GetType() == AssetOperation::Type::DownloadSize) return ScriptValue(o.DownloadSize());
                          return AssetHelper::ToScriptValue(o.Result(), o.ResultKind());
                        })
      .ReadonlyProperty("Instance", &AssetOperation::Instance)
      .ReadonlyProperty("DownloadSize", &AssetOperation::DownloadSize)
      .Method("IsValid", &AssetOperation::IsValid)
      .Method("WaitForCompletion", &AssetOperation::WaitForCompletion)
      .Method("Task", &AssetOperation::AsTask)
      .Event("Completed", [](AssetOperation& o) -> auto& { return o.Completed; });
}

}  // namespace

// Entry point for the asset bindings: the types first, then the static facade. The quoted strings
// are the names scripts call, so a C++ method can be renamed by changing just its pointer here,
// while changing a string breaks the scripts that use it.
void BindAssetHelper(Binder& b) {
  BindAssetTypes(b);
  // Release is the one entry that goes through a lambda: it takes a script value and passes on the
  // address from Identity, which is null when the value holds no host object.
  b.Class<AssetHelper>("AssetHelper")
      .Constructor<>()
      .StaticMethod("LoadTextAsset", &AssetHelper::LoadTextAsset)
      .StaticMethod("LoadGameObject", &AssetHelper::LoadGameObject)
      .StaticMethod("LoadMaterial", &AssetHelper::LoadMaterial)
      .StaticMethod("LoadSprite", &AssetHelper::LoadSprite)
      .StaticMethod("LoadTexture", &AssetHelper::LoadTexture)
      .StaticMethod("LoadBytesAsset", &AssetHelper::LoadBytesAsset)
      .StaticMethod("InstantiateGameObject", &AssetHelper::InstantiateGameObject)
      .StaticMethod("LoadAssetAsync", &AssetHelper::LoadAssetAsync)
      .StaticMethod("LoadGameObjectAsync", &AssetHelper::LoadGameObjectAsync)
      .StaticMethod("LoadMatrialAsync", &AssetHelper::LoadMatrialAsync)
      .StaticMethod("LoadSpriteAsync", &AssetHelper::LoadSpriteAsync)
      .StaticMethod("LoadTextAssetAsync", &AssetHelper::LoadTextAssetAsync)
      .StaticMethod("LoadFontAssetAsync", &AssetHelper::LoadFontAssetAsync)
      .StaticMethod("LoadSdfFontAssetAsync", &AssetHelper::LoadSdfFontAssetAsync)
      .StaticMethod("LoadAudioClipAsync", &AssetHelper::LoadAudioClipAsync)
      .StaticMethod("LoadSkeletonAssetAsync", &AssetHelper::LoadSkeletonAssetAsync)
      .StaticMethod("LoadBytesAssetAsync", &AssetHelper::LoadBytesAssetAsync)
      .StaticMethod("InstantiateGameObjectAsync", &AssetHelper::InstantiateGameObjectAsync)
      .StaticMethod("LoadGameObjectOperation", &AssetHelper::LoadGameObjectOperation)
      .StaticMethod("LoadTextOperation", &AssetHelper::LoadTextOperation)
      .StaticMethod("LoadFontAssetOperation", &AssetHelper::LoadFontAssetOperation)
      .StaticMethod("LoadAudioClipOperation", &AssetHelper::LoadAudioClipOperation)
      .StaticMethod("LoadSkeletonAssetOperation", &AssetHelper::LoadSkeletonAssetOperation)
      .StaticMethod("LoadMaterialOperation", &AssetHelper::LoadMaterialOperation)
      .StaticMethod("LoadSpriteOperation", &AssetHelper::LoadSpriteOperation)
      .StaticMethod("LoadTexture2dOperation", &AssetHelper::LoadTexture2dOperation)
      .StaticMethod("InstantiateGameObjectOperation", &AssetHelper::InstantiateGameObjectOperation)
      .StaticMethod("GetDownloadSizeAsync", &AssetHelper::GetDownloadSizeAsync)
      .StaticMethod("DownloadDependenciesAsync", &AssetHelper::DownloadDependenciesAsync)
      .StaticMethod("Release", [](const ScriptValue& asset) { AssetHelper::Release(Identity(asset)); })
      .StaticMethod("ReleaseInstance", &AssetHelper::ReleaseInstance)
      .StaticMethod("ReleaseHandle", &AssetHelper::ReleaseHandle)
      .StaticMethod("SetExceptionHandler", &AssetHelper::SetExceptionHandler)
      .ReadonlyStaticProperty("InstantiateGameObjectRoot", &AssetHelper::InstantiateGameObjectRoot);
}
