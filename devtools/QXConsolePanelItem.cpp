/*
 * Shows one console line in a row that the panel reuses for different lines. Measure takes the
 * template's sizes once, Init then fills the row and sets its height from them, and two quick
 * clicks copy the line's text to the clipboard. Measure has to come before the first Init, which
 * changes the very height it reads.
 */
#include "devtools/QXConsolePanelItem.h"

#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TextCodec.h"
#include "platform/engine/Time.h"
#include "platform/uikit/TextLayout.h"

namespace QX::Game::Tool {

// A template row 40 high with a text 30 high gives a line height of 30 and a padding of 10. The
// flag keeps later calls from measuring a row that Init has already resized.
void QXConsolePanelItem::Measure() {
  if (m_Measured) return;
  m_Measured = true;
  rectTransform = dynamic_cast<Platform::RectTransform*>(GetTransform());
  if (Platform::Text* text = m_Text.Get()) m_TextRectTransform = text->GetRectTransform();
  if (Platform::RectTransform* t = m_TextRectTransform.Get()) m_LineHeight = t->GetRect().height;
  if (Platform::RectTransform* r = rectTransform.Get()) m_Padding = r->GetRect().height - m_LineHeight;
}

void QXConsolePanelItem::Awake() {
  Measure();
  if (Platform::Button* button = m_Button.Get())
    m_ClickToken = button->onClick.Add([self = Platform::Handle<QXConsolePanelItem>(this)] {
      if (QXConsolePanelItem* item = self.Get()) item->OnClick();
    });
}

void QXConsolePanelItem::OnDestroy() {
  if (Platform::Button* button = m_Button.Get()) button->onClick.Remove(m_ClickToken);
  StopAllCoroutines();
}

void QXConsolePanelItem::Init(int32_t index, const QXConsoleTextData& data) {
  // The colour follows the line's index, not the row object, so the stripes stay with their lines
  // while scrolling.
  if (Platform::Image* bg = m_Bg.Get()) bg->SetColor(index % 2 != 0 ? m_Color1 : m_Color2);
  m_TextData = data;
  if (Platform::Text* text = m_Text.Get()) {
    text->SetText(data.Text);
    text->SetColor(data.TextColor);
  }
  if (Platform::Text* pre = m_PreText.Get()) {
    // Cleared first, because a reused row may still carry the mark of its former line, and a Null
    // line sets none.
    pre->SetText("");
    if (data.Type == QXConsoleTextType::Input) pre->SetText(">");
    if (data.Type == QXConsoleTextType::Output) pre->SetText("<");
  }
  // The same formula as in the panel's AddText, so the row fills exactly the space reserved for
  // it.
  if (Platform::RectTransform* r = rectTransform.Get())
    r->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Vertical,
                                 m_Padding + m_LineHeight * static_cast<float>(data.LineCount));
}

// After a long pause, a click at 10.0 s is only remembered; one at 10.3 s is within 0.5 s and
// copies. Resetting to 0 makes a third click at 10.4 s start a new pair.
void QXConsolePanelItem::OnClick() {
  const float t = Platform::Time::GetTime();
  if (t - m_ClickTime > 0.5f) {
    m_ClickTime = t;
    return;
  }
  m_ClickTime = 0;
  Platform::Clipboard::SetText(m_TextData.Text);
}

Platform::Routine QXConsolePanelItem::DoLayout() {
  co_await Platform::WaitForNextFrame();
  // Looked up after the wait, since the objects may be destroyed during that frame.
  Platform::Text* text = m_Text.Get();
  Platform::RectTransform* textRect = m_TextRectTransform.Get();
  Platform::RectTransform* row = rectTransform.Get();
  if (!text || !textRect || !row) co_return;
  std::vector<Platform::LayoutInput> input;
  for (char32_t c : Platform::Utf8ToCodePoints(text->GetText())) input.push_back({c, text->GetFontSize()});
  const Platform::LayoutResult layout =
      Platform::LayoutText(input, {textRect->GetRect(), text->GetAlignment(), true});
  // Empty text still takes one line; three laid-out lines at 30 with a padding of 10 give 100.
  const size_t lines = layout.lines.empty() ? 1 : layout.lines.size();
  row->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Vertical,
                                 m_Padding + m_LineHeight * static_cast<float>(lines));
}

}  // namespace QX::Game::Tool
