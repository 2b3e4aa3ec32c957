#pragma once
// Module loader of the main script environment: built-in resources first, then the preload cache,
// then files (through FileExtension, so also inside the package). `LoadRootFiles` reads every "*.js"
// file of the root tree ahead of the environment's module loads. Main thread only; the preload's
// reads run on worker threads and hand their texts back to the main thread.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Task.h"
#include "platform/script/ModuleLoader.h"
#include "startup/ModuleTextLookup.h"

namespace JavascriptUtils {

// One file of a preload: its read owns the file from open to close. Thread-safe: Close may come from
// the main thread while a worker reads; the read then stops and its text is dropped.
class PreloadReader {
 public:
  explicit PreloadReader(std::string path) : m_path(std::move(path)) {}
  const std::string& Path() const { return m_path; }
  void Close() { m_closed.store(true); }
  bool IsClosed() const { return m_closed.load(); }

 private:
  std::string m_path;
  std::atomic<bool> m_closed{false};
};

class JavascriptLoader : public Platform::ModuleLoader, public std::enable_shared_from_this<JavascriptLoader> {
 public:
  // Files read at the same time by a preload.
  static constexpr int PRELOAD_PARALLEL_READS = 4;

  explicit JavascriptLoader(std::string root)
      : m_Root(root), m_lookup(std::move(root), "[JavascriptLoader]", ModuleTextLookup::Files::ThroughPackage) {}

  bool FileExists(const std::string& modulePath) override;
  // `debugPath`: the file that was read (the package's copy of a built-in resource).
  std::string ReadFile(const std::string& modulePath, std::string& debugPath) override;

  // Replaces the cache by the texts of every "*.js" file under the root (depth first, each folder's
  // files before its subfolders). The task fails when the root is missing or a file cannot be read.
  // REQUIRES: the loader is owned by a shared_ptr (the preload keeps it alive until it ends).
  Platform::Task<void> LoadRootFiles();
  // Empties the cache; later reads fall through to the files.
  void ClearCacheFiles();
  // Closes the readers of the last preload (the list itself stays).
  void DestroyClear();

  // The files a preload reads, in its order.
  static std::vector<std::string> ListRootFiles(const std::string& root);

  const std::string& Root() const { return m_Root; }
  const std::optional<std::unordered_map<std::string, std::string>>& CacheFiles() const { return m_CacheFiles; }
  const std::optional<std::vector<std::shared_ptr<PreloadReader>>>& StreamReaders() const { return m_StreamReaders; }

 private:
  std::string m_Root;
  ModuleTextLookup m_lookup;
  std::optional<std::unordered_map<std::string, std::string>> m_CacheFiles;
  std::optional<std::vector<std::shared_ptr<PreloadReader>>> m_StreamReaders;
};

}  // namespace JavascriptUtils
