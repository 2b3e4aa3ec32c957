/*
 * Turns a string into laid-out characters, links, lines and one mesh of quads, and finds which
 * character or link lies under a screen point. Setters only store a value and mark the text dirty;
 * Rebuild does the work, going from preprocessor to markup, layout and mesh. Its result stays in
 * m_info, which the hit tests read as it stands, so after a change they see the old layout until a
 * rebuild has run. ForceMeshUpdate rebuilds at once for callers that need current data.
 */
#include "platform/uikit/RichText.h"

#include "platform/engine/TextCodec.h"
#include "platform/uikit/Material.h"

namespace Platform {

const std::shared_ptr<Material>& RichText::DefaultFontMaterial() {
  // Built on first use, so the shader is looked up then and not at program start. The one material
  // is shared by every text that falls back to it, and a change to it shows in all of them.
  static const std::shared_ptr<Material> material = [] {
    auto m = std::make_shared<Material>(Shader::Find("UI/Default Font"));
    m->SetName("Default Font Material");
    return m;
  }();
  return material;
}

std::shared_ptr<Material> RichText::GetDefaultMaterial() const { return DefaultFontMaterial(); }

void RichText::SetText(std::string text) {
  // Always dirty: the preprocessor may depend on more than the text.
  m_text = std::move(text);
  SetAllDirty();
}

void RichText::SetFontSize(float size) {
  if (size == m_fontSize) return;
  m_fontSize = size;
  SetAllDirty();
}

// Marks only the vertices, where the other setters mark everything.
void RichText::SetAlignment(TextAlignment a) {
  if (a == m_alignment) return;
  m_alignment = a;
  SetVerticesDirty();
}

void RichText::SetEnableWordWrapping(bool on) {
  if (on == m_wordWrapping) return;
  m_wordWrapping = on;
  SetAllDirty();
}

void RichText::SetRichText(bool on) {
  if (on == m_richText) return;
  m_richText = on;
  SetAllDirty();
}

void RichText::SetTextPreprocessor(std::shared_ptr<ITextPreprocessor> preprocessor) {
  m_preprocessor = std::move(preprocessor);
  SetAllDirty();
}

void RichText::ForceMeshUpdate() {
  // Cleared before the rebuild, so a mark made while Rebuild runs is kept for a later one.
  ClearVerticesDirty();
  Rebuild();
}

void RichText::Rebuild() {
  // Cleared first (keeping the buffers), so a throwing preprocessor leaves an empty text.
  RichTextInfo& info = m_info;
  info.characterCount = info.linkCount = info.lineCount = 0;
  info.characterInfo.clear();
  info.linkInfo.clear();
  info.lineInfo.clear();
  info.meshInfo.resize(1);
  RichMeshInfo& mesh = info.meshInfo[0];
  mesh.vertices.clear();
  mesh.colors32.clear();
  mesh.renderedColors.clear();
  mesh.vertexCount = 0;

  m_parsedText = m_preprocessor ? m_preprocessor->PreprocessText(m_text) : m_text;
  // Source indices count code points of the preprocessed text, not bytes of m_text: an accented
  // letter that takes two bytes in UTF-8 advances the index by one.
  std::u32string points = Utf8ToCodePoints(m_parsedText);
  MarkupResult markup;
  if (m_richText) {
    markup = ParseRichTextMarkup(points, m_fontSize);
  } else {
    // With rich text off, tags stay in the text as ordinary characters and no links arise.
    markup.characters.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      MarkupCharacter c;
      c.character = points[i];
      c.sourceIndex = static_cast<int>(i);
      c.fontSize = m_fontSize;
      markup.characters.push_back(c);
    }
  }

  std::vector<LayoutInput> input;
  input.reserve(markup.characters.size());
  // One input for each markup character, in the same order, because the loop below reads
  // layout.characters by the same index.
  for (const MarkupCharacter& c : markup.characters) input.push_back({c.character, c.fontSize});
  LayoutSettings settings;
  if (RectTransform* rt = GetRectTransform()) settings.rect = rt->GetRect();
  settings.alignment = m_alignment;
  settings.wordWrapping = m_wordWrapping;
  LayoutResult layout = LayoutText(input, settings);
  m_preferredSize = layout.preferredSize;

