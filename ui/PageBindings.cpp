// Page snap and the banner.
#include "platform/script/PlatformBindings.h"
#include "ui/BannerWidget.h"
#include "ui/ScrollSnapExtension.h"
#include "ui/WidgetBindings.h"

namespace {

// Exposes the page snap component to the scripts. The quoted names are what scripts use, so
// renaming a C++ member leaves scripts working only if its string stays the same.
void BindScrollSnap(Platform::Binder& b) {
  using S = ScrollSnapExtension;
  b.Enum<S::ScrollDirection>("ScrollSnapExtension.ScrollDirection")
      .Value("Horizontal", S::ScrollDirection::Horizontal)
      .Value("Vertical", S::ScrollDirection::Vertical);
  // The two buttons are properties, not fields, because the component holds them in handles: the
  // getter unwraps the handle to a plain pointer and the setter stores the script's pointer back
  // into it. fastSwipe is bound for reading only, so scripts can watch it but not set it.
  Platform::BindComponent<S>(b, "ScrollSnapExtension")
      .Shape<void(int)>()
      .Field("onPageChange", &S::onPageChange)
      .Method("NextScreen", &S::NextScreen)
      .Method("PreviousScreen", &S::PreviousScreen)
      .Method("ChangePage", &S::ChangePage)
      .Method("CurrentPage", &S::CurrentPage)
      .Method("ResetPage", &S::ResetPage)
      .Method("SetLerp", &S::SetLerp)
      .Method("UpdateListItemsSize", &S::UpdateListItemsSize)
      .Method("UpdateListItemPositions", &S::UpdateListItemPositions)
      .Method("OnBeginDrag", &S::OnBeginDrag)
      .Method("OnDrag", &S::OnDrag)
      .Method("OnEndDrag", &S::OnEndDrag)
      .Method("StartScreenChange", &S::StartScreenChange)
      .Property(
          "NextButton", [](const S& s) { return s.NextButton.Get(); },
          [](S& s, Platform::Button* v) { s.NextButton = v; })
      .Property(
          "PrevButton", [](const S& s) { return s.PrevButton.Get(); },
          [](S& s, Platform::Button* v) { s.PrevButton = v; })
      .Field("ItemsVisibleAtOnce", &S::ItemsVisibleAtOnce)
      .Field("LinkScrolbarSteps", &S::LinkScrolbarSteps)
      .Field("LinkScrolrectScrollSensitivity", &S::LinkScrolrectScrollSensitivity)
      .Field("UseFastSwipe", &S::UseFastSwipe)
      .Field("FastSwipeThreshold", &S::FastSwipeThreshold)
      .Field("direction", &S::direction)
      .ReadonlyField("fastSwipe", &S::fastSwipe);
}

// Only methods are bound here, so scripts drive the banner through calls and see none of its
// fields.
void BindBanner(Platform::Binder& b) {
  Platform::BindComponent<BannerWidget>(b, "BannerWidget")
      .Method("InitBanner", &BannerWidget::InitBanner)
      .Method("MoveToPage", &BannerWidget::MoveToPage)
      .Method("MoveNext", &BannerWidget::MoveNext)
      .Method("MovePre", &BannerWidget::MovePre)
      .Method("OnBeginDrag", &BannerWidget::OnBeginDrag)
      .Method("OnEndDrag", &BannerWidget::OnEndDrag);
  // The nested toggle view is a component of its own and needs a separate registration under its
  // dotted name.
  Platform::BindComponent<BannerWidget::BannerToggleView>(b, "BannerWidget.BannerToggleView")
      .Method("Init", &BannerWidget::BannerToggleView::Init);
}

}  // namespace

// The way in for other source files, as both functions above have internal linkage.
void RegisterPageBindings(Platform::Binder& binder) {
  BindScrollSnap(binder);
  BindBanner(binder);
}
