/*
 * Tests LoadingView on the interface that Startup::BuildLoadingView creates, inside a running
 * engine. Each test opens the scene, calls the view, advances time with Step or Steps, and reads
 * the result back from the widgets. Button tests send clicks through the event system, so the
 * subscriptions made in Awake are covered as well. Time passes only in the steps a test asks for,
 * which makes the progress figures predictable.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/RichText.h"
#include "platform/uikit/Slider.h"
#include "startup/LoadingView.h"
#include "startup/StartupUi.h"
#include "startup/testing/StartupTestSupport.h"

namespace {

using startup_testing::StartupTest;

class LoadingViewTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    StartEngine();
    // The builder runs when the scene is opened, so m_view stays null until Open is called.
    m_engine->GetScenes().RegisterScene("View", [this](Platform::Scene&) {
      m_view = Startup::BuildLoadingView(Startup::BuildRootCanvas());
      if (m_noTips) m_view->m_Tips = std::vector<std::string>();
    });
  }
  // Uses EXPECT because the ASSERT macros return without a value and cannot be used in a function
  // that returns a reference.
  LoadingView& Open() {
    EXPECT_TRUE(m_engine->GetScenes().OpenFirstScene("View"));
    return *m_view;
  }
  std::string Text(const Startup::TextRef& ref) { return ref.Get()->GetText(); }
  float Bar() { return m_view->m_ProgressSlider.Get()->GetValue(); }
  // Clicks at the button's centre on the screen rather than calling its handler; the frame that
  // follows lets the event system deliver the click.
  void Click(const Startup::ButtonRef& button) {
    float x = 0, y = 0;
    ASSERT_TRUE(Startup::ScreenCentre(button.Get()->GetGameObject(), x, y));
    Platform::EventSystem::Current()->InjectClick({x, y});
    Step();
  }

  LoadingView* m_view = nullptr;
  bool m_noTips = false;
};

TEST_F(LoadingViewTest, CreationHidesPopupsZeroesTheBarAndShowsATip) {
  LoadingView& view = Open();
  EXPECT_FALSE(view.m_UpdateAppPopup.Get()->ActiveSelf());
  EXPECT_FALSE(view.m_FailPopup.Get()->ActiveSelf());
  EXPECT_EQ(Bar(), 0.0f);
  const auto& tips = *view.m_Tips;
  // The tip is picked at random, so the test can only ask that the text is one from the list.
  EXPECT_NE(std::find(tips.begin(), tips.end(), Text(view.m_TipsText)), tips.end());
}

TEST_F(LoadingViewTest, FastProgressRunsToItsTargetAndStops) {
  LoadingView& view = Open();
  Step();
  view.SetFastProgress("正在加载场景...", 0.9f);
  std::vector<std::string> shown;
  // The cap of 12 frames makes an animation that never stops fail the check below instead of
  // looping forever.
  for (int i = 0; i < 12 && view.IsProgressUpdate(); ++i) {
    Step(0.1);
    shown.push_back(Text(view.m_ProgressText));
  }
  EXPECT_FALSE(view.IsProgressUpdate());
  // Nine steps of 0.1 add up to 0.9, but float rounding can leave the sum just short of the target
  // and cost a tenth frame.
  ASSERT_GE(shown.size(), 9u);
  EXPECT_LE(shown.size(), 10u);  // about 0.9 s at 1.0 per second
  EXPECT_EQ(shown.front(), "正在加载场景...10%");
  EXPECT_EQ(shown.back(), "正在加载场景...90%");
  EXPECT_FLOAT_EQ(Bar(), 0.9f);
  EXPECT_FLOAT_EQ(view.Progress(), 0.9f);
  Step(0.1);
  EXPECT_EQ(Text(view.m_ProgressText), "正在加载场景...90%");  // stopped: nothing changes
}

TEST_F(LoadingViewTest, AnimationStartsFromItsOwnValueNotFromUpdateProgress) {
  LoadingView& view = Open();
  view.SetFastProgress("A", 0.5f);
  // Ten frames of 0.1 s are twice what the target of 0.5 needs at speed 1, so the animation has
  // surely ended.
  Steps(10, 0.1);
  ASSERT_FLOAT_EQ(view.Progress(), 0.5f);
  view.UpdateProgress("shown", 0.1f);
  EXPECT_EQ(Text(view.m_ProgressText), "shown");
  EXPECT_FLOAT_EQ(Bar(), 0.1f);
  EXPECT_FLOAT_EQ(view.Progress(), 0.5f);
  // A target below the animated value is reached on the next frame.
  view.SetSlowProgress("B", 0.2f);
  // The value goes from 0.5 to 0.505, which is already past 0.2, so it is set to 0.2 and the text
  // reads 20%.
  Step(0.1);
  EXPECT_FALSE(view.IsProgressUpdate());
  EXPECT_EQ(Text(view.m_ProgressText), "B20%");
  // Slow speed: 0.05 per second.
  view.SetSlowProgress("C", 1.0f);
  // One second at the slow speed adds 0.05 to the 0.2 left by the previous animation, giving 25%.
  Step(1.0);
  EXPECT_EQ(Text(view.m_ProgressText), "C25%");
  view.StopProgress();
  Step(1.0);
  EXPECT_EQ(Text(view.m_ProgressText), "C25%");
}

TEST_F(LoadingViewTest, TipsRotateEveryTwoSecondsAndAnEmptyListLeavesTheLine) {
  LoadingView& view = Open();
  const auto& tips = *view.m_Tips;
  for (int i = 0; i < 5; ++i) {
    // A step as long as m_TipsDiffTime brings the timer to zero, so each round picks a tip again.
    Step(2.0);
    EXPECT_NE(std::find(tips.begin(), tips.end(), Text(view.m_TipsText)), tips.end());
  }
  // A text outside the list serves as a marker: any further tip selection would overwrite it.
  view.m_TipsText.Get()->SetText("kept");
  view.m_Tips = std::vector<std::string>();
  Steps(3, 2.0);
  EXPECT_EQ(Text(view.m_TipsText), "kept");
  // An absent list has to behave like an empty one.
  view.m_Tips.reset();
  Step(2.0);
  EXPECT_EQ(Text(view.m_TipsText), "kept");
}

TEST_F(LoadingViewTest, VersionTextAndSetTips) {
  LoadingView& view = Open();
  view.SetVersion("1.0.3.7\n");
  EXPECT_EQ(Text(view.m_VersionText), "版本号：1.0.3.7\n");
  view.ShowVersion(false);
  EXPECT_FALSE(view.m_VersionText.Get()->GetGameObject()->ActiveSelf());
  view.ShowVersion(true);
  EXPECT_TRUE(view.m_VersionText.Get()->GetGameObject()->ActiveSelf());
  std::string before = Text(view.m_TipsText);
  // Compared with the text from just before, since SetTips must leave the tips line unchanged.
  view.SetTips("正在进入游戏");
  EXPECT_EQ(Text(view.m_TipsText), before);
  view.SetProgressTips("only text");
  EXPECT_EQ(Text(view.m_ProgressText), "only text");
}

TEST_F(LoadingViewTest, PopupButtonsCallTheStoredCallbacksAndStayOpen) {
  LoadingView& view = Open();
  Step();
  int confirms = 0, cancels = 0, fails = 0;
  view.ShowUpdateAppPopup(
      true, [&] { ++confirms; }, [&] { ++cancels; });
  Step();
  // Two confirms around one cancel show that each button reaches its own callback and that a
  // callback survives being used.
  Click(view.m_UpdateAppConfirmBtn);
  Click(view.m_UpdateAppCancelBtn);
  Click(view.m_UpdateAppConfirmBtn);
  EXPECT_EQ(confirms, 2);
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(view.m_UpdateAppPopup.Get()->ActiveSelf());
  view.ShowUpdateAppPopup(false, nullptr, nullptr);
  EXPECT_FALSE(view.m_UpdateAppPopup.Get()->ActiveSelf());

  view.ShowFailPopup(true, std::string("网络错误"), [&] { ++fails; });
  EXPECT_EQ(Text(view.m_FailDes), "网络错误");
  // Each call adds a different amount, so the final total of 100 proves that only the last stored
  // callback ran, and ran once.
  view.ShowFailPopup(true, std::string(""), [&] { fails += 10; });
  EXPECT_EQ(Text(view.m_FailDes), "网络错误");  // an empty message keeps the previous one
  view.ShowFailPopup(true, std::nullopt, [&] { fails += 100; });
  EXPECT_EQ(Text(view.m_FailDes), "网络错误");
  Step();
  Click(view.m_FailConfirmBtn);
  EXPECT_EQ(fails, 100);
  EXPECT_TRUE(view.m_FailPopup.Get()->ActiveSelf());
}

TEST_F(LoadingViewTest, MissingReferencesFailWithAnError) {
  LoadingView& view = Open();
  // Clearing a reference stands in for a scene that never set it; the call must throw and not
  // crash.
  view.m_ProgressText = nullptr;
  EXPECT_THROW(view.UpdateProgress("x", 0.5f), std::runtime_error);
  view.m_FailPopup = nullptr;
  EXPECT_THROW(view.ShowFailPopup(true, std::nullopt, nullptr), std::runtime_error);
}

}  // namespace
