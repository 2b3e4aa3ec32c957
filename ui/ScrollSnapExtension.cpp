/*
 * Makes a scroll rect come to rest on whole pages. Start resolves the handles and sets m_ready,
 * without which the page and drag methods return early. Page commands and swipes call GlideTo,
 * which only stores a target, and PageChanged, which notifies; LateUpdate does the moving over the
 * following frames. CurrentPage is worked out from the content's position, while _startingPage
 * remembers the last notified page, so the two can differ during a glide.
 */
#include "ui/ScrollSnapExtension.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/uikit/IntConversions.h"

using Platform::PointerEventData;
using Platform::RectTransform;
using Platform::Vector2;
using Platform::Vector3;

namespace {
// clamp without the precondition lo <= hi: the upper bound wins.
float ClampTo(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
int ClampTo(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
}  // namespace

void ScrollSnapExtension::Start() {
  _lerp = false;
  Platform::ScrollRect* scroll = GetComponent<Platform::ScrollRect>();
  RectTransform* content = scroll ? scroll->GetContent() : nullptr;
  auto* own = dynamic_cast<RectTransform*>(GetTransform());
  if (!content || !own) {
    Platform::Log::Error("[ScrollSnapExtension] " + Describe() + ": needs a scroll rect with a content on its object");
    return;
  }
  _scroll_rect = scroll;
  _scrollRectTransform = own;
  _listContainerTransform = content;
  _listContainerRectTransform = content;
  m_ready = true;
  // The order matters: both calls return early unless m_ready is set, and the page count divides
  // by the _itemSize measured here.
  UpdateListItemsSize();
  UpdateListItemPositions();
  // The buttons may outlive this component, so their callbacks hold a handle and look it up at
  // each click instead of capturing this.
  Platform::Handle<ScrollSnapExtension> self(this);
  if (Platform::Button* next = NextButton.Get())
    next->onClick.Add([self] {
      if (ScrollSnapExtension* s = self.Get()) s->NextScreen();
    });
  if (Platform::Button* prev = PrevButton.Get())
    prev->onClick.Add([self] {
      if (ScrollSnapExtension* s = self.Get()) s->PreviousScreen();
    });
}

void ScrollSnapExtension::UpdateListItemsSize() {
  RectTransform* own = _scrollRectTransform.Get();
  if (!m_ready || !own) return;
  Platform::Rect r = own->GetRect();
  _itemSize = (Vertical() ? r.height : r.width) / static_cast<float>(ItemsVisible());
  // While linked, the sensitivity is written at every measuring, so a value set elsewhere lasts
  // only until the next LateUpdate.
  if (LinkScrolrectScrollSensitivity) {
    if (Platform::ScrollRect* s = _scroll_rect.Get()) s->scrollSensitivity = _itemSize;
  }
}

void ScrollSnapExtension::UpdateListItemPositions() {
  RectTransform* content = _listContainerRectTransform.Get();
  Platform::ScrollRect* scroll = _scroll_rect.Get();
  if (!m_ready || !content || !scroll) return;
  Vector2 size = content->GetRect().size();
  if (size == _listContainerCachedSize) return;
  float length = Vertical() ? size.y : size.x;
  // A content 1000 long with items of 200 gives n = 5; with 3 items visible that makes 5 - 3 + 1 =
  // 3 pages.
  int n = ClampTo(Platform::RoundToInt(length / _itemSize), 0, std::max(0, Platform::RoundToInt(length)));
  // Zeroed so that the comparison at the end notifies after every rebuild that finds items, even
  // when their number is unchanged. An emptied content gives n = 0 and notifies nobody.
  _itemsCount = 0;
  _pageAnchorPositions.assign(static_cast<size_t>(n), Vector3{});
  if (n > 0) {
    _pages = static_cast<int>(std::max<int64_t>(static_cast<int64_t>(n) - ItemsVisible() + 1, 1));
    if (_pageAnchorPositions.size() < static_cast<size_t>(_pages)) _pageAnchorPositions.resize(_pages);
    // The range is measured by scrolling to both ends and reading the content's position there.
    // This disturbs the scroll position, which ResetPage restores to a page afterwards.
    if (Vertical()) {
      scroll->SetVerticalNormalizedPosition(1);
      _listContainerMinPosition = content->GetLocalPosition().y;
      scroll->SetVerticalNormalizedPosition(0);
      _listContainerMaxPosition = content->GetLocalPosition().y;
    } else {
      scroll->SetHorizontalNormalizedPosition(0);
      _listContainerMaxPosition = content->GetLocalPosition().x;
      scroll->SetHorizontalNormalizedPosition(1);
      _listContainerMinPosition = content->GetLocalPosition().x;
    }
    _listContainerSize = _listContainerMaxPosition - _listContainerMinPosition;
    Vector3 local = content->GetLocalPosition();
    // Later pages lie at larger y but smaller x: with a maximum x of 0 and items of 200 the
    // anchors are 0, -200 and -400. The other two coordinates are kept from the content.
    for (int i = 0; i < _pages; ++i) {
      float step = _itemSize * static_cast<float>(i);
      _pageAnchorPositions[i] = Vertical() ? Vector3{local.x, _listContainerMinPosition + step, local.z}
                                           : Vector3{_listContainerMaxPosition - step, local.y, local.z};
    }
    // The page count may have shrunk: page 4 of a table that now has 3 pages becomes page 2.
    // ResetPage relies on this range.
    _startingPage = std::min(_startingPage, _pages - 1);
    ResetPage();
  } else {
    // An emptied content has no pages left.
    _pages = 0;
    _startingPage = 0;
  }
  if (n != _itemsCount) PageChanged(CurrentPage());
  _itemsCount = n;
  _listContainerCachedSize = size;
}

// Jumps without a glide. Vertical scrolling runs from 1 at the first page to 0 at the last, hence
// the reversed fraction: of 3 pages, page 0 gives 1 vertically but 0 horizontally. Fewer than two
// pages use 0, which avoids dividing by zero.
void ScrollSnapExtension::ResetPage() {
  Platform::ScrollRect* scroll = _scroll_rect.Get();
  if (!m_ready || !scroll) return;
  float position = 0;
  if (_pages >= 2) {
    float last = static_cast<float>(_pages - 1);
    position = Vertical() ? (last - static_cast<float>(_startingPage)) / last : static_cast<float>(_startingPage) / last;
  }
  if (Vertical())
    scroll->SetVerticalNormalizedPosition(position);
  else
    scroll->SetHorizontalNormalizedPosition(position);
}

// Rounds the distance from the first page to the nearest item: with a maximum x of 0 and items of
// 200, x = -290 gives 1.45 and so page 1. Positions pulled beyond either end count as that end.
int ScrollSnapExtension::CurrentPage() const {
  Platform::Transform* content = _listContainerTransform.Get();
  if (!m_ready || !content || _pages <= 0) return 0;
  Vector3 local = content->GetLocalPosition();
  float offset = Vertical() ? local.y - _listContainerMinPosition : _listContainerMaxPosition - local.x;
  offset = ClampTo(offset, 0.0f, _listContainerSize);
  return ClampTo(Platform::RoundToInt(offset / _itemSize), 0, _pages - 1);
}

// A page outside the table leaves the current target and glide untouched. The table can be longer
// than _pages, and its surplus entries are zero vectors, so callers must keep to pages below
// _pages.
void ScrollSnapExtension::GlideTo(int page) {
  if (page < 0 || static_cast<size_t>(page) >= _pageAnchorPositions.size()) return;
  _lerpTarget = _pageAnchorPositions[page];
  _lerp = true;
}

// The page and the buttons are updated before the event is raised, so listeners find them matching
// the new page.
void ScrollSnapExtension::PageChanged(int page) {
  _startingPage = page;
  if (Platform::Button* next = NextButton.Get()) next->SetInteractable(page < _pages - 1);
  if (Platform::Button* prev = PrevButton.Get()) prev->SetInteractable(page > 0);
  onPageChange.Raise(page);
}

void ScrollSnapExtension::NextScreen() {
  if (!m_ready) return;
  UpdateListItemPositions();
  // The start is the page nearest to the content now, not the glide's target. A second call early
  // in a glide, before the halfway point, therefore aims at the same page again.
  int current = CurrentPage();
  if (current < _pages - 1) {
    GlideTo(current + 1);
    PageChanged(current + 1);
  }
}

void ScrollSnapExtension::PreviousScreen() {
  if (!m_ready) return;
  UpdateListItemPositions();
  int current = CurrentPage();
  if (current > 0) {
    GlideTo(current - 1);
    PageChanged(current - 1);
  }
}

// The page is judged against the table of the last rebuild; unlike the next and previous commands,
// this does not refresh it first.
void ScrollSnapExtension::ChangePage(int page) {
  if (!m_ready || page < 0 || page >= _pages) return;
  GlideTo(page);
  PageChanged(page);
}

void ScrollSnapExtension::LateUpdate() {
  if (!m_ready) return;
  UpdateListItemsSize();
  UpdateListItemPositions();
  Platform::Transform* content = _listContainerTransform.Get();
  if (_lerp && content) {
    // A frame of 0.02 s covers 0.15 of the remaining distance. A frame of 0.2 s would give 1.5,
    // and the clamp keeps it from overshooting the target.
    float k = std::clamp(Platform::Time::DeltaTime() * 7.5f, 0.0f, 1.0f);
    Vector3 p = content->GetLocalPosition();
    Vector3 next = p + (_lerpTarget - p) * k;
    content->SetLocalPosition(next);
    if ((next - _lerpTarget).Magnitude() < 0.001f) {
      content->SetLocalPosition(_lerpTarget);
      _lerp = false;
    }
    // This can run in several frames of one glide, so listeners must expect the same page
    // repeatedly.
    if ((content->GetLocalPosition() - _lerpTarget).Magnitude() < 10) PageChanged(CurrentPage());
  }
  if (_fastSwipeTimer) ++_fastSwipeCounter;
}

void ScrollSnapExtension::OnBeginDrag(PointerEventData& eventData) {
  if (!m_ready) return;
  _fastSwipeCounter = 0;
  _fastSwipeTimer = true;
  _positionOnDragStart = {eventData.position.x, eventData.position.y, 0};
  _pageOnDragStart = CurrentPage();
}

void ScrollSnapExtension::OnDrag(PointerEventData& eventData) {
  if (!m_ready) return;
  _lerp = false;
  // OnBeginDrag leaves _startDrag set, so the first drag movement takes the start position, page
  // and frame count anew. The swipe is measured from there.
  if (_startDrag) {
    OnBeginDrag(eventData);
    _startDrag = false;
  }
}

void ScrollSnapExtension::OnEndDrag(PointerEventData& eventData) {
  if (!m_ready) return;
  _startDrag = true;
  // Positive means onward: a horizontal swipe from x = 500 to 350 gives 150, which exceeds the
  // default threshold of 100.
  float change = Vertical() ? eventData.position.y - _positionOnDragStart.y : _positionOnDragStart.x - eventData.position.x;
  if (UseFastSwipe) {
    fastSwipe = false;
    _fastSwipeTimer = false;
    if (_fastSwipeCounter <= _fastSwipeTarget && std::fabs(change) > static_cast<float>(FastSwipeThreshold)) {
      fastSwipe = true;
      if (change > 0) {
        if (_pageOnDragStart < _pages - 1) {
          // The sum is formed in 64 bits so that a huge ItemsVisibleAtOnce cannot overflow before
          // the clamp. From page 3 of 6 with 3 visible, 6 is cut to 5.
          int target = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(_pageOnDragStart) + ItemsVisible(), _pages - 1));
          GlideTo(target);
          PageChanged(target);
        }
      } else if (_pageOnDragStart > 0) {
        int target = static_cast<int>(std::max<int64_t>(static_cast<int64_t>(_pageOnDragStart) - ItemsVisible(), 0));
        GlideTo(target);
        PageChanged(target);
      }
      return;
    }
  }
  // No notification is sent here; LateUpdate sends it once the glide is close to its target.
  GlideTo(CurrentPage());
}
