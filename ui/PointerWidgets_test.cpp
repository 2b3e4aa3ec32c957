// The pointer widgets driven through the event system's injected input on a stepped frame clock.
#include "platform/engine/Device.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/ScrollRect.h"
#include "platform/uikit/testing/UiTestSupport.h"
#include "ui/Joystick.h"
#include "ui/MyDrag.h"
#include "ui/UIDragMove.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;

class PointerWidgetsTest : public UiTest {
 protected:
  // The canvas name matters: MyDrag's set-up depends on an object called "RootCanvas", and one
  // test below renames it to make that set-up fail.
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas("RootCanvas");
    events = EventSystem::Current();
  }
  // An image of `size` whose centre is at screen point `at` (the canvas's centre is 540, 960).
  RectTransform* Widget(const std::string& name, Vector2 size, Vector2 at, Transform* parent = nullptr) {
    // Subtracting the canvas centre turns a screen point into an offset from it: (200, 500)
    // becomes (-340, -460). This holds for a parent centred on the canvas too.
    RectTransform* rt = MakeRect(name, parent ? parent : canvas, size, at - Vector2{540, 960});
    // The image gives the injected pointer something to hit.
    rt->GetGameObject()->AddComponent<Image>();
    return rt;
  }
  static int Counter(Event<>& e, int& n) {
    e.Add([&n] { ++n; });
    return 0;
  }

  RectTransform* canvas = nullptr;
  EventSystem* events = nullptr;
};

TEST_F(PointerWidgetsTest, AJoystickKnobSlidesWithinItsRangeAndSnapsBack) {
  struct Case {
    int range;
    float at320, at100;  // knob x with the pointer at x 320, then at x 100
  };
  // The pointer is 120 right and then 100 left of the knob's start at 200. Range 50 limits this to
  // 250 and 150. Range -10 swaps the bounds to 10 and -10, and the lower bound wins on both sides,
  // giving 210 twice.
  const Case cases[] = {{50, 250, 150}, {0, 200, 200}, {-10, 210, 210}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    RectTransform* knob = Widget("Knob", {100, 100}, {200, 500});
    auto* stick = knob->GetGameObject()->AddComponent<Joystick>();
    stick->moveRange = c.range;
    int drags = 0, ends = 0;
    stick->onDrag.Add([&] { ++drags; });
    stick->onEndDrag.Add([&] { ++ends; });
    Step();
    events->InjectPointerDown({200, 500});
    events->InjectPointerMove({215, 500});  // the drag begins here
    events->InjectPointerMove({320, 530});
    Step();
    EXPECT_EQ(knob->GetPosition(), Vector3(c.at320, 500, 0));
    // For range 50 this is (50, 30): tempPos keeps the pointer's full 30 upward although the knob
    // itself stays at y 500.
    EXPECT_EQ(stick->tempPos, Vector2(LimitToRange(120, static_cast<float>(c.range)), 30)) << "y is never limited";
    events->InjectPointerMove({100, 500});
    Step();
    EXPECT_EQ(knob->GetPosition().x, c.at100);
    EXPECT_EQ(knob->GetPosition().y, 500) << "the pointer's y never moves the knob";
    events->InjectPointerUp({100, 500});
    Step();
    EXPECT_EQ(knob->GetPosition(), Vector3(200, 500, 0));
    EXPECT_EQ(stick->tempPos, Vector2(0, 0));
    // One for each of the three moves, so the move that begins the drag also counts as a drag.
    EXPECT_EQ(drags, 3);
    EXPECT_EQ(ends, 1);
    // The knob goes before the next case puts another at the same point, and before the counters
    // its callbacks refer to leave scope.
    Object::DestroyImmediate(knob->GetGameObject());
  }
}

