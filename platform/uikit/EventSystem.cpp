/*
 * Turns queued pointer input into handler calls. The Inject methods append to m_queue, and
 * ProcessInput drains it in order, passing each entry with its pointer's record to one of the
 * Process methods. These move the record to the new position through UpdateHit, which raycasts and
 * sends exit and enter calls, and then send down, drag, up, click or scroll to handlers found from
 * the object hit. The record carries the state from one entry to the next, so a move or an up acts
 * on what an earlier down left there.
 */
#include "platform/uikit/EventSystem.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/UiRuntime.h"

namespace Platform {
namespace {

constexpr double kDoubleClickSeconds = 0.3;

// Sibling indices from the root down: later in this order is drawn later.
std::vector<int> HierarchyKey(const Transform* t) {
  std::vector<int> key;
  for (; t; t = t->GetParent()) key.push_back(t->GetSiblingIndex());
  // The walk collects the leaf first, and the comparison needs the root first. Vectors compare
  // element by element and a prefix is the smaller one, so a child {0, 1, 0} counts as later than
  // its parent {0, 1}.
  std::reverse(key.begin(), key.end());
  return key;
}

// Returns the deepest object that is `a`, `b` or an ancestor of both: the outer loop climbs from
// `a` itself, so the first match is the nearest. When one object is an ancestor of the other, that
// ancestor is returned; null when either is null or they share no root.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = x->ParentObject()) {
    for (GameObject* y = b; y; y = y->ParentObject()) {
      if (x == y) return x;
    }
  }
  return nullptr;
}

}  // namespace

EventSystem* EventSystem::Current() {
  UiRuntime* ui = UiRuntime::Get();
  return ui ? ui->GetEventSystem() : nullptr;
}

void EventSystem::InjectPointerDown(Vector2 position, int pointerId, PointerButton button) {
  m_queue.push_back({Kind::Down, position, pointerId, button, {}});
}
void EventSystem::InjectPointerMove(Vector2 position, int pointerId) {
  m_queue.push_back({Kind::Move, position, pointerId, PointerButton::Left, {}});
}
void EventSystem::InjectPointerUp(Vector2 position, int pointerId) {
  // The button here only fills the field: ProcessInput does not pass it on, and the record keeps
  // the button of its down.
  m_queue.push_back({Kind::Up, position, pointerId, PointerButton::Left, {}});
}
void EventSystem::InjectClick(Vector2 position, int pointerId, PointerButton button) {
  InjectPointerDown(position, pointerId, button);
  InjectPointerUp(position, pointerId);
}
void EventSystem::InjectDrag(Vector2 from, Vector2 to, int moves, int pointerId) {
  // At least one move also keeps the division below from being by zero. With 4 moves from x 0 to
  // 100 the pointer stops at 25, 50, 75 and 100.
  moves = std::max(moves, 1);
  InjectPointerDown(from, pointerId);
  for (int i = 1; i <= moves; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(moves);
    InjectPointerMove(from + (to - from) * t, pointerId);
  }
  InjectPointerUp(to, pointerId);
}
void EventSystem::InjectScroll(Vector2 position, Vector2 scrollDelta, int pointerId) {
  m_queue.push_back({Kind::Scroll, position, pointerId, PointerButton::Left, scrollDelta});
}

void EventSystem::ProcessInput() {
  while (!m_queue.empty()) {
    // Copied and popped before it is handled, because a handler may inject more input. Such input
    // goes to the back of the queue and still runs in this call.
    Injected e = m_queue.front();
    m_queue.pop_front();
    PointerEventData& data = Data(e.pointerId);
    switch (e.kind) {
      case Kind::Down: ProcessDown(data, e.position, e.button); break;
      case Kind::Move: ProcessMove(data, e.position); break;
      case Kind::Up: ProcessUp(data, e.position); break;
      case Kind::Scroll: ProcessScroll(data, e.position, e.scrollDelta); break;
    }
  }
}

