#pragma once
// Page snapping for a scroll rect: the content stops on whole pages, with optional page buttons, fast
// swipes that jump a viewport's worth of items, and a page-change event. Main thread only.
//
// Item size: the own rect's height (Vertical) or width (Horizontal) / ItemsVisibleAtOnce (values below
// 1 count as 1). The page table is rebuilt whenever the content's size changed: n = content length /
// item size rounded (halves to even) and clamped to 0 .. the content length; pages = max(n -
// ItemsVisibleAtOnce + 1, 1); page i's anchor is the content position that shows it; the last notified
// page is kept (clamped) and jumped to. A content that became empty has no pages (CurrentPage 0, the
// page commands do nothing) until it grows again.
//
// After all frame updates: re-measure, rebuild if needed; a glide moves the content's local position
// toward its target by clamp(dt x 7.5, 0, 1) of the distance, lands within 0.001, and while within 10
// units (in the frame it ends too) notifies the current page; a timed swipe counts the frame.
//
// Swipes: a swipe begins at begin-drag (and at the first drag after an end); every drag stops the glide.
// At the end the distance (up or left positive) decides: with UseFastSwipe, at most _fastSwipeTarget (10)
// frames and more than FastSwipeThreshold pixels glide ItemsVisibleAtOnce pages on (or back) from the
// swipe's first page, clamped, and notify (nothing at the last page, or the first going back); anything
// else glides back to the current page. Setting up needs the scroll rect on the object and its content;
// without them an error goes to the log and the component does nothing.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/uikit/PointerEventData.h"
#include "platform/uikit/ScrollRect.h"
#include "platform/uikit/Selectable.h"

class ScrollSnapExtension : public Platform::Behaviour,
                            public Platform::IBeginDragHandler,
                            public Platform::IDragHandler,
                            public Platform::IEndDragHandler {
 public:
  using PageSnapChange = std::function<void(int page)>;
  enum class ScrollDirection { Horizontal = 0, Vertical = 1 };

  Platform::Handle<Platform::ScrollRect> _scroll_rect;
  Platform::Handle<Platform::RectTransform> _scrollRectTransform;
  Platform::Handle<Platform::Transform> _listContainerTransform;
  int _pages = 0;
  int _startingPage = 0;
  std::vector<Platform::Vector3> _pageAnchorPositions;
  Platform::Vector3 _lerpTarget;
  bool _lerp = false;
  float _listContainerMinPosition = 0;
  float _listContainerMaxPosition = 0;
  float _listContainerSize = 0;
  Platform::Handle<Platform::RectTransform> _listContainerRectTransform;
  Platform::Vector2 _listContainerCachedSize;
  float _itemSize = 0;
  int _itemsCount = 0;
  bool _startDrag = true;
  Platform::Vector3 _positionOnDragStart;
  int _pageOnDragStart = 0;
  bool _fastSwipeTimer = false;
  int _fastSwipeCounter = 0;
  int _fastSwipeTarget = 10;
  Platform::Handle<Platform::Button> NextButton;
  Platform::Handle<Platform::Button> PrevButton;
  int ItemsVisibleAtOnce = 1;
  bool LinkScrolbarSteps = false;
  bool LinkScrolrectScrollSensitivity = false;
  bool UseFastSwipe = true;
  int FastSwipeThreshold = 100;
  Platform::Event<int> onPageChange;
  ScrollDirection direction = ScrollDirection::Horizontal;
  bool fastSwipe = false;

  void NextScreen();
  void PreviousScreen();
  void ChangePage(int page);
  int CurrentPage() const;
  void ResetPage();
  void SetLerp(bool value) { _lerp = value; }
  void UpdateListItemsSize();
  void UpdateListItemPositions();
  void StartScreenChange() {}

  void OnBeginDrag(Platform::PointerEventData& eventData) override;
  void OnDrag(Platform::PointerEventData& eventData) override;
  void OnEndDrag(Platform::PointerEventData& eventData) override;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  bool Vertical() const { return direction == ScrollDirection::Vertical; }
  int ItemsVisible() const { return ItemsVisibleAtOnce < 1 ? 1 : ItemsVisibleAtOnce; }
  void GlideTo(int page);
  void PageChanged(int page);
  bool m_ready = false;
};
