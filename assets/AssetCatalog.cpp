/*
 * Turns catalog text into an index of bundle keys and writes changed locations back into the
 * parsed JSON. The two setters fill static state, the local side for comparison and the remote
 * side as the document to rewrite; CheckUpdateCatalog needs the remote one, picks the entries to
 * download, rewrites them by their position in the id array and then drops both sides.
 * ReplaceRemoteRuntimePath and InitResourcePath work on a document of their own and share just the
 * "_HD" list with the rest.
 */
#include "assets/AssetCatalog.h"

#include <charconv>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

std::shared_ptr<CatalogDocument> AssetCatalog::m_LocalCatalog;
std::shared_ptr<CatalogDocument> AssetCatalog::m_RemoteCatalog;
std::shared_ptr<AssetCatalog::BundleIndex> AssetCatalog::m_LocalBundlePathDataList;
std::shared_ptr<AssetCatalog::BundleIndex> AssetCatalog::m_RemoteBundlePathDataList;
// These strings are built during static initialisation, so InitBundlePath must not be called from
// another file's static initialisers, where they may not exist yet.
const std::string AssetCatalog::m_LocalRuntimePath = AssetCatalog::kLocalRuntimePath;
const std::string AssetCatalog::m_RemoteRuntimePath = AssetCatalog::kRemoteRuntimePath;
std::shared_ptr<std::vector<std::string>> AssetCatalog::m_HDResourcePaths;

namespace {

void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
  // An empty search text is found at every position, so the loop below would never end.
  if (what.empty()) return;
  size_t at = 0;
  while ((at = s.find(what, at)) != std::string::npos) {
    s.replace(at, what.size(), with);
    // Continues behind the inserted text, so a replacement that contains the search text is not
    // replaced again.
    at += with.size();
  }
}

std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Runs one step past the end so that the last part is added too: "a__b" gives "a", "" and "b",
  // and an empty text gives one empty part. The parts are views into the caller's text and must
  // not outlive it.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::string Extension(const std::string& location) {
  std::string_view name(location);
  // The folders are cut off first, so a dot in a folder name does not count: "a.bundle/b" has no
  // extension. The result keeps its dot, and of several extensions the last one wins.
  if (size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string Seconds() {
  float t = Platform::Engine::Current() ? Platform::Time::RealtimeSinceStartup() : 0.0f;
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, t);
  // to_chars writes no terminating zero, so the end of the text comes from r.ptr.
  return std::string(buf, r.ptr);
}

// An id that is not a string becomes empty text, which is neither a bundle nor an "_HD" id, so the
// loops over the ids pass it by.
std::string Text(const rapidjson::Value& v) { return v.IsString() ? std::string(v.GetString(), v.GetStringLength()) : std::string(); }

bool IsHdId(const std::string& id) { return !AssetCatalog::IsBundle(id) && id.find("_HD") != std::string::npos; }

// The index of `ids` (and its "_HD" list when asked); throws on a duplicate key, leaving nothing.
std::shared_ptr<AssetCatalog::BundleIndex> BuildIndex(const rapidjson::Value& ids, const char* call,
                                                      std::vector<std::string>* hd) {
  auto index = std::make_shared<AssetCatalog::BundleIndex>();
  for (rapidjson::SizeType i = 0; i < ids.Size(); ++i) {
    std::string id = Text(ids[i]);
    if (AssetCatalog::IsBundle(id)) {
      // The position counts all ids, not just bundles, because CheckUpdateCatalog uses it to find
      // the id in the array again.
      AssetCatalog::BundlePathData data = AssetCatalog::InitBundlePath(static_cast<int32_t>(i), id);
      // Copied before the move below, which empties the record even when Add refuses it; the error
      // text still needs the key.
      std::string key = data.resPath;
      if (!index->Add(std::move(data))) {
        throw std::runtime_error(std::string("[AssetCatalog] ") + call +
                                 ": An item with the same key has already been added. Key: " + key);
      }
    } else if (hd && IsHdId(id)) {
      hd->push_back(std::move(id));
    }
  }
  return index;
}

// Meaningful only for an entry with a known root; without one it would be "//", so callers check
// the root first.
std::string Prefix(const AssetCatalog::BundlePathData& d) { return d.runtimeRoot + "/" + d.platform + "/"; }

}  // namespace

