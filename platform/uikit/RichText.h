#pragma once
// Rich UI text: markup (RichTextMarkup.h) laid out by the built-in font (TextLayout.h) into a mesh of one
// quad per visible character, with per-character data, a link table and vertex colours. Main thread only.
//
// The text is parsed when the mesh is rebuilt: in the UI rebuild phase after a change (text, size,
// alignment, wrapping, colour, rect size) or at once by ForceMeshUpdate. Each parse first passes the text
// through the preprocessor hook when one is installed. The text info (characters, links, lines, meshes)
// stays as it was built until the next rebuild.
//
// Vertex colours: each mesh keeps working colours (colors32), which code may change freely, and the
// rendered colours, which change only when UpdateVertexData pushes the working ones (or a rebuild
// regenerates both). A character's colour is its <color> tag's, else the text colour.
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/Graphic.h"
#include "platform/uikit/ITextPreprocessor.h"
#include "platform/uikit/Layout.h"
#include "platform/uikit/RichTextMarkup.h"
#include "platform/uikit/TextLayout.h"

namespace Platform {

struct RichCharacterInfo {
  char32_t character = 0;
  int index = 0;  // code point index in the parsed text (after the preprocessor)
  bool isVisible = false;
  int lineNumber = 0;
  int linkIndex = -1;
  uint8_t style = kStyleNormal;
  float pointSize = 0;
  Color32 color;
  Vector2 bottomLeft;  // local space of the text's rect transform
  Vector2 topRight;
  int materialReferenceIndex = 0;  // the mesh that holds its quad
  int vertexIndex = -1;            // first of its four vertices; -1 when it has no quad (whitespace)
};

struct RichLinkInfo {
  std::string linkId;
  int linkTextfirstCharacterIndex = 0;
  int linkTextLength = 0;
  const std::string& GetLinkID() const { return linkId; }
};

struct RichMeshInfo {
  std::vector<Vector3> vertices;  // per quad: bottom-left, top-left, top-right, bottom-right
  std::vector<Color32> colors32;  // working colours
  std::vector<Color32> renderedColors;
  int vertexCount = 0;
};

struct RichTextInfo {
  int characterCount = 0;
  int linkCount = 0;
  int lineCount = 0;
  std::vector<RichCharacterInfo> characterInfo;
  std::vector<RichLinkInfo> linkInfo;
  std::vector<LayoutLine> lineInfo;
  std::vector<RichMeshInfo> meshInfo{1};
};

class RichText : public Graphic, public ILayoutElement {
 public:
  const std::string& GetText() const { return m_text; }
  void SetText(std::string text);
  float GetFontSize() const { return m_fontSize; }
  void SetFontSize(float size);
  TextAlignment GetAlignment() const { return m_alignment; }
  void SetAlignment(TextAlignment a);
  bool GetEnableWordWrapping() const { return m_wordWrapping; }
  void SetEnableWordWrapping(bool on);
  // Off: tags are shown as they are written.
  bool GetRichText() const { return m_richText; }
  void SetRichText(bool on);

  const std::shared_ptr<ITextPreprocessor>& GetTextPreprocessor() const { return m_preprocessor; }
  void SetTextPreprocessor(std::shared_ptr<ITextPreprocessor> preprocessor);
  // The text as the last rebuild parsed it (after the preprocessor).
  const std::string& GetParsedText() const { return m_parsedText; }

  // Parses and lays out now, whether dirty or not.
  void ForceMeshUpdate();
  const RichTextInfo& GetTextInfo() const { return m_info; }
  RichTextInfo& GetTextInfo() { return m_info; }
  // Pushes every mesh's working colours to its rendered colours.
  void UpdateVertexData();

  float GetPreferredWidth() const override;
  float GetPreferredHeight() const override;

  // The font's shared material the text renders with: the built-in font's unless one was set.
  std::shared_ptr<Material> GetFontSharedMaterial() const { return GetMaterial(); }
  void SetFontSharedMaterial(std::shared_ptr<Material> material) { SetMaterial(std::move(material)); }
  std::shared_ptr<Material> GetDefaultMaterial() const override;
  static const std::shared_ptr<Material>& DefaultFontMaterial();

 protected:
  void Rebuild() override;

 private:
  std::string m_text;
  float m_fontSize = 36;
  TextAlignment m_alignment = TextAlignment::TopLeft;
  bool m_wordWrapping = true;
  bool m_richText = true;
  std::shared_ptr<ITextPreprocessor> m_preprocessor;
  std::string m_parsedText;
  RichTextInfo m_info;
  Vector2 m_preferredSize;
};

class RichTextUtilities {
 public:
  // The index of the link whose characters' boxes contain the screen point (overlay canvas: the screen
  // point on the text's plane), or -1.
  static int FindIntersectingLink(const RichText* text, Vector3 screenPosition);
  // The index of the character whose box contains the screen point, or -1.
  static int FindIntersectingCharacter(const RichText* text, Vector3 screenPosition);
};

}  // namespace Platform
