// The scripts' recycling list and grid, and the curve layout.
#include <limits>

#include "platform/engine/Resources.h"
#include "platform/uikit/DebugDraw.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/ScrollRect.h"
#include "platform/uikit/testing/UiTestSupport.h"
#include "ui/BezierPathHelper.h"
#include "ui/MyGridView.h"
#include "ui/MyScrollView.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;

// What the cells' callbacks saw: (cell index at the call, item).
using Calls = std::vector<std::pair<int, int>>;

// Each test gets one scroll view with no list or grid on it yet, so the test itself sets prefab,
// sizes and spacing before the first items arrive. The cells' callbacks append to calls in call
// order; a test clears it just before the step it measures.
class ListsAndGridsTest : public UiTest {
 protected:
  // A 400 x 400 vertical scroll view centred on the screen; cells from "Cell" (list) or "GridCell"
  // (grid) record every call of their content callback.
  void SetUp() override {
    UiTest::SetUp();
    // Generic, so one recorder serves both cell types, which need only share the names
    // UpdateContentCallBack and Index. The template lambdas copy it because it is a local of SetUp
    // and the cells are made after SetUp has returned.
    auto record = [this](auto* cell) {
      // The handle is asked first, so the raw cell pointer is read only while the cell is alive.
      cell->UpdateContentCallBack = [this, h = Handle<Behaviour>(cell), cell](int item) {
        if (h.IsAlive()) calls.emplace_back(cell->Index(), item);
      };
    };
    Templates::Register("Cell", [record] {
      GameObject* go = CreateUIObject("Cell");
      dynamic_cast<RectTransform*>(go->GetTransform())->SetSizeDelta({380, 100});
      record(go->AddComponent<MyCell>());
      return go;
    });
    Templates::Register("GridCell", [record] {
      GameObject* go = CreateUIObject("GridCell");
      record(go->AddComponent<MyGridCell>());
      return go;
    });
    view = MakeRect("Scroll", MakeCanvas(), {400, 400});
    view->GetGameObject()->AddComponent<Image>();
    RectTransform* content = MakeRect("Content", view, {0, 0});
    scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->horizontal = false;
  }
  // With size 100 and spacing 10, item i starts at 110 x i and n items are 110 x n - 10 long. The
  // offsets expected in the list tests follow from this.
  MyScrollView* MakeList() {
    auto* list = view->GetGameObject()->AddComponent<MyScrollView>();
    list->cellPrefab = "Cell";
    list->cellSize = 100;
    list->Spacing(10);
    return list;
  }
  // Keeps the order in which VisibleCells lists them, so a comparison checks the order as well as
  // the set. For a grid these are row indices, not item indices.
  static std::vector<int> Indices(const RecyclingListBase& list) {
    std::vector<int> out;
    for (auto* c : list.VisibleCells()) out.push_back(c->GetIndex());
    return out;
  }

  RectTransform* view = nullptr;
  ScrollRect* scroll = nullptr;
  Calls calls;
};

