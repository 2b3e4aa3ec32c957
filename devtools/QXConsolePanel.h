#pragma once
// The console's window: a vertical scroll view with one row per console line, an input field, a send
// button and a close button. The list is virtualised: every line is a small record with a fixed row
// height (its line count times the row's line height, plus the row's padding), positions are running
// sums, and only the rows of the visible part exist (QXConsolePanelItem), taken from and returned to a
// pool of inactive rows. The list follows its end while lines arrive unless the user dragged it away,
// and follows again once a drag ends at the bottom. Main thread only.
//
// Layout: the scroll rect's content is anchored at the top of the view and the rows at their top
// edge, so the content's anchored y is how far the list is scrolled down and a row's anchored y of
// -top places it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/uikit/InputField.h"
#include "platform/uikit/PointerEventData.h"
#include "platform/uikit/ScrollRect.h"
#include "platform/uikit/Selectable.h"
#include "platform/uikit/UiMath.h"

namespace QX::Game::Tool {

class QXConsolePanelItem;

enum class QXConsoleTextType : int32_t { Null = 0, Input = 1, Output = 2 };

class QXConsoleTextData {
 public:
  QXConsoleTextType Type = QXConsoleTextType::Null;
  std::string Text;
  Platform::Color TextColor = Platform::Color::White();
  int32_t LineCount = 2;
};

class QXConsolePanel : public Platform::Behaviour {
 public:
  struct Range {
    int32_t first = -1, last = -1;
    bool operator==(const Range&) const = default;
  };

  Platform::Handle<Platform::Button> m_CloseBtn;
  Platform::Handle<Platform::ScrollRect> m_ScrollRect;
  Platform::Handle<Platform::InputField> m_InputField;
  Platform::Handle<Platform::Button> m_SendBtn;
  // The name of the row's object template; the template carries a QXConsolePanelItem.
  std::string m_ItemPrefab;
  Platform::Event<> CloseCallback;
  Platform::Event<std::string> InputCallback;
  std::vector<QXConsoleTextData> m_Datas;
  std::vector<Platform::Handle<QXConsolePanelItem>> m_ItemPool;
  std::map<int32_t, Platform::Handle<QXConsolePanelItem>> m_FilledIds;
  Range m_VisibleRange;
  std::vector<float> m_ItemHeights;
  std::vector<float> m_ItemPosY;
  bool m_IsScrollEnd = true;
  float m_ScrollHeight = 0;
  float m_ItemPadding = 0;
  float m_ItemLineHeight = 0;

  void AddText(QXConsoleTextType type, const std::string& text, Platform::Color color, int32_t lineCount);
  void Clear();
  void OnInputSend();
  void OnEndEdit(const std::string& text);
  void OnCloseBtnClick();
  void OnScrollDrag(Platform::PointerEventData& eventData);
  void OnScrollDragEnd(Platform::PointerEventData& eventData);
  // A row from the pool, or a new one made from m_ItemPrefab under the content; null when the
  // template is missing or carries no row.
  QXConsolePanelItem* GetItem();
  void RecycleNode(int32_t index);
  Range GetVisibleRange() const;
  // The row shown for a line, or null.
  QXConsolePanelItem* ShownRow(int32_t index) const;

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void UpdateRows();
  Platform::RectTransform* Content() const;

  int64_t m_CloseToken = 0, m_SendToken = 0;
};

// Hands a list's drag and end-of-drag events to its panel; the console's template puts it beside the
// scroll rect on the list's object.
class QXConsoleScrollEvents : public Platform::Behaviour, public Platform::IDragHandler, public Platform::IEndDragHandler {
 public:
  Platform::Handle<QXConsolePanel> panel;
  void OnDrag(Platform::PointerEventData& e) override {
    if (QXConsolePanel* p = panel.Get()) p->OnScrollDrag(e);
  }
  void OnEndDrag(Platform::PointerEventData& e) override {
    if (QXConsolePanel* p = panel.Get()) p->OnScrollDragEnd(e);
  }
};

}  // namespace QX::Game::Tool
