#pragma once
// Turns a click on a link of the rich UI text on the same object into an onClick carrying the link's id.
// Main thread only. A click with no rich text on the object, or beside every link, does nothing.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/uikit/PointerEventData.h"

// Callback shape of link clicks: the clicked link's id.
using MyCallback = std::function<void(const std::string& id)>;

class ClickRichText : public Platform::Behaviour, public Platform::IPointerClickHandler {
 public:
  Platform::Event<const std::string&> onClick;

  void OnPointerClick(Platform::PointerEventData& eventData) override;
};
