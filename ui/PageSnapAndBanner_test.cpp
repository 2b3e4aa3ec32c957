// Page snapping and the banner, driven through injected pointer input on a stepped frame clock.
#include <cmath>

#include "platform/uikit/EventSystem.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/HorizontalOrVerticalLayoutGroup.h"
#include "platform/uikit/ScrollRect.h"
#include "platform/uikit/Selectable.h"
#include "platform/uikit/testing/UiTestSupport.h"
#include "ui/BannerWidget.h"
#include "ui/ScrollSnapExtension.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;

constexpr double kFrame = 1.0 / 64;  // exact in binary, so glide times add up exactly

// A 400 x 300 horizontal view centred on the screen (x 340..740) over a content anchored at its left
// edge: at rest the content's local x is -200 (normalised 0); each 400 of width is one page.
class SnapTest : public UiTest {
 protected:
  void Build(float contentWidth, int itemsVisible = 1,
             ScrollRect::MovementType movement = ScrollRect::MovementType::Clamped) {
    view = MakeRect("Snap", MakeCanvas(), {400, 300});
    view->GetGameObject()->AddComponent<Image>();
    content = MakeRect("Content", view, {contentWidth, 300});
    content->SetAnchorMin({0, 0.5f});
    content->SetAnchorMax({0, 0.5f});
    content->SetPivot({0, 0.5f});
    content->SetAnchoredPosition({0, 0});
    scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->vertical = false;
    scroll->inertia = false;
    scroll->movementType = movement;
    snap = view->GetGameObject()->AddComponent<ScrollSnapExtension>();
    snap->ItemsVisibleAtOnce = itemsVisible;
    snap->onPageChange.Add([this](int page) { pages.push_back(page); });
    events = EventSystem::Current();
    Step(kFrame);
  }
  float X() const { return content->GetLocalPosition().x; }
  // A leftward drag by `dx` pixels (negative: rightward) that starts where the threshold is passed, moves
  // evenly over the next frames and is released (in place) `frames` frames after it began (at least 2).
  // `released` is where the content was just before the release.
  void Swipe(float dx, int frames) {
    events->InjectPointerDown({700, 960});
    events->InjectPointerMove({685, 960});
    Step(kFrame);
    Vector2 at{685, 960};
    for (int f = 1; f < frames; ++f) {
      at = {685 - dx * static_cast<float>(f) / static_cast<float>(frames - 1), 960};
      events->InjectPointerMove(at);
      Step(kFrame);
    }
    released = X();
    events->InjectPointerUp(at);
    Step(kFrame);
  }
  float released = 0;
  void Settle() {
    for (int i = 0; i < 300; ++i) Step(kFrame);
  }

  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  ScrollSnapExtension* snap = nullptr;
  EventSystem* events = nullptr;
  std::vector<int> pages;
};

TEST_F(SnapTest, TheSetUpBuildsOnePageTablePerContentSize) {
  Build(1200);
  EXPECT_EQ(snap->_pages, 3);
  EXPECT_EQ(snap->_itemSize, 400);
  ASSERT_EQ(snap->_pageAnchorPositions.size(), 3u);
  EXPECT_EQ(snap->_pageAnchorPositions[2].x, -1000);
  EXPECT_EQ(snap->_listContainerSize, 800);
  EXPECT_EQ(pages, (std::vector<int>{0})) << "the first build notifies the current page";
  EXPECT_EQ(X(), -200);
  // Growing by one page while page 2 shows keeps page 2 and notifies it.
  snap->ChangePage(2);
  Settle();
  EXPECT_EQ(X(), -1000);
  pages.clear();
  content->SetSizeDelta({1600, 300});
  Step(kFrame);
  EXPECT_EQ(snap->_pages, 4);
  EXPECT_NEAR(X(), -1000, 1e-3);
  EXPECT_EQ(pages, (std::vector<int>{2}));
  // An emptied content has no pages: the page commands do nothing.
  content->SetSizeDelta({0, 300});
  Step(kFrame);
  EXPECT_EQ(snap->_pages, 0);
  EXPECT_EQ(snap->CurrentPage(), 0);
  snap->_lerp = false;
  pages.clear();
  snap->NextScreen();
  snap->ChangePage(0);
  EXPECT_TRUE(pages.empty());
  EXPECT_FALSE(snap->_lerp);
}

