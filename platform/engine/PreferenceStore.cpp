/*
 * Keeps typed key/value preferences in memory and stores them as one checksummed text file.
 * Loading happens in the constructor: the file is read and parsed as a whole, and one that does
 * not parse is set aside while the store starts empty. Setters and deletions change the map and
 * mark it dirty; nothing reaches the disk until Save, which writes a temporary file, syncs it and
 * renames it over the real one. File access goes through a PreferenceFiles object that can be
 * supplied from outside, and the static PlayerPrefs calls forward to the current engine's store.
 */
#include "platform/engine/PreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Platform {
namespace {

constexpr std::string_view kMagic = "GHPREFS 1\n";
// Looked for at record boundaries only. A record starts with 's', 'i' or 'f', so it cannot be
// mistaken for the trailer, and "END " inside a value is skipped by its length.
// SerializePreferences spells the same word in its format string, so the two must change together.
constexpr std::string_view kEnd = "END ";

uint32_t Crc(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes 32-bit lengths; feed large inputs in pieces.
  while (!bytes.empty()) {
    // A piece is at most 1 GiB, which fits zlib's length type; passing the running crc along gives
    // the same result as one pass.
    uInt n = static_cast<uInt>(std::min<size_t>(bytes.size(), 1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), n);
    bytes.remove_prefix(n);
  }
  return static_cast<uint32_t>(crc);
}

// to_chars without a precision writes the shortest text that reads back as the same float,
// whatever the locale: 0.1f becomes "0.1".
std::string FloatText(float f) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}

// Reads an unsigned decimal (no sign, no leading '+', at least one digit) up to `stop`.
bool ReadCount(std::string_view& in, char stop, uint64_t& out) {
  size_t i = 0;
  uint64_t v = 0;
  while (i < in.size() && in[i] >= '0' && in[i] <= '9') {
    // Stops before v * 10 + 9 could wrap around, since a wrapped length would pass the later
    // bounds checks.
    if (v > (UINT64_MAX - 9) / 10) return false;
    v = v * 10 + static_cast<uint64_t>(in[i] - '0');
    ++i;
  }
  // The limit of 20 digits also stops long runs of leading zeros, which the overflow check above
  // does not catch. `in` and `out` stay untouched on failure.
  if (i == 0 || i > 20 || i >= in.size() || in[i] != stop) return false;
  in.remove_prefix(i + 1);
  out = v;
  return true;
}

std::nullopt_t Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

// Each record is a header "kind keyLength valueLength" followed by the raw bytes. Key "hp" with
// the int 42 becomes "i 2 2", a newline, "hp42" and a newline. Because lengths are stated, keys
// and strings may hold spaces and newlines.
std::string SerializePreferences(const PreferenceMap& values) {
  std::string out(kMagic);
  for (const auto& [key, value] : values) {
    char kind;
    std::string text;
    if (auto s = std::get_if<std::string>(&value)) {
      kind = 's';
      text = *s;
    } else if (auto i = std::get_if<int32_t>(&value)) {
      kind = 'i';
      text = std::to_string(*i);
    } else {
      kind = 'f';
      text = FloatText(std::get<float>(value));
    }
    out += kind;
    out += ' ';
    out += std::to_string(key.size());
    out += ' ';
    out += std::to_string(text.size());
    out += '\n';
    out += key;
    out += text;
    out += '\n';
  }
  char trailer[64];
  // The checksum covers the magic line and the records but not the trailer. Its fixed 8 hex digits
  // plus the newline are the 9 bytes the parser expects at the end.
  std::snprintf(trailer, sizeof trailer, "END %zu %08x\n", values.size(), Crc(out));
  out += trailer;
  return out;
}