PointerEventData& EventSystem::Data(int pointerId) {
  // A record is made at the first input of its pointer id and is not dropped at release, so
  // lastPress and clickTime are still there when the next down counts clicks.
  auto& slot = m_pointers[pointerId];
  if (!slot) {
    slot = std::make_unique<PointerEventData>();
    slot->pointerId = pointerId;
  }
  return *slot;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
  auto it = m_pointers.find(pointerId);
  return it == m_pointers.end() ? nullptr : it->second.get();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* d = GetPointerData(pointerId);
  return d && d->pointerEnter.IsAlive();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
  struct Hit {
    RaycastResult result;
    std::vector<int> key;
  };
  std::vector<Hit> hits;
  UiRuntime* ui = UiRuntime::Find();
  if (!ui) return {};
  for (Graphic* g : ui->Graphics()) {
    if (!g->raycastTarget || !g->IsActiveAndEnabled()) continue;
    Canvas* canvas = g->GetCanvas();
    if (!canvas) continue;
    GameObject* go = g->GetGameObject();
    if (!CanvasGroup::AllowsRaycasts(go) || !g->Raycast(screenPosition)) continue;
    Hit hit;
    hit.result.gameObject = go;
    hit.result.screenPosition = screenPosition;
    RectTransformUtility::ScreenPointToWorldPointInRectangle(g->GetRectTransform(), screenPosition,
                                                             hit.result.worldPosition);
    // The root canvas decides, so the sortingOrder of a nested canvas does not count here.
    hit.result.sortingOrder = canvas->GetRootCanvas()->sortingOrder;
    hit.key = HierarchyKey(g->GetTransform());
    hits.push_back(std::move(hit));
  }
  // Highest sorting order first, then the largest hierarchy key. Graphics on the same object have
  // equal keys, and the stable sort leaves them in the order of ui->Graphics().
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.result.sortingOrder != b.result.sortingOrder) return a.result.sortingOrder > b.result.sortingOrder;
    return a.key > b.key;
  });
  std::vector<RaycastResult> out;
  for (size_t i = 0; i < hits.size(); ++i) {
    hits[i].result.index = static_cast<int>(i);
    out.push_back(hits[i].result);
  }
  return out;
}

void EventSystem::UpdateHit(PointerEventData& data, Vector2 position) {
  std::vector<RaycastResult> hits = RaycastAll(position);
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  // A miss leaves an empty result apart from the position; its null object makes HandleEnterExit
  // exit everything.
  if (hits.empty()) data.pointerCurrentRaycast.screenPosition = position;
  HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.Get());
}

