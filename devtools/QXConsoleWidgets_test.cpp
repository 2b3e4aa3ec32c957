// The console's floating button (clicks, drags kept on screen, the stored position and its first
// placement) and its FPS box (the averaging window and the box of the GUI pass).
#include <gtest/gtest.h>

#include "devtools/QXConsoleDragBtn.h"
#include "devtools/QXConsoleFPSCounter.h"
#include "platform/engine/Device.h"
#include "platform/engine/FrameBuffer.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/Time.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/GUI.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/testing/UiTestSupport.h"

namespace QX::Game::Tool {
namespace {

using Platform::Vector2;

class QXConsoleDragBtnTest : public Platform::testing::UiTest {
 protected:
  // A 100 x 100 button on a 1080 x 1920 canvas, anchored at its centre with the pivot at the
  // top-left corner (as the console's template places it).
  QXConsoleDragBtn* MakeButton() {
    Platform::RectTransform* canvas = MakeCanvas();
    Platform::RectTransform* rt = MakeRect("DragBtn", canvas, {100, 100});
    rt->SetPivot({0, 1});
    rt->GetGameObject()->AddComponent<Platform::Image>();
    auto* button = rt->GetGameObject()->AddComponent<QXConsoleDragBtn>();
    button->ClickCallback.Add([this] { ++clicks; });
    return button;
  }
  Vector2 Anchored(QXConsoleDragBtn* b) { return b->m_RectTransform->GetAnchoredPosition(); }
  Platform::EventSystem* Events() { return Platform::EventSystem::Current(); }
  int clicks = 0;
};

TEST_F(QXConsoleDragBtnTest, FirstFramePlacesAtTheDefaultAndStoresIt) {
  QXConsoleDragBtn* button = MakeButton();
  EXPECT_TRUE(std::isinf(button->m_PointerDownMousePosition.x));
  Step();
  EXPECT_EQ(Anchored(button), (Vector2{440, -860}));  // right edge - width, bottom edge + height
  EXPECT_EQ(Platform::PlayerPrefs::GetString(QXConsoleDragBtn::kPositionKey), "440,-860");
}

TEST_F(QXConsoleDragBtnTest, StoredPositionIsUsedOrCorrectedOrRefused) {
  struct Case {
    std::string stored;
    Vector2 expected;
  } cases[] = {{"-100.5,300.25", {-100.5f, 300.25f}},
               {"5000,300", {440, 300}},  // beyond the half width: default x; the text stays
               {"-540,960", {-540, 960}},
               {" 10 , 20 ,30", {10, 20}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Platform::PlayerPrefs::SetString(QXConsoleDragBtn::kPositionKey, c.stored);
    QXConsoleDragBtn* button = MakeButton();
    Step();
    EXPECT_EQ(Anchored(button), c.expected);
    EXPECT_EQ(Platform::PlayerPrefs::GetString(QXConsoleDragBtn::kPositionKey), c.stored);
    Platform::Object::DestroyImmediate(button->GetGameObject());
  }
  Platform::PlayerPrefs::SetString(QXConsoleDragBtn::kPositionKey, "left,top");
  QXConsoleDragBtn* button = MakeButton();
  Step();
  EXPECT_EQ(Anchored(button), (Vector2{0, 0}));  // where the template put it
  ASSERT_FALSE(m_logLines.empty());
  EXPECT_NE(m_logLines.back().find("\"left,top\" is not two numbers"), std::string::npos) << m_logLines.back();
}

TEST_F(QXConsoleDragBtnTest, ClickIsAReleaseWithinTenSquarePixelsOfThePress) {
  QXConsoleDragBtn* button = MakeButton();
  Step();
  Platform::PointerEventData e;
  struct Case {
    Vector2 release;
    int clicks;
  } cases[] = {{{3, 0}, 1}, {{3, 1}, 1}, {{4, 4}, 0}, {{0, 0}, 1}};
  int expected = 0;
  for (const Case& c : cases) {
    e.position = {1000, 100};
    button->OnPointerDown(e);
    e.position = Vector2{1000, 100} + c.release;
    button->OnPointerUp(e);
    expected += c.clicks;
    EXPECT_EQ(clicks, expected) << c.release.x << "," << c.release.y;
    EXPECT_TRUE(std::isinf(button->m_PointerDownMousePosition.x));
  }
  button->OnPointerUp(e);  // a release without a press is never a click
  EXPECT_EQ(clicks, expected);

  // Through the event system: a tap on the button is a click.
  const Platform::Vector3 centre = button->m_RectTransform->GetPosition();
  Events()->InjectClick({centre.x + 50, centre.y - 50});
  Step();
  EXPECT_EQ(clicks, expected + 1);
}

TEST_F(QXConsoleDragBtnTest, DragMovesWithThePointerStaysOnScreenAndStoresTheEnd) {
  QXConsoleDragBtn* button = MakeButton();
  Step();
  // The button spans x 980..1080, y 0..100 of the screen; its top-left corner is at (980, 100).
  const Platform::Vector3 start = button->m_RectTransform->GetPosition();
  EXPECT_EQ(start.x, 980);
  Events()->InjectPointerDown({1030, 50});
  Events()->InjectPointerMove({1030, 80});   // the drag begins: straight up, but the right corners
                                             // would sit on x = 1080, outside: undone
  Events()->InjectPointerMove({900, 300});   // (-130, 220) from the last position: moves
  Events()->InjectPointerMove({2000, 300});  // would leave the screen: undone
  Events()->InjectPointerMove({880, 320});   // (-1120, 20) from the last position: undone
  Events()->InjectPointerUp({880, 320});
  Step();
  const Platform::Vector3 end = button->m_RectTransform->GetPosition();
  EXPECT_FLOAT_EQ(end.x, 980 - 130);
  EXPECT_FLOAT_EQ(end.y, 100 + 220);
  EXPECT_FLOAT_EQ(end.z, start.z);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Platform::PlayerPrefs::GetString(QXConsoleDragBtn::kPositionKey),
            QXConsoleDragBtn::FormatPosition(Anchored(button)));
  EXPECT_EQ(QXConsoleDragBtn::FormatPosition({290, -590}), "290,-590");
  EXPECT_EQ(QXConsoleDragBtn::FormatPosition({0.1f, 1234567.8f}), "0.1,1234568");
}

class QXConsoleFPSCounterTest : public Platform::testing::UiTest {};

TEST_F(QXConsoleFPSCounterTest, AveragesWindowsOnlyWhileShownAndDrawsTheBox) {
  MakeCanvas();
  auto* fps = Platform::GameObject::Create("Fps")->AddComponent<QXConsoleFPSCounter>();
  Step(1.0 / 30);
  EXPECT_EQ(fps->m_Frames, 0);  // hidden: nothing counted
  fps->ShowFps(true);
  Step(1.0 / 30);  // the first counted frame closes the empty window
  EXPECT_NEAR(fps->m_CurrentFrameRate, 30, 1e-3);
  EXPECT_FLOAT_EQ(fps->m_Timeleft, 1);
  for (int i = 0; i < 10; ++i) Step(1.0 / 20);
  for (int i = 0; i < 15; ++i) Step(1.0 / 30);  // 0.5 + 0.5 s: the window ends on the last frame
  EXPECT_NEAR(fps->m_CurrentFrameRate, (10 * 20 + 15 * 30) / 25.0f, 0.05f);
  fps->ShowFps(false);
  Step(1.0 / 30);
  EXPECT_EQ(fps->m_Frames, 0);

  Platform::Time::SetTimeScale(0.5f);
  fps->ShowFps(true);
  fps->m_Timeleft = 0;
  Step(0.1);
  EXPECT_NEAR(fps->m_CurrentFrameRate, 10, 1e-3);  // time scale / scaled frame time: the real rate

  m_engine->GetFrameBuffer();  // a GUI pass
  ASSERT_EQ(Platform::GUI::LastPass().size(), 1u);
  const Platform::GUIBox& box = Platform::GUI::LastPass()[0];
  EXPECT_EQ(box.position.x, 1080 - 200);
  EXPECT_EQ(box.position.y, 0);
  EXPECT_EQ(box.position.width, 200);
  EXPECT_EQ(box.position.height, 50);
  EXPECT_EQ(box.text, "<color=red>FPS 10</color>");
  EXPECT_EQ(box.style.fontSize, 25);
  EXPECT_EQ(box.style.alignment, Platform::TextAnchor::MiddleCenter);
  EXPECT_TRUE(box.style.richText);
  // Drawn at the top-right corner of the screen: red glyph dots inside the box, nothing red outside.
  const Platform::FrameBuffer& fb = m_engine->GetFrameBuffer();
  int red = 0, outside = 0;
  for (int y = 0; y < fb.Height(); ++y)
    for (int x = 0; x < fb.Width(); ++x)
      if (fb.GetPixel(x, y) == Platform::Rgb{255, 0, 0}) (x >= 880 && y >= 1870 ? red : outside)++;
  EXPECT_GT(red, 0);
  EXPECT_EQ(outside, 0);

  EXPECT_EQ(QXConsoleFPSCounter::BoxText(59.5f), "<color=red>FPS 60</color>");
  EXPECT_EQ(QXConsoleFPSCounter::BoxText(0.49f), "<color=red>FPS 0</color>");
  fps->ShowFps(false);
  m_engine->GetFrameBuffer();
  Step();
  m_engine->GetFrameBuffer();
  EXPECT_TRUE(Platform::GUI::LastPass().empty());
}

}  // namespace
}  // namespace QX::Game::Tool
