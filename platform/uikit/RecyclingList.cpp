/*
 * Keeps just enough cell objects alive to cover the viewport and moves them from item to item as
 * the content scrolls. Setters, jumps, glides, the scroll rect's hook and LateUpdate all end in
 * UpdateCells, which guards against re-entry and calls RunUpdate. RunUpdate sets up the list if
 * needed, resizes the content, works out the range of items in view and hands out cells. A cell's
 * m_index ties it to its item, and -1 marks it free. m_cells holds handles to the cells made,
 * while m_window holds raw pointers that are good only until the next update.
 */
#include "platform/uikit/RecyclingList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/uikit/IntConversions.h"
#include "platform/uikit/RecyclingGrid.h"
#include "platform/uikit/ScrollRect.h"
#include "platform/uikit/UiRuntime.h"

namespace Platform {

RecyclingListContext* RecyclingListCellBase::GetContextBase() const {
  RecyclingListBase* view = m_view.Get();
  return view ? view->GetContext() : nullptr;
}

// The row is asked first, because the same number means different things: 2 is the third place in
// a grid row, but a head distance of 2 units in a list.
void RecyclingListCellBase::UpdatePosition(float position) {
  if (RecyclingGridCellGroup* row = m_row.Get())
    row->PlaceGridCell(*this, position);
  else if (RecyclingListBase* view = m_view.Get())
    view->PlaceCell(*this, position);
}

// Runs a whole layout pass at once, as the other two geometry setters do. On a list not yet set up
// that pass calls Initialize, so the scroll rect and its content should be in place before the
// first setter.
void RecyclingListBase::SetPaddingHead(float v) {
  m_paddingHead = v;
  Relayout();
}
void RecyclingListBase::SetPaddingTail(float v) {
  m_paddingTail = v;
  Relayout();
}
void RecyclingListBase::SetSpacing(float v) {
  m_spacing = v;
  Relayout();
}

void RecyclingListBase::Initialize() {
  UiRuntime::Get();
  Unsubscribe();
  // Stays false if set-up fails below, so the next update, JumpTo or timed ScrollTo tries again.
  m_initialized = false;
  ScrollRect* scroll = GetComponent<ScrollRect>();
  RectTransform* content = scroll ? scroll->GetContent() : nullptr;
  if (!content) {
    Log::Error("[RecyclingList] " + Describe() + " needs a scroll rect with a content on its object");
    return;
  }
  m_scrollRect = scroll;
  m_container = content;
  m_vertical = scroll->vertical;
  // Anchor the content to the viewport's head edge, stretched across (first set-up only moves it).
  Vector2 anchorMin = m_vertical ? Vector2{0, 1} : Vector2{0, 0};
  Vector2 anchorMax = m_vertical ? Vector2{1, 1} : Vector2{0, 1};
  Vector2 pivot = m_vertical ? Vector2{0.5f, 1} : Vector2{0, 0.5f};
  if (content->GetAnchorMin() != anchorMin || content->GetAnchorMax() != anchorMax || content->GetPivot() != pivot) {
    content->SetAnchorMin(anchorMin);
    content->SetAnchorMax(anchorMax);
    content->SetPivot(pivot);
    content->SetSizeDelta(m_vertical ? Vector2{0, content->GetSizeDelta().y} : Vector2{content->GetSizeDelta().x, 0});
    content->SetAnchoredPosition({0, 0});
  }
  Handle<RecyclingListBase> self(this);
  // The hook captures a handle rather than `this`, so a call that comes after the list is gone
  // finds null and does nothing. It is registered under `this`, which is the key Unsubscribe
  // clears it by.
  scroll->SetMovedHook(this, [self] {
    if (RecyclingListBase* list = self.Get()) list->UpdateCells(Pass::Scroll);
  });
  m_initialized = true;
  // Running set-up again is what lets a list whose CreateCell failed try to make cells once more.
  m_creationFailed = false;
}

void RecyclingListBase::Unsubscribe() {
  if (ScrollRect* scroll = m_scrollRect.Get()) scroll->ClearMovedHook(this);
}

RecyclingListBase::~RecyclingListBase() { Unsubscribe(); }

void RecyclingListBase::OnDestroy() { Unsubscribe(); }

float RecyclingListBase::ViewLength() const {
  ScrollRect* scroll = m_scrollRect.Get();
  RectTransform* view = scroll ? scroll->GetViewRect() : nullptr;
  if (!view) return 0;
  Rect r = view->GetRect();
  return m_vertical ? r.height : r.width;
}

// The max keeps an empty list from subtracting a gap. With paddings 20 and 30, cells of 100 and
// spacing 10, no items give 50 and three give 20 + 300 + 20 + 30 = 370.
float RecyclingListBase::ContentLength() const {
  float n = static_cast<float>(m_itemCount);
  return m_paddingHead + n * GetCellSize() + std::max(n - 1, 0.0f) * m_spacing + m_paddingTail;
}

// Scrolling on moves vertical content up (y grows) and horizontal content left (x falls), hence
// the sign change; SetScrollOffset mirrors it.
float RecyclingListBase::GetScrollOffset() const {
  RectTransform* content = m_container.Get();
  if (!content) return 0;
  Vector2 p = content->GetAnchoredPosition();
  return m_vertical ? p.y : -p.x;
}

// Does not clamp: the range is applied by GetTargetOffset. The cells are updated before it
// returns, unless the call comes from inside an update, which queues the pass.
void RecyclingListBase::SetScrollOffset(float offset) {
  RectTransform* content = m_container.Get();
  if (!content || !std::isfinite(offset)) return;
  Vector2 p = content->GetAnchoredPosition();
  if (m_vertical)
    p.y = offset;
  else
    p.x = -offset;
  content->SetAnchoredPosition(p);
  UpdateCells(Pass::Scroll);
}

float RecyclingListBase::GetMaxScrollOffset() const { return std::max(0.0f, ContentLength() - ViewLength()); }

// With head padding 20, cells of 100, spacing 10 and a view of 400, item 10 at alignment 0.5 has
// its head at 1120 and gets 1120 - 0.5 * 300 = 970. Indices are not checked; one out of range is
// caught by the clamp, except on an unrestricted rect.
float RecyclingListBase::GetTargetOffset(int index, float alignment) const {
  float head = m_paddingHead + static_cast<float>(index) * (GetCellSize() + m_spacing);
  float offset = head - alignment * (ViewLength() - GetCellSize());
  ScrollRect* scroll = m_scrollRect.Get();
  if (scroll && scroll->movementType == ScrollRect::MovementType::Unrestricted) return offset;
  return std::clamp(offset, 0.0f, GetMaxScrollOffset());
}

void RecyclingListBase::JumpTo(int index, float alignment) {
  if (!m_initialized) Initialize();
  if (!m_initialized) return;
  m_glide.active = false;
  if (ScrollRect* scroll = m_scrollRect.Get()) scroll->StopMovement();
  SetScrollOffset(GetTargetOffset(index, alignment));
}

void RecyclingListBase::ScrollTo(int index, float duration, Ease ease, float alignment) {
  // Written as a negation so that a NaN duration also jumps and never reaches the division in
  // Update.
  if (!(duration > 0)) {
    JumpTo(index, alignment);
    return;
  }
  if (!m_initialized) Initialize();
  if (!m_initialized) return;
  if (ScrollRect* scroll = m_scrollRect.Get()) scroll->StopMovement();
  // The target is worked out once here, so a change of items, padding or cell size during the
  // glide does not move it.
  m_glide = {true, GetScrollOffset(), GetTargetOffset(index, alignment), duration, 0, ease};
}

void RecyclingListBase::Update() {
  if (!m_glide.active) return;
  ScrollRect* scroll = m_scrollRect.Get();
  if (!scroll || scroll->IsDragging()) {
    m_glide.active = false;
    return;
  }
  m_glide.elapsed += Time::UnscaledDeltaTime();
  // Capped at 1 so a long frame ends the glide at its end value instead of running past it.
  float t = std::min(1.0f, m_glide.elapsed / m_glide.duration);
  scroll->StopMovement();
  SetScrollOffset(m_glide.from + (m_glide.to - m_glide.from) * EaseValue(m_glide.ease, t));
  if (t >= 1) m_glide.active = false;
}

// Catches what the hook does not report, such as a resized viewport. RunUpdate stores both values,
// and the last view length starts at -1, so a list that was only initialized gets its first update
// here.
void RecyclingListBase::LateUpdate() {
  if (!m_initialized) return;
  if (GetScrollOffset() != m_lastOffset || ViewLength() != m_lastViewLength) UpdateCells(Pass::Scroll);
}

void RecyclingListBase::Relayout() { UpdateCells(Pass::Relayout); }
void RecyclingListBase::Refresh() { UpdateCells(Pass::Refresh); }

void RecyclingListBase::SetItemCount(int count) {
  m_itemCount = std::max(count, 0);
  UpdateCells(Pass::Refresh);
}

int RecyclingListBase::GetCellCount() const {
  int n = 0;
  for (const auto& h : m_cells) n += h.IsAlive() ? 1 : 0;
  return n;
}

// Converts a head distance to an anchored position through the pivot. At position 20 with size 100
// and a centred pivot, y is -20 - 50 = -70. The anchors across the axis are left as they are.
void RecyclingListBase::PlaceCell(RecyclingListCellBase& cell, float position) {
  auto* rect = dynamic_cast<RectTransform*>(cell.GetTransform());
  if (!rect) return;
  float size = GetCellSize();
  Vector2 anchorMin = rect->GetAnchorMin(), anchorMax = rect->GetAnchorMax(), p = rect->GetAnchoredPosition();
  Vector2 pivot = rect->GetPivot();
  if (m_vertical) {
    anchorMin.y = anchorMax.y = 1;
    p.y = -position - (1 - pivot.y) * size;
  } else {
    anchorMin.x = anchorMax.x = 0;
    p.x = position + pivot.x * size;
  }
  rect->SetAnchorMin(anchorMin);
  rect->SetAnchorMax(anchorMax);
  rect->SetAnchoredPosition(p);
}

RecyclingListCellBase* RecyclingListBase::FindCell(GameObject& cellObject) const {
  return cellObject.GetComponent<RecyclingListCellBase>();
}

void RecyclingListBase::Hide(RecyclingListCellBase& cell) {
  cell.m_index = -1;
  cell.OnHidden();
  if (GameObject* go = cell.GetGameObject(); go->ActiveSelf()) go->SetActive(false);
}

// A cell whose destruction was requested can still be reached through its handle, so it is passed
// over explicitly.
RecyclingListCellBase* RecyclingListBase::TakeHiddenCell() {
  for (const auto& h : m_cells) {
    RecyclingListCellBase* c = h.Get();
    if (c && c->m_index < 0 && !c->IsDestroyRequested()) return c;
  }
  return nullptr;
}

void RecyclingListBase::DestroyCells() {
  for (const auto& h : m_cells) {
    if (RecyclingListCellBase* c = h.Get()) {
      Hide(*c);
      Object::Destroy(c->GetGameObject());
    }
  }
  m_cells.clear();
  m_window.clear();
}

void RecyclingListBase::UpdateCells(Pass pass) {
  // A cell's content update may call back into the list (new items, a jump): the update in progress
  // finishes first, then the strongest pass asked for meanwhile runs.
  if (m_updating) {
    // Relies on the order Scroll < Relayout < Refresh in Pass, each doing all the earlier one
    // does. A jump (0) and new items (2) asked for during one update leave 2, a single Refresh.
    m_pendingPass = std::max(m_pendingPass, static_cast<int>(pass));
    return;
  }
  m_updating = true;
  // Clears the flag on every way out, exceptions included; left set, it would make all later
  // updates queue and none run.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{m_updating};
  // The limit ends the loop when a cell's content update asks for another pass each time. The last
  // request is then dropped.
  for (int round = 0; round < 8; ++round) {
    RunUpdate(pass);
    if (m_pendingPass < 0) return;
    pass = static_cast<Pass>(m_pendingPass);
    m_pendingPass = -1;
  }
  Log::Error("[RecyclingList] " + Describe() + ": cell updates keep changing the list; stopped");
}

void RecyclingListBase::RunUpdate(Pass pass) {
  if (!m_initialized) Initialize();
  RectTransform* content = m_container.Get();
  if (!m_initialized || !content) return;
  float cellSize = GetCellSize(), stride = cellSize + m_spacing;
  // A stride above 0 is needed for the divisions below. Zero-size cells still pass when the
  // spacing is positive.
  bool usable = std::isfinite(cellSize) && std::isfinite(m_spacing) && cellSize >= 0 && stride > 0;

  float length = ContentLength();
  Vector2 sizeDelta = content->GetSizeDelta();
  float& along = m_vertical ? sizeDelta.y : sizeDelta.x;
  if (std::isfinite(length) && along != length) {
    along = length;
    content->SetSizeDelta(sizeDelta);
  }

  float offset = GetScrollOffset(), view = ViewLength();
  m_lastOffset = offset;
  m_lastViewLength = view;
  // This empty range stays when the sizes are unusable or there are no items, so every shown cell
  // then leaves the view.
  int first = 0, last = -1;
  if (usable && m_itemCount > 0) {
    // Cell i overlaps the view when head_i < offset + view and head_i + cellSize > offset.
    // In doubles before the saturating conversion, so the +1 / -1 cannot overflow.
    first = std::max(0, FloorToInt(std::floor((static_cast<double>(offset) - m_paddingHead - cellSize) / stride) + 1));
    // At offset 125 with padding 20, cells of 100, stride 110 and a view of 400, first is floor(5
    // / 110) + 1 = 1 and last is ceil(505 / 110) - 1 = 4.
    last = std::min(m_itemCount - 1, CeilToInt(std::ceil((static_cast<double>(offset) + view - m_paddingHead) / stride) - 1));
  }
  int visible = std::max(0, last - first + 1);

  std::erase_if(m_cells, [](const Handle<RecyclingListCellBase>& h) { return !h.IsAlive(); });
  // Slot k stands for item first + k, and null means the item still needs a cell.
  m_window.assign(static_cast<size_t>(visible), nullptr);
  for (const auto& h : m_cells) {
    RecyclingListCellBase* c = h.Get();
    if (!c) continue;
    int i = c->m_index;
    if (i >= first && i <= last && !m_window[i - first]) {
      m_window[i - first] = c;
      if (pass != Pass::Scroll) c->UpdatePosition(m_paddingHead + static_cast<float>(i) * stride);
      if (pass == Pass::Refresh) UpdateCellContent(*c, i);
    } else if (i >= 0) {
      // Leaving the view: reused below while still active (no deactivate and activate for a cell
      // that only changes its item), hidden at the end otherwise.
      c->m_index = -1;
      c->OnHidden();
      m_leaving.emplace_back(c);
    }
  }
  for (int k = 0; k < visible; ++k) {
    if (m_window[k]) continue;
    RecyclingListCellBase* c = nullptr;
    // Cells that just left are taken first, then hidden ones, and a new one is made only when both
    // run out.
    while (!c && !m_leaving.empty()) {
      c = m_leaving.back().Get();
      m_leaving.pop_back();
      if (c && (c->IsDestroyRequested() || c->m_index >= 0)) c = nullptr;
    }
    if (!c) c = TakeHiddenCell();
    if (!c && !m_creationFailed) {
      GameObject* go = CreateCell(content);
      c = go ? FindCell(*go) : nullptr;
      if (go && !c) {
        Log::Error("[RecyclingList] " + Describe() + ": the cell object '" + go->GetName() + "' carries no cell");
        Object::Destroy(go);
      }
      if (!c) {
        m_creationFailed = true;  // once per set-up: no error for every missing cell
      } else {
        // Must be set before the position and content calls below, which reach the list and its
        // context through it.
        c->m_view = this;
        m_cells.emplace_back(c);
      }
    }
    if (!c) break;
    int index = first + k;
    m_window[k] = c;
    // The index comes first because the content update may read it, and the position comes before
    // the content so that the content sees the cell in its place.
    c->m_index = index;
    if (!c->GetGameObject()->ActiveSelf()) c->GetGameObject()->SetActive(true);
    c->UpdatePosition(m_paddingHead + static_cast<float>(index) * stride);
    UpdateCellContent(*c, index);
  }
  for (const auto& h : m_leaving) {
    if (RecyclingListCellBase* c = h.Get(); c && c->m_index < 0) Hide(*c);
  }
  m_leaving.clear();
  // Slots left empty when no cell could be had are dropped, so VisibleCells holds no nulls.
  std::erase(m_window, nullptr);
}

}  // namespace Platform