TEST_F(PointerWidgetsTest, AJoystickBackgroundJumpsToTheTouchWithoutShowingItself) {
  RectTransform* area = Widget("Area", {1080, 600}, {540, 300});
  RectTransform* bg = MakeRect("Bg", canvas, {200, 200});
  RectTransform* knob = MakeRect("KnobDot", canvas, {80, 80}, Vector2{300, 400} - Vector2{540, 960});
  // Hidden beforehand, so the test can tell moving the background from showing it.
  bg->GetGameObject()->SetActive(false);
  auto* helper = area->GetGameObject()->AddComponent<JoystickBgHelper>();
  helper->target = bg;
  helper->dragTarget = knob;
  helper->moveRange = 60;
  std::vector<std::string> got;
  helper->onDown.Add([&] { got.push_back("down"); });
  helper->onUp.Add([&] { got.push_back("up"); });
  helper->onDrag.Add([&] { got.push_back("drag"); });
  helper->onEndDrag.Add([&] { got.push_back("end"); });
  Step();
  events->InjectPointerDown({300, 400});
  Step();
  EXPECT_EQ(bg->GetPosition(), Vector3(300, 400, 0));
  EXPECT_FALSE(bg->GetGameObject()->ActiveSelf()) << "pointer down does not show it";
  events->InjectPointerMove({320, 400});
  events->InjectPointerMove({500, 450});
  Step();
  // The pointer is 200 right of the press, which is cut to the range of 60.
  EXPECT_EQ(knob->GetPosition(), Vector3(360, 400, 0)) << "300 + 60 at most; y kept";
  EXPECT_EQ(helper->tempPos, Vector3(60, 50, 0));
  events->InjectPointerUp({500, 450});
  Step();
  EXPECT_EQ(knob->GetPosition(), Vector3(300, 400, 0));
  EXPECT_EQ(helper->tempPos, Vector3(0, 0, 0));
  // The release is reported before the end of the drag, and the two drags match the two moves.
  EXPECT_EQ(got, (std::vector<std::string>{"down", "drag", "drag", "up", "end"}));

  // A rect seen edge-on converts no point: the events still come, nothing moves.
  bg->GetGameObject()->SetActive(true);
  // From here the handlers are called directly, since a rect turned edge-on leaves the pointer no
  // area to hit.
  area->SetLocalEulerAngles({0, 90, 0});
  got.clear();
  PointerEventData data;
  data.position = {700, 200};
  helper->OnPointerDown(data);
  helper->OnBeginDrag(data);
  helper->OnDrag(data);
  EXPECT_EQ(bg->GetPosition(), Vector3(300, 400, 0));
  EXPECT_EQ(knob->GetPosition(), Vector3(300, 400, 0));
  EXPECT_EQ(helper->tempPos, Vector3(0, 0, 0));
  helper->OnPointerUp(data);
  EXPECT_FALSE(bg->GetGameObject()->ActiveSelf()) << "pointer up hides it";
  // OnBeginDrag was called as well but adds no entry, so beginning a drag raises no event of its
  // own.
  EXPECT_EQ(got, (std::vector<std::string>{"down", "drag", "up"}));
  // Without targets only the events remain.
  helper->target = nullptr;
  helper->dragTarget = nullptr;
  area->SetLocalEulerAngles({0, 0, 0});
  helper->OnPointerDown(data);
  helper->OnBeginDrag(data);
  helper->OnDrag(data);
  helper->OnEndDrag(data);
  // The list was not cleared: the three earlier entries plus down, drag and end.
  EXPECT_EQ(got.size(), 6u);
}

