/*
 * Writes and reads the bundle format: magic, version, two counts, dependency names, assets, and a
 * CRC-32 of everything before it, with all numbers little-endian. WriteBundle appends the parts in
 * that order; ReadBundle checks magic and checksum first, then walks the rest with a
 * bounds-checked Cursor and returns either a complete result or none. Both sides must change
 * together, since the layout exists only in their matching steps. Image payloads have a small
 * format of their own, which ReadBundle also verifies.
 */
#include "platform/assetsys/BundleFile.h"

#include <zlib.h>

#include <set>

namespace Platform {
namespace {

// Eight bytes without a terminating zero, so it is copied and compared by length, not as a C
// string.
constexpr char kMagic[8] = {'G', 'H', 'B', 'U', 'N', 'D', 'L', 'E'};

// Low byte first: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& o, uint16_t v) { o.insert(o.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(std::vector<uint8_t>& o, uint32_t v) {
  o.insert(o.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

// Reads forward through bytes it does not own. A failed read returns false and leaves both the
// position and the output untouched.
class Cursor {
 public:
  explicit Cursor(std::span<const uint8_t> b) : m_b(b) {}
  // m_at never passes the end, so the subtraction cannot wrap, whereas m_at + n could for a huge
  // n.
  bool Has(size_t n) const { return m_b.size() - m_at >= n; }
  bool U8(uint8_t& v) {
    if (!Has(1)) return false;
    v = m_b[m_at++];
    return true;
  }
  bool U16(uint16_t& v) {
    if (!Has(2)) return false;
    v = static_cast<uint16_t>(m_b[m_at] | (m_b[m_at + 1] << 8));
    m_at += 2;
    return true;
  }
  bool U32(uint32_t& v) {
    if (!Has(4)) return false;
    // Widened before shifting: a byte promotes to signed int, and 0x80 << 24 would not fit there.
    v = uint32_t(m_b[m_at]) | (uint32_t(m_b[m_at + 1]) << 8) | (uint32_t(m_b[m_at + 2]) << 16) | (uint32_t(m_b[m_at + 3]) << 24);
    m_at += 4;
    return true;
  }
  // `out` points into the source bytes and is valid only as long as they are.
  bool Bytes(size_t n, std::span<const uint8_t>& out) {
    if (!Has(n)) return false;
    out = m_b.subspan(m_at, n);
    m_at += n;
    return true;
  }
  size_t At() const { return m_at; }

 private:
  std::span<const uint8_t> m_b;
  size_t m_at = 0;
};

// Guards the cast to AssetKind in ReadBundle; a new kind outside 1 to 9 needs this range widened.
bool ValidKind(uint8_t k) { return k >= 1 && k <= 9; }

}  // namespace

const char* AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Text: return "text";
    case AssetKind::Texture: return "texture";
    case AssetKind::Sprite: return "sprite";
    case AssetKind::ObjectTemplate: return "object template";
    case AssetKind::Material: return "material";
    case AssetKind::Font: return "font";
    case AssetKind::SdfFont: return "SDF font";
    case AssetKind::AudioClip: return "audio clip";
    case AssetKind::Skeleton: return "skeleton data";
  }
  // Reached for a value that matches no enumerator. Leaving out a default lets compilers warn
  // about an unhandled kind.
  return "unknown";
}

// For ReadBundle to accept the result, names and keys must be 1 to 65535 bytes long, keys unique,
// and each count at most kMaxEntries.
std::vector<uint8_t> WriteBundle(const BundleContents& b) {
  std::vector<uint8_t> o(kMagic, kMagic + 8);
  Put32(o, 1);
  Put32(o, static_cast<uint32_t>(b.dependencies.size()));
  Put32(o, static_cast<uint32_t>(b.assets.size()));
  for (const std::string& d : b.dependencies) {
    Put16(o, static_cast<uint16_t>(d.size()));
    o.insert(o.end(), d.begin(), d.end());
  }
  for (const BundleEntry& e : b.assets) {
    Put16(o, static_cast<uint16_t>(e.key.size()));
    o.insert(o.end(), e.key.begin(), e.key.end());
    o.push_back(static_cast<uint8_t>(e.kind));
    Put32(o, static_cast<uint32_t>(e.payload.size()));
    o.insert(o.end(), e.payload.begin(), e.payload.end());
  }
  // The checksum is computed before Put32 appends it, so it does not cover itself.
  Put32(o, static_cast<uint32_t>(crc32(0, o.data(), static_cast<uInt>(o.size()))));
  return o;
}

