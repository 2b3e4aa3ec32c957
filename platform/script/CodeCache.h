#pragma once
// V8's code cache for an environment's modules, kept in a folder of its own (never the script tree):
// a second start deserialises what the first compiled instead of compiling it again.
//
// Entries are keyed by content: the SHA-256 of the module's kind and text, so a changed file simply
// misses. They live in one pack file per V8 version and flag set ("<folder>/v8-<version>-<flags>/
// modules.cache"); V8 checks each entry again when it is used and an entry it rejects is dropped. A
// damaged or foreign pack file is ignored (and replaced on the next write). Writes go through a
// temporary file and a rename. Main thread only.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::detail {

class CodeCache {
 public:
  using Key = std::array<uint8_t, 32>;
  enum class Kind : uint8_t { EsModule = 1, CommonJs = 2 };

  // `folder` empty: no cache (every call does nothing).
  explicit CodeCache(std::string folder);

  bool Enabled() const { return !m_folder.empty(); }
  static Key KeyOf(Kind kind, std::string_view text);
  // The cached data of a key, valid until the next Put, Drop or Save; null when there is none.
  const std::vector<uint8_t>* Find(const Key& key);
  void Put(const Key& key, std::vector<uint8_t> data);
  // V8 rejected the entry: it is not kept.
  void Drop(const Key& key);
  // Writes the entries used or made since the pack was read, when anything changed. Returns false
  // (and logs) when the pack cannot be written.
  bool Save();

  const std::filesystem::path& PackPath() const { return m_pack; }

  // What the cache did for this environment (tests, diagnostics).
  struct Stats {
    int hits = 0;      // entries V8 took
    int rejected = 0;  // entries V8 refused (dropped)
    int compiled = 0;  // modules compiled from source, whose code goes to the cache
  };
  Stats& GetStats() { return m_stats; }

 private:
  struct Entry {
    std::vector<uint8_t> data;
    bool used = false;
  };
  void Load();

  std::string m_folder;
  std::filesystem::path m_pack;
  bool m_loaded = false;
  bool m_changed = false;
  std::map<Key, Entry> m_entries;
  Stats m_stats;
};

}  // namespace Platform::detail