TEST_F(ListsAndGridsTest, DataCountsGiveIndexItemsAndEachCellItsOwnIndex) {
  MyScrollView* list = MakeList();
  list->SetDataCount(0);
  EXPECT_EQ(list->DataCount(), 0);
  EXPECT_TRUE(list->VisibleCells().empty());
  list->SetDataCount(5);
  EXPECT_EQ(list->DataCount(), 5);
  // Item 3 starts at 330 and counts as visible although it ends at 430, past the viewport; item 4
  // would start at 440.
  EXPECT_EQ(calls, (Calls{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));  // 4 of 100 + 10 fit in 400
  list->SetDataCount(-3);
  EXPECT_EQ(list->DataCount(), 0) << "a negative count shows nothing";

  // The scripts' own items; recycled cells are called with their new index already set.
  list->UpdateData({70, 71, 72, 73, 74, 75, 76, 77, 78, 79});
  calls.clear();
  list->JumpTo(9, Alignment::Lower);
  EXPECT_EQ(list->GetScrollOffset(), 690);  // the range's end: 10 x 110 - 10 - 400
  // The viewport covers 690 to 1090. Item 5 ends at 650 and is out, item 6 spans 660 to 760 and is
  // cut at the top, and item 9 ends exactly at 1090.
  EXPECT_EQ(Indices(*list), (std::vector<int>{6, 7, 8, 9}));
  // The new selection first repeats the items of the old cells, then the jump fills them with new
  // ones. Both kinds of call must pair index and item, so the loop needs no count.
  for (auto [index, item] : calls) EXPECT_EQ(item, 70 + index);
  EXPECT_EQ(list->GetCellCount(), 4) << "the four cells were reused";
}

TEST_F(ListsAndGridsTest, ScrollAndJumpSelectFirstThenMoveToTheAlignedPlace) {
  EXPECT_EQ(AlignmentPosition(Alignment::Upper), 0);
  EXPECT_EQ(AlignmentPosition(Alignment::Middle), 0.5f);
  EXPECT_EQ(AlignmentPosition(Alignment::Lower), 1);
  // A value outside the enumerators, as a script could pass as a number, takes the default branch.
  EXPECT_EQ(AlignmentPosition(static_cast<Alignment>(7)), 0.5f);

  MyScrollView* list = MakeList();
  list->SetDataCount(100);  // 10990 long, range 0 .. 10590
  struct Case {
    int index;
    Alignment alignment;
    float offset;
  };
  // Item 10 starts at 1100, and a cell leaves 400 - 100 = 300 of the viewport free. Upper takes
  // none of it, Middle half (1100 - 150 = 950), Lower all (1100 - 300 = 800). The last two cases
  // clamp: item 0 in the middle would need -150, and item 99 at the top would need 10890.
  const Case cases[] = {{10, Alignment::Upper, 1100}, {10, Alignment::Middle, 950}, {10, Alignment::Lower, 800},
                        {0, Alignment::Middle, 0},    {99, Alignment::Upper, 10590}};
  for (const Case& c : cases) {
    list->JumpTo(c.index, c.alignment);
    EXPECT_EQ(list->GetScrollOffset(), c.offset) << c.index << " " << static_cast<int>(c.alignment);
    EXPECT_EQ(list->Context().SelectedIndex, c.index);
  }
  // A new selection gives every visible cell its item again before the glide; the same one does not.
  list->JumpTo(0, Alignment::Upper);
  calls.clear();
  list->ScrollTo(3, 0.5f, Ease::Linear, Alignment::Upper);
  // No frame has run since the call, so these are the four cells at offset 0 getting their items
  // again, not cells filled by scrolling.
  EXPECT_EQ(calls.size(), 4u);
  calls.clear();
  list->ScrollTo(3, 0.5f, Ease::Linear, Alignment::Upper);
  EXPECT_TRUE(calls.empty()) << "index 3 was already selected";
  // Item 3 at the top means offset 330, and half of the 0.5 seconds with linear easing gives 165.
  // The repeated ScrollTo also began at 0, since no frame ran between the two.
  m_engine->StepFrame(0.25);
  EXPECT_FLOAT_EQ(list->GetScrollOffset(), 165);
  m_engine->StepFrame(0.25);
  EXPECT_FLOAT_EQ(list->GetScrollOffset(), 330);
  int clicked = -1;
  list->OnCellClicked([&](int i) { clicked = i; });
  // Calling an empty std::function throws, so the test stops here if nothing was stored.
  ASSERT_TRUE(list->Context().OnCellClicked);
  list->Context().OnCellClicked(4);
  EXPECT_EQ(clicked, 4);
  // Padding and spacing re-lay the list out at once.
  list->PaddingTop(50);
  auto* first = dynamic_cast<RectTransform*>(list->VisibleCells()[0]->GetTransform());
  // The first 50 is the padding, the last is half of the cell's 100, as the position is that of
  // its centre; y is negative downwards. The index is read from the cell, so the check holds
  // whichever item comes first.
  EXPECT_EQ(first->GetAnchoredPosition().y, -(50 + 110.0f * list->VisibleCells()[0]->GetIndex() + 50));
  EXPECT_EQ(list->PaddingTop(), 50);
}

TEST_F(ListsAndGridsTest, ADestroyedCellDropsItsCallbackAndTheScriptsMayDropItToo) {
  MyScrollView* list = MakeList();
  list->SetDataCount(3);
  auto* cell = static_cast<MyCell*>(list->VisibleCells()[0]);
  // Called by hand, this silences the cell but leaves it in the list, so the refresh below reaches
  // three cells and records two calls.
  cell->OnDestroy();
  EXPECT_FALSE(cell->UpdateContentCallBack);
  calls.clear();
  list->Refresh();
  EXPECT_EQ(calls.size(), 2u) << "the other two cells";
  auto* other = static_cast<MyCell*>(list->VisibleCells()[1]);
  bool dropped = false;
  // The shared pointer's deleter sets the flag instead of freeing anything, since dropped lives on
  // the stack. It runs when the last copy of the callback is gone, which shows when the captured
  // state is released.
  other->UpdateContentCallBack = [guard = std::shared_ptr<bool>(&dropped, [](bool* d) { *d = true; })](int) {};
  Object::DestroyImmediate(other->GetGameObject());
  EXPECT_TRUE(dropped) << "the callback (and what it holds) went with the cell";
  list->Refresh();
  EXPECT_EQ(list->VisibleCells().size(), 3u) << "a new cell takes the destroyed one's place";
}

TEST_F(ListsAndGridsTest, TheGridSelectsAndScrollsByItemAndReLaysOutOnSizeChanges) {
  auto* grid = view->GetGameObject()->AddComponent<MyGridView>();
  grid->cellPrefab = "GridCell";
  grid->CellCount(4);
  grid->GridCellSize({90, 100});
  grid->SpacingY(10);
  grid->SpacingX(5);
  // 30 items at 4 a row need 7.5 rows, rounded up to 8; 8 x 110 - 10 = 870, less the viewport's
  // 400 leaves 470.
  grid->SetDataCount(30);  // 8 rows of 110: 870 long, range 0 .. 470
  ASSERT_EQ(Indices(*grid), (std::vector<int>{0, 1, 2, 3}));
  auto* row = static_cast<MyGridView::CellGroup*>(grid->VisibleCells()[0]);
  EXPECT_EQ(row->Cells().size(), 4u);
  EXPECT_EQ(row->GetGameObject()->GetComponent<MyGridView::CellGroup>(), row);
  // 13 / 4 gives row 3, which starts at 3 x 110 = 330.
  grid->JumpTo(13, Alignment::Upper);  // row 3
  EXPECT_EQ(grid->GetScrollOffset(), 330);
  EXPECT_EQ(grid->Context().SelectedIndex, 13);
  calls.clear();
  grid->UpdateSelection(13);
  EXPECT_TRUE(calls.empty());
  // Item 2 sits in row 0, which ends at 100 and is out of view at offset 330. The visible cells
  // are still refreshed, because any change of selection does that.
  grid->UpdateSelection(2);
  EXPECT_FALSE(calls.empty());
  for (auto [index, item] : calls) EXPECT_EQ(index, item);

  auto* rowRect = dynamic_cast<RectTransform*>(grid->VisibleCells()[1]->GetTransform());
  int rowIndex = grid->VisibleCells()[1]->GetIndex();
  grid->SetCellSize({90, 50});
  EXPECT_EQ(rowRect->GetAnchoredPosition().y, -(110.0f * rowIndex + 50)) << "waits for the next re-layout";
  grid->GridCellSize({90, 50});
  // Rows are now 60 apart, so the content is 8 x 60 - 10 = 470 long and its range only 70. The old
  // offset of 330 lies beyond that, so the slot may hold another row and both index and rectangle
  // are fetched again.
  rowIndex = grid->VisibleCells()[1]->GetIndex();
  rowRect = dynamic_cast<RectTransform*>(grid->VisibleCells()[1]->GetTransform());
  EXPECT_EQ(rowRect->GetAnchoredPosition().y, -(60.0f * rowIndex + 25)) << "at once";
  EXPECT_EQ(grid->GridCellSize(), Vector2(90, 50));
}

// Helpers that lay out control points and children in world positions, so expected curve samples
// can be worked out by hand.
class BezierTest : public UiTest {
 protected:
  // Four control points on a vertical line from (500, top) down to (500, bottom), at thirds: the curve
  // is then the straight line, y = top - (top - bottom) t.
  std::vector<Transform*> Line(Transform* parent, float top, float bottom) {
    std::vector<Transform*> out;
    for (int i = 0; i < 4; ++i) {
      GameObject* p = GameObject::Create("P" + std::to_string(i), parent);
      // For top 1000 and bottom 520 the points lie at y 1000, 840, 680 and 520.
      p->GetTransform()->SetPosition({500, top + (bottom - top) * static_cast<float>(i) / 3, 0});
      out.push_back(p->GetTransform());
    }
    return out;
  }
  Transform* Child(Transform* parent, Vector3 at) {
    GameObject* c = GameObject::Create("C", parent);
    c->GetTransform()->SetPosition(at);
    return c->GetTransform();
  }
};

TEST_F(BezierTest, CurvesInterpolateByRepeatedLerp) {
  GameObject* holder = GameObject::Create("Points");
  std::vector<Transform*> cubic;
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{0, 100, 0}, Vector3{100, 100, 10}, Vector3{100, 0, 20}}) {
    cubic.push_back(Child(holder->GetTransform(), p));
  }
  // At t = 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8: x = 37.5 + 12.5, y = 37.5 + 37.5, z =
  // 3.75 + 2.5.
  EXPECT_EQ(BezierPath::CubicBezier(0.5f, cubic), Vector3(50, 75, 6.25f));
  EXPECT_EQ(BezierPath::CubicBezier(0, cubic), Vector3(0, 0, 0));
  EXPECT_EQ(BezierPath::CubicBezier(1, cubic), Vector3(100, 0, 20));
  // Three points weigh 1/4, 1/2 and 1/4 at the middle, so y is half of 100 and z a quarter of 20.
  EXPECT_EQ(BezierPath::QuardaticBezier(0.5f, {cubic[0], cubic[1], cubic[3]}), Vector3(25, 50, 5));
  EXPECT_EQ(BezierPath::CubicBezier(0.5f, {cubic[0], cubic[1]}), Vector3(0, 0, 0)) << "too few points";
  // The zero vector is also a real point of this curve, so the log output is what sets the refusal
  // apart.
  EXPECT_FALSE(m_logLines.empty());
}