std::optional<BundleContents> ReadBundle(std::span<const uint8_t> bytes, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<BundleContents> {
    if (error) *error = std::string("bundle: ") + why;
    return std::nullopt;
  };
  // Magic 8, three header numbers 12, checksum 4: an empty bundle is exactly 24 bytes. The
  // subtractions below rely on this minimum.
  if (bytes.size() < 8 + 12 + 4) return fail("too short");
  if (!std::equal(kMagic, kMagic + 8, bytes.begin())) return fail("not a bundle (bad magic)");
  std::span<const uint8_t> body = bytes.first(bytes.size() - 4);
  uint32_t stored = uint32_t(bytes[bytes.size() - 4]) | (uint32_t(bytes[bytes.size() - 3]) << 8) |
                    (uint32_t(bytes[bytes.size() - 2]) << 16) | (uint32_t(bytes[bytes.size() - 1]) << 24);
  if (stored != static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())))) return fail("checksum mismatch");
  // Spans the body without the checksum, so no stored length can reach into those last four bytes.
  Cursor c(body.subspan(8));
  uint32_t version = 0, deps = 0, count = 0;
  if (!c.U32(version) || !c.U32(deps) || !c.U32(count)) return fail("truncated header");
  if (version != 1) return fail("unknown version");
  if (deps > kMaxEntries || count > kMaxEntries) return fail("too many entries");
  BundleContents out;
  for (uint32_t i = 0; i < deps; ++i) {
    uint16_t n = 0;
    std::span<const uint8_t> name;
    if (!c.U16(n) || !c.Bytes(n, name)) return fail("truncated dependency");
    // A zero length passes the reads above, so it needs its own check.
    if (n == 0) return fail("empty dependency name");
    out.dependencies.emplace_back(name.begin(), name.end());
  }
  std::set<std::string> keys;
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t n = 0;
    uint8_t kind = 0;
    uint32_t size = 0;
    std::span<const uint8_t> key, payload;
    if (!c.U16(n) || !c.Bytes(n, key) || !c.U8(kind) || !c.U32(size) || !c.Bytes(size, payload)) {
      return fail("truncated asset");
    }
    if (n == 0) return fail("empty asset key");
    if (!ValidKind(kind)) return fail("unknown asset kind");
    BundleEntry e;
    e.key.assign(key.begin(), key.end());
    if (!keys.insert(e.key).second) return fail("duplicate asset key");
    e.kind = static_cast<AssetKind>(kind);
    // Copied, so the result does not depend on the caller's buffer.
    e.payload.assign(payload.begin(), payload.end());
    // The decoded values are discarded; this only makes a malformed image fail the whole bundle
    // now. Other kinds' payloads are not examined here.
    if (e.kind == AssetKind::Texture || e.kind == AssetKind::Sprite) {
      uint32_t w, h;
      std::span<const uint8_t> rgba;
      if (!DecodeImagePayload(e.payload, w, h, rgba)) return fail("bad image payload");
    }
    out.assets.push_back(std::move(e));
  }
  if (c.Has(1)) return fail("bytes after the last asset");
  return out;
}

// `rgba` must hold width * height * 4 bytes, or DecodeImagePayload refuses the result.
std::vector<uint8_t> EncodeImagePayload(uint32_t width, uint32_t height, std::span<const uint8_t> rgba) {
  std::vector<uint8_t> o;
  Put32(o, width);
  Put32(o, height);
  o.insert(o.end(), rgba.begin(), rgba.end());
  return o;
}

// `rgba` becomes a view into `payload`. On failure, width and height may already have been
// overwritten.
bool DecodeImagePayload(std::span<const uint8_t> payload, uint32_t& width, uint32_t& height, std::span<const uint8_t>& rgba) {
  Cursor c(payload);
  if (!c.U32(width) || !c.U32(height)) return false;
  if (width < 1 || height < 1 || width > 16384 || height > 16384) return false;
  // The limits above keep this at 2^30 bytes or less. For 2 by 3 pixels it is 24, so the payload
  // must be exactly 32 bytes with its two sizes.
  size_t n = static_cast<size_t>(width) * height * 4;
  if (!c.Bytes(n, rgba) || c.Has(1)) return false;
  return true;
}

}  // namespace Platform
