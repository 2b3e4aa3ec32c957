/*
 * Keeps compiled script data between runs in one pack file, looked up by a SHA-256 digest of the
 * text. The pack is read on the first Find or Put; both mark the entry they touch as used, and
 * Save writes back only the used ones. A damaged pack is dropped whole and rebuilt, so it costs
 * time but does not stop scripts.
 */
#include "platform/script/CodeCache.h"

#include <openssl/evp.h>
#include <v8.h>

#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/script/EnvCore.h"

namespace Platform::detail {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'G', 'H', 'C', 'C', 'A', 'C', 'H', '1'};

// "v8-<version>-<flags>", the flags as a short hash: caches of other flags are never read.
std::string GenerationName() {
  uint64_t h = 1469598103934665603ull;
  for (const char* flag : EngineFlags())
    for (const char* c = flag; *c; ++c) h = (h ^ static_cast<uint8_t>(*c)) * 1099511628211ull;
  // 16 hex digits and the terminating null.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return std::string("v8-") + v8::V8::GetVersion() + "-" + hex;
}

// Lowest byte first whatever the host's byte order: 300 (0x12C) is written as 2C 01 00 00.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

CodeCache::CodeCache(std::string folder) : m_folder(std::move(folder)) {
  if (!m_folder.empty()) m_pack = fs::path(m_folder) / GenerationName() / "modules.cache";
}

// The kind is hashed ahead of the text, so the same text under two kinds gets two different keys.
CodeCache::Key CodeCache::KeyOf(Kind kind, std::string_view text) {
  Key key{};
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  const uint8_t k = static_cast<uint8_t>(kind);
  unsigned int n = 0;
  if (ctx && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1 && EVP_DigestUpdate(ctx, &k, 1) == 1 &&
      EVP_DigestUpdate(ctx, text.data(), text.size()) == 1)
    EVP_DigestFinal_ex(ctx, key.data(), &n);
  EVP_MD_CTX_free(ctx);
  return key;
}

void CodeCache::Load() {
  // Set before the file is opened, so a missing or damaged pack is not read again on each lookup.
  m_loaded = true;
  std::ifstream in(m_pack, std::ios::binary);
  if (!in) return;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Layout: magic, then entries of key (32 bytes), length (4, little-endian) and data.
  auto damaged = [&] {
    m_entries.clear();
    // Makes Save replace the damaged file even if nothing is put afterwards.
    m_changed = true;
    Log::Warning("[ScriptEnv] the code cache " + m_pack.string() + " is damaged; it is rebuilt");
  };
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return damaged();
  size_t at = sizeof kMagic;
  while (at < bytes.size()) {
    // 32 bytes of key and 4 of length. `at` never passes the size, so the subtraction cannot wrap,
    // whereas adding a large `len` to `at` might.
    if (bytes.size() - at < 36) return damaged();
    Key key;
    std::memcpy(key.data(), bytes.data() + at, 32);
    uint32_t len = 0;
    for (int i = 0; i < 4; ++i) len |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 32 + i])) << (8 * i);
    at += 36;
    if (bytes.size() - at < len) return damaged();
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + at);
    m_entries[key].data.assign(p, p + len);
    at += len;
  }
}

// The result points into the entry: Drop of the same key ends it, and Put replaces its contents.
const std::vector<uint8_t>* CodeCache::Find(const Key& key) {
  if (!Enabled()) return nullptr;
  if (!m_loaded) Load();
  auto it = m_entries.find(key);
  if (it == m_entries.end()) return nullptr;
  it->second.used = true;
  return &it->second.data;
}

void CodeCache::Put(const Key& key, std::vector<uint8_t> data) {
  if (!Enabled()) return;
  // Load must come first: run later, it would overwrite this entry with the one on disk.
  if (!m_loaded) Load();
  Entry& e = m_entries[key];
  e.data = std::move(data);
  e.used = true;
  m_changed = true;
}

void CodeCache::Drop(const Key& key) {
  ++m_stats.rejected;
  if (m_entries.erase(key)) m_changed = true;
}

bool CodeCache::Save() {
  // If nothing was loaded, the entries say nothing about the file, which is left as it is.
  if (!Enabled() || !m_loaded) return true;
  // Entries nobody used in this run belong to texts that changed or went: they are not kept.
  for (const auto& [key, entry] : m_entries)
    if (!entry.used) m_changed = true;
  if (!m_changed) return true;
  std::string out(kMagic, sizeof kMagic);
  for (const auto& [key, entry] : m_entries) {
    if (!entry.used) continue;
    out.append(reinterpret_cast<const char*>(key.data()), key.size());
    PutU32(out, static_cast<uint32_t>(entry.data.size()));
    out.append(reinterpret_cast<const char*>(entry.data.data()), entry.data.size());
  }
  std::error_code ec;
  fs::create_directories(m_pack.parent_path(), ec);
  // Written beside the pack and then renamed over it, so a failed write leaves the previous pack
  // intact.
  fs::path tmp = m_pack;
  tmp += ".tmp";
  {
    std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) {
      Log::Warning("[ScriptEnv] cannot write the code cache " + tmp.string());
      fs::remove(tmp, ec);
      return false;
    }
  }
  fs::rename(tmp, m_pack, ec);
  if (ec) {
    Log::Warning("[ScriptEnv] cannot replace the code cache " + m_pack.string() + ": " + ec.message());
    fs::remove(tmp, ec);
    return false;
  }
  // Reached only after the rename, so a failed save is tried again by the next call.
  m_changed = false;
  return true;
}

}  // namespace Platform::detail
