/*
 * Setters return early on an unchanged value and otherwise mark the graphic dirty; preferred sizes
 * are measured from the text anew on each call.
 */
#include "platform/uikit/Text.h"

#include "platform/engine/TextCodec.h"

namespace Platform {

void Text::SetText(std::string text) {
  if (text == m_text) return;
  m_text = std::move(text);
  SetAllDirty();
}

void Text::SetFontSize(float size) {
  if (size == m_fontSize) return;
  m_fontSize = size;
  SetAllDirty();
}

// Alignment has no part in the preferred size, so marking the vertices is enough.
void Text::SetAlignment(TextAlignment a) {
  if (a == m_alignment) return;
  m_alignment = a;
  SetVerticesDirty();
}

float Text::GetPreferredWidth() const { return MeasureText(Utf8ToCodePoints(m_text), m_fontSize).x; }
float Text::GetPreferredHeight() const { return MeasureText(Utf8ToCodePoints(m_text), m_fontSize).y; }

}  // namespace Platform
