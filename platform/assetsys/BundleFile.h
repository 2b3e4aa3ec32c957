#pragma once
// The bundle file of the asset system: named assets by key, each of a kind with a payload, and the names
// of the bundles it depends on. Thread-safe: pure functions.
//
// Layout (all integers little-endian):
//   "GHBUNDLE"  u32 version (1)  u32 dependency count  u32 asset count
//   per dependency: u16 length, UTF-8 name
//   per asset: u16 length, UTF-8 key, u8 kind, u32 length, payload
//   u32 CRC-32 (zlib's) of every byte before it
// The reader checks every length against the bytes left, the counts against kMaxEntries, the kind,
// unique non-empty keys, the CRC and that nothing follows; any failure is an error, never a partial
// bundle. Payloads: text, object template (JSON) and data assets are bytes as they are; a texture or
// sprite is u32 width, u32 height (1..16384 each) and width * height RGBA bytes, bottom row first.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Platform {

enum class AssetKind : uint8_t {
  Text = 1,
  Texture = 2,
  Sprite = 3,
  ObjectTemplate = 4,
  Material = 5,
  Font = 6,
  SdfFont = 7,
  AudioClip = 8,
  Skeleton = 9,
};
const char* AssetKindName(AssetKind kind);

struct BundleEntry {
  std::string key;
  AssetKind kind = AssetKind::Text;
  std::vector<uint8_t> payload;
};

struct BundleContents {
  std::vector<std::string> dependencies;
  std::vector<BundleEntry> assets;
};

inline constexpr uint32_t kMaxEntries = 1 << 20;

std::vector<uint8_t> WriteBundle(const BundleContents& bundle);
// Null with `error` set when the bytes are not a whole, valid bundle.
std::optional<BundleContents> ReadBundle(std::span<const uint8_t> bytes, std::string* error);

// Texture payloads.
std::vector<uint8_t> EncodeImagePayload(uint32_t width, uint32_t height, std::span<const uint8_t> rgba);
bool DecodeImagePayload(std::span<const uint8_t> payload, uint32_t& width, uint32_t& height,
                        std::span<const uint8_t>& rgba);

}  // namespace Platform