bool AssetCatalog::BundleIndex::Add(BundlePathData data) {
  // The size before the push is the position the new entry will get. Storing positions rather than
  // pointers keeps the map valid when the vector grows, but a pointer returned by Find does not
  // survive a later Add.
  auto [it, fresh] = m_byKey.emplace(data.resPath, m_entries.size());
  if (!fresh) return false;
  m_entries.push_back(std::move(data));
  return true;
}

const AssetCatalog::BundlePathData* AssetCatalog::BundleIndex::Find(const std::string& key) const {
  auto it = m_byKey.find(key);
  return it == m_byKey.end() ? nullptr : &m_entries[it->second];
}

bool AssetCatalog::IsBundle(const std::string& location) { return Extension(location) == ".bundle"; }

AssetCatalog::BundlePathData AssetCatalog::InitBundlePath(int32_t index, const std::string& path) {
  BundlePathData d;
  d.path = path;
  d.index = index;
  size_t slash = path.rfind('/');
  d.name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The hash is what follows the last underscore: "a_b_12.bundle" splits into "a", "b" and
  // "12.bundle", which gives the hash "12". A name without an underscore has an empty hash.
  std::vector<std::string_view> parts = Split(d.name, '_');
  if (parts.size() >= 2) {
    d.hash = std::string(parts.back());
    ReplaceAll(d.hash, Extension(d.name), "");
  }
  std::vector<std::string_view> segments = Split(path, '/');
  if (segments.size() >= 2) {
    if (segments[0] == m_LocalRuntimePath) {
      d.runtimeRoot = std::string(segments[0]);
      d.platform = std::string(segments[1]);
    } else if (segments[0] == m_RemoteRuntimePath) {
      d.runtimeRoot = std::string(segments[0]);
      d.platform = std::string(segments[1]);
      d.isRemote = true;
    }
  }
  if (!d.runtimeRoot.empty()) {
    d.resPath = path;
    ReplaceAll(d.resPath, Prefix(d), "");
    // With root, platform and hash gone, two builds of a bundle share one key: changed_bbb.bundle
    // and changed_ccc.bundle both become changed.bundle, and their hashes tell them apart.
    if (!d.hash.empty()) ReplaceAll(d.resPath, "_" + d.hash, "");
  } else {
    d.resPath = path;  // no known root: the location itself is the key
  }
  return d;
}

void AssetCatalog::SetLocalCatalog(const std::string& text) {
  m_LocalCatalog = CatalogDocument::Parse(text);
  const rapidjson::Value* ids = m_LocalCatalog->InternalIds();
  if (!ids) {
    Platform::Log::Error("[AssetCatalog] SetLocalCatalog error:internalIds == null");
    return;
  }
  m_LocalBundlePathDataList = BuildIndex(*ids, "SetLocalCatalog", nullptr);
}

void AssetCatalog::SetRemoteCatalog(const std::string& text) {
  m_RemoteCatalog = CatalogDocument::Parse(text);
  const rapidjson::Value* ids = m_RemoteCatalog->InternalIds();
  if (!ids) {
    Platform::Log::Error("[AssetCatalog] SetRemoteCatalog error:internalIds == null");
    return;
  }
  // Filled aside and published after BuildIndex returns, so a duplicate key leaves the previous
  // list in place. Callers that hold the previous list keep it unchanged.
  auto hd = std::make_shared<std::vector<std::string>>();
  m_RemoteBundlePathDataList = BuildIndex(*ids, "SetRemoteCatalog", hd.get());
  m_HDResourcePaths = std::move(hd);
}

