// gh_bundle_tool: builds the asset system's bundles and catalog from a folder.
//
//   gh_bundle_tool INPUT OUTPUT [--platform NAME] [--remote]
//
// Each folder directly under INPUT becomes one bundle; every file below it is an asset whose key is its
// path under INPUT with '/' separators ("ui/Panel.prefab" for ui/Panel.prefab.json). By extension:
// .prefab.json an object template, .ppm (binary P6, 8-bit) a sprite, .tex.ppm a texture, .mat a
// material, .font a font, .sdf an SDF font, .audio an audio clip, .skel skeleton data, anything else a
// text asset. A file "deps.txt" in a bundle folder names, one a line, the bundle folders it needs.
// Writes OUTPUT/NAME/<bundle>_<hash>.bundle (hash: the first 12 hex digits of the bundle's MD5) and
// OUTPUT/catalog.json with locations under the package's bundle folder, or under "{ServerData}" with
// --remote. The output is the same for the same input (sorted names, no dates).
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/assetsys/BundleFile.h"
#include "platform/assetsys/Md5Hex.h"

namespace fs = std::filesystem;
using namespace Platform;

namespace {

std::vector<uint8_t> Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

bool EndsWith(const std::string& s, const std::string& e) { return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0; }

// A binary PPM (P6, maxval 255) as RGBA rows bottom first.
bool ReadPpm(const std::vector<uint8_t>& b, uint32_t& w, uint32_t& h, std::vector<uint8_t>& rgba) {
  size_t at = 0;
  auto token = [&]() -> std::string {
    while (at < b.size()) {
      if (b[at] == '#') {
        while (at < b.size() && b[at] != '\n') ++at;
      } else if (std::isspace(b[at])) {
        ++at;
      } else {
        break;
      }
    }
    std::string t;
    while (at < b.size() && !std::isspace(b[at])) t.push_back(static_cast<char>(b[at++]));
    return t;
  };
  if (token() != "P6") return false;
  try {
    w = static_cast<uint32_t>(std::stoul(token()));
    h = static_cast<uint32_t>(std::stoul(token()));
    if (std::stoul(token()) != 255) return false;
  } catch (...) {
    return false;
  }
  ++at;  // one white-space byte before the pixels
  if (w < 1 || h < 1 || w > 16384 || h > 16384 || b.size() - std::min(at, b.size()) < size_t(w) * h * 3) return false;
  rgba.resize(size_t(w) * h * 4);
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* src = &b[at + size_t(h - 1 - y) * w * 3];  // PPM rows are top first
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t* d = &rgba[(size_t(y) * w + x) * 4];
      d[0] = src[x * 3], d[1] = src[x * 3 + 1], d[2] = src[x * 3 + 2], d[3] = 255;
    }
  }
  return true;
}

int Usage() {
  std::cerr << "usage: gh_bundle_tool INPUT OUTPUT [--platform NAME] [--remote]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string platform = "Linux";
  bool remote = false;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--platform" && i + 1 < args.size()) platform = args[++i];
    else if (args[i] == "--remote") remote = true;
    else if (args[i] == "--help") return Usage(), 0;
    else positional.push_back(args[i]);
  }
  if (positional.size() != 2) return Usage();
  fs::path input = positional[0], output = positional[1];
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(input))
    if (e.is_directory()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::map<std::string, int> indexOf;
  for (size_t i = 0; i < names.size(); ++i) indexOf[names[i]] = static_cast<int>(i);

  fs::create_directories(output / platform);
  rapidjson::StringBuffer sb;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> w(sb);
  w.SetIndent(' ', 2);
  std::vector<std::string> locations;
  std::vector<std::vector<int>> dependencies;
  std::vector<int64_t> sizes;
  std::vector<std::pair<std::string, int>> keys;
  for (size_t bi = 0; bi < names.size(); ++bi) {
    BundleContents bundle;
    std::vector<int> deps;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(input / names[bi]))
      if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      std::string rel = fs::relative(f, input).generic_string();
      std::vector<uint8_t> bytes = Read(f);
      if (f.filename() == "deps.txt") {
        std::string line;
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        while (std::getline(in, line)) {
          if (line.empty()) continue;
          auto it = indexOf.find(line);
          if (it == indexOf.end()) {
            std::cerr << "gh_bundle_tool: " << rel << " names no bundle folder \"" << line << "\"\n";
            return 1;
          }
          deps.push_back(it->second);
          bundle.dependencies.push_back(line);
        }
        continue;
      }
      BundleEntry entry;
      entry.key = rel;
      entry.kind = AssetKind::Text;
      if (EndsWith(rel, ".prefab.json")) {
        entry.kind = AssetKind::ObjectTemplate;
        entry.key = rel.substr(0, rel.size() - 5);
      } else if (EndsWith(rel, ".ppm")) {
        uint32_t width, height;
        std::vector<uint8_t> rgba;
        if (!ReadPpm(bytes, width, height, rgba)) {
          std::cerr << "gh_bundle_tool: " << rel << " is not a binary 8-bit PPM\n";
          return 1;
        }
        entry.kind = EndsWith(rel, ".tex.ppm") ? AssetKind::Texture : AssetKind::Sprite;
        bytes = EncodeImagePayload(width, height, rgba);
      } else if (EndsWith(rel, ".mat")) entry.kind = AssetKind::Material;
      else if (EndsWith(rel, ".font")) entry.kind = AssetKind::Font;
      else if (EndsWith(rel, ".sdf")) entry.kind = AssetKind::SdfFont;
      else if (EndsWith(rel, ".audio")) entry.kind = AssetKind::AudioClip;
      else if (EndsWith(rel, ".skel")) entry.kind = AssetKind::Skeleton;
      entry.payload = std::move(bytes);
      keys.emplace_back(entry.key, static_cast<int>(bi));
      bundle.assets.push_back(std::move(entry));
    }
    std::vector<uint8_t> file = WriteBundle(bundle);
    std::string fileName = names[bi] + "_" + Platform::Md5Hex(std::string_view(reinterpret_cast<const char*>(file.data()), file.size())).substr(0, 12) + ".bundle";
    std::ofstream(output / platform / fileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    locations.push_back(std::string(remote ? "{ServerData}" : "{Platform.AssetSystem.RuntimePath}") + "/" + platform + "/" + fileName);
    dependencies.push_back(deps);
    sizes.push_back(static_cast<int64_t>(file.size()));
  }
  w.StartObject();
  w.Key("m_LocatorId");
  w.String("AssetSystemMainCatalog");
  w.Key("m_InternalIds");
  w.StartArray();
  for (const auto& l : locations) w.String(l.c_str());
  w.EndArray();
  w.Key("m_Keys");
  w.StartObject();
  std::sort(keys.begin(), keys.end());
  for (const auto& [k, i] : keys) {
    w.Key(k.c_str());
    w.Int(i);
  }
  w.EndObject();
  w.Key("m_Dependencies");
  w.StartArray();
  for (const auto& d : dependencies) {
    w.StartArray();
    for (int i : d) w.Int(i);
    w.EndArray();
  }
  w.EndArray();
  w.Key("m_BundleSizes");
  w.StartArray();
  for (int64_t s : sizes) w.Int64(s);
  w.EndArray();
  w.EndObject();
  std::ofstream(output / "catalog.json", std::ios::binary) << sb.GetString() << "\n";
  std::cout << "gh_bundle_tool: " << names.size() << " bundles, " << keys.size() << " assets -> " << output.string() << "\n";
  return 0;
}
