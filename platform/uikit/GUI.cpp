/*
 * Keeps the GUI handlers and the boxes they draw in one static State. RunPass calls the handlers,
 * whose Box calls only collect into `pass`; when all have run, the boxes move to `last` and
 * PaintBox draws them into the frame buffer in the order they were added. Box therefore has an
 * effect only while inPass is set.
 */
#include "platform/uikit/GUI.h"

#include <algorithm>

#include "platform/engine/Exception.h"
#include "platform/engine/TextCodec.h"
#include "platform/uikit/RichTextMarkup.h"
#include "platform/uikit/ScreenPainter.h"
#include "platform/uikit/TextLayout.h"

namespace Platform {
namespace {

constexpr int kDefaultFontSize = 14;

struct Entry {
  int64_t token;
  Handle<Behaviour> owner;
  std::function<void()> handler;
};

struct State {
  std::vector<Entry> handlers;
  int64_t lastToken = 0;
  bool inPass = false;
  std::vector<GUIBox> pass, last;
};

State& Gui() {
  static State state;
  return state;
}

TextAlignment ToAlignment(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft: return TextAlignment::TopLeft;
    case TextAnchor::UpperCenter: return TextAlignment::Top;
    case TextAnchor::UpperRight: return TextAlignment::TopRight;
    case TextAnchor::MiddleLeft: return TextAlignment::Left;
    case TextAnchor::MiddleCenter: return TextAlignment::Center;
    case TextAnchor::MiddleRight: return TextAlignment::Right;
    case TextAnchor::LowerLeft: return TextAlignment::BottomLeft;
    case TextAnchor::LowerCenter: return TextAlignment::Bottom;
    case TextAnchor::LowerRight: return TextAlignment::BottomRight;
  }
  // Reached only by a value outside the enum.
  return TextAlignment::TopLeft;
}

void PaintBox(FrameBuffer& fb, const GUIBox& box) {
  const GUIStyle& s = box.style;
  // GUI coordinates have y downwards; the screen's go up.
  const float x0 = box.position.x, x1 = box.position.x + box.position.width;
  // With a screen 1920 high, a box at y 100 and 50 high spans 1770 to 1820 from the bottom.
  const float y1 = static_cast<float>(fb.Height()) - box.position.y, y0 = y1 - box.position.height;
  const Color32 bg = ToColor32(s.background);
  fb.BlendRect(x0, y0, x1, y1, {bg.r, bg.g, bg.b}, bg.a);

  const float size = static_cast<float>(s.fontSize > 0 ? s.fontSize : kDefaultFontSize);
  // Both branches push to the two vectors together, so one index finds a character and its colour.
  // In rich text the tags are parsed away, and the index counts the characters that remain.
  std::vector<LayoutInput> input;
  std::vector<Color32> colours;
  const Color32 plain = ToColor32(s.textColor);
  if (s.richText) {
    for (const MarkupCharacter& c : ParseRichTextMarkup(Utf8ToCodePoints(box.text), size).characters) {
      input.push_back({c.character, c.fontSize});
      colours.push_back(c.hasColor ? c.color : plain);
    }
  } else {
    for (char32_t c : Utf8ToCodePoints(box.text)) {
      input.push_back({c, size});
      colours.push_back(plain);
    }
  }
  // Laid out in a local rect whose origin is the box's bottom-left corner.
  const LayoutResult layout = LayoutText(input, {{0, 0, x1 - x0, y1 - y0}, ToAlignment(s.alignment), true});
  // Bounded by both lengths, so a layout with fewer characters than the input is not read past its
  // end.
  for (size_t i = 0; i < input.size() && i < layout.characters.size(); ++i) {
    if (IsWhitespaceCharacter(input[i].character)) continue;
    const LayoutCharacter& lc = layout.characters[i];
    ScreenPainter::PaintGlyph(fb, input[i].character, x0 + lc.bottomLeft.x, y0 + lc.bottomLeft.y, x0 + lc.topRight.x,
                              y0 + lc.topRight.y, {colours[i].r, colours[i].g, colours[i].b}, colours[i].a);
  }
}

}  // namespace

GUIStyle GUI::BoxStyle() {
  GUIStyle s;
  s.alignment = TextAnchor::UpperCenter;
  s.background = {0.1f, 0.1f, 0.1f, 0.7f};
  return s;
}

void GUI::Box(const Rect& position, const std::string& text, const GUIStyle& style) {
  State& g = Gui();
  if (g.inPass) g.pass.push_back({position, text, style});
}

int64_t GUI::AddHandler(Behaviour* owner, std::function<void()> handler) {
  State& g = Gui();
  // Tokens count up from 1 and are not reused after a removal.
  g.handlers.push_back({++g.lastToken, Handle<Behaviour>(owner), std::move(handler)});
  return g.lastToken;
}

void GUI::RemoveHandler(int64_t token) {
  std::erase_if(Gui().handlers, [token](const Entry& e) { return e.token == token; });
}

void GUI::RunPass(FrameBuffer& fb) {
  State& g = Gui();
  // A handler that causes the screen to be drawn would come back here; without this return the
  // inner pass would clear the boxes collected so far.
  if (g.inPass) return;
  std::erase_if(g.handlers, [](const Entry& e) { return !e.owner; });
  g.pass.clear();
  g.inPass = true;
  // As the copy is what runs, a handler removed during the pass is still called in it, and one
  // added waits for the next pass.
  const std::vector<Entry> snapshot = g.handlers;  // a handler may add or remove handlers
  for (const Entry& e : snapshot) {
    // Looked up again for each entry, because an earlier handler may have destroyed or disabled
    // this owner.
    Behaviour* owner = e.owner.Get();
    if (!owner || !owner->IsActiveAndEnabled()) continue;
    try {
      e.handler();
    } catch (...) {
      LogCaughtException(std::current_exception(), owner->Describe() + " OnGUI");
    }
  }
  g.inPass = false;
  g.last = std::move(g.pass);
  g.pass.clear();
  for (const GUIBox& box : g.last) PaintBox(fb, box);
}

// The reference is to the stored list, so its contents change with the next pass; copy it to
// compare passes.
const std::vector<GUIBox>& GUI::LastPass() { return Gui().last; }

}  // namespace Platform
