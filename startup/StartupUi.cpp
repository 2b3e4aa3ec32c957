/*
 * Builds the start-up screens as trees of UI objects and hands back the component that drives each
 * one. The small helpers create one panel, label or button apiece, and the two builders combine
 * them, then store the finished widgets in the component's public fields. The logo scene makes its
 * own canvas and connects its buttons here, while the loading view goes under a canvas the caller
 * supplies and gets only references to its buttons. Nothing is kept between calls, so calling a
 * builder again makes a second, separate tree.
 */
#include "startup/StartupUi.h"

#include "platform/engine/GameObject.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RichText.h"
#include "platform/uikit/Selectable.h"
#include "platform/uikit/Slider.h"
#include "startup/LoadingView.h"
#include "startup/LogoStart.h"
#include "ui/ClickRichText.h"

namespace Startup {
namespace {

using Platform::GameObject;
using Platform::RectTransform;
using Platform::Vector2;

// Gives null when the object's transform is not a RectTransform. The helpers below use the result
// unchecked, so pass only objects made through CreateUIObject.
RectTransform* Rect(GameObject* go) { return dynamic_cast<RectTransform*>(go->GetTransform()); }

GameObject* Node(const std::string& name, RectTransform* parent, Vector2 size, Vector2 position) {
  GameObject* go = Platform::CreateUIObject(name, parent);
  Rect(go)->SetSizeDelta(size);
  Rect(go)->SetAnchoredPosition(position);
  return go;
}

// A panel: a full-parent image that catches the pointer.
GameObject* Panel(const std::string& name, RectTransform* parent) {
  GameObject* go = Platform::CreateUIObject(name, parent);
  RectTransform* rt = Rect(go);
  // The anchors sit on the parent's opposite corners and the size delta adds nothing, so the panel
  // follows the parent's size instead of having one of its own.
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({0, 0});
  // Black at alpha 0.6 dims what is drawn behind the panel without hiding it.
  go->AddComponent<Platform::Image>()->SetColor({0, 0, 0, 0.6f});
  return go;
}

Platform::RichText* Label(const std::string& name, RectTransform* parent, Vector2 size, Vector2 position,
                          const std::string& text, float fontSize = 36) {
  GameObject* go = Node(name, parent, size, position);
  auto* label = go->AddComponent<Platform::RichText>();
  label->SetFontSize(fontSize);
  label->SetText(text);
  // Text lets the pointer through by default here, so a click on a button's caption lands on the
  // button's image. A label that must take clicks has to turn this on again, as the agreement text
  // does.
  label->raycastTarget = false;
  return label;
}

Platform::Button* MakeButton(const std::string& name, RectTransform* parent, Vector2 position,
                             const std::string& caption) {
  GameObject* go = Node(name, parent, {360, 120}, position);
  // The image is the part of the button that the pointer can hit, because the caption laid over
  // the same 360 by 120 area takes no raycasts.
  go->AddComponent<Platform::Image>();
  auto* button = go->AddComponent<Platform::Button>();
  Label("Text", Rect(go), {360, 120}, {0, 0}, caption);
  return button;
}

}  // namespace

RectTransform* BuildRootCanvas() {
  GameObject* go = Platform::CreateUIObject("RootCanvas");
  go->AddComponent<Platform::Canvas>();
  return Rect(go);
}

LogoStart* BuildLogoScene() {
  RectTransform* canvas = BuildRootCanvas();

  GameObject* protocal = Panel("ProtocalPanel", canvas);
  Platform::RichText* content =
      Label("TxtContent", Rect(protocal), {900, 900}, {0, 200},
            "欢迎来到游戏！请阅读<link=\"1\">《用户协议》</link>、<link=\"2\">《第三方SDK隐私说明》</link>、"
            "<link=\"3\">《隐私政策》</link>和<link=\"4\">《儿童隐私保护指引》</link>，同意后开始游戏。");
  content->raycastTarget = true;  // the links take clicks
  auto* links = content->GetGameObject()->AddComponent<ClickRichText>();
  Platform::Button* accept = MakeButton("BtnAccept", Rect(protocal), {220, -500}, "同意");
  Platform::Button* cancel = MakeButton("BtnCancel", Rect(protocal), {-220, -500}, "拒绝");

  GameObject* cancelPanel = Panel("CancelPanel", canvas);
  Label("TxtCancel", Rect(cancelPanel), {900, 400}, {0, 200}, "需要同意协议后才能进入游戏。");
  Platform::Button* think = MakeButton("BtnThink", Rect(cancelPanel), {220, -300}, "再想想");
  Platform::Button* quit = MakeButton("BtnQuit", Rect(cancelPanel), {-220, -300}, "退出");
  // Of the three panels only the agreement starts active. This one and the last confirmation are
  // fully built first and then switched off.
  cancelPanel->SetActive(false);

  GameObject* confirmPanel = Panel("ContinueCancelPanel", canvas);
  Label("TxtConfirm", Rect(confirmPanel), {900, 400}, {0, 200}, "确定退出游戏吗？");
  Platform::Button* cancelQuit = MakeButton("BtnCancelQuit", Rect(confirmPanel), {220, -300}, "取消");
  Platform::Button* confirmQuit = MakeButton("BtnConfirmQuit", Rect(confirmPanel), {-220, -300}, "确定");
  confirmPanel->SetActive(false);

  // LogoStart sits on an object of its own, outside the canvas, so switching a panel off does not
  // switch off the component that controls it. Its fields are filled only after AddComponent
  // returns, so code that AddComponent itself runs cannot count on them.
  auto* logo = GameObject::Create("LogoStart")->AddComponent<LogoStart>();
  logo->protocalPanel = protocal;
  logo->cancelPanel = cancelPanel;
  logo->continueCancelPanel = confirmPanel;
  logo->txtContent = content;
  logo->btnAccept = accept;
  logo->btnCancel = cancel;
  logo->richText = links;

  // The click handlers outlive this function, so they hold a handle and look the component up at
  // each click. Once the LogoStart is gone, Get gives null and the click does nothing; a raw
  // pointer would dangle. The operation is passed as a member pointer, which lets one lambda serve
  // all six buttons.
  Platform::Handle<LogoStart> h(logo);
  auto wire = [h](Platform::Button* button, void (LogoStart::*op)()) {
    button->onClick.Add([h, op] {
      if (LogoStart* l = h.Get()) (l->*op)();
    });
  };
  wire(accept, &LogoStart::OnAccept);
  wire(cancel, &LogoStart::OnCancel);
  wire(think, &LogoStart::OnThink);
  wire(quit, &LogoStart::OnQuit);
  wire(cancelQuit, &LogoStart::OnCancelQuit);
  wire(confirmQuit, &LogoStart::OnConfirmQuit);
  return logo;
}

LoadingView* BuildLoadingView(RectTransform* canvas) {
  GameObject* root = Panel("LoginLoadingView", canvas);
  RectTransform* rt = Rect(root);

  // Shows progress only: no raycast target, so pointer input never reaches the slider.
  GameObject* bar = Node("ProgressSlider", rt, {900, 40}, {0, -700});
  bar->AddComponent<Platform::Image>()->raycastTarget = false;
  GameObject* fill = Platform::CreateUIObject("Fill", Rect(bar));
  // Both anchors have x 0, so the fill starts with no width at the left edge of the bar, while y
  // runs from 0 to 1 and gives it the bar's full height.
  Rect(fill)->SetAnchorMin({0, 0});
  Rect(fill)->SetAnchorMax({0, 1});
  Rect(fill)->SetSizeDelta({0, 0});
  fill->AddComponent<Platform::Image>()->raycastTarget = false;
  auto* progress = bar->AddComponent<Platform::Slider>();
  progress->SetFillRect(Rect(fill));

  // The popups hang under the view's root and so belong to its tree. Both contain a button named
  // "BtnConfirm", so a search by name has to start at the popup, not at the view.
  GameObject* updatePopup = Panel("UpdateAppPopup", rt);
  Label("TxtUpdate", Rect(updatePopup), {900, 400}, {0, 200}, "发现新版本，请更新应用。");
  Platform::Button* updateConfirm = MakeButton("BtnConfirm", Rect(updatePopup), {220, -300}, "更新");
  Platform::Button* updateCancel = MakeButton("BtnCancel", Rect(updatePopup), {-220, -300}, "取消");
  GameObject* failPopup = Panel("FailPopup", rt);
  Platform::RichText* failDes = Label("FailDes", Rect(failPopup), {900, 400}, {0, 200}, "加载失败，请重试。");
  Platform::Button* failConfirm = MakeButton("BtnConfirm", Rect(failPopup), {0, -300}, "确定");

  // No click handler is attached in this function, unlike in the logo scene: the view receives the
  // popup buttons as references only.
  auto* view = root->AddComponent<LoadingView>();
  view->m_TipsText = Label("TipsText", rt, {900, 60}, {0, -780}, "");
  view->m_ProgressText = Label("ProgressText", rt, {900, 60}, {0, -640}, "");
  view->m_ProgressSlider = progress;
  view->m_VersionText = Label("VersionText", rt, {400, 50}, {300, 900}, "", 28);
  view->m_UpdateAppPopup = updatePopup;
  view->m_UpdateAppConfirmBtn = updateConfirm;
  view->m_UpdateAppCancelBtn = updateCancel;
  view->m_FailPopup = failPopup;
  view->m_FailDes = failDes;
  view->m_FailConfirmBtn = failConfirm;
  view->m_Tips = std::vector<std::string>{"小提示：保持网络畅通可以更快进入游戏。",
                                          "小提示：首次进入游戏需要加载较多资源。", "小提示：适当休息，注意保护眼睛。"};
  return view;
}

// Returns false and leaves `x` and `y` untouched when the object is null or has no RectTransform,
// so check the result before using them. Corners 0 and 2 are diagonal opposites, and their
// midpoint is the centre even of a rotated rect: (100, 200) and (460, 320) give (280, 260).
bool ScreenCentre(const GameObject* object, float& x, float& y) {
  const RectTransform* rt = object ? dynamic_cast<const RectTransform*>(object->GetTransform()) : nullptr;
  if (!rt) return false;
  Platform::Vector3 corners[4];
  rt->GetWorldCorners(corners);
  x = (corners[0].x + corners[2].x) / 2;
  y = (corners[0].y + corners[2].y) / 2;
  return true;
}

}  // namespace Startup
