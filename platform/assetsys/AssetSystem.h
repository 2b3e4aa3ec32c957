#pragma once
// The asset catalog and bundle system: assets in bundles addressed by key, loaded as operations with
// status, progress, completion event, task and blocking wait; reference counts per bundle; object
// templates instantiated and released; download size and dependency download for bundles served over
// http(s). Main thread only.
//
// The catalog is JSON (the document the catalog rewriter edits; other members are ignored):
//   "m_InternalIds":   bundle locations
//   "m_Keys":          {asset key: index into m_InternalIds}
//   "m_Dependencies":  [[indices of the bundles each bundle needs], ...] (optional)
//   "m_BundleSizes":   [byte size of each bundle, ...] (optional; download sizes)
// Locations: kLocalRoot + "/..." is a file under "assets/bundles/" of the application package; http
// and https locations are downloaded once into the data folder's "AssetCache" (file names from the
// MD5 of the address, so no location can write outside it) and read from there; any other text is a
// file path. "{ServerData}" locations that were never rewritten fail. Without a catalog given with
// LoadCatalog, the first use reads the package's "assets/bundles/catalog.json".
//
// Operations complete in the per-frame step of the system's component (an object "AssetSystem" kept
// across scene loads), or at once in WaitForCompletion. A load takes one reference on the asset's bundle
// and on every bundle it needs; Release gives it back, and a bundle whose count reaches 0 is unloaded
// (its assets are forgotten; objects the caller still holds stay valid). Failures set the operation's
// status and message and are passed to the exception handler (default: logged at error level).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assetsys/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"

namespace Platform {

class Sprite;
class Texture2D;
class WebRequest;

enum class AsyncOperationStatus { None = 0, Succeeded = 1, Failed = 2 };

// One asynchronous operation of the asset system (the handles scripts hold are shared pointers to it).
class AssetOperation {
 public:
  enum class Type { Load, Instantiate, DownloadSize, Download };
  AssetOperation(Type type, std::string key) : m_type(type), m_key(std::move(key)) {}

  Type GetType() const { return m_type; }
  const std::string& GetKey() const { return m_key; }
  AsyncOperationStatus Status() const { return m_status; }
  bool IsDone() const { return m_status != AsyncOperationStatus::None; }
  // 0..1; 1 once done.
  float PercentComplete() const { return IsDone() ? 1.0f : m_percent; }
  const std::string& OperationException() const { return m_error; }
  // False once released.
  bool IsValid() const { return !m_released; }

  // Results: the loaded asset (Load), the instance (Instantiate), the byte count (DownloadSize).
  const std::shared_ptr<void>& Result() const { return m_result; }
  std::optional<AssetKind> ResultKind() const { return m_resultKind; }
  GameObject* Instance() const;
  int64_t DownloadSize() const { return m_downloadSize; }
  template <class T>
  std::shared_ptr<T> ResultAs() const { return std::static_pointer_cast<T>(m_result); }

  // Raised once when the operation ends.
  Event<AssetOperation*> Completed;
  Task<void> AsTask() const { return m_done.GetTask(); }
  // Runs the operation to its end now (downloads included).
  void WaitForCompletion();

 private:
  friend class AssetSystem;
  Type m_type;
  std::string m_key;
  std::optional<AssetKind> m_expected;
  Handle<Transform> m_parent;
  bool m_hasParent = false;
  AsyncOperationStatus m_status = AsyncOperationStatus::None;
  float m_percent = 0;
  std::string m_error;
  bool m_released = false;
  bool m_finished = false;  // completion raised
  std::shared_ptr<void> m_result;
  std::optional<AssetKind> m_resultKind;
  Handle<GameObject> m_instance;
  int64_t m_downloadSize = 0;
  std::vector<int> m_bundles;  // bundles it holds references on
  TaskCompletionSource<void> m_done;
};
using AsyncOperationHandle = std::shared_ptr<AssetOperation>;

class AssetSystem : public Behaviour {
 public:
  static constexpr const char* kLocalRoot = "{Platform.AssetSystem.RuntimePath}";
  using ExceptionHandler = std::function<void(AsyncOperationHandle, const std::string&)>;

  AssetSystem();
  ~AssetSystem() override;
  // The system of the current engine, made when missing. Throws std::logic_error without an engine.
  static AssetSystem& Get();

  // Replaces the catalog (loaded bundles stay until released). Throws std::runtime_error for a
  // catalog that does not read as described above.
  void LoadCatalog(const std::string& json);
  bool HasCatalog() const { return m_catalogLoaded; }

  // `expected`: the kind the caller wants (none: any kind).
  AsyncOperationHandle LoadAssetAsync(const std::string& key, std::optional<AssetKind> expected);
  AsyncOperationHandle InstantiateAsync(const std::string& key, Transform* parent, bool instantiateInWorldSpace,
                                        bool trackHandle);
  AsyncOperationHandle GetDownloadSizeAsync(const std::string& key);
  AsyncOperationHandle DownloadDependenciesAsync(const std::string& key);

  // Gives one load reference of `asset` back; false when it is not a loaded asset.
  bool Release(const void* asset);
  // Releases what the handle holds (its asset's reference, once) and invalidates it.
  void ReleaseHandle(const AsyncOperationHandle& handle);
  // Destroys an instance made by InstantiateAsync with tracking and gives its template's reference
  // back; false for any other object.
  bool ReleaseInstance(GameObject* instance);

  static void SetExceptionHandler(ExceptionHandler handler);

  // For tests and tools.
  int BundleReferenceCount(const std::string& location) const;
  size_t LoadedBundleCount() const;
  std::string CacheFileFor(const std::string& url) const;

 protected:
  void Update() override;

 private:
  friend class AssetOperation;
  struct Bundle;
  struct Loaded;
  void EnsureCatalog();
  int BundleOf(const std::string& key) const;
  void Needed(int bundle, std::vector<int>& out) const;
  // Advances an operation; `block`: wait for downloads.
  void Advance(const AsyncOperationHandle& op, bool block);
  bool Fetch(int bundle, bool block, std::string& error);  // true once the bundle's bytes are on hand
  bool Open(int bundle, std::string& error);
  std::shared_ptr<void> Decode(int bundle, const BundleEntry& entry, AssetKind& kind, std::string& error);
  void Finish(const AsyncOperationHandle& op);
  void Fail(const AsyncOperationHandle& op, std::string error);
  void Unref(int bundle);
  void Complete(const AsyncOperationHandle& op);

  bool m_catalogLoaded = false;
  std::vector<std::unique_ptr<Bundle>> m_bundles;
  std::map<std::string, int> m_keys;
  std::vector<AsyncOperationHandle> m_pending;
  std::map<const void*, std::unique_ptr<Loaded>> m_assets;  // loaded assets by identity
  std::map<int64_t, const void*> m_instances;               // tracked instances: object id -> template
};

}  // namespace Platform
