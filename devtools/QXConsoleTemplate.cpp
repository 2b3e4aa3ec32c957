#include "devtools/QXConsoleTemplate.h"

#include "devtools/QXConsole.h"
#include "devtools/QXConsolePanelItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/InputField.h"
#include "platform/uikit/RawImage.h"
#include "platform/uikit/ScrollRect.h"
#include "platform/uikit/Text.h"

namespace QX::Game::Tool {
namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::RectTransform;
using Platform::Vector2;

RectTransform* Rt(GameObject* go) { return dynamic_cast<RectTransform*>(go->GetTransform()); }

// A child rect between the parent's anchors, inset by the given offsets.
GameObject* Child(const char* name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin,
                  Vector2 offsetMax, Vector2 pivot = {0.5f, 0.5f}) {
  GameObject* go = Platform::CreateUIObject(name, parent ? parent->GetTransform() : nullptr);
  RectTransform* rt = Rt(go);
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetPivot(pivot);
  rt->SetOffsetMin(offsetMin);
  rt->SetOffsetMax(offsetMax);
  return go;
}

Platform::Text* Label(GameObject* parent, const std::string& text, float size, Color color,
                      Platform::TextAlignment alignment = Platform::TextAlignment::Center) {
  auto* t = Child("Text", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Platform::Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(alignment);
  t->raycastTarget = false;
  return t;
}

Platform::Button* MakeButton(const char* name, GameObject* parent, Vector2 anchor, Vector2 pivot, Vector2 size,
                             const std::string& text) {
  GameObject* go = Child(name, parent, anchor, anchor, {0, 0}, {0, 0}, pivot);
  Rt(go)->SetSizeDelta(size);
  go->AddComponent<Platform::Image>()->SetColor({0.25f, 0.45f, 0.85f, 1});
  Label(go, text, 36, Color::White());
  return go->AddComponent<Platform::Button>();
}

GameObject* BuildRow() {
  GameObject* row = Child("QXConsolePanelItem", nullptr, {0, 1}, {1, 1}, {0, -44}, {0, 0}, {0.5f, 1});
  auto* bg = row->AddComponent<Platform::Image>();
  auto* button = row->AddComponent<Platform::Button>();
  auto* item = row->AddComponent<QXConsolePanelItem>();
  GameObject* pre = Child("PreText", row, {0, 0}, {0, 1}, {4, 4}, {40, -4});
  auto* preText = pre->AddComponent<Platform::Text>();
  preText->SetFontSize(28);
  preText->SetColor({0.6f, 0.6f, 0.6f, 1});
  preText->raycastTarget = false;
  GameObject* text = Child("Text", row, {0, 1}, {1, 1}, {44, -40}, {-8, -4}, {0.5f, 1});
  auto* label = text->AddComponent<Platform::Text>();
  label->SetFontSize(28);
  label->raycastTarget = false;
  item->m_Bg = bg;
  item->m_Button = button;
  item->m_PreText = preText;
  item->m_Text = label;
  return row;
}

GameObject* BuildConsole() {
  GameObject* root = Platform::CreateUIObject(QXConsole::kTemplateName);
  root->AddComponent<Platform::Canvas>()->sortingOrder = 10000;
  auto* scaler = root->AddComponent<Platform::CanvasScaler>();
  scaler->uiScaleMode = Platform::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 0;
  auto* console = root->AddComponent<QXConsole>();
  auto* log = root->AddComponent<QXConsoleLog>();
  auto* fps = root->AddComponent<QXConsoleFPSCounter>();
  auto* connect = root->AddComponent<QXConsoleConnect>();
  auto* remote = root->AddComponent<QXConsoleRemote>();

  // The mirror's picture under everything else of the console.
  GameObject* mirror = Child("Remote", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* rawImage = mirror->AddComponent<Platform::RawImage>();
  GameObject* address = Child("Address", mirror, {0, 1}, {0, 1}, {0, 0}, {0, 0}, {0, 1});
  Rt(address)->SetSizeDelta({600, 60});
  auto* addressText = address->AddComponent<Platform::Text>();
  addressText->SetFontSize(36);
  addressText->SetColor({0, 1, 0, 1});
  addressText->raycastTarget = false;

  // The panel: the list above an input line with its send button, a close button at the top.
  GameObject* panelGo = Child("Panel", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  panelGo->AddComponent<Platform::Image>()->SetColor({0, 0, 0, 0.85f});
  auto* panel = panelGo->AddComponent<QXConsolePanel>();
  GameObject* view = Child("ScrollView", panelGo, {0, 0}, {1, 1}, {0, 120}, {0, -100});
  view->AddComponent<Platform::Image>()->SetColor({0.05f, 0.05f, 0.05f, 0.6f});
  auto* scroll = view->AddComponent<Platform::ScrollRect>();
  scroll->horizontal = false;
  GameObject* content = Child("Content", view, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
  scroll->SetContent(Rt(content));
  view->AddComponent<QXConsoleScrollEvents>()->panel = panel;
  GameObject* inputGo = Child("InputField", panelGo, {0, 0}, {1, 0}, {10, 10}, {-220, 110});
  inputGo->AddComponent<Platform::Image>()->SetColor({0.95f, 0.95f, 0.95f, 1});
  auto* input = inputGo->AddComponent<Platform::InputField>();
  input->textComponent = Label(inputGo, "", 36, {0.1f, 0.1f, 0.1f, 1}, Platform::TextAlignment::Left);
  input->onEndEdit.Add([p = Platform::Handle<QXConsolePanel>(panel)](std::string text) {
    if (QXConsolePanel* self = p.Get()) self->OnEndEdit(text);
  });
  panel->m_ScrollRect = scroll;
  panel->m_InputField = input;
  panel->m_SendBtn = MakeButton("SendBtn", panelGo, {1, 0}, {1, 0}, {200, 100}, "发送");
  Rt(panel->m_SendBtn->GetGameObject())->SetAnchoredPosition({-10, 10});
  panel->m_CloseBtn = MakeButton("CloseBtn", panelGo, {1, 1}, {1, 1}, {100, 90}, "X");
  Rt(panel->m_CloseBtn->GetGameObject())->SetAnchoredPosition({-5, -5});
  panel->m_ItemPrefab = kPanelItemTemplate;

  // The floating button, placed on its first frame (anchored at the canvas's centre, pivot at its
  // top-left corner, so its default place is the bottom-right corner).
  GameObject* buttonGo = Child("DragBtn", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 1});
  Rt(buttonGo)->SetSizeDelta({140, 140});
  buttonGo->AddComponent<Platform::Image>()->SetColor({0.2f, 0.5f, 0.9f, 0.9f});
  Label(buttonGo, "QX", 48, Color::White());
  auto* dragBtn = buttonGo->AddComponent<QXConsoleDragBtn>();

  console->m_DragBtn = dragBtn;
  console->m_Panel = panel;
  console->m_Log = log;
  console->m_FPSCounter = fps;
  console->m_Connect = connect;
  console->m_Remote = remote;
  remote->m_RawImage = rawImage;
  remote->m_Text = addressText;
  return root;
}

}  // namespace

void RegisterConsoleTemplates() {
  if (!Platform::Templates::Exists(kPanelItemTemplate)) Platform::Templates::Register(kPanelItemTemplate, BuildRow);
  if (!Platform::Templates::Exists(QXConsole::kTemplateName))
    Platform::Templates::Register(QXConsole::kTemplateName, BuildConsole);
}

}  // namespace QX::Game::Tool
