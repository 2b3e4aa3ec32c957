#pragma once
// A horizontal banner of pages with one toggle dot per page: it glides to the current page, follows drags
// and advances by itself every autoDragTime seconds, wrapping from the last page to the first. Main
// thread only.
//
// Layout of the object: a horizontal scroll rect on it, whose content holds the pages; child 1 carries a
// toggle group whose children are the dots. InitBanner (first frame, and on request) collects the dots
// and pages that are active in the hierarchy; unequal counts log "DragToggleScrollView init failed!
// toggle count not equal image count" and leave the banner uninitialised (as does a missing scroll
// rect, content or toggle group, with an error of its own): then drags, page moves and the per-frame
// glide do nothing. Otherwise every page gets the view's size (and a layout element flexible by it), the
// content becomes w x count wide and page i sits at normalised position w i / (W - w) (0 for a lone
// page); each dot, when turned on, moves to its page (a repeated InitBanner adds these listeners again).
//
// Per frame (scaled time): unless a drag holds it, the normalised position moves toward the page's by
// min(1, time since the page move x speed); the auto-advance timer runs on during drags and page moves.
// A drag that ends less than minDragOffset away from where it began snaps back; a longer one moves one
// page in its direction (past either end nothing happens and the drag's hold stays until the next move).
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/uikit/PointerEventData.h"
#include "platform/uikit/ScrollRect.h"
#include "platform/uikit/Selectable.h"

class BannerWidget : public Platform::Behaviour, public Platform::IBeginDragHandler, public Platform::IEndDragHandler {
 public:
  // Added to each dot: when the dot's toggle turns on, calls the callback with the dot's index.
  class BannerToggleView : public Platform::Behaviour {
   public:
    void Init(int index, std::function<void(int)> callback);
  };

  Platform::Handle<Platform::ToggleGroup> toggleGroup;
  std::vector<Platform::Handle<Platform::Toggle>> toggleArray;
  Platform::Handle<Platform::ScrollRect> rect;
  float startDragPosX = 0;
  float rectContentTargetPosition = 0;
  float speed = 4;
  float minDragOffset = 0.06f;
  float autoDragTime = 5;
  std::vector<float> posList;
  bool isDrag = false;
  float startTime = 0;
  int curIndex = 0;
  bool isInit = false;
  float time = 0;

  void InitBanner();
  void MoveToPage(int targetIndex);
  void MoveNext() { MoveToPage(curIndex + 1); }
  void MovePre() { MoveToPage(curIndex - 1); }
  void OnBeginDrag(Platform::PointerEventData& eventData) override;
  void OnEndDrag(Platform::PointerEventData& eventData) override;

 protected:
  void Start() override { InitBanner(); }
  void Update() override;

 private:
  bool Fail(const std::string& why);
};
