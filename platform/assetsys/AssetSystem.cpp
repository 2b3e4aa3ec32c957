/*
 * Loads assets by key out of bundle files, on the engine's update loop. A catalog maps each key to
 * a bundle index and each bundle to its dependencies. The async calls only queue an operation;
 * Advance, run by Update or by a blocking wait, then downloads the needed bundles into a disk
 * cache, opens them, decodes the asset and completes the operation. Bundles and decoded objects
 * are counted together: a successful load or instantiation takes one reference on the asset record
 * and one on every bundle it needs, and Release gives the same set back. A bundle's contents are
 * dropped when its count reaches zero.
 */
#include "platform/assetsys/AssetSystem.h"

#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "platform/assetsys/Md5Hex.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Package.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/World.h"
#include "platform/http/HttpClient.h"
#include "platform/uikit/Graphic.h"

namespace Platform {

struct AssetSystem::Bundle {
  std::string location;
  // Indices into m_bundles, checked against the catalog's size while it is read. Only direct
  // dependencies are listed; Needed follows them further.
  std::vector<int> dependencies;
  // Taken from the catalog and used only to answer download-size queries; stays 0 when the catalog
  // gives none.
  int64_t size = 0;
  // One per successful load or instantiation that needs this bundle, whether it holds the asset
  // itself or is a dependency.
  int refs = 0;
  std::optional<BundleContents> contents;                 // while loaded
  // Decoded objects by asset key. Reusing them gives repeated loads the same address, which is
  // what m_assets is keyed by.
  std::map<std::string, std::pair<std::shared_ptr<void>, AssetKind>> decoded;
  std::shared_ptr<WebRequest> download;                   // a running download into the cache
};

// The record of one decoded object, found by its address. It owns the object, so the raw pointers
// kept in m_assets and m_instances stay valid while refs is above zero.
struct AssetSystem::Loaded {
  std::shared_ptr<void> object;
  std::vector<int> bundles;
  int refs = 0;
};

namespace {

Handle<AssetSystem> g_system;
// The engine g_system was created under. When another engine becomes current, Get makes a new
// system instead of returning the old one.
Engine* g_systemEngine = nullptr;
AssetSystem::ExceptionHandler& Handler() {
  static AssetSystem::ExceptionHandler handler;
  return handler;
}

bool IsHttp(const std::string& s) { return s.starts_with("http://") || s.starts_with("https://"); }

// Gives nullopt only when the file cannot be opened; an empty file yields an empty vector.
std::optional<std::vector<uint8_t>> ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

GameObject* AssetOperation::Instance() const { return m_instance.Get(); }

// Drives the operation to its end on the calling thread. The aliasing shared_ptr around this owns
// nothing, so Advance looks up the owning entry in m_pending before completion can erase it.
void AssetOperation::WaitForCompletion() {
  if (IsDone()) return;
  AssetSystem::Get().Advance(std::static_pointer_cast<AssetOperation>(
                                 std::shared_ptr<AssetOperation>(std::shared_ptr<AssetOperation>{}, this)),
                             true);
}

// Defined here, not in the class, because the unique_ptr members need the complete Bundle and
// Loaded types.
AssetSystem::AssetSystem() = default;
AssetSystem::~AssetSystem() = default;

AssetSystem& AssetSystem::Get() {
  AssetSystem* s = g_system.Get();
  if (s && g_systemEngine == Engine::Current()) return *s;
  Engine& engine = CurrentEngine();
  GameObject* go = GameObject::Create("AssetSystem");
  Object::DontDestroyOnLoad(go);
  s = go->AddComponent<AssetSystem>();
  g_system = s;
  g_systemEngine = &engine;
  return *s;
}

void AssetSystem::SetExceptionHandler(ExceptionHandler handler) { Handler() = std::move(handler); }

// Builds the new tables aside and installs them at the end, so a catalog that fails validation
// throws and leaves the previous one in force. Keys and dependencies are positions in
// m_InternalIds: with two ids, a key may map to 0 or 1, and 2 throws.
void AssetSystem::LoadCatalog(const std::string& json) {
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseValidateEncodingFlag>(json.data(), json.size());
  if (doc.HasParseError() || !doc.IsObject()) throw std::runtime_error("asset catalog: not a JSON object");
  auto ids = doc.FindMember("m_InternalIds");
  auto keys = doc.FindMember("m_Keys");
  if (ids == doc.MemberEnd() || !ids->value.IsArray()) throw std::runtime_error("asset catalog: no m_InternalIds array");
  if (keys == doc.MemberEnd() || !keys->value.IsObject()) throw std::runtime_error("asset catalog: no m_Keys object");
  std::vector<std::unique_ptr<Bundle>> bundles;
  for (const auto& id : ids->value.GetArray()) {
    auto b = std::make_unique<Bundle>();
    // An id that is not a string still takes its slot with an empty location, because dropping it
    // would shift every later index.
    b->location = id.IsString() ? id.GetString() : "";
    bundles.push_back(std::move(b));
  }
  const int n = static_cast<int>(bundles.size());
  // Optional, and may be shorter than the id list; entry i belongs to bundle i, and bundles past
  // its end have no dependencies.
  if (auto deps = doc.FindMember("m_Dependencies"); deps != doc.MemberEnd()) {
    if (!deps->value.IsArray() || static_cast<int>(deps->value.Size()) > n) throw std::runtime_error("asset catalog: bad m_Dependencies");
    for (rapidjson::SizeType i = 0; i < deps->value.Size(); ++i) {
      const auto& list = deps->value[i];
      if (!list.IsArray()) throw std::runtime_error("asset catalog: bad m_Dependencies");
      for (const auto& d : list.GetArray()) {
        if (!d.IsInt() || d.GetInt() < 0 || d.GetInt() >= n) throw std::runtime_error("asset catalog: dependency out of range");
        bundles[i]->dependencies.push_back(d.GetInt());
      }
    }
  }
  if (auto sizes = doc.FindMember("m_BundleSizes"); sizes != doc.MemberEnd() && sizes->value.IsArray()) {
    for (rapidjson::SizeType i = 0; i < sizes->value.Size() && static_cast<int>(i) < n; ++i)
      if (sizes->value[i].IsInt64()) bundles[i]->size = sizes->value[i].GetInt64();
  }
  std::map<std::string, int> keyMap;
  for (const auto& k : keys->value.GetObject()) {
    if (!k.value.IsInt() || k.value.GetInt() < 0 || k.value.GetInt() >= n) throw std::runtime_error("asset catalog: key out of range");
    keyMap[k.name.GetString()] = k.value.GetInt();
  }
  // Loaded bundles keep their state under the same location.
  for (auto& b : bundles) {
    for (auto& old : m_bundles) {
      if (old && old->location == b->location && old->refs > 0) {
        b->refs = old->refs;
        b->contents = std::move(old->contents);
        b->decoded = std::move(old->decoded);
      }
    }
  }
  m_bundles = std::move(bundles);
  m_keys = std::move(keyMap);
  m_catalogLoaded = true;
}

// The flag is set before the attempt, so a missing or bad package catalog is not read again for
// every operation. Parse errors are logged, not thrown; operations then fail because their key is
// unknown. A direct LoadCatalog call can still install a catalog later.
void AssetSystem::EnsureCatalog() {
  if (m_catalogLoaded) return;
  m_catalogLoaded = true;  // one attempt
  Package* package = GetGameObject()->GetWorld().GetEngine().GetPackage();
  if (!package || !package->FileExists("assets/bundles/catalog.json")) return;
  std::optional<std::string> bytes = package->ReadFile("assets/bundles/catalog.json");
  if (!bytes) return;
  try {
    LoadCatalog(*bytes);
  } catch (const std::exception& e) {
    Log::Error(std::string("[AssetSystem] ") + e.what());
  }
}

int AssetSystem::BundleOf(const std::string& key) const {
  auto it = m_keys.find(key);
  return it == m_keys.end() ? -1 : it->second;
}

// Collects the bundle and its dependencies depth first, the requested one in front. The output
// doubles as the visited set, which removes duplicates and ends cycles: with 0 needing 1 and 2,
// and 1 needing 2 and 0, the result is 0, 1, 2.
void AssetSystem::Needed(int bundle, std::vector<int>& out) const {
  if (std::find(out.begin(), out.end(), bundle) != out.end()) return;
  out.push_back(bundle);
  for (int d : m_bundles[bundle]->dependencies) Needed(d, out);
}

// Hashing the URL gives a flat file name without slashes or query characters. The name depends on
// the URL alone, so a cached file keeps being used for as long as the URL stays the same.
std::string AssetSystem::CacheFileFor(const std::string& url) const {
  std::filesystem::path data = GetGameObject()->GetWorld().GetEngine().GetDataPath();
  return (data / "AssetCache" / (Md5Hex(url) + ".bundle")).string();
}

// Returns false only while a download is running. True means there is nothing left to wait for,
// which includes failure, so the caller must check error as well.
bool AssetSystem::Fetch(int index, bool block, std::string& error) {
  Bundle& b = *m_bundles[index];
  if (b.contents || !IsHttp(b.location)) return true;
  std::string cache = CacheFileFor(b.location);
  if (std::filesystem::exists(cache)) return true;
  // The request is kept on the bundle, so several operations that need it share one download.
  if (!b.download) {
    b.download = WebRequest::Get(b.location);
    b.download->SendWebRequest();
  }
  if (block) HttpClient::Get().WaitFor(b.download);
  if (!b.download->IsDone()) return false;
  // Moving the request out clears b.download, so after a failure a later operation starts a new
  // request.
  std::shared_ptr<WebRequest> done = std::move(b.download);
  if (done->GetResult() != WebRequestResult::Success) {
    error = "download of " + b.location + " failed: " + done->GetError();
    return true;
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(cache).parent_path(), ec);
  const std::vector<uint8_t>& body = done->downloadHandler->GetData();
  // Written under a temporary name and renamed once flushed. Fetch takes the mere existence of the
  // cache file as proof of a finished download, so a partial file must not appear under the final
  // name.
  std::string temp = cache + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    if (!out.flush()) error = "cannot write " + temp;
  }
  if (error.empty()) std::filesystem::rename(temp, cache, ec);
  if (ec) error = "cannot write " + cache;
  done->Dispose();
  return true;
}

// Reads and parses a bundle whose bytes are already reachable; for an HTTP location that means
// Fetch has put it in the cache. A bundle that is already open returns at once, and on failure
// contents stays empty.
bool AssetSystem::Open(int index, std::string& error) {
  Bundle& b = *m_bundles[index];
  if (b.contents) return true;
  std::optional<std::vector<uint8_t>> bytes;
  const std::string root = std::string(kLocalRoot) + "/";
  if (b.location.starts_with(root)) {
    Package* package = GetGameObject()->GetWorld().GetEngine().GetPackage();
    // Local locations are remapped into the package: the local root followed by /ui.bundle becomes
    // assets/bundles/ui.bundle.
    std::string inside = "assets/bundles/" + b.location.substr(root.size());
    if (package) {
      if (std::optional<std::string> text = package->ReadFile(inside)) bytes.emplace(text->begin(), text->end());
    }
  } else if (b.location.starts_with("{ServerData}")) {
    error = "the remote location " + b.location + " was never pointed at a server";
    return false;
  } else if (IsHttp(b.location)) {
    bytes = ReadFile(CacheFileFor(b.location));
  } else {
    bytes = ReadFile(b.location);
  }
  if (!bytes) {
    error = "bundle not found: " + b.location;
    return false;
  }
  std::optional<BundleContents> contents = ReadBundle(*bytes, &error);
  if (!contents) {
    error += " (" + b.location + ")";
    return false;
  }
  b.contents = std::move(contents);
  return true;
}

// Returns the asset's object, decoding it on first use and keeping it in the bundle's decoded map.
// The void pointer carries no type, so kind tells the caller what it may be cast to. A template
// that does not parse gives null with error set, and is not cached.
std::shared_ptr<void> AssetSystem::Decode(int index, const BundleEntry& e, AssetKind& kind, std::string& error) {
  Bundle& b = *m_bundles[index];
  if (auto it = b.decoded.find(e.key); it != b.decoded.end()) {
    kind = it->second.second;
    return it->second.first;
  }
  kind = e.kind;
  std::shared_ptr<void> object;
  switch (e.kind) {
    case AssetKind::Text: object = std::make_shared<TextAsset>(e.key, e.payload); break;
    case AssetKind::Texture:
    case AssetKind::Sprite: {
      uint32_t w, h;
      std::span<const uint8_t> rgba;
      DecodeImagePayload(e.payload, w, h, rgba);
      auto tex = std::make_shared<Texture2D>(static_cast<int>(w), static_cast<int>(h), TextureFormat::RGBA32);
      tex->LoadRawTextureData(rgba);
      tex->Apply();
      tex->SetName(e.key);
      if (e.kind == AssetKind::Texture) object = tex;
      else object = std::make_shared<Sprite>(e.key, tex);
      break;
    }
    case AssetKind::ObjectTemplate:
      try {
        object = std::make_shared<ObjectTemplate>(e.key, std::string(e.payload.begin(), e.payload.end()));
      } catch (const std::exception& ex) {
        error = ex.what();
        return nullptr;
      }
      break;
    default: object = std::make_shared<DataAsset>(e.key, e.kind, e.payload); break;
  }
  b.decoded[e.key] = {object, e.kind};
  return object;
}

// Only queues the operation; even an unknown key is reported later, from Advance, which leaves the
// caller time to subscribe to Completed.
AsyncOperationHandle AssetSystem::LoadAssetAsync(const std::string& key, std::optional<AssetKind> expected) {
  auto op = std::make_shared<AssetOperation>(AssetOperation::Type::Load, key);
  op->m_expected = expected;
  m_pending.push_back(op);
  return op;
}

AsyncOperationHandle AssetSystem::InstantiateAsync(const std::string& key, Transform* parent, bool, bool) {
  auto op = std::make_shared<AssetOperation>(AssetOperation::Type::Instantiate, key);
  op->m_expected = AssetKind::ObjectTemplate;
  op->m_parent = parent;
  // Remembered separately because a null m_parent at instantiation time could mean either that no
  // parent was given or that it has since been destroyed.
  op->m_hasParent = parent != nullptr;
  m_pending.push_back(op);
  return op;
}

AsyncOperationHandle AssetSystem::GetDownloadSizeAsync(const std::string& key) {
  auto op = std::make_shared<AssetOperation>(AssetOperation::Type::DownloadSize, key);
  m_pending.push_back(op);
  return op;
}

AsyncOperationHandle AssetSystem::DownloadDependenciesAsync(const std::string& key) {
  auto op = std::make_shared<AssetOperation>(AssetOperation::Type::Download, key);
  m_pending.push_back(op);
  return op;
}

// Takes one operation as far as it can go now. Without block it returns while downloads are
// running and starts over on the next Update, which is harmless because finished steps are
// recognised and skipped. With block it waits for each download in turn.
void AssetSystem::Advance(const AsyncOperationHandle& given, bool block) {
  // The pending entry owns the operation (WaitForCompletion passes a non-owning pointer).
  AsyncOperationHandle op = given;
  for (auto& p : m_pending)
    if (p.get() == given.get()) op = p;
  if (op->IsDone()) return;
  EnsureCatalog();
  int bundle = BundleOf(op->m_key);
  if (bundle < 0) return Fail(op, "no asset has the key \"" + op->m_key + "\"");
  std::vector<int> needed;
  Needed(bundle, needed);
  if (op->m_type == AssetOperation::Type::DownloadSize) {
    int64_t total = 0;
    for (int i : needed) {
      const Bundle& b = *m_bundles[i];
      // Bundles already open or in the cache cost nothing, so only what would really be
      // transferred is added up.
      if (IsHttp(b.location) && !b.contents && !std::filesystem::exists(CacheFileFor(b.location))) total += b.size;
    }
    op->m_downloadSize = total;
    return Finish(op);
  }
  std::string error;
  size_t fetched = 0;
  for (int i : needed) {
    // An unfinished bundle does not stop the loop, so the first pass starts all the downloads side
    // by side.
    if (Fetch(i, block, error)) ++fetched;
    if (!error.empty()) return Fail(op, error);
  }
  // Fetching accounts for at most 0.9 of the progress: two of three bundles ready gives 0.6.
  op->m_percent = needed.empty() ? 0 : 0.9f * static_cast<float>(fetched) / static_cast<float>(needed.size());
  if (fetched < needed.size()) return;  // downloads still running
  if (op->m_type == AssetOperation::Type::Download) return Finish(op);
  for (int i : needed)
    if (!Open(i, error)) return Fail(op, error);
  const BundleEntry* entry = nullptr;
  for (const BundleEntry& e : m_bundles[bundle]->contents->assets)
    if (e.key == op->m_key) entry = &e;
  if (!entry) return Fail(op, "the bundle " + m_bundles[bundle]->location + " holds no asset \"" + op->m_key + "\"");
  AssetKind kind;
  std::shared_ptr<void> object = Decode(bundle, *entry, kind, error);
  if (!object) return Fail(op, error);
  // A sprite is accepted where a texture was asked for; m_resultKind still reports Sprite, the
  // object's real type. This check also makes the cast to ObjectTemplate below valid, since
  // InstantiateAsync always expects that kind.
  if (op->m_expected && *op->m_expected != kind &&
      !(*op->m_expected == AssetKind::Texture && kind == AssetKind::Sprite)) {
    return Fail(op, "the asset \"" + op->m_key + "\" is a " + AssetKindName(kind) + ", not a " + AssetKindName(*op->m_expected));
  }
  // One reference on every bundle it needs.
  for (int i : needed) ++m_bundles[i]->refs;
  auto& record = m_assets[object.get()];
  if (!record) {
    record = std::make_unique<Loaded>();
    record->object = object;
    record->bundles = needed;
  }
  // Bundle counts and record count rise together, after the checks above, so the earlier failures
  // have nothing to undo.
  ++record->refs;
  op->m_bundles = needed;
  if (op->m_type == AssetOperation::Type::Instantiate) {
    auto tmpl = std::static_pointer_cast<ObjectTemplate>(object);
    Transform* parent = op->m_parent.Get();
    if (op->m_hasParent && !parent) {
      // Gives back the references just taken, since the operation fails without an instance to
      // release later. The local object pointer keeps the template alive meanwhile.
      Release(object.get());
      return Fail(op, "the parent of the instance of \"" + op->m_key + "\" was destroyed");
    }
    int owner = bundle;
    // Resolves sprite names during instantiation, in the template's own bundle only and not in its
    // dependencies; a name not found there gives null. It reads contents directly, which the
    // reference taken above keeps loaded.
    GameObject* instance = tmpl->Instantiate(parent, [this, owner](const std::string& spriteKey) -> std::shared_ptr<Sprite> {
      for (const BundleEntry& e : m_bundles[owner]->contents->assets) {
        if (e.key != spriteKey || e.kind != AssetKind::Sprite) continue;
        AssetKind k;
        std::string err;
        return std::static_pointer_cast<Sprite>(Decode(owner, e, k, err));
      }
      return nullptr;
    });
    op->m_instance = instance;
    m_instances[instance->GetInstanceID()] = object.get();
  }
  // An instantiation exposes no result, so ReleaseHandle leaves its reference alone;
  // ReleaseInstance returns it.
  op->m_result = op->m_type == AssetOperation::Type::Instantiate ? nullptr : object;
  op->m_resultKind = kind;
  Finish(op);
}

void AssetSystem::Finish(const AsyncOperationHandle& op) {
  op->m_status = AsyncOperationStatus::Succeeded;
  Complete(op);
}

// The status and error are set before the handler runs, so it sees a failed operation; waiters and
// Completed subscribers are notified after it.
void AssetSystem::Fail(const AsyncOperationHandle& op, std::string error) {
  op->m_status = AsyncOperationStatus::Failed;
  op->m_error = std::move(error);
  if (Handler()) Handler()(op, op->m_error);
  else Log::Error("[AssetSystem] " + op->m_error);
  Complete(op);
}

// Leaves the queue before anyone is notified, so callbacks find the operation no longer pending.
// m_finished makes the notification happen once.
void AssetSystem::Complete(const AsyncOperationHandle& op) {
  std::erase_if(m_pending, [&](auto& p) { return p.get() == op.get(); });
  if (op->m_finished) return;
  op->m_finished = true;
  op->m_done.TrySetResult();
  op->Completed.Raise(op.get());
}

void AssetSystem::Update() {
  // Works on a copy because Advance erases finished operations from m_pending and callbacks may
  // queue new ones. Those wait for the next Update.
  std::vector<AsyncOperationHandle> pending = m_pending;
  for (auto& op : pending) Advance(op, false);
}

// At zero the contents and decoded objects are dropped, though an object someone still shares
// survives. The next load reads the bundle again.
void AssetSystem::Unref(int index) {
  Bundle& b = *m_bundles[index];
  if (b.refs > 0 && --b.refs == 0) {
    b.contents.reset();
    b.decoded.clear();
  }
}

// Undoes one load: one reference on each recorded bundle and one on the record. An address without
// a record returns false and changes nothing.
bool AssetSystem::Release(const void* asset) {
  auto it = m_assets.find(asset);
  if (it == m_assets.end()) return false;
  for (int i : it->second->bundles)
    if (i < static_cast<int>(m_bundles.size())) Unref(i);
  if (--it->second->refs == 0) m_assets.erase(it);
  return true;
}

// Calling this again on the same handle does nothing, so one handle cannot give back more than the
// one reference its load took.
void AssetSystem::ReleaseHandle(const AsyncOperationHandle& handle) {
  if (!handle || handle->m_released) return;
  handle->m_released = true;
  if (handle->m_type == AssetOperation::Type::Load && handle->m_result) Release(handle->m_result.get());
}

// Only instances made by InstantiateAsync are known here; others return false and are not
// destroyed. The entry goes first, so a second call for the same instance cannot release the
// template twice.
bool AssetSystem::ReleaseInstance(GameObject* instance) {
  if (!instance) return false;
  auto it = m_instances.find(instance->GetInstanceID());
  if (it == m_instances.end()) return false;
  const void* tmpl = it->second;
  m_instances.erase(it);
  Object::Destroy(instance);
  Release(tmpl);
  return true;
}

// Zero stands both for an unreferenced bundle and for a location the catalog does not contain.
int AssetSystem::BundleReferenceCount(const std::string& location) const {
  for (const auto& b : m_bundles)
    if (b->location == location) return b->refs;
  return 0;
}

size_t AssetSystem::LoadedBundleCount() const {
  size_t n = 0;
  for (const auto& b : m_bundles) n += b->contents ? 1 : 0;
  return n;
}

}  // namespace Platform
