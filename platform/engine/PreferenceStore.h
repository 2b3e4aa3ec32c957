#pragma once
// The preference store: string, int and float values by key, kept as one file in the data folder.
// Main thread only.
//
// Changes are written at the end of the frame in which they were made (and at once by Save, and at
// shutdown), always whole and atomically: the new content goes to "<file>.tmp", is flushed to disk,
// then renamed over the file, so a crash leaves either the old or the new store, never a mix. A file
// that cannot be read back (damaged, truncated, foreign) is reported in the log, set aside as
// "<file>.damaged", and the store starts empty.
//
// File format (text, one record per value, binary-safe):
//   "GHPREFS 1\n"
//   then per entry: <kind s|i|f> ' ' <key byte count> ' ' <value byte count> '\n' <key> <value> '\n'
//   then "END " <entry count> ' ' <CRC-32 of everything before "END", 8 hex digits> '\n'
// Ints are decimal text, floats the shortest decimal text that reads back to the same float.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Platform {

using PreferenceValue = std::variant<std::string, int32_t, float>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

// Parsing and writing of the file content. Pure functions, thread-safe.
std::string SerializePreferences(const PreferenceMap& values);
// The values, or nullopt (and the reason in `error`) when the content is not a whole store file.
std::optional<PreferenceMap> ParsePreferences(std::string_view content, std::string* error = nullptr);

// The file operations the store needs, so tests can fail them at any step.
class PreferenceFiles {
 public:
  virtual ~PreferenceFiles() = default;
  // nullopt when the file does not exist; throws nothing.
  virtual std::optional<std::string> Read(const std::filesystem::path& path);
  // Writes `content` to `path` whole, flushes it to disk; false on any failure.
  virtual bool WriteAndSync(const std::filesystem::path& path, std::string_view content);
  virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to);
  virtual void Remove(const std::filesystem::path& path);
};

class PreferenceStore {
 public:
  // `file` empty: values stay in memory only. Reads the file at once.
  explicit PreferenceStore(std::filesystem::path file = {}, std::shared_ptr<PreferenceFiles> files = nullptr);
  ~PreferenceStore();

  static constexpr const char* kFileName = "prefs.dat";

  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  void SetString(std::string_view key, std::string value);
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes pending changes now. Returns false (and logs an error) when the write failed; the values
  // stay pending and the next write tries again.
  bool Save();
  // End of frame: writes pending changes. After a failed write it waits for the next change (or a
  // Save) before trying again, so a folder that cannot be written does not fill the log every frame.
  void Flush() {
    if (m_dirty && !m_writeFailed) Save();
  }
  bool HasPendingChanges() const { return m_dirty; }
  const std::filesystem::path& File() const { return m_file; }

 private:
  void Load();
  void Set(std::string_view key, PreferenceValue value);

  std::filesystem::path m_file;
  std::shared_ptr<PreferenceFiles> m_files;
  PreferenceMap m_values;
  bool m_dirty = false;
  bool m_writeFailed = false;
};

// Facade over the current engine's preference store. A value read with the wrong getter gives the
// default (as a string read of an int key gives the default).
class PlayerPrefs {
 public:
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static void SetString(std::string_view key, std::string value);
  static void SetInt(std::string_view key, int32_t value);
  static void SetFloat(std::string_view key, float value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();
};

}  // namespace Platform