// All or nothing: the first problem returns nullopt with a reason, and no partial map gets out.
std::optional<PreferenceMap> ParsePreferences(std::string_view content, std::string* error) {
  std::string_view in = content;
  if (in.substr(0, kMagic.size()) != kMagic) return Fail(error, "not a preference file");
  in.remove_prefix(kMagic.size());
  PreferenceMap values;
  while (true) {
    if (in.substr(0, kEnd.size()) == kEnd) break;
    if (in.size() < 2) return Fail(error, "truncated");
    char kind = in[0];
    if ((kind != 's' && kind != 'i' && kind != 'f') || in[1] != ' ') return Fail(error, "bad record");
    in.remove_prefix(2);
    uint64_t keyLen = 0, valueLen = 0;
    if (!ReadCount(in, ' ', keyLen) || !ReadCount(in, '\n', valueLen)) return Fail(error, "bad record lengths");
    // Written as subtractions because keyLen + valueLen could overflow. With 5 bytes left and
    // lengths 2 and 2, 1 byte remains for the closing newline, which is just enough.
    if (keyLen > in.size() || valueLen > in.size() - keyLen || in.size() - keyLen - valueLen < 1)
      return Fail(error, "truncated");
    std::string key(in.substr(0, keyLen));
    std::string_view text = in.substr(keyLen, valueLen);
    if (in[keyLen + valueLen] != '\n') return Fail(error, "bad record end");
    in.remove_prefix(keyLen + valueLen + 1);
    PreferenceValue value;
    if (kind == 's') {
      value = std::string(text);
    } else if (kind == 'i') {
      int32_t v = 0;
      auto r = std::from_chars(text.data(), text.data() + text.size(), v);
      // from_chars stops at the first character it cannot use, so the end pointer is compared as
      // well; "12x" is refused rather than read as 12.
      if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
        return Fail(error, "bad int value");
      value = v;
    } else {
      float v = 0;
      auto r = std::from_chars(text.data(), text.data() + text.size(), v);
      if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
        return Fail(error, "bad float value");
      value = v;
    }
    if (!values.emplace(std::move(key), std::move(value)).second) return Fail(error, "duplicate key");
  }
  // Must be taken before the "END " prefix is removed: it marks the exact range the writer
  // computed its checksum over.
  size_t bodySize = content.size() - in.size();
  in.remove_prefix(kEnd.size());
  uint64_t count = 0;
  if (!ReadCount(in, ' ', count) || count != values.size()) return Fail(error, "bad entry count");
  // An exact size also refuses anything appended after the trailer.
  if (in.size() != 9 || in[8] != '\n') return Fail(error, "bad trailer");
  uint32_t crc = 0;
  auto r = std::from_chars(in.data(), in.data() + 8, crc, 16);
  if (r.ec != std::errc() || r.ptr != in.data() + 8) return Fail(error, "bad checksum text");
  if (crc != Crc(content.substr(0, bodySize))) return Fail(error, "checksum mismatch");
  return values;
}

// ---- file operations

std::optional<std::string> PreferenceFiles::Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream data;
  // An empty file gives an empty string, not nullopt, so Load treats it as damaged rather than
  // missing.
  data << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(data).str();
}

bool PreferenceFiles::WriteAndSync(const std::filesystem::path& path, std::string_view content) {
  // Mode 0600 limits a newly created file to its owner; an existing file keeps its mode.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    // A write may be interrupted or take just part of the data, so the loop repeats with what is
    // left.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must be on disk before the caller renames the file, or a crash could leave the final
  // name pointing at incomplete content. close comes first in the next expression so that it runs
  // even when fsync failed.
  bool ok = ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  return ok;
}

