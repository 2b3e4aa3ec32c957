/*
 * Drives the event system with injected input, lets Step process it, and compares the whole log
 * the recorder components wrote with the expected list, so a missing, extra or misplaced event
 * fails the test. The log is shared by the recorders of a test, which makes the order between
 * objects visible. Rects made at offset zero are centred on (540, 960), the point most tests
 * press.
 */
#include "platform/uikit/EventSystem.h"

#include "platform/uikit/Graphic.h"
#include "platform/uikit/testing/UiTestSupport.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;

// Records every pointer event it receives as "<object>:<event>".
class Recorder : public Behaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
 public:
  std::vector<std::string>* log = nullptr;
  // Writes through `log` unchecked, so each test sets it before the first event reaches the
  // object.
  void Add(const char* what) { log->push_back(GetName() + ":" + what); }
  void OnPointerEnter(PointerEventData&) override { Add("enter"); }
  void OnPointerExit(PointerEventData&) override { Add("exit"); }
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData& e) override {
    Add("click");
    lastClickPosition = e.position;
  }
  Vector2 lastClickPosition;
};

// Logs the drag events with x cut to whole pixels: "drag@552/d7" is a drag at x 552 that moved 7
// since the last position. It has no down or click handler, so an object carrying it is never the
// press handler through this component.
class DragRecorder : public Behaviour,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void Add(const std::string& what) { log->push_back(GetName() + ":" + what); }
  void OnInitializePotentialDrag(PointerEventData&) override { Add("init"); }
  void OnBeginDrag(PointerEventData& e) override { Add("begin@" + std::to_string(static_cast<int>(e.position.x))); }
  void OnDrag(PointerEventData& e) override {
    Add("drag@" + std::to_string(static_cast<int>(e.position.x)) + "/d" + std::to_string(static_cast<int>(e.delta.x)));
  }
  void OnEndDrag(PointerEventData&) override { Add("end"); }
};

class EventSystemTest : public UiTest {
 protected:
  Image* MakeImage(const std::string& name, Transform* parent, Vector2 size, Vector2 pos = {0, 0}) {
    return MakeRect(name, parent, size, pos)->GetGameObject()->AddComponent<Image>();
  }
  EventSystem& Events() { return *EventSystem::Current(); }
  std::vector<std::string> log;
};

