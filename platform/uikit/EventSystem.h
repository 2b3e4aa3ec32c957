#pragma once
// The pointer event system: raycasts injected pointer input against the graphics and sends pointer
// events to the handlers of the objects hit. Main thread only.
//
// Input: tests and the desktop shell inject pointer down, move and up events by screen position (pixels,
// origin at the bottom left); they are processed in order in the next frame's input phase.
//
// Routing (for each pointer id, one record kept from press to release):
// - a raycast finds the top graphic under the pointer: of the enabled raycast targets on active objects
//   under a canvas whose canvas groups let raycasts through, the one drawn last (higher root canvas
//   sorting order first, then later in hierarchy order);
// - an event goes to the nearest object, from the one hit up through its ancestors, that has an enabled
//   handler for it, and to every such handler on that object;
// - enter/exit follow the hit object and its ancestors as the pointer moves;
// - down: press handler (the nearest down handler, else the nearest click handler); the nearest drag
//   handler gets initialize-potential-drag;
// - move while pressed: once the pointer is kDragThreshold pixels from where it went down (or at once if
//   the record's useDragThreshold is cleared), begin-drag goes to the drag handler; then every move sends
//   drag. When the drag handler is not the press handler, the press is cancelled (up goes to the press
//   handler, no click follows);
// - up at another position moves there first; then up goes to the press handler, click when the object
//   under the pointer resolves to the same click handler as the press, end-drag to a dragging handler;
//   then the pointer exits everything it was over (a lifted touch hovers nothing);
// - scroll (a wheel) moves the pointer there, then goes to the nearest scroll handler from the object hit,
//   with the record's scrollDelta set for that call.
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/uikit/PointerEventData.h"

namespace Platform {

class Graphic;

class EventSystem : public Behaviour {
 public:
  static constexpr float kDefaultDragThreshold = 10;

  // The current engine's event system (made with the UI runtime when missing); null without an engine.
  static EventSystem* Current();

  // Pixels the pointer must move from its press before a drag begins.
  float pixelDragThreshold = kDefaultDragThreshold;

  void InjectPointerDown(Vector2 position, int pointerId = 0, PointerButton button = PointerButton::Left);
  void InjectPointerMove(Vector2 position, int pointerId = 0);
  void InjectPointerUp(Vector2 position, int pointerId = 0);
  // Down and up at the same position, processed in the same frame.
  void InjectClick(Vector2 position, int pointerId = 0, PointerButton button = PointerButton::Left);
  // Down at `from`, `moves` evenly spaced moves ending at `to` (at least one), up at `to`, all processed
  // in the same frame. Drags that must span frames inject their moves frame by frame instead.
  void InjectDrag(Vector2 from, Vector2 to, int moves = 1, int pointerId = 0);
  // A wheel movement at `position` (y up is positive).
  void InjectScroll(Vector2 position, Vector2 scrollDelta, int pointerId = 0);
  // Runs the queued input now (the input phase calls it).
  void ProcessInput();

  // Every graphic under the point, top first.
  std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
  // Whether the pointer (pressed or hovering) is over a UI object.
  bool IsPointerOverGameObject(int pointerId = 0) const;
  // The record of a pointer, or null when it is not known.
  const PointerEventData* GetPointerData(int pointerId) const;

 private:
  enum class Kind { Down, Move, Up, Scroll };
  struct Injected {
    Kind kind;
    Vector2 position;
    int pointerId;
    PointerButton button;
    Vector2 scrollDelta;
  };
  PointerEventData& Data(int pointerId);
  void ProcessDown(PointerEventData& data, Vector2 position, PointerButton button);
  void ProcessMove(PointerEventData& data, Vector2 position);
  void ProcessUp(PointerEventData& data, Vector2 position);
  void ProcessScroll(PointerEventData& data, Vector2 position, Vector2 scrollDelta);
  void UpdateHit(PointerEventData& data, Vector2 position);
  void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
  void ProcessDrag(PointerEventData& data);

  std::deque<Injected> m_queue;
  std::map<int, std::unique_ptr<PointerEventData>> m_pointers;
};

}  // namespace Platform
