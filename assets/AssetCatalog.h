#pragma once
// Rewrites the bundle locations of asset catalogs (the catalog JSON's "m_InternalIds") so that after a
// hot update each bundle is read from the package when the packaged copy is current and from a
// download base address otherwise; collects the ids containing "_HD" that are not bundles. Works on
// JSON text only, never on files. Main thread only: all state is static and unlocked.
//
// A location is a bundle when its file name ends in ".bundle". Bundle locations start with the local
// root (kLocalRuntimePath, the asset system's placeholder for the package's bundle folder) or the remote
// root "{ServerData}", then a platform folder: {ServerData}/Android/ui/login_panel_9f8e7d.bundle has
// the hash 9f8e7d and the key ui/login_panel.bundle. A bundle location under neither root keeps its
// whole location as its key and is never rewritten.
//
// Documents are written back indented by two spaces, every member in its original order; numbers,
// strings and nesting are kept exactly (the reader validates UTF-8).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/CatalogDocument.h"

class AssetCatalog {
 public:
  // One parsed bundle location (a plain record).
  class BundlePathData {
   public:
    int32_t index = 0;
    std::string path;
    std::string platform;
    std::string hash;
    std::string runtimeRoot;
    std::string resPath;
    std::string name;
    bool isRemote = false;
  };

  // An index of bundle locations by key, in insertion order.
  class BundleIndex {
   public:
    // False (and nothing added) when the key is already there.
    bool Add(BundlePathData data);
    const BundlePathData* Find(const std::string& key) const;
    const std::vector<BundlePathData>& Entries() const { return m_entries; }
    size_t Size() const { return m_entries.size(); }

   private:
    std::vector<BundlePathData> m_entries;
    std::unordered_map<std::string, size_t> m_byKey;
  };

  static constexpr const char* kLocalRuntimePath = "{Platform.AssetSystem.RuntimePath}";
  static constexpr const char* kRemoteRuntimePath = "{ServerData}";

  AssetCatalog() = default;

  // Parse and keep the catalog, then build its bundle index (the remote side also its "_HD" list).
  // Throws std::runtime_error for text that is not a JSON object (the catalog then stays as it was)
  // and for a duplicate key (the catalog stays stored; the index and "_HD" list stay as they were).
  // A missing or non-array "m_InternalIds" is logged at error level and leaves the index as it was.
  static void SetLocalCatalog(const std::string& text);
  static void SetRemoteCatalog(const std::string& text);
  // The stored remote catalog with every bundle location that no current packaged copy serves pointed
  // at `remoteResBaseURL`; then forgets both catalogs and indexes. Null (and nothing forgotten) when
  // the remote catalog has no "m_InternalIds" array. Throws std::logic_error without a stored remote
  // catalog, or without a local index when a bundle is not remote.
  static std::optional<std::string> CheckUpdateCatalog(const std::string& remoteResBaseURL);
  // The given catalog with every remote bundle location pointed at the base address; builds the "_HD"
  // list. Null when it has no "m_InternalIds" array. Throws std::runtime_error for text that is not a
  // JSON object.
  static std::optional<std::string> ReplaceRemoteRuntimePath(const std::string& catalogText, const std::string& remoteResBaseURL);
  // Builds the "_HD" list of the given catalog.
  static void InitResourcePath(const std::string& catalogText);
  // The current "_HD" list itself; null before any was built.
  static std::shared_ptr<std::vector<std::string>> GetHDResourcePaths() { return m_HDResourcePaths; }

  static BundlePathData InitBundlePath(int32_t index, const std::string& path);
  static bool IsBundle(const std::string& location);

  // Forgets everything (tests and a fresh start).
  static void ResetForTesting();

  static std::shared_ptr<CatalogDocument> m_LocalCatalog;
  static std::shared_ptr<CatalogDocument> m_RemoteCatalog;
  static std::shared_ptr<BundleIndex> m_LocalBundlePathDataList;
  static std::shared_ptr<BundleIndex> m_RemoteBundlePathDataList;
  static const std::string m_LocalRuntimePath;
  static const std::string m_RemoteRuntimePath;
  static std::shared_ptr<std::vector<std::string>> m_HDResourcePaths;
};