TEST_F(BezierTest, ChildrenInTheBandBelowASampleMoveTowardItsXAndScale) {
  GameObject* container = GameObject::Create("Container");
  GameObject* controls = GameObject::Create("Controls");
  // accuracy 2: samples at t = 0 (y 1000) and 0.5 (y 760).
  std::vector<Transform*> points = Line(controls->GetTransform(), 1000, 520);
  Transform* a = Child(container->GetTransform(), {300, 920, 0});  // 80 below sample 0: all the way
  Transform* b = Child(container->GetTransform(), {700, 760, 0});  // level with sample 1: not moved
  Transform* c = Child(container->GetTransform(), {100, 720, 5});  // 40 below sample 1: halfway
  auto* helper = container->AddComponent<BezierPathHelper>();
  helper->accuracy = 2;
  helper->points.assign(points.begin(), points.end());
  Step();
  ASSERT_EQ(helper->recordPoints.size(), 2u);
  EXPECT_EQ(helper->recordPoints[1], Vector3(500, 760, 0));
  EXPECT_EQ(helper->tras.size(), 3u);
  EXPECT_EQ(a->GetPosition(), Vector3(500, 920, 0));
  EXPECT_EQ(a->GetLocalScale(), Vector3(0.8f, 0.8f, 1));  // (0 + 20) / 2 clamps to 0.8
  EXPECT_EQ(b->GetPosition(), Vector3(700, 760, 0));
  EXPECT_EQ(b->GetLocalScale(), Vector3(1, 1, 1));
  // x goes halfway from 100 to 500 and y stays. z becomes 0, not the halfway 2.5, so it is not
  // blended like x.
  EXPECT_EQ(c->GetPosition(), Vector3(300, 720, 0));
  EXPECT_EQ(c->GetLocalScale(), Vector3(0.9f, 0.9f, 1));
  // The curve is drawn every frame: from point 0 through the samples at i / accuracy, i = 0 .. accuracy.
  auto lines = DebugDraw::RecordedLines();
  // One frame draws accuracy + 1 = 3 lines. The first has no length because sample 0 is point 0
  // itself, and the last reaches t = 1, which recordPoints does not hold.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].start, lines[0].end);
  EXPECT_EQ(lines[2].end, Vector3(500, 520, 0));
  EXPECT_EQ(lines[1].color, Color(1, 0, 0, 1));
  // A child added later is placed only after the set-up runs again.
  Object::DestroyImmediate(a->GetGameObject());
  Transform* d = Child(container->GetTransform(), {0, 960, 0});
  // The helper still works from the children it collected earlier, one of them now destroyed, so
  // this call must cope with that and leaves the new child alone.
  helper->OnDragMove();
  EXPECT_EQ(d->GetPosition().x, 0);
  helper->SetBezierEnable();
  EXPECT_EQ(d->GetPosition().x, 250) << "40 below sample 0";
}