TEST_F(SnapTest, ASlowReleaseGlidesToTheNearestPageRoundingHalvesToEven) {
  struct Case {
    float dx;  // content moved left by this much: dx / 400 pages
    int page;
  };
  const Case cases[] = {{220, 1}, {180, 0}, {1000, 2}, {1400, 4}, {600, 2}};
  Build(2800);  // 7 pages
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    snap->ChangePage(0);
    Settle();
    pages.clear();
    Swipe(c.dx, 15);
    EXPECT_EQ(released, -200 - c.dx);
    EXPECT_FALSE(snap->fastSwipe);
    // Gliding: every frame within 10 units of the target reports the page, the landing frame too.
    int reports = 0;
    for (int frame = 0; frame < 200; ++frame) {
      Step(kFrame);
      float distance = std::fabs(X() - (-200 - 400.0f * c.page));
      if (pages.size() > static_cast<size_t>(reports)) {
        EXPECT_LT(distance, 10) << "frame " << frame;
        EXPECT_EQ(pages.back(), c.page);
        ++reports;
      } else {
        EXPECT_GE(distance, 10) << "frame " << frame;
      }
      if (!snap->_lerp) break;
    }
    EXPECT_EQ(X(), -200 - 400.0f * c.page);
    EXPECT_GT(reports, 1) << "the same page, several times";
  }
}

TEST_F(SnapTest, AFastSwipeJumpsAViewportOfItemsWithinTenFrames) {
  struct Case {
    int itemsVisible;
    float dx;
    int frames;
    int page;  // where it settles
  };
  const Case cases[] = {{1, 150, 10, 1}, {1, 150, 11, 0}, {2, 150, 3, 2}, {2, 150, 11, 1}, {1, 90, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.itemsVisible << " visible, " << c.frames << " frames");
    Build(1200, c.itemsVisible);  // 1 visible: 3 pages of 400; 2 visible: 5 pages of 200
    Swipe(c.dx, c.frames);
    EXPECT_EQ(snap->fastSwipe, c.frames <= 10 && c.dx > 100);
    Settle();
    EXPECT_EQ(snap->CurrentPage(), c.page);
    EXPECT_EQ(X(), -200 - snap->_itemSize * static_cast<float>(c.page));
    Object::DestroyImmediate(view->GetGameObject()->GetTransform()->GetParent()->GetGameObject());
  }
}

TEST_F(SnapTest, AFastSwipeBackOnTheFirstPageLeavesTheContentWhereItWasReleased) {
  Build(1200, 1, ScrollRect::MovementType::Unrestricted);
  pages.clear();
  Swipe(-150, 3);
  EXPECT_TRUE(snap->fastSwipe);
  Settle();
  EXPECT_EQ(X(), -200 + 150);
  EXPECT_TRUE(pages.empty());
}

TEST_F(SnapTest, ButtonsTurnPagesAndFollowTheEnds) {
  RectTransform* canvas = MakeCanvas("Buttons");
  auto* next = MakeRect("Next", canvas, {10, 10})->GetGameObject()->AddComponent<Button>();
  auto* prev = MakeRect("Prev", canvas, {10, 10})->GetGameObject()->AddComponent<Button>();
  view = MakeRect("Snap", MakeCanvas(), {400, 300});
  content = MakeRect("Content", view, {1200, 300});
  content->SetAnchorMin({0, 0.5f});
  content->SetAnchorMax({0, 0.5f});
  content->SetPivot({0, 0.5f});
  content->SetAnchoredPosition({0, 0});
  scroll = view->GetGameObject()->AddComponent<ScrollRect>();
  scroll->SetContent(content);
  snap = view->GetGameObject()->AddComponent<ScrollSnapExtension>();
  snap->NextButton = next;
  snap->PrevButton = prev;
  snap->LinkScrolrectScrollSensitivity = true;
  Step(kFrame);
  EXPECT_EQ(scroll->scrollSensitivity, 400);
  EXPECT_TRUE(next->GetInteractable());
  EXPECT_FALSE(prev->GetInteractable());
  next->Press();
  next->Press();  // the second goes from the page the content is nearest, still 0
  Settle();
  EXPECT_EQ(snap->CurrentPage(), 1);
  next->Press();
  Settle();
  EXPECT_EQ(snap->CurrentPage(), 2);
  EXPECT_FALSE(next->GetInteractable());
  EXPECT_TRUE(prev->GetInteractable());
  snap->PreviousScreen();
  Settle();
  EXPECT_EQ(snap->CurrentPage(), 1);
  snap->ChangePage(7);  // out of range: nothing
  EXPECT_FALSE(snap->_lerp);
}