bool PreferenceFiles::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return false;
  // Make the rename itself durable.
  int dir = ::open(to.parent_path().empty() ? "." : to.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The rename has already taken effect here, so a folder that cannot be opened does not turn the
  // result into a failure.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void PreferenceFiles::Remove(const std::filesystem::path& path) {
  // The error_code overload does not throw on a file system error, so removing a file that is not
  // there is harmless.
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

// ---- store

PreferenceStore::PreferenceStore(std::filesystem::path file, std::shared_ptr<PreferenceFiles> files)
    : m_file(std::move(file)), m_files(files ? std::move(files) : std::make_shared<PreferenceFiles>()) {
  // Needs m_file and m_files, both set by now; a null `files` has been replaced with the default
  // implementation.
  Load();
}

PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::Load() {
  // An empty path means a store that lives in memory only.
  if (m_file.empty()) return;
  std::filesystem::path tmp = m_file;
  tmp += ".tmp";
  m_files->Remove(tmp);  // a write that never reached its rename
  std::optional<std::string> content = m_files->Read(m_file);
  if (!content) return;
  std::string why;
  if (auto values = ParsePreferences(*content, &why)) {
    m_values = std::move(*values);
    return;
  }
  std::filesystem::path aside = m_file;
  aside += ".damaged";
  Log::Error("[PlayerPrefs] the preference file " + m_file.string() + " is damaged (" + why + "); it was moved to " +
             aside.string() + " and the store starts empty");
  if (!m_files->Rename(m_file, aside)) m_files->Remove(m_file);
}

// Marks the store dirty for real changes only; setting an equal value returns early. The variant
// compares its type too, so replacing the int 1 with the float 1.0 counts as a change. A change
// also clears the mark of an earlier failed write.
void PreferenceStore::Set(std::string_view key, PreferenceValue value) {
  auto it = m_values.find(key);
  if (it == m_values.end()) {
    m_values.emplace(std::string(key), std::move(value));
  } else if (it->second != value) {
    it->second = std::move(value);
  } else {
    return;
  }
  m_dirty = true;
  m_writeFailed = false;
}

// A value of another type counts as absent: after SetInt, GetString returns the default, and
// nothing is converted.
std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = m_values.find(key);
  if (it != m_values.end())
    if (auto s = std::get_if<std::string>(&it->second)) return *s;
  return std::string(defaultValue);
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
  auto it = m_values.find(key);
  if (it != m_values.end())
    if (auto v = std::get_if<int32_t>(&it->second)) return *v;
  return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = m_values.find(key);
  if (it != m_values.end())
    if (auto v = std::get_if<float>(&it->second)) return *v;
  return defaultValue;
}

void PreferenceStore::SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }
void PreferenceStore::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }
// True for a value of any type, so a key can be present while a getter of another type still
// returns its default.
bool PreferenceStore::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = m_values.find(key);
  if (it == m_values.end()) return;
  m_values.erase(it);
  m_dirty = true;
  m_writeFailed = false;
}

void PreferenceStore::DeleteAll() {
  if (m_values.empty()) return;
  m_values.clear();
  m_dirty = true;
  m_writeFailed = false;
}

// Writes the whole map, dirty or not. The previous file stays in place until the rename, so a
// failed write loses nothing already saved, and m_dirty keeps its value for a later attempt.
bool PreferenceStore::Save() {
  if (m_file.empty()) {
    m_dirty = false;
    return true;
  }
  std::filesystem::path tmp = m_file;
  tmp += ".tmp";
  std::string content = SerializePreferences(m_values);
  if (!m_files->WriteAndSync(tmp, content)) {
    Log::Error("[PlayerPrefs] cannot write " + tmp.string());
    m_files->Remove(tmp);
    m_writeFailed = true;
    return false;
  }
  if (!m_files->Rename(tmp, m_file)) {
    Log::Error("[PlayerPrefs] cannot replace " + m_file.string() + " with " + tmp.string());
    m_files->Remove(tmp);
    m_writeFailed = true;
    return false;
  }
  m_dirty = false;
  m_writeFailed = false;
  return true;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return CurrentEngine().GetPreferences().GetString(key, defaultValue);
}
int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
  return CurrentEngine().GetPreferences().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return CurrentEngine().GetPreferences().GetFloat(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string value) {
  CurrentEngine().GetPreferences().SetString(key, std::move(value));
}
void PlayerPrefs::SetInt(std::string_view key, int32_t value) { CurrentEngine().GetPreferences().SetInt(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { CurrentEngine().GetPreferences().SetFloat(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return CurrentEngine().GetPreferences().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { CurrentEngine().GetPreferences().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { CurrentEngine().GetPreferences().DeleteAll(); }
// The result is dropped here; a failed save shows in the log and in the store's own flags.
void PlayerPrefs::Save() { CurrentEngine().GetPreferences().Save(); }

}  // namespace Platform