TEST_F(BezierTest, WithTheDefaultAccuracyTheScaleTargetRunsFromAQuarterToFourFifths) {
  GameObject* container = GameObject::Create("Container");
  GameObject* controls = GameObject::Create("Controls");
  // 120 samples 100 apart, so a child 40 below sample i feels that sample alone.
  std::vector<Transform*> points = Line(controls->GetTransform(), 12000, 0);
  struct Case {
    int sample;
    float scale;
  };
  // The target is (sample + 20) / 120 held between 0.25 and 0.8. Sample 0 gives 0.167 and is
  // raised, 10 gives exactly 0.25, 75 is still below the upper limit, 76 reaches it with 96 / 120,
  // and 119 would pass 1.
  const Case cases[] = {{0, 0.25f}, {10, 0.25f}, {75, 95.0f / 120}, {76, 0.8f}, {119, 0.8f}};
  std::vector<Transform*> kids;
  for (const Case& c : cases) kids.push_back(Child(container->GetTransform(), {0, 12000 - 100.0f * c.sample - 40, 0}));
  auto* helper = container->AddComponent<BezierPathHelper>();
  helper->points.assign(points.begin(), points.end());
  helper->SetBezierEnable();
  ASSERT_EQ(helper->recordPoints.size(), 120u);
  for (size_t i = 0; i < kids.size(); ++i) {
    // Taken from the recorded sample, not assumed to be 0.5, because the curve is evaluated in
    // floats at heights up to 12000 and rounding shifts the sample a little.
    float k = (helper->recordPoints[cases[i].sample].y - kids[i]->GetPosition().y) / 80;  // about a half
    ASSERT_NEAR(k, 0.5f, 1e-3);
    EXPECT_NEAR(kids[i]->GetLocalScale().x, 1 + (cases[i].scale - 1) * k, 1e-5) << "sample " << cases[i].sample;
    EXPECT_NEAR(kids[i]->GetPosition().x, 500 * k, 1e-3);
  }
  helper->accuracy = 0;
  helper->SetBezierEnable();
  EXPECT_TRUE(helper->recordPoints.empty()) << "no samples, no division by zero";
}

}  // namespace