class MyDragTest : public PointerWidgetsTest {
 protected:
  // Panel (the canvas, 1080 x 1920, with the scroll rect) > Content > Cell > a 200 x 200 image.
  void Build() {
    panel = Widget("Panel", {1080, 1920}, {540, 960});
    content = MakeRect("Content", panel, {1080, 1920});
    RectTransform* cell = MakeRect("Cell", content, {1080, 1920});
    image = Widget("Image", {200, 200}, {540, 960}, cell);
    scroll = panel->GetGameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    // With no bounds and no inertia the content moves exactly as far as the drag, which lets a
    // test check its position to the unit.
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    scroll->inertia = false;
    drag = image->GetGameObject()->AddComponent<MyDrag>();
    drag->canvas = panel;
    drag->onDrag.Add([this] { ++drags; });
  }
  // Press the image's centre, drag it by `delta` (through a move past the threshold), stay pressed.
  void DragBy(Vector2 delta) {
    // Read afresh for each press, because the image need not be back at the centre after the
    // previous drag.
    Vector3 c = image->GetPosition();
    at = {c.x, c.y};
    events->InjectPointerDown(at);
    // This short move only gets the drag past the threshold; the scroll list measures its own
    // movement from here.
    events->InjectPointerMove(at + Vector2{0, 15});
    events->InjectPointerMove(at + delta);
    at = at + delta;
    Step();
  }
  // Lifts the pointer and puts the scroll list back.
  void Release() {
    events->InjectPointerUp(at);
    Step();
    // The drags reach the scroll list too, so without this the content's shift would carry over
    // into the next case.
    content->SetAnchoredPosition({0, 0});
  }
  // Where the pointer was last, kept so that Release lifts it at the same point.
  Vector2 at;

  RectTransform* panel = nullptr;
  RectTransform* content = nullptr;
  RectTransform* image = nullptr;
  ScrollRect* scroll = nullptr;
  MyDrag* drag = nullptr;
  int drags = 0;
};