TEST_F(SnapTest, AShortVerticalContentResetsToTheBottom) {
  view = MakeRect("Snap", MakeCanvas(), {400, 400});
  content = MakeRect("Content", view, {400, 500});  // 1.25 pages: one page
  scroll = view->GetGameObject()->AddComponent<ScrollRect>();
  scroll->SetContent(content);
  scroll->horizontal = false;
  snap = view->GetGameObject()->AddComponent<ScrollSnapExtension>();
  snap->direction = ScrollSnapExtension::ScrollDirection::Vertical;
  Step(kFrame);
  EXPECT_EQ(snap->_pages, 1);
  EXPECT_EQ(scroll->GetVerticalNormalizedPosition(), 0);
}

TEST_F(SnapTest, WithoutAScrollRectTheSnapLogsAndStaysInert) {
  RectTransform* bare = MakeRect("Bare", MakeCanvas(), {400, 300});
  snap = bare->GetGameObject()->AddComponent<ScrollSnapExtension>();
  Step(kFrame);
  ASSERT_FALSE(m_logLines.empty());
  EXPECT_NE(m_logLines.back().find("needs a scroll rect"), std::string::npos);
  PointerEventData data;
  snap->OnBeginDrag(data);
  snap->OnEndDrag(data);
  snap->NextScreen();
  Step(kFrame);
  EXPECT_EQ(snap->CurrentPage(), 0);
}

// A 400 x 300 banner centred on the screen: child 0 is the content (three pages), child 1 the dots.
class BannerTest : public UiTest {
 protected:
  void Build(int pageCount, int dotCount) {
    root = MakeRect("Banner", MakeCanvas(), {400, 300});
    root->GetGameObject()->AddComponent<Image>();
    content = MakeRect("Content", root, {400, 300});
    content->SetAnchorMin({0, 0.5f});
    content->SetAnchorMax({0, 0.5f});
    content->SetPivot({0, 0.5f});
    content->SetAnchoredPosition({0, 0});
    content->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    for (int i = 0; i < pageCount; ++i) MakeRect("Page" + std::to_string(i), content, {10, 10});
    RectTransform* dots = MakeRect("Dots", root, {100, 20});
    auto* group = dots->GetGameObject()->AddComponent<ToggleGroup>();
    for (int i = 0; i < dotCount; ++i) {
      auto* t = MakeRect("Dot" + std::to_string(i), dots, {10, 10})->GetGameObject()->AddComponent<Toggle>();
      t->SetGroup(group);
      toggles.push_back(t);
    }
    scroll = root->GetGameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->vertical = false;
    scroll->inertia = false;
    banner = root->GetGameObject()->AddComponent<BannerWidget>();
    Step(kFrame);
  }
  float Position() const { return scroll->GetHorizontalNormalizedPosition(); }

  RectTransform* root = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  BannerWidget* banner = nullptr;
  std::vector<Toggle*> toggles;
};