TEST_F(EventSystemTest, RaycastOrderFollowsSortingOrderAndHierarchy) {
  RectTransform* canvas = MakeCanvas();
  Image* back = MakeImage("Back", canvas, {400, 400});
  MakeImage("Front", canvas, {100, 100});
  MakeImage("Child", back->GetTransform(), {50, 50});
  Image* ghost = MakeImage("Ghost", canvas, {100, 100});
  // Ghost and Hidden are the last siblings and cover the centre, so they would head the list if
  // they were not filtered: one by its own flag, the other by a canvas group.
  ghost->raycastTarget = false;
  Image* hidden = MakeImage("Hidden", canvas, {100, 100});
  hidden->GetGameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Step();
  auto names = [&](Vector2 p) {
    std::vector<std::string> out;
    for (const RaycastResult& r : Events().RaycastAll(p)) out.push_back(r.gameObject->GetName());
    return out;
  };
  // Front comes before Child although Child is deeper, because the keys already differ at the
  // siblings Back and Front. The point x 700 is 160 from the centre: inside Back's half width of
  // 200, outside Front's 50 and Child's 25.
  EXPECT_EQ(names({540, 960}), (std::vector<std::string>{"Front", "Child", "Back"}));
  EXPECT_EQ(names({700, 960}), (std::vector<std::string>{"Back"}));
  EXPECT_TRUE(names({10, 10}).empty());

  RectTransform* top = MakeCanvas("Top");
  // The orders 5 and -1 put these canvases above and below the first one, whatever their place in
  // the hierarchy.
  top->GetGameObject()->GetComponent<Canvas>()->sortingOrder = 5;
  MakeImage("Popup", top, {10, 10});
  RectTransform* low = MakeCanvas("Low");
  low->GetGameObject()->GetComponent<Canvas>()->sortingOrder = -1;
  MakeImage("Under", low, {10, 10});
  Step();
  EXPECT_EQ(names({540, 960}), (std::vector<std::string>{"Popup", "Front", "Child", "Back", "Under"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandlerAndClickNeedsTheSameObject) {
  RectTransform* canvas = MakeCanvas();
  Image* panel = MakeImage("Panel", canvas, {400, 400});
  auto* rec = panel->GetGameObject()->AddComponent<Recorder>();
  rec->log = &log;
  MakeImage("Label", panel->GetTransform(), {100, 100});  // no handler: events reach Panel
  Image* other = MakeImage("Other", canvas, {100, 100}, {400, 0});
  other->GetGameObject()->AddComponent<Recorder>()->log = &log;
  Step();

  // The point lies on Label, so each Panel event here has climbed one level. The closing exit
  // comes from the release, which ends the hover.
  Events().InjectClick({545, 965});
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Panel:enter", "Panel:down", "Panel:up", "Panel:click", "Panel:exit"}));
  EXPECT_EQ(rec->lastClickPosition, (Vector2{545, 965}));

  log.clear();
  Events().InjectPointerDown({540, 960}, 3);
  // The jump to x 940 runs as a move first, hence exit and enter before up. Up still goes to
  // Panel, which holds the press, but the click handler found there is Other. Pointer 3 has a
  // record of its own.
  Events().InjectPointerUp({940, 960}, 3);  // released over another object: no click
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Panel:enter", "Panel:down", "Panel:exit", "Other:enter", "Panel:up",
                                           "Other:exit"}));
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndCancelsAPressElsewhere) {
  RectTransform* canvas = MakeCanvas();
  Image* list = MakeImage("List", canvas, {600, 600});
  list->GetGameObject()->AddComponent<DragRecorder>()->log = &log;
  Image* item = MakeImage("Item", list->GetTransform(), {100, 100});
  item->GetGameObject()->AddComponent<Recorder>()->log = &log;
  Step();

  // The moves are 5, 12 and 20 px from the press. The second begins the drag, cancels Item's press
  // and sends the first drag, all in one step; the up at x 560 is where the pointer already is, so
  // it adds no drag.
  Events().InjectPointerDown({540, 960});
  Events().InjectPointerMove({545, 960});  // under the 10 px threshold
  Events().InjectPointerMove({552, 960});
  Events().InjectPointerMove({560, 960});
  Events().InjectPointerUp({560, 960});
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Item:enter", "Item:down", "List:init", "List:begin@552", "Item:up",
                                           "List:drag@552/d7", "List:drag@560/d8", "List:end", "Item:exit"}));
  // The record outlives the release: the drag flag is reset, the press position is kept.
  const PointerEventData* data = Events().GetPointerData(0);
  ASSERT_NE(data, nullptr);
  EXPECT_FALSE(data->dragging);
  EXPECT_EQ(data->pressPosition, (Vector2{540, 960}));
}

TEST_F(EventSystemTest, HandlerExceptionIsLoggedAndOthersRun) {
  class Thrower : public Behaviour, public IPointerDownHandler {
   public:
    void OnPointerDown(PointerEventData&) override { throw std::runtime_error("handler failed"); }
  };
  RectTransform* canvas = MakeCanvas();
  Image* img = MakeImage("Img", canvas, {100, 100});
  // Added before the Recorder on the same object, so Img:down in the log shows that the throw
  // stopped neither the next handler nor the up and click that follow.
  img->GetGameObject()->AddComponent<Thrower>();
  img->GetGameObject()->AddComponent<Recorder>()->log = &log;
  Step();
  Events().InjectClick({540, 960});
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Img:enter", "Img:down", "Img:up", "Img:click", "Img:exit"}));
  bool logged = false;
  for (auto& l : m_logLines) logged = logged || l.find("handler failed") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
