#pragma once
// Plain UI text: one string in one style, laid out by the built-in font's metrics (TextLayout.h), no
// markup. Main thread only.
#include <string>

#include "platform/uikit/Graphic.h"
#include "platform/uikit/Layout.h"
#include "platform/uikit/TextLayout.h"

namespace Platform {

class Text : public Graphic, public ILayoutElement {
 public:
  const std::string& GetText() const { return m_text; }
  void SetText(std::string text);
  float GetFontSize() const { return m_fontSize; }
  void SetFontSize(float size);
  TextAlignment GetAlignment() const { return m_alignment; }
  void SetAlignment(TextAlignment a);

  // Size of the text on one line per '\n'.
  float GetPreferredWidth() const override;
  float GetPreferredHeight() const override;

 private:
  std::string m_text;
  float m_fontSize = 14;
  TextAlignment m_alignment = TextAlignment::TopLeft;
};

}  // namespace Platform
