/*
 * Turns added lines into records, heights and running sums, and gives rows only to the lines in
 * view. AddText extends the three lists and the content together, so one index serves them all;
 * LateUpdate then compares the visible range with the last one and moves rows between the pool and
 * m_FilledIds. Awake has to measure a row before the first AddText, because the heights are
 * computed once and kept. Input leaves through InputCallback and closing through CloseCallback, so
 * the panel itself runs no command and does not hide itself.
 */
#include "devtools/QXConsolePanel.h"

#include "devtools/QXConsolePanelItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"

namespace QX::Game::Tool {

Platform::RectTransform* QXConsolePanel::Content() const {
  Platform::ScrollRect* scroll = m_ScrollRect.Get();
  return scroll ? scroll->GetContent() : nullptr;
}

void QXConsolePanel::Awake() {
  // The click handlers hold a handle instead of this, so a click that arrives after the panel is
  // destroyed finds null and does nothing.
  const Platform::Handle<QXConsolePanel> self(this);
  if (Platform::Button* close = m_CloseBtn.Get())
    m_CloseToken = close->onClick.Add([self] {
      if (QXConsolePanel* p = self.Get()) p->OnCloseBtnClick();
    });
  if (Platform::Button* send = m_SendBtn.Get())
    m_SendToken = send->onClick.Add([self] {
      if (QXConsolePanel* p = self.Get()) p->OnInputSend();
    });
  if (Platform::ScrollRect* scroll = m_ScrollRect.Get())
    if (auto* rt = dynamic_cast<Platform::RectTransform*>(scroll->GetTransform())) m_ScrollHeight = rt->GetRect().height;
  if (Platform::InputField* field = m_InputField.Get()) field->SetText("");
  // One row measures what every row needs, then waits in the pool.
  if (QXConsolePanelItem* row = GetItem()) {
    // Measure does its work once per row, so this is right whether or not the row's own Awake has
    // already run.
    row->Measure();
    m_ItemPadding = row->GetPadding();
    m_ItemLineHeight = row->GetLineHeight();
    row->GetGameObject()->SetActive(false);
    m_ItemPool.push_back(row);
  }
}

void QXConsolePanel::OnDestroy() {
  // The buttons can outlive the panel, so its listeners are removed by token, before the handles
  // needed to reach them are reset.
  if (Platform::Button* close = m_CloseBtn.Get()) close->onClick.Remove(m_CloseToken);
  if (Platform::Button* send = m_SendBtn.Get()) send->onClick.Remove(m_SendToken);
  m_CloseBtn.Reset();
  m_SendBtn.Reset();
  m_InputField.Reset();
  m_ScrollRect.Reset();
}

// With a line height of 30 and a padding of 10, a two-line text gets 70. Three of them give
// running sums of 70, 140 and 210: m_ItemPosY holds each row's bottom edge, which is the next
// row's top.
void QXConsolePanel::AddText(QXConsoleTextType type, const std::string& text, Platform::Color color,
                             int32_t lineCount) {
  QXConsoleTextData& data = m_Datas.emplace_back();
  data.Type = type;
  data.Text = text;
  data.TextColor = color;
  data.LineCount = lineCount;
  const float h = m_ItemLineHeight * static_cast<float>(lineCount) + m_ItemPadding;
  m_ItemHeights.push_back(h);
  m_ItemPosY.push_back(h + (m_ItemPosY.empty() ? 0.0f : m_ItemPosY.back()));
  if (Platform::RectTransform* content = Content())
    content->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Vertical, content->GetRect().height + h);
  if (m_IsScrollEnd)
    if (Platform::ScrollRect* scroll = m_ScrollRect.Get()) scroll->SetVerticalNormalizedPosition(0);
}

void QXConsolePanel::Clear() {
  m_Datas.clear();
  // Back to -1, -1, so that the next UpdateRows sees a change and has no old rows to recycle.
  m_VisibleRange = {};
  // RecycleNode would erase from the map during this loop, so the rows are pooled here and the map
  // is emptied afterwards.
  for (auto& [index, row] : m_FilledIds) {
    (void)index;
    if (QXConsolePanelItem* item = row.Get()) {
      item->GetGameObject()->SetActive(false);
      m_ItemPool.push_back(row);
    }
  }
  m_FilledIds.clear();
  if (Platform::RectTransform* content = Content())
    content->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Vertical, 0);
  m_ItemHeights.clear();
  m_ItemPosY.clear();
}

void QXConsolePanel::OnInputSend() {
  Platform::InputField* field = m_InputField.Get();
  if (!field) return;
  if (!field->GetText().empty()) {
    const std::string text = field->GetText();
    // The text is copied before the handlers run, and the field is looked up again after them,
    // since they may change or destroy it.
    InputCallback.Raise(text);  // an error here ends the submission: the text stays, no focus
    if (Platform::InputField* still = m_InputField.Get()) still->SetText("");
  }
  if (Platform::InputField* still = m_InputField.Get()) still->Select();
}