TEST_F(BannerTest, SetUpSizesThePagesAndTheGlideSettlesInAQuarterSecond) {
  Build(3, 3);
  ASSERT_TRUE(banner->isInit);
  EXPECT_EQ(banner->posList, (std::vector<float>{0, 0.5f, 1}));
  EXPECT_EQ(content->GetRect().width, 1200);
  EXPECT_EQ(content->GetChild(1)->GetGameObject()->GetComponent<LayoutElement>()->GetFlexibleWidth(), 400);
  EXPECT_EQ(dynamic_cast<RectTransform*>(content->GetChild(2))->GetSizeDelta(), Vector2(400, 300));
  EXPECT_TRUE(toggles[0]->GetIsOn());
  banner->MoveToPage(1);
  EXPECT_TRUE(toggles[1]->GetIsOn());
  EXPECT_FALSE(toggles[0]->GetIsOn()) << "the group turns the others off";
  // Each frame closes min(1, frames x 1/64 x 4) of the remaining way: 1/16 of it, then 2/16, ... all of it
  // in frame 16 (the scroll rect moves its content only by more than 0.01 units, 1.25e-5 here).
  float previous = Position();
  Step(kFrame);
  EXPECT_NEAR(Position(), 0.5f / 16, 1e-5);
  for (int frame = 2; frame <= 16; ++frame) {
    Step(kFrame);
    EXPECT_GE(Position(), previous) << "frame " << frame;
    EXPECT_LE(Position(), 0.5f) << "frame " << frame;
    previous = Position();
  }
  EXPECT_NEAR(Position(), 0.5f, 2e-5);
  // A dot turned on moves to its page.
  toggles[2]->SetIsOn(true);
  EXPECT_EQ(banner->curIndex, 2);
  banner->MoveNext();
  EXPECT_EQ(banner->curIndex, 2) << "no wrap";
  banner->MovePre();
  EXPECT_EQ(banner->curIndex, 1);
}

TEST_F(BannerTest, ItAdvancesEveryFiveSecondsAndWrapsToTheFirstPage) {
  Build(3, 3);
  std::vector<int> advanced;  // frame numbers (of 0.5 s) at which the page changed
  int last = banner->curIndex;
  for (int frame = 2; frame <= 32; ++frame) {
    Step(0.5);
    if (banner->curIndex != last) advanced.push_back(frame), last = banner->curIndex;
  }
  // The first frame (set-up) counted 1/64 s, so five seconds are full in frame 11, 21, 31.
  EXPECT_EQ(advanced, (std::vector<int>{11, 21, 31}));
  EXPECT_EQ(banner->curIndex, 0);
}

TEST_F(BannerTest, ShortDragsSnapBackLongerOnesTurnThePage) {
  Build(3, 3);
  EventSystem* events = EventSystem::Current();
  struct Case {
    float dx;  // leftward, in pixels: 800 pixels are the whole range
    int page;
  };
  const Case cases[] = {{40, 0}, {56, 1}};
  for (const Case& c : cases) {
    banner->MoveToPage(0);
    for (int i = 0; i < 20; ++i) Step(kFrame);
    events->InjectPointerDown({540, 960});
    events->InjectPointerMove({525, 960});
    events->InjectPointerMove({525 - c.dx, 960});
    Step(kFrame);
    EXPECT_TRUE(banner->isDrag);
    EXPECT_NEAR(Position(), c.dx / 800, 2e-5);
    events->InjectPointerUp({525 - c.dx, 960});
    Step(kFrame);
    EXPECT_EQ(banner->curIndex, c.page) << c.dx;
    EXPECT_FALSE(banner->isDrag);
  }
  // Past the last page the move is ignored and the drag's hold stays.
  banner->MoveToPage(2);
  for (int i = 0; i < 20; ++i) Step(kFrame);
  events->InjectPointerDown({540, 960});
  events->InjectPointerMove({525, 960});
  events->InjectPointerMove({325, 960});
  events->InjectPointerUp({325, 960});
  Step(kFrame);
  EXPECT_EQ(banner->curIndex, 2);
  EXPECT_TRUE(banner->isDrag);
}

TEST_F(BannerTest, UnequalPagesAndDotsLeaveTheBannerUninitialised) {
  Build(3, 2);
  EXPECT_FALSE(banner->isInit);
  ASSERT_FALSE(m_logLines.empty());
  EXPECT_NE(m_logLines.back().find("DragToggleScrollView init failed! toggle count not equal image count"),
            std::string::npos);
  banner->MoveToPage(1);
  PointerEventData data;
  banner->OnBeginDrag(data);
  EXPECT_FALSE(banner->isDrag);
  EXPECT_EQ(banner->curIndex, 0);
}

TEST_F(BannerTest, ALonePageSitsAtZeroAndARepeatedSetUpAddsTheDotListenersAgain) {
  Build(1, 1);
  ASSERT_TRUE(banner->isInit);
  EXPECT_EQ(banner->posList, (std::vector<float>{0}));
  size_t listeners = toggles[0]->onValueChanged.Count();
  banner->InitBanner();
  EXPECT_EQ(toggles[0]->onValueChanged.Count(), listeners + 1);
}

}  // namespace
