#pragma once
// The asset types the asset system loads that no other layer defines. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assetsys/BundleFile.h"

namespace Platform {

class GameObject;
class Transform;

// A named blob of bytes or text.
class TextAsset {
 public:
  TextAsset(std::string name, std::vector<uint8_t> bytes) : m_name(std::move(name)), m_bytes(std::move(bytes)) {}
  const std::string& GetName() const { return m_name; }
  const std::vector<uint8_t>& GetBytes() const { return m_bytes; }
  // The bytes as UTF-8 text (a byte-order mark dropped, malformed bytes as U+FFFD).
  std::string GetText() const;

 private:
  std::string m_name;
  std::vector<uint8_t> m_bytes;
};

// An asset the headless platform keeps as its data alone (materials, fonts, SDF fonts, audio clips,
// skeletal-animation data: there is no renderer or mixer to hand them to).
class DataAsset {
 public:
  DataAsset(std::string name, AssetKind kind, std::vector<uint8_t> bytes)
      : m_name(std::move(name)), m_kind(kind), m_bytes(std::move(bytes)) {}
  const std::string& GetName() const { return m_name; }
  AssetKind GetKind() const { return m_kind; }
  const std::vector<uint8_t>& GetBytes() const { return m_bytes; }

 private:
  std::string m_name;
  AssetKind m_kind;
  std::vector<uint8_t> m_bytes;
};

// A scene object stored as an asset: a tree of UI objects described in JSON,
//   {"name": "Panel", "active": true,
//    "rect": {"anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y], "sizeDelta": [x, y],
//             "anchoredPosition": [x, y]},
//    "image": {"color": [r, g, b, a], "sprite": "key of a sprite in the same bundle"},
//    "text": {"text": "...", "fontSize": 36, "color": [r, g, b, a]},
//    "canvas": {"sortingOrder": 0}, "canvasGroup": {"alpha": 1},
//    "children": [ ... ]}
// (every member but "name" optional). Parsed when loaded: a bad description fails the load.
class ObjectTemplate {
 public:
  struct Node;
  // Throws std::runtime_error for a description that does not read as above.
  ObjectTemplate(std::string name, const std::string& json);
  ~ObjectTemplate();
  const std::string& GetName() const { return m_name; }
  // Builds the tree under `parent` (none: a root object of the active scene); the instance keeps the
  // template's local placement. `sprites` resolves sprite keys.
  GameObject* Instantiate(Transform* parent, const std::function<std::shared_ptr<class Sprite>(const std::string&)>& sprites) const;
  // Sprite keys the template names.
  std::vector<std::string> SpriteKeys() const;

 private:
  std::string m_name;
  std::unique_ptr<Node> m_root;
};

}  // namespace Platform