  const Color32 textColor = ToColor32(GetColor());
  info.characterInfo.resize(markup.characters.size());
  mesh.vertices.reserve(markup.characters.size() * 4);
  mesh.colors32.reserve(markup.characters.size() * 4);
  for (size_t i = 0; i < markup.characters.size(); ++i) {
    const MarkupCharacter& m = markup.characters[i];
    RichCharacterInfo& c = info.characterInfo[i];
    c.character = m.character;
    c.index = m.sourceIndex;
    c.isVisible = !IsWhitespaceCharacter(m.character);
    c.lineNumber = layout.characters[i].lineNumber;
    c.linkIndex = m.linkIndex;
    c.style = m.style;
    c.pointSize = m.fontSize;
    // A colour set by markup wins over the text's own colour.
    c.color = m.hasColor ? m.color : textColor;
    c.bottomLeft = layout.characters[i].bottomLeft;
    c.topRight = layout.characters[i].topRight;
    // Whitespace keeps its box and line for hit tests but gets no quad, so vertexIndex is not four
    // times the character index: in "a b" the b is character 2 and starts at vertex 4.
    if (!c.isVisible) continue;
    c.vertexIndex = static_cast<int>(mesh.vertices.size());
    // Corner order is bottom left, top left, top right, bottom right, and the four colours go in
    // alongside.
    mesh.vertices.push_back({c.bottomLeft.x, c.bottomLeft.y, 0});
    mesh.vertices.push_back({c.bottomLeft.x, c.topRight.y, 0});
    mesh.vertices.push_back({c.topRight.x, c.topRight.y, 0});
    mesh.vertices.push_back({c.topRight.x, c.bottomLeft.y, 0});
    for (int k = 0; k < 4; ++k) mesh.colors32.push_back(c.color);
  }
  mesh.vertexCount = static_cast<int>(mesh.vertices.size());
  mesh.renderedColors = mesh.colors32;
  for (const MarkupLink& l : markup.links) {
    info.linkInfo.push_back({l.id, l.firstCharacterIndex, l.characterCount});
  }
  info.characterCount = static_cast<int>(info.characterInfo.size());
  info.linkCount = static_cast<int>(info.linkInfo.size());
  // Counted before the next line moves the lines out of the layout.
  info.lineCount = static_cast<int>(layout.lines.size());
  info.lineInfo = std::move(layout.lines);
}

// Publishes edits that callers made to colors32. Rebuild fills both arrays afresh, so such edits
// last only until the next one.
void RichText::UpdateVertexData() {
  for (RichMeshInfo& mesh : m_info.meshInfo) mesh.renderedColors = mesh.colors32;
}

float RichText::GetPreferredWidth() const { return m_preferredSize.x; }
float RichText::GetPreferredHeight() const { return m_preferredSize.y; }

namespace {
bool LocalPoint(const RichText* text, Vector3 screen, Vector2& local) {
  return text && RectTransformUtility::ScreenPointToLocalPointInRectangle(text->GetRectTransform(),
                                                                          {screen.x, screen.y}, local);
}
// Edges count as inside. A point on the border of two boxes matches both, and the searches below
// return the lower index.
bool InBox(const RichCharacterInfo& c, Vector2 p) {
  return p.x >= c.bottomLeft.x && p.x <= c.topRight.x && p.y >= c.bottomLeft.y && p.y <= c.topRight.y;
}
}  // namespace

// Returns an index into linkInfo, or -1 for a null text, a failed conversion or no hit. Only the
// characters' boxes count, so a gap between two of them is a miss.
int RichTextUtilities::FindIntersectingLink(const RichText* text, Vector3 screenPosition) {
  Vector2 p;
  if (!LocalPoint(text, screenPosition, p)) return -1;
  const RichTextInfo& info = text->GetTextInfo();
  for (int i = 0; i < static_cast<int>(info.linkInfo.size()); ++i) {
    const RichLinkInfo& link = info.linkInfo[i];
    // Keeps the link's range inside characterInfo: a link from 3 with length 10 in a text of 8
    // characters is searched up to index 7.
    int end = std::min(link.linkTextfirstCharacterIndex + link.linkTextLength, info.characterCount);
    for (int k = std::max(0, link.linkTextfirstCharacterIndex); k < end; ++k) {
      if (InBox(info.characterInfo[k], p)) return i;
    }
  }
  return -1;
}

// The result indexes characterInfo, not the source string, and can be a whitespace character,
// since visibility is not checked.
int RichTextUtilities::FindIntersectingCharacter(const RichText* text, Vector3 screenPosition) {
  Vector2 p;
  if (!LocalPoint(text, screenPosition, p)) return -1;
  const RichTextInfo& info = text->GetTextInfo();
  for (int k = 0; k < info.characterCount; ++k) {
    if (InBox(info.characterInfo[k], p)) return k;
  }
  return -1;
}

}  // namespace Platform