TEST_F(MyDragTest, TheImageStaysInsideItsLimitsAndItsDragsReachTheScrollList) {
  Build();
  drag->needDrag = true;
  Step();
  // Half the free width less the side margin: (1080 - 200) / 2 - 15 = 425. limitY is half the free
  // height, (1920 - 200) / 2 = 860, with no margin taken off yet.
  EXPECT_EQ(drag->limitX, 425);
  EXPECT_EQ(drag->limitY, 860);
  EXPECT_EQ(drag->sroll.Get(), scroll);
  struct Case {
    Vector2 by;
    Vector2 placed;  // the centre stays 15 inside the sides, 190 above the bottom, 150 below the top
  };
  // Vertically the margins come off limitY: 860 - 150 = 710 upward and 860 - 190 = 670 downward.
  // The last case stays within all limits and lands where it was dragged.
  const Case cases[] = {{{600, 0}, {425, 0}},  {{-640, 0}, {-425, 0}},  {{0, 900}, {0, 710}},
                        {{0, -900}, {0, -670}}, {{100, 100}, {100, 100}}};
  for (const Case& c : cases) {
    DragBy(c.by);
    EXPECT_EQ(image->GetLocalScale(), Vector3(1.1f, 1.1f, 1));
    EXPECT_EQ(image->GetAnchoredPosition(), c.placed) << c.by.x << "," << c.by.y;
    Release();
    EXPECT_EQ(image->GetLocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(drag->offset, Vector2(0, 0));
    image->SetAnchoredPosition({0, 0});
  }
  // Without needDrag the image stays put; the drag event and the scroll list still move.
  drag->needDrag = false;
  int before = drags;
  DragBy({0, 200});
  EXPECT_EQ(image->GetAnchoredPosition(), Vector2(0, 0));
  // Two moves in DragBy, two drag events, even though the image may not move.
  EXPECT_EQ(drags, before + 2);
  // 200 less the 15 already travelled when the drag began.
  EXPECT_EQ(content->GetAnchoredPosition().y, 185) << "the scroll list follows from where its drag began";
  EXPECT_TRUE(scroll->IsDragging());
  Release();
  EXPECT_FALSE(scroll->IsDragging());
  // A larger press scale for the next press.
  drag->SetReduceScale(1.2f);
  events->InjectPointerDown({540, 960});
  Step();
  EXPECT_EQ(image->GetLocalScale(), Vector3(1.2f, 1.2f, 1));
  events->InjectPointerUp({540, 960});
  Step();
  EXPECT_EQ(image->GetLocalScale(), Vector3(1, 1, 1));
}

// The margins exceed the room here: the upper bound is 150 - 150 = 0 and the lower one 190 - 150 =
// 40. With the bounds crossed, dragging up, down or hardly at all ends at 40.
TEST_F(MyDragTest, OnALowRootTheLowerBoundWins) {
  Screen::SetResolution(1080, 500);  // limitY = (500 - 200) / 2 = 150: 0 above, 40 below
  Build();
  drag->needDrag = true;
  Step();
  EXPECT_EQ(drag->limitY, 150);
  for (Vector2 by : {Vector2{0, 540}, Vector2{0, -860}, Vector2{0, 15}}) {
    DragBy(by);
    EXPECT_EQ(image->GetAnchoredPosition().y, 40);
    Release();
  }
}

TEST_F(MyDragTest, WithoutRootCanvasTheSetUpFailsAndTheImageIsInert) {
  // Renamed before the widget is added, so its set-up finds no object of the expected name.
  canvas->GetGameObject()->SetName("Canvas");
  Build();
  int downs = 0;
  drag->onDown.Add([&] { ++downs; });
  Step();
  ASSERT_FALSE(m_logLines.empty());
  EXPECT_NE(m_logLines.back().find("\"RootCanvas\""), std::string::npos);
  events->InjectPointerDown({540, 960});
  Step();
  EXPECT_EQ(image->GetLocalScale(), Vector3(1, 1, 1));
  // A failed set-up silences the events as well as the scaling.
  EXPECT_EQ(downs, 0);
}

TEST_F(PointerWidgetsTest, ADragMovePanelFollowsThePointerAndClicksWhenItHardlyMoved) {
  RectTransform* panel = Widget("Panel", {400, 400}, {540, 960});
  auto* move = panel->GetGameObject()->AddComponent<UIDragMove>();
  int clicks = 0;
  move->ClickCallback = [&] { ++clicks; };
  Step();
  struct Case {
    Vector2 release;
    int clicks;
  };
  // The first two cases bracket the click limit: a movement of (3, 1), about 3.16 long, still
  // clicks, while (3, 2), about 3.61, does not.
  const Case cases[] = {{{543, 961}, 1}, {{543, 962}, 0}, {{540, 960}, 1}};
  for (const Case& c : cases) {
    clicks = 0;
    events->InjectPointerDown({540, 960});
    events->InjectPointerUp(c.release);
    Step();
    EXPECT_EQ(clicks, c.clicks) << c.release.x << "," << c.release.y;
    // Infinity stands for no press: a release is then endlessly far from the press point and
    // cannot pass as a click.
    EXPECT_EQ(move->m_PointerDownMousePosition.x, std::numeric_limits<float>::infinity());
  }
  clicks = 0;
  PointerEventData data;
  // The same point as the last press, so a press position left over from it would show up as a
  // click.
  data.position = {540, 960};
  move->OnPointerUp(data);
  EXPECT_EQ(clicks, 0) << "a release without a press";

  events->InjectPointerDown({540, 960});
  events->InjectPointerMove({600, 1000});
  events->InjectPointerMove({650, 900});
  events->InjectPointerUp({650, 900});
  Step();
  // The panel was pressed at its centre, so it ends under the pointer: 540 + 110 and 960 - 60. The
  // first move counts in full, with nothing lost to a threshold.
  EXPECT_EQ(panel->GetPosition(), Vector3(650, 900, 0)) << "moved by the pointer's movement from the press";
  EXPECT_EQ(clicks, 0);
}

// The growth lasts exactly as long as the press, hence a frame is stepped after each injected
// event to see both states.
TEST_F(PointerWidgetsTest, AButtonHelperGrowsWhilePressed) {
  RectTransform* button = Widget("Button", {200, 100}, {540, 960});
  button->GetGameObject()->AddComponent<BtnHelper>();
  Step();
  events->InjectPointerDown({540, 960});
  Step();
  EXPECT_EQ(button->GetLocalScale(), Vector3(1.1f, 1.1f, 1));
  events->InjectPointerUp({540, 960});
  Step();
  EXPECT_EQ(button->GetLocalScale(), Vector3(1, 1, 1));
}

}  // namespace