std::optional<std::string> AssetCatalog::CheckUpdateCatalog(const std::string& remoteResBaseURL) {
  Platform::Log::Info("[AssetCatalog] CheckUpdateCatalog Start" + Seconds());
  if (!m_RemoteCatalog) throw std::logic_error("[AssetCatalog] CheckUpdateCatalog: no remote catalog is set");
  rapidjson::Value* ids = m_RemoteCatalog->InternalIds();
  if (!ids) {
    Platform::Log::Error("[AssetCatalog] CheckUpdateCatalog error:internalIds == null");
    return std::nullopt;
  }
  if (!m_RemoteBundlePathDataList) throw std::logic_error("[AssetCatalog] CheckUpdateCatalog: the remote catalog has no index");
  // Choosing is finished before any id is rewritten, so the throw for a missing local index leaves
  // the document untouched. The pointers lead into the remote index, which must stay as it is
  // until the rewrite is done.
  std::vector<const BundlePathData*> chosen;
  for (const BundlePathData& entry : m_RemoteBundlePathDataList->Entries()) {
    if (entry.isRemote) {
      Platform::Log::Info("[AssetCatalog] CheckUpdateCatalog isRemote\n" + entry.path);
      chosen.push_back(&entry);
      continue;
    }
    if (entry.runtimeRoot.empty()) continue;  // no known root: left as it is
    if (!m_LocalBundlePathDataList) {
      throw std::logic_error("[AssetCatalog] CheckUpdateCatalog: no local catalog is set");
    }
    const BundlePathData* local = m_LocalBundlePathDataList->Find(entry.resPath);
    // Two empty hashes count as equal, so a bundle without a hash stays packaged whenever the
    // package has its key.
    if (local && !local->isRemote && local->hash == entry.hash) continue;
    chosen.push_back(&entry);
  }
  rapidjson::Document::AllocatorType& alloc = m_RemoteCatalog->Root().GetAllocator();
  for (const BundlePathData* entry : chosen) {
    std::string location = entry->path;
    ReplaceAll(location, Prefix(*entry), remoteResBaseURL);
    Platform::Log::Info(entry->path + "\n" + location);
    if (entry->index >= 0 && static_cast<rapidjson::SizeType>(entry->index) < ids->Size()) {
      (*ids)[entry->index].SetString(location.data(), static_cast<rapidjson::SizeType>(location.size()), alloc);
    }
  }
  // Written before the resets, because the ids, the allocator and the chosen entries belong to the
  // objects released below.
  std::string out = m_RemoteCatalog->Write();
  m_LocalCatalog.reset();
  m_RemoteCatalog.reset();
  m_LocalBundlePathDataList.reset();
  m_RemoteBundlePathDataList.reset();
  Platform::Log::Info("[AssetCatalog] CheckUpdateCatalog End" + Seconds());
  return out;
}

std::optional<std::string> AssetCatalog::ReplaceRemoteRuntimePath(const std::string& catalogText,
                                                                  const std::string& remoteResBaseURL) {
  std::shared_ptr<CatalogDocument> doc = CatalogDocument::Parse(catalogText);
  rapidjson::Value* ids = doc->InternalIds();
  if (!ids) {
    Platform::Log::Error("[AssetCatalog] ReplaceRemoteRuntimePath error:internalIds == null");
    return std::nullopt;
  }
  auto hd = std::make_shared<std::vector<std::string>>();
  rapidjson::Document::AllocatorType& alloc = doc->Root().GetAllocator();
  for (rapidjson::SizeType i = 0; i < ids->Size(); ++i) {
    std::string id = Text((*ids)[i]);
    if (IsBundle(id)) {
      // No index is built here, so the same bundle may appear twice, and both places are
      // rewritten.
      BundlePathData d = InitBundlePath(static_cast<int32_t>(i), id);
      if (!d.isRemote) continue;
      std::string location = id;
      ReplaceAll(location, Prefix(d), remoteResBaseURL);
      Platform::Log::Info("[AssetCatalog] ReplaceRemoteRuntimePath\n" + id + "\n" + location);
      (*ids)[i].SetString(location.data(), static_cast<rapidjson::SizeType>(location.size()), alloc);
    } else if (IsHdId(id)) {
      hd->push_back(std::move(id));
    }
  }
  // Reached only when the id array exists, so a call that returns null keeps the earlier list.
  m_HDResourcePaths = std::move(hd);
  return doc->Write();
}

void AssetCatalog::InitResourcePath(const std::string& catalogText) {
  std::shared_ptr<CatalogDocument> doc = CatalogDocument::Parse(catalogText);
  const rapidjson::Value* ids = doc->InternalIds();
  if (!ids) {
    Platform::Log::Error("[AssetCatalog] InitResourcePath error:internalIds == null");
    return;
  }
  auto hd = std::make_shared<std::vector<std::string>>();
  for (rapidjson::SizeType i = 0; i < ids->Size(); ++i) {
    std::string id = Text((*ids)[i]);
    if (IsHdId(id)) hd->push_back(std::move(id));
  }
  m_HDResourcePaths = std::move(hd);
}

void AssetCatalog::ResetForTesting() {
  m_LocalCatalog.reset();
  m_RemoteCatalog.reset();
  m_LocalBundlePathDataList.reset();
  m_RemoteBundlePathDataList.reset();
  // CheckUpdateCatalog leaves this list alone, so it has to be dropped here for a fresh start.
  m_HDResourcePaths.reset();
}
