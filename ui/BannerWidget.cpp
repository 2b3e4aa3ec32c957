#include "ui/BannerWidget.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/uikit/Layout.h"

using Platform::GameObject;
using Platform::RectTransform;

void BannerWidget::BannerToggleView::Init(int index, std::function<void(int)> callback) {
  Platform::Toggle* toggle = GetComponent<Platform::Toggle>();
  if (!toggle) return;
  toggle->onValueChanged.Add([index, callback = std::move(callback)](bool on) {
    if (on && callback) callback(index);
  });
}

bool BannerWidget::Fail(const std::string& why) {
  Platform::Log::Error(why);
  return false;
}

void BannerWidget::InitBanner() {
  posList.clear();
  toggleArray.clear();
  time = startTime = 0;
  curIndex = 0;
  isInit = false;

  GameObject* dots = GetGameObject()->ChildAt(1);
  toggleGroup = dots ? dots->GetComponent<Platform::ToggleGroup>() : nullptr;
  if (!toggleGroup.Get()) {
    Fail("[BannerWidget] " + Describe() + ": child 1 carries no toggle group");
    return;
  }
  for (int i = 0, n = dots->ChildCount(); i < n; ++i) {
    GameObject* dot = dots->ChildAt(i);
    if (!dot->ActiveInHierarchy()) continue;
    if (Platform::Toggle* t = dot->GetComponent<Platform::Toggle>()) toggleArray.emplace_back(t);
  }
  rect = GetComponent<Platform::ScrollRect>();
  RectTransform* content = rect.Get() ? rect->GetContent() : nullptr;
  auto* own = dynamic_cast<RectTransform*>(GetTransform());
  if (!content || !own) {
    Fail("[BannerWidget] " + Describe() + ": needs a scroll rect with a content on its object");
    return;
  }
  int count = 0;
  for (int i = 0, n = content->GetChildCount(); i < n; ++i) count += content->GetChild(i)->GetGameObject()->ActiveInHierarchy();
  if (count != static_cast<int>(toggleArray.size())) {
    Fail("DragToggleScrollView init failed! toggle count not equal image count");
    return;
  }
  Platform::Vector2 s = own->GetSizeDelta();
  for (int i = 0; i < count && i < content->GetChildCount(); ++i) {
    Platform::Transform* page = content->GetChild(i);
    if (auto* pageRect = dynamic_cast<RectTransform*>(page)) pageRect->SetSizeDelta(s);
    auto* element = page->GetGameObject()->GetComponent<Platform::LayoutElement>();
    if (!element) element = page->GetGameObject()->AddComponent<Platform::LayoutElement>();
    element->SetFlexibleWidth(s.x);
    element->SetFlexibleHeight(s.y);
  }
  float w = own->GetRect().width;
  content->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, w * static_cast<float>(count));
  float W = content->GetRect().width;
  for (int i = 0; i < count; ++i) {
    // A lone page (or a banner of no width) gives 0 / 0: it stays at 0.
    float p = w * static_cast<float>(i) / (W - w);
    posList.push_back(std::isfinite(p) ? p : 0.0f);
  }
  Platform::Handle<BannerWidget> self(this);
  for (size_t i = 0; i < toggleArray.size(); ++i) {
    GameObject* dot = toggleArray[i]->GetGameObject();
    auto* view = dot->GetComponent<BannerToggleView>();
    if (!view) view = dot->AddComponent<BannerToggleView>();
    view->Init(static_cast<int>(i), [self](int index) {
      if (BannerWidget* banner = self.Get()) banner->MoveToPage(index);
    });
  }
  isInit = true;
  MoveToPage(0);
}

void BannerWidget::MoveToPage(int targetIndex) {
  if (targetIndex < 0 || static_cast<size_t>(targetIndex) >= toggleArray.size() ||
      static_cast<size_t>(targetIndex) >= posList.size())
    return;
  startTime = 0;
  curIndex = targetIndex;
  isDrag = false;
  rectContentTargetPosition = posList[targetIndex];
  if (Platform::Toggle* dot = toggleArray[targetIndex].Get()) dot->SetIsOn(true);
}

void BannerWidget::Update() {
  Platform::ScrollRect* scroll = rect.Get();
  if (!isInit || !scroll) return;
  float dt = Platform::Time::DeltaTime();
  if (!isDrag) {
    startTime += dt;
    float from = scroll->GetHorizontalNormalizedPosition();
    float k = std::min(1.0f, startTime * speed);
    scroll->SetHorizontalNormalizedPosition(from + (rectContentTargetPosition - from) * k);
  }
  time += dt;
  if (time >= autoDragTime) {
    MoveToPage(curIndex + 1 >= static_cast<int>(toggleArray.size()) ? 0 : curIndex + 1);
    time = 0;
  }
}

void BannerWidget::OnBeginDrag(Platform::PointerEventData&) {
  Platform::ScrollRect* scroll = rect.Get();
  if (!isInit || !scroll) return;
  isDrag = true;
  startDragPosX = scroll->GetHorizontalNormalizedPosition();
}

void BannerWidget::OnEndDrag(Platform::PointerEventData&) {
  Platform::ScrollRect* scroll = rect.Get();
  if (!isInit || !scroll) return;
  float position = scroll->GetHorizontalNormalizedPosition();
  if (std::fabs(position - startDragPosX) < minDragOffset)
    MoveToPage(curIndex);
  else
    MoveToPage(position >= startDragPosX ? curIndex + 1 : curIndex - 1);
}
