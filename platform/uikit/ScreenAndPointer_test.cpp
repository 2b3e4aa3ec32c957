// The screen's size changing at run time, canvas scaler match modes, injected drags and wheel input, and
// the recorded debug lines.
#include "platform/engine/Device.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/DebugDraw.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/testing/UiTestSupport.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;

// Stores one size per notification, so the length of the list also tells how often the listener
// was called. It must sit on an object whose transform is a RectTransform, because the cast result
// is used unchecked.
class SizeListener : public Behaviour, public RectTransformListener {
 public:
  std::vector<Vector2> sizes;
  void OnRectTransformDimensionsChange() override {
    sizes.push_back(dynamic_cast<RectTransform*>(GetTransform())->GetRect().size());
  }
};

// Writes each event as a line of text into one list, so a single comparison checks which handlers
// ran, in what order and at which position. It has no handler for the pointer's release, so a
// plain press leaves just "down".
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IScrollHandler {
 public:
  std::vector<std::string> events;
  void Note(const char* what, const PointerEventData& e) {
    // Coordinates are cut to whole numbers, so a fractional part would not show up in a
    // comparison.
    events.push_back(std::string(what) + " " + std::to_string(static_cast<int>(e.position.x)) + "," +
                     std::to_string(static_cast<int>(e.position.y)));
  }
  void OnPointerDown(PointerEventData& e) override { Note("down", e); }
  void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
  void OnDrag(PointerEventData& e) override { Note("drag", e); }
  void OnEndDrag(PointerEventData& e) override { Note("end", e); }
  void OnScroll(PointerEventData& e) override {
    events.push_back("scroll " + std::to_string(static_cast<int>(e.scrollDelta.y)));
  }
};

using ScreenAndPointerTest = UiTest;

TEST_F(ScreenAndPointerTest, ARootCanvasFollowsTheScreenWithinTheResolutionCall) {
  RectTransform* canvas = MakeCanvas();
  auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {720, 1280};
  auto* listener = canvas->GetGameObject()->AddComponent<SizeListener>();
  Step();
  // Width and height both give 1.5 here (1080 / 720 and 1920 / 1280), so this result does not
  // depend on the match mode.
  EXPECT_EQ(canvas->GetRect().size(), Vector2(720, 1280)) << "1080 x 1920 at 1.5";
  struct Case {
    CanvasScaler::ScreenMatchMode mode;
    float match;
    float scale;  // on a 1536 x 2048 screen: 2.1333 by width, 1.6 by height
  };
  // Expand takes the smaller of the two scales and Shrink the larger. Their match values would
  // pick the opposite scale if they were used, so these rows also show that both modes ignore the
  // match.
  const Case cases[] = {{CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 1536.0f / 720},
                        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, 1.6f},
                        {CanvasScaler::ScreenMatchMode::Expand, 0, 1.6f},
                        {CanvasScaler::ScreenMatchMode::Shrink, 1, 1536.0f / 720}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode) * 10 + static_cast<int>(c.match));
    // Goes back to the first size so that the later call is a real change in each round.
    Screen::SetResolution(1080, 1920);
    scaler->screenMatchMode = c.mode;
    scaler->matchWidthOrHeight = c.match;
    // Lets the new mode take effect first; the notifications this causes are then cleared, leaving
    // the list to the call under test.
    Step();
    listener->sizes.clear();
    Screen::SetResolution(1536, 2048);
    // No Step lies between the call and this check, so the notification has to arrive
    // synchronously. The assertion stops the test before sizes[0] is read from an empty list.
    ASSERT_EQ(listener->sizes.size(), 1u) << "heard within the call";
    // The canvas size times its scale equals the screen: at 1.6 it is 960 x 1280, at 2.1333 it is
    // 720 x 960.
    EXPECT_NEAR(listener->sizes[0].x, 1536 / c.scale, 1e-3);
    EXPECT_NEAR(listener->sizes[0].y, 2048 / c.scale, 1e-3);
    EXPECT_NEAR(canvas->GetLocalScale().x, c.scale, 1e-5);
  }
  listener->sizes.clear();
  Screen::SetResolution(0, 2048);  // refused by the device
  // Runs a frame as well, so that a delayed notification would also be caught.
  Step();
  EXPECT_TRUE(listener->sizes.empty());
  EXPECT_EQ(Screen::Width(), 1536);
}

TEST_F(ScreenAndPointerTest, AnInjectedDragBeginsPastTheThresholdAndTheWheelReachesTheObjectUnderIt) {
  // Centred at (540, 960), the pad covers x 340 to 740 and y 760 to 1160, which holds the whole
  // drag but not the point (10, 10) used below.
  RectTransform* rt = MakeRect("Pad", MakeCanvas(), {400, 400});
  rt->GetGameObject()->AddComponent<Image>();
  auto* rec = rt->GetGameObject()->AddComponent<Recorder>();
  Step();
  EventSystem* events = EventSystem::Current();
  events->InjectDrag({540, 960}, {540, 1000}, 4);  // moves of 10: the first reaches the threshold
  Step();
  // The drag begins at the position of the move that reached the threshold, not at the press, and
  // that same move also delivers the first drag event.
  EXPECT_EQ(rec->events, (std::vector<std::string>{"down 540,960", "begin 540,970",
                                                   "drag 540,970", "drag 540,980", "drag 540,990", "drag 540,1000",
                                                   "end 540,1000"}));
  rec->events.clear();
  events->pixelDragThreshold = 50;
  events->InjectDrag({540, 960}, {540, 1000}, 4);  // never 50 away: a press, no drag
  // Injected input is handled in the next Step, so the press and both scrolls are played in that
  // one frame.
  events->InjectScroll({540, 960}, {0, 3});
  events->InjectScroll({10, 10}, {0, 5});  // nothing under it
  Step();
  EXPECT_EQ(rec->events, (std::vector<std::string>{"down 540,960", "scroll 3"}));
  const PointerEventData* data = events->GetPointerData(0);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->scrollDelta, Vector2(0, 0)) << "the delta belongs to the scroll call only";
}

TEST_F(ScreenAndPointerTest, DebugLinesLastTheirFrameOrTheirDuration) {
  Step();
  DebugDraw::DrawLine({0, 0, 0}, {1, 2, 3}, Color(1, 0, 0));
  DebugDraw::DrawLine({0, 0, 0}, {5, 5, 0}, Color::White(), 0.5f);
  auto lines = DebugDraw::RecordedLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].end, Vector3(1, 2, 3));
  EXPECT_EQ(lines[0].color, Color(1, 0, 0));
  // The first line had no duration and ends with its frame; the second has used 0.25 of its 0.5
  // seconds.
  Step(0.25);
  ASSERT_EQ(DebugDraw::RecordedLines().size(), 1u) << "the frame's line is gone, the timed one stays";
  // Brings the total to 0.55 seconds, past the second line's duration.
  Step(0.3);
  EXPECT_TRUE(DebugDraw::RecordedLines().empty());
}

}  // namespace
