#pragma once
// The console's floating button: a press and release within sqrt(10) pixels is a click
// (ClickCallback); a drag moves it with the pointer as long as it stays whole on the screen; the end
// of a drag stores its anchored position under the preference key "QXConsoleBtnPos" as "x,y"; its
// first frame places it from there (or at its default place, the parent's bottom-right corner).
// Main thread only.
#include <limits>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/uikit/PointerEventData.h"
#include "platform/uikit/RectTransform.h"

namespace QX::Game::Tool {

class QXConsoleDragBtn : public Platform::Behaviour,
                         public Platform::IDragHandler,
                         public Platform::IEndDragHandler,
                         public Platform::IPointerDownHandler,
                         public Platform::IPointerUpHandler {
 public:
  static constexpr const char* kPositionKey = "QXConsoleBtnPos";

  Platform::Handle<Platform::RectTransform> m_RectTransform;
  Platform::Vector2 m_LastMousePosition;
  Platform::Vector2 m_PointerDownMousePosition = {std::numeric_limits<float>::infinity(),
                                                  std::numeric_limits<float>::infinity()};
  Platform::Event<> ClickCallback;

  void OnDrag(Platform::PointerEventData& eventData) override;
  void OnEndDrag(Platform::PointerEventData& eventData) override;
  void OnPointerDown(Platform::PointerEventData& eventData) override;
  void OnPointerUp(Platform::PointerEventData& eventData) override;

  // "x,y", each in general format with at most 7 significant digits and a point.
  static std::string FormatPosition(Platform::Vector2 position);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // Throws std::invalid_argument when the stored text is not two floats.
  void Place();
};

}  // namespace QX::Game::Tool
