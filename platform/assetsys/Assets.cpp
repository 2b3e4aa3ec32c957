/*
 * Turns a JSON description into a checked tree of plain nodes once, then builds scene objects from
 * that tree as often as asked. The constructor parses the whole text through ParseNode and the
 * first mistake throws, so a constructed template holds a complete tree. Instantiate walks that
 * tree with Build and leaves it unchanged, while SpriteKeys walks it to list the sprites it names.
 * Text assets are separate: their stored bytes are turned into text anew at each call.
 */
#include "platform/assetsys/Assets.h"

#include <rapidjson/document.h>

#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/TextCodec.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RichText.h"

namespace Platform {

// Works on a view, so GetBytes still returns the mark. One mark is dropped, and only at the very
// start: EF BB BF 41 gives "A".
std::string TextAsset::GetText() const {
  std::string_view s(reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size());
  if (s.starts_with("\xEF\xBB\xBF")) s.remove_prefix(3);
  return SanitizeUtf8(s);
}

// The initial values are what a description gets for members it omits. The has... flags record
// which sections were present and decide in Build which parts are set up; values belonging to an
// unset flag are not applied.
struct ObjectTemplate::Node {
  std::string name;
  bool active = true;
  bool hasRect = false;
  Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, sizeDelta{100, 100}, anchoredPosition{0, 0};
  bool hasImage = false;
  Color imageColor = Color::White();
  std::string sprite;
  bool hasText = false;
  std::string text;
  float fontSize = 36;
  Color textColor = Color::White();
  bool hasCanvas = false;
  int sortingOrder = 0;
  bool hasGroup = false;
  float alpha = 1;
  std::vector<std::unique_ptr<Node>> children;
};

namespace {

using Node = ObjectTemplate::Node;

[[noreturn]] void Bad(const std::string& why) { throw std::runtime_error("object template: " + why); }

// Integers and fractions both pass, so 36 and 36.0 read the same, but a quoted "36" throws. `what`
// serves only the message.
float Number(const rapidjson::Value& v, const char* what) {
  if (!v.IsNumber()) Bad(std::string(what) + " is not a number");
  return static_cast<float>(v.GetDouble());
}

Vector2 Vec2(const rapidjson::Value& v, const char* what) {
  if (!v.IsArray() || v.Size() != 2) Bad(std::string(what) + " is not [x, y]");
  return {Number(v[0], what), Number(v[1], what)};
}

// Alpha must be given too. Components are not clamped here: [2, 0, 0, 1] keeps its 2.
Color ColorOf(const rapidjson::Value& v) {
  if (!v.IsArray() || v.Size() != 4) Bad("a colour is not [r, g, b, a]");
  return {Number(v[0], "colour"), Number(v[1], "colour"), Number(v[2], "colour"), Number(v[3], "colour")};
}

// Checks each value's type before reading it, because rapidjson's getters require the matching
// type. Members it does not look up are ignored.
std::unique_ptr<Node> ParseNode(const rapidjson::Value& v, int depth) {
  // The root has depth 0, so 65 levels pass and a node at depth 65 throws. This also bounds the
  // recursion of Build and CollectSprites, which follow the same tree.
  if (depth > 64) Bad("nested too deeply");
  if (!v.IsObject()) Bad("a node is not an object");
  auto n = std::make_unique<Node>();
  auto name = v.FindMember("name");
  if (name == v.MemberEnd() || !name->value.IsString()) Bad("a node has no name");
  n->name = name->value.GetString();
  if (auto a = v.FindMember("active"); a != v.MemberEnd()) {
    if (!a->value.IsBool()) Bad("active is not a boolean");
    n->active = a->value.GetBool();
  }
  if (auto r = v.FindMember("rect"); r != v.MemberEnd()) {
    if (!r->value.IsObject()) Bad("rect is not an object");
    // An empty rect object still counts: {} later applies Node's defaults, 100 by 100 around
    // centred anchors.
    n->hasRect = true;
    const auto& o = r->value;
    if (auto m = o.FindMember("anchorMin"); m != o.MemberEnd()) n->anchorMin = Vec2(m->value, "anchorMin");
    if (auto m = o.FindMember("anchorMax"); m != o.MemberEnd()) n->anchorMax = Vec2(m->value, "anchorMax");
    if (auto m = o.FindMember("pivot"); m != o.MemberEnd()) n->pivot = Vec2(m->value, "pivot");
    if (auto m = o.FindMember("sizeDelta"); m != o.MemberEnd()) n->sizeDelta = Vec2(m->value, "sizeDelta");
    if (auto m = o.FindMember("anchoredPosition"); m != o.MemberEnd()) n->anchoredPosition = Vec2(m->value, "anchoredPosition");
  }
  if (auto i = v.FindMember("image"); i != v.MemberEnd()) {
    if (!i->value.IsObject()) Bad("image is not an object");
    n->hasImage = true;
    if (auto c = i->value.FindMember("color"); c != i->value.MemberEnd()) n->imageColor = ColorOf(c->value);
    if (auto s = i->value.FindMember("sprite"); s != i->value.MemberEnd()) {
      if (!s->value.IsString()) Bad("sprite is not a key");
      n->sprite = s->value.GetString();
    }
  }
  if (auto t = v.FindMember("text"); t != v.MemberEnd()) {
    if (!t->value.IsObject()) Bad("text is not an object");
    n->hasText = true;
    const auto& o = t->value;
    if (auto m = o.FindMember("text"); m != o.MemberEnd()) {
      if (!m->value.IsString()) Bad("text.text is not a string");
      n->text = m->value.GetString();
    }
    if (auto m = o.FindMember("fontSize"); m != o.MemberEnd()) n->fontSize = Number(m->value, "fontSize");
    if (auto m = o.FindMember("color"); m != o.MemberEnd()) n->textColor = ColorOf(m->value);
  }
  if (auto c = v.FindMember("canvas"); c != v.MemberEnd()) {
    // Presence alone turns the canvas on. Only an object can carry a sorting order, and its
    // fraction is cut off: 2.7 gives 2.
    n->hasCanvas = true;
    if (c->value.IsObject())
      if (auto m = c->value.FindMember("sortingOrder"); m != c->value.MemberEnd()) n->sortingOrder = static_cast<int>(Number(m->value, "sortingOrder"));
  }
  if (auto g = v.FindMember("canvasGroup"); g != v.MemberEnd()) {
    n->hasGroup = true;
    if (g->value.IsObject())
      if (auto m = g->value.FindMember("alpha"); m != g->value.MemberEnd()) n->alpha = Number(m->value, "alpha");
  }
  if (auto ch = v.FindMember("children"); ch != v.MemberEnd()) {
    if (!ch->value.IsArray()) Bad("children is not an array");
    // Array order is kept and becomes the order in which Build creates the children. An exception
    // from any depth frees the nodes parsed so far through their unique_ptrs.
    for (const auto& c : ch->value.GetArray()) n->children.push_back(ParseNode(c, depth + 1));
  }
  return n;
}

GameObject* Build(const Node& n, Transform* parent, const std::function<std::shared_ptr<Sprite>(const std::string&)>& sprites) {
  // A canvasGroup alone does not make a UI object: a node with just a name and a canvasGroup goes
  // through GameObject::Create.
  GameObject* go = n.hasRect || n.hasImage || n.hasText || n.hasCanvas ? CreateUIObject(n.name, parent)
                                                                      : GameObject::Create(n.name, parent);
  // A node that is UI only through its image, text or canvas keeps the placement CreateUIObject
  // gave it; Node's rect defaults are not applied.
  if (auto* rt = dynamic_cast<RectTransform*>(go->GetTransform()); rt && n.hasRect) {
    rt->SetAnchorMin(n.anchorMin);
    rt->SetAnchorMax(n.anchorMax);
    rt->SetPivot(n.pivot);
    rt->SetSizeDelta(n.sizeDelta);
    rt->SetAnchoredPosition(n.anchoredPosition);
  }
  if (n.hasCanvas) go->AddComponent<Canvas>()->sortingOrder = n.sortingOrder;
  if (n.hasGroup) go->AddComponent<CanvasGroup>()->alpha = n.alpha;
  if (n.hasImage) {
    auto* image = go->AddComponent<Image>();
    image->SetColor(n.imageColor);
    // An empty std::function would throw when called, so without a resolver the image keeps just
    // its colour.
    if (!n.sprite.empty() && sprites) image->SetSprite(sprites(n.sprite));
  }
  if (n.hasText) {
    auto* text = go->AddComponent<RichText>();
    text->SetFontSize(n.fontSize);
    text->SetColor(n.textColor);
    text->SetText(n.text);
  }
  for (const auto& c : n.children) Build(*c, go->GetTransform(), sprites);
  // Switched off last, so components and children are all added while this object's own flag is
  // still on.
  if (!n.active) go->SetActive(false);
  return go;
}

// Visits a node before its children, the order in which Build asks for sprites. A key used by two
// images is listed twice.
void CollectSprites(const Node& n, std::vector<std::string>& out) {
  if (!n.sprite.empty()) out.push_back(n.sprite);
  for (const auto& c : n.children) CollectSprites(*c, out);
}

}  // namespace

// `name` is the asset's own name; instances are named by the "name" member of the JSON root. Nodes
// copy their strings, so the document can go once parsing ends.
ObjectTemplate::ObjectTemplate(std::string name, const std::string& json) : m_name(std::move(name)) {
  rapidjson::Document doc;
  // Malformed UTF-8 inside strings is a parse error with this flag, so the nodes' strings are
  // valid UTF-8.
  doc.Parse<rapidjson::kParseValidateEncodingFlag>(json.data(), json.size());
  if (doc.HasParseError()) Bad("not JSON");
  m_root = ParseNode(doc, 0);
}

// Defined here because unique_ptr needs the complete Node to delete it, and the header only
// declares that type.
ObjectTemplate::~ObjectTemplate() = default;

GameObject* ObjectTemplate::Instantiate(Transform* parent,
                                        const std::function<std::shared_ptr<Sprite>(const std::string&)>& sprites) const {
  return Build(*m_root, parent, sprites);
}

std::vector<std::string> ObjectTemplate::SpriteKeys() const {
  std::vector<std::string> out;
  CollectSprites(*m_root, out);
  return out;
}

}  // namespace Platform