// The text is read from the field, not from the argument. After a completed submission the field
// is empty, so a second trigger raises nothing.
void QXConsolePanel::OnEndEdit(const std::string&) { OnInputSend(); }

void QXConsolePanel::OnCloseBtnClick() { CloseCallback.Raise(); }

void QXConsolePanel::OnScrollDrag(Platform::PointerEventData&) { m_IsScrollEnd = false; }

void QXConsolePanel::OnScrollDragEnd(Platform::PointerEventData&) {
  // 0 is the end of the list; stopping within the last hundredth of the range counts as being
  // there.
  if (Platform::ScrollRect* scroll = m_ScrollRect.Get()) m_IsScrollEnd = scroll->GetVerticalNormalizedPosition() <= 0.01f;
}

// Handles of destroyed rows are dropped on the way. A pooled row still shows its former line until
// Init is called.
QXConsolePanelItem* QXConsolePanel::GetItem() {
  while (!m_ItemPool.empty()) {
    Platform::Handle<QXConsolePanelItem> row = m_ItemPool.front();
    m_ItemPool.erase(m_ItemPool.begin());
    if (QXConsolePanelItem* item = row.Get()) {
      item->GetGameObject()->SetActive(true);
      return item;
    }
  }
  Platform::RectTransform* content = Content();
  Platform::GameObject* go = Platform::Templates::Instantiate(m_ItemPrefab, content, false);
  return go ? go->GetComponent<QXConsolePanelItem>() : nullptr;
}

void QXConsolePanel::RecycleNode(int32_t index) {
  auto it = m_FilledIds.find(index);
  if (it == m_FilledIds.end()) return;
  if (QXConsolePanelItem* item = it->second.Get()) {
    item->GetGameObject()->SetActive(false);
    m_ItemPool.push_back(it->second);
  }
  m_FilledIds.erase(it);
}

// A destroyed row also gives null, so UpdateRows treats its line as unfilled.
QXConsolePanelItem* QXConsolePanel::ShownRow(int32_t index) const {
  auto it = m_FilledIds.find(index);
  return it == m_FilledIds.end() ? nullptr : it->second.Get();
}

// Takes ten rows of 70, a view of 200 and a scroll offset of 150: the sums 70, 140, 210 reach 150
// at row 2, and 280, 350 reach 350 at row 4, giving 2 to 4. Rows that only touch an edge count as
// visible.
QXConsolePanel::Range QXConsolePanel::GetVisibleRange() const {
  const int32_t n = static_cast<int32_t>(m_ItemHeights.size());
  Platform::RectTransform* content = Content();
  const float contentHeight = content ? content->GetRect().height : 0;
  if (contentHeight <= m_ScrollHeight) return {0, n - 1};
  // content is not null here as long as m_ScrollHeight is not negative: without content the height
  // is 0 and the line above has returned.
  const float o = content->GetAnchoredPosition().y;
  float sum = 0;
  int32_t first = -1;
  for (int32_t i = 0; i < n; ++i) {
    sum += m_ItemHeights[static_cast<size_t>(i)];
    if (sum >= o) {
      first = i;
      break;
    }
  }
  if (first < 0) first = 0;  // the sum is then the whole height
  int32_t last = n - 1;
  for (int32_t j = first + 1; j < n; ++j) {
    sum += m_ItemHeights[static_cast<size_t>(j)];
    if (sum >= o + m_ScrollHeight) {
      last = j;
      break;
    }
  }
  return {first, last};
}

void QXConsolePanel::Update() {
  if (Platform::Input::GetKeyDown(Platform::KeyCode::Return) || Platform::Input::GetKeyDown(Platform::KeyCode::KeypadEnter)) {
    OnInputSend();
    // Must follow OnInputSend, which ends by selecting the field; the key thus leaves it inactive,
    // while the send button leaves it selected.
    if (Platform::InputField* field = m_InputField.Get()) field->DeactivateInputField();
  }
}

void QXConsolePanel::LateUpdate() {
  if (!m_Datas.empty()) UpdateRows();
}

void QXConsolePanel::UpdateRows() {
  const Range next = GetVisibleRange();
  // An equal range needs no work, because records are only appended, never edited, and Clear
  // resets the range.
  if (next == m_VisibleRange) return;
  const Range old = m_VisibleRange;
  if (old.first >= 0)
    for (int32_t i = old.first; i < next.first; ++i) RecycleNode(i);
  if (old.last >= 0)
    for (int32_t i = old.last; i > next.last; --i) RecycleNode(i);
  for (int32_t i = next.first; i <= next.last && i >= 0; ++i) {
    if (ShownRow(i)) continue;
    QXConsolePanelItem* row = GetItem();
    if (!row) break;
    m_FilledIds[i] = row;
    row->Init(i, m_Datas[static_cast<size_t>(i)]);
    if (Platform::RectTransform* rt = row->rectTransform.Get())
      rt->SetAnchoredPosition({0, i == 0 ? 0.0f : -m_ItemPosY[static_cast<size_t>(i - 1)]});
  }
  m_VisibleRange = next;
}

}  // namespace QX::Game::Tool