// Moves the hover from the record's pointerEnter to `newEnter`. Only the objects below the common
// ancestor are told: going from one child of a panel to another exits the first child and enters
// the second, while the panel and its ancestors hear nothing.
void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
  auto exitAll = [&] {
    // The list is taken out of the record first, so exit handlers see `hovered` already empty and
    // the loop runs over a vector they cannot change.
    std::vector<Handle<GameObject>> hovered = std::move(data.hovered);
    data.hovered.clear();
    for (auto& h : hovered) {
      ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    }
  };
  GameObject* old = data.pointerEnter.Get();
  // No old object also covers one destroyed while hovered. Its ancestors may still be in
  // `hovered`, so they are exited here and then entered again with the new chain.
  if (!newEnter || !old) {
    exitAll();
    data.pointerEnter = newEnter;
    if (!newEnter) return;
    old = nullptr;
  } else if (old == newEnter) {
    return;
  }
  GameObject* common = old ? CommonRoot(old, newEnter) : nullptr;
  for (GameObject* t = old; t && t != common; t = t->ParentObject()) {
    ExecuteEvents::Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    std::erase_if(data.hovered, [t](const Handle<GameObject>& h) { return h.Get() == t || !h.IsAlive(); });
  }
  data.pointerEnter = newEnter;
  // The whole chain goes into `hovered` before the first enter call, so each enter handler sees
  // the complete list.
  std::vector<Handle<GameObject>> entered;
  for (GameObject* t = newEnter; t && t != common; t = t->ParentObject()) entered.emplace_back(t);
  // Innermost first in `hovered`; the ones kept (common ancestors and above) follow.
  data.hovered.insert(data.hovered.begin(), entered.begin(), entered.end());
  for (auto& h : entered) {
    ExecuteEvents::Execute<IPointerEnterHandler>(h.Get(), [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
  }
}

void EventSystem::ProcessDown(PointerEventData& data, Vector2 position, PointerButton button) {
  data.delta = {0, 0};
  data.position = position;
  data.pressPosition = position;
  data.button = button;
  // The raycast comes before the press is routed, so enter reaches an object before its down does,
  // and the hit is that of the new position.
  UpdateHit(data, position);
  data.eligibleForClick = true;
  // Set again for each press, before any press handler runs, so a handler of
  // initialize-potential-drag can clear it for this press alone.
  data.useDragThreshold = true;
  data.dragging = false;
  data.pressed = true;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  GameObject* hit = data.pointerCurrentRaycast.gameObject.Get();

  GameObject* pressed =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // An object with only a click handler must still become pointerPress, or ProcessUp would have
  // nothing to match the click against.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);

  double now = Time::PreciseRealtimeSinceStartup();
  // Time is measured from down to down on the same object. Downs at 1.00, 1.25 and 1.50 s count 1,
  // 2, 3, since each one renews clickTime; another at 1.90 s starts again at 1.
  if (pressed && data.lastPress.Get() == pressed && now - data.clickTime < kDoubleClickSeconds) {
    ++data.clickCount;
  } else {
    data.clickCount = 1;
  }
  data.clickTime = now;
  data.pointerPress = pressed;
  data.lastPress = pressed;
  data.rawPointerPress = hit;
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
  if (GameObject* drag = data.pointerDrag.Get()) {
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
  }
}

void EventSystem::ProcessMove(PointerEventData& data, Vector2 position) {
  // The delta needs the old position, so it is taken before that is overwritten.
  data.delta = position - data.position;
  data.position = position;
  UpdateHit(data, position);
  if (data.pressed) ProcessDrag(data);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.Get();
  if (!drag || !data.IsPointerMoving()) return;
  if (!data.dragging) {
    float threshold = pixelDragThreshold;
    // Squared lengths are compared, which saves a square root. With a threshold of 10, a 5 px move
    // gives 25 against 100 and waits; 12 px gives 144 and begins the drag.
    if (!data.useDragThreshold || (data.pressPosition - data.position).SqrMagnitude() >= threshold * threshold) {
      ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
      data.dragging = true;
    }
  }
  if (!data.dragging) return;
  // Clearing pointerPress here is what keeps ProcessUp from sending a second up or a click. When
  // one object takes both press and drag, the press stays, and a release over it still clicks
  // after the drag.
  if (GameObject* press = data.pointerPress.Get(); press != drag) {
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  // Read again, as the handlers called above may have destroyed the object or changed the record.
  if (GameObject* d = data.pointerDrag.Get()) {
    ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data); });
  }
}

void EventSystem::ProcessUp(PointerEventData& data, Vector2 position) {
  // A release elsewhere runs as a full move first, so it can change the hover and even begin a
  // drag before up is sent.
  if (position != data.position) {
    ProcessMove(data, position);
  } else {
    data.delta = {0, 0};
  }
  // An up without a down has no press to finish and only ends the hover.
  if (!data.pressed) {
    HandleEnterExit(data, nullptr);
    return;
  }
  GameObject* press = data.pointerPress.Get();
  ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  // The press must itself be the nearest click handler under the pointer. If a child took the down
  // and only its parent handles clicks, no click is sent.
  if (press && press == clickHandler && data.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  data.pressed = false;
  GameObject* drag = data.pointerDrag.Get();
  // A drag handler whose drag never began gets no end-drag. `dragging` is still true during
  // OnEndDrag, while pointerPress is already null.
  if (drag && data.dragging) {
    ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
  data.dragging = false;
  data.pointerDrag = nullptr;
  HandleEnterExit(data, nullptr);
}

void EventSystem::ProcessScroll(PointerEventData& data, Vector2 position, Vector2 scrollDelta) {
  data.delta = position - data.position;
  data.position = position;
  UpdateHit(data, position);
  // Set after UpdateHit, so enter and exit handlers do not see it, and zeroed after the call so
  // later events do not either. A scroll during a press moves the record but sends no drag.
  data.scrollDelta = scrollDelta;
  ExecuteEvents::ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject.Get(),
                                                  [&](IScrollHandler& h) { h.OnScroll(data); });
  data.scrollDelta = {0, 0};
}

}  // namespace Platform
