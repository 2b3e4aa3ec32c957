/*
 * Runs the list and grid against a scroll view of fixed size, with cells that record what they
 * were given. The fixture registers cell templates by name and builds the viewport, content and
 * scroll rect; each test then adds its own list or grid to the viewport object. Expected offsets
 * and positions are worked out by hand from that geometry. The tests cover the visible range, cell
 * reuse, jumps and glides, grid rows, and set-ups or sizes that must show nothing.
 */
#include "platform/uikit/RecyclingList.h"

#include <numeric>

#include "platform/engine/Resources.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/RecyclingGrid.h"
#include "platform/uikit/ScrollRect.h"
#include "platform/uikit/testing/UiTestSupport.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;

// A cell that remembers what it was given and where it stood when it was given it.
template <class Base>
class RecordingCell : public Base {
 public:
  // -1 until the first content arrives; Items makes no negative values, so it cannot be mistaken
  // for one.
  int item = -1;
  int updates = 0;
  float yAtUpdate = 0;
  void UpdateContent(int value) override {
    item = value;
    ++updates;
    // Read during the call, so a cell placed only after its content would record its old position.
    // The `this->` is required because Base is a template parameter.
    yAtUpdate = dynamic_cast<RectTransform*>(this->GetTransform())->GetAnchoredPosition().y;
  }
};
using ListCell = RecordingCell<RecyclingListCell<int>>;
using GridCell = RecordingCell<RecyclingGridCell<int>>;

class TestList : public RecyclingListView<int> {
 public:
  // A plain field: changing it lays nothing out until the next pass, so tests call Refresh or a
  // setter afterwards.
  float cellSize = 100;
  std::string cellTemplate = "ListCell";
  float GetCellSize() const override { return cellSize; }
  GameObject* CreateCell(Transform* container) override { return Templates::Instantiate(cellTemplate, container); }
};

class TestGrid : public RecyclingGridView<int> {
 public:
  GameObject* CreateGridCell(Transform* row) override { return Templates::Instantiate("GridCell", row); }
};

// Values follow the index, so a cell's item can be checked against GetIndex. Another scale gives
// the same index a new value: item 5 is 50 by default and 15 with a scale of 3.
std::vector<int> Items(int n, int scale = 10) {
  std::vector<int> v(n);
  for (int i = 0; i < n; ++i) v[i] = i * scale;
  return v;
}

class RecyclingListTest : public UiTest {
 protected:
  // A 400 x 400 vertical scroll view (x 340..740, y 760..1160) with head padding 20, tail padding 30 and
  // 100 high cells 10 apart: cell i's head edge lies 20 + 110 i below the content's top.
  void SetUp() override {
    UiTest::SetUp();
    Templates::Register("ListCell", [] {
      GameObject* go = CreateUIObject("Cell");
      dynamic_cast<RectTransform*>(go->GetTransform())->SetSizeDelta({380, 100});
      go->AddComponent<ListCell>();
      return go;
    });
    // No size is set here; the grid test checks that the grid gives each cell its size.
    Templates::Register("GridCell", [] {
      GameObject* go = CreateUIObject("GridCell");
      go->AddComponent<GridCell>();
      return go;
    });
    view = MakeRect("Scroll", MakeCanvas(), {400, 400});
    view->GetGameObject()->AddComponent<Image>();
    content = MakeRect("Content", view, {0, 0});
    scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    // Must come before MakeList, whose first setter already runs the list's set-up and would log
    // an error without a content.
    scroll->SetContent(content);
    scroll->horizontal = false;
  }
  TestList* MakeList() {
    auto* list = view->GetGameObject()->AddComponent<TestList>();
    list->SetPaddingHead(20);
    list->SetPaddingTail(30);
    list->SetSpacing(10);
    return list;
  }
  static std::vector<int> Indices(const RecyclingListBase& list) {
    std::vector<int> out;
    for (auto* c : list.VisibleCells()) out.push_back(c->GetIndex());
    return out;
  }

  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(RecyclingListTest, ShowsExactlyTheCellsInViewAtTheirPlaces) {
  struct Case {
    int count;
    float offset;
    std::vector<int> visible;
  };
  const Case cases[] = {
      {0, 0, {}},
      {3, 0, {0, 1, 2}},
      {100, 0, {0, 1, 2, 3}},     // cell 3's head at 350 is above the view's tail at 400
      {100, 60, {0, 1, 2, 3}},    // cell 4's head at 460 touches the tail: not in view
      {100, 125, {1, 2, 3, 4}},   // cell 0 ends at 120
      {100, 120, {1, 2, 3, 4}},   // ... exactly at the head: out
      {100, 10630, {96, 97, 98, 99}},
  };
  TestList* list = MakeList();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " items at " << c.offset);
    // One list serves all cases, so the new items are first shown at the offset of the case before
    // and then scrolled.
    list->UpdateContents(Items(c.count));
    // In the last case the view ends at 11030, so the formula for the last index gives ceil(11010
    // / 110) - 1 = 100, and the item count cuts it to 99.
    list->SetScrollOffset(c.offset);
    EXPECT_EQ(Indices(*list), c.visible);
    // Each item counts 110, which is one gap too many, so 10 is taken off unless the list is
    // empty: three items give 20 + 330 - 10 + 30 = 370.
    EXPECT_EQ(content->GetSizeDelta().y, 20 + 110 * c.count - (c.count ? 10 : 0) + 30);
    for (auto* cell : list->VisibleCells()) {
      auto* rt = dynamic_cast<RectTransform*>(cell->GetTransform());
      // The centre lies 20 of padding plus half a cell, 50, below the content's top, and each
      // further item adds 110.
      EXPECT_EQ(rt->GetAnchoredPosition().y, -(70 + 110.0f * cell->GetIndex())) << "centre of its slot";
      EXPECT_EQ(static_cast<ListCell*>(cell)->item, cell->GetIndex() * 10);
      EXPECT_TRUE(cell->GetGameObject()->ActiveSelf());
    }
  }
  // A cell is in view while its head lies in an open span of 400 + 100 units, which holds at most
  // five heads 110 apart.
  EXPECT_LE(list->GetCellCount(), 5);
}

TEST_F(RecyclingListTest, ScrollingReusesCellsAndEachShowsItsNewItemInPlace) {
  TestList* list = MakeList();
  list->UpdateContents(Items(1000));
  std::vector<ListCell*> seen;
  // Steps of 37 are shorter than the stride of 110 and do not divide it, so cells cross the edges
  // at many different distances.
  for (float offset = 0; offset <= 5000; offset += 37) {
    list->SetScrollOffset(offset);
    for (auto* c : list->VisibleCells()) {
      auto* cell = static_cast<ListCell*>(c);
      ASSERT_EQ(cell->item, cell->GetIndex() * 10) << "at " << offset;
      ASSERT_EQ(cell->yAtUpdate, -(70 + 110.0f * cell->GetIndex())) << "placed before its content came";
      if (std::find(seen.begin(), seen.end(), cell) == seen.end()) seen.push_back(cell);
    }
  }
  EXPECT_EQ(seen.size(), 5u) << "never more cells than fit in view";
  // Five are needed as early as offset 74, where cell 0 still ends at 120 and cell 4 begins at
  // 460, inside the view's tail at 474.
  EXPECT_EQ(list->GetCellCount(), 5);
  int hidden = 0;
  for (ListCell* c : seen) hidden += c->GetIndex() < 0 ? 1 : 0;
  // The last offset is 4995, where items 45 to 48 are in view, so one of the five cells is hidden.
  EXPECT_EQ(hidden, 5 - static_cast<int>(list->VisibleCells().size()));
  for (ListCell* c : seen) {
    if (c->GetIndex() < 0) EXPECT_FALSE(c->GetGameObject()->ActiveSelf());
  }
  // New items reach every visible cell; a shorter list hides the cells past its end.
  int before = static_cast<ListCell*>(list->VisibleCells()[0])->updates;
  list->UpdateContents(Items(1000, 3));
  // Item and offset ranges are unchanged, so the same cell keeps the first slot and gets exactly
  // one more update.
  EXPECT_EQ(static_cast<ListCell*>(list->VisibleCells()[0])->updates, before + 1);
  list->UpdateContents(Items(2));
  list->SetScrollOffset(0);
  EXPECT_EQ(Indices(*list), (std::vector<int>{0, 1}));
  // Refresh gives every visible cell its content again; Relayout only what changed.
  auto* first = static_cast<ListCell*>(list->VisibleCells()[0]);
  before = first->updates;
  list->Relayout();
  EXPECT_EQ(first->updates, before);
  list->Refresh();
  EXPECT_EQ(first->updates, before + 1);
}

TEST_F(RecyclingListTest, JumpAndScrollToPutTheItemAtTheAlignedPlace) {
  TestList* list = MakeList();
  list->UpdateContents(Items(100));  // 11040 long: the range is 0 .. 10640
  struct Case {
    int index;
    float alignment;
    float offset;
  };
  // Item 0 at alignment 0 scrolls the head padding away, giving 20. Item 10 at alignment 1 gives
  // 1120 - 300 = 820. Item 99 aims for 10910 and item -5 for -530, and both are clamped to the
  // range.
  const Case cases[] = {{0, 0, 20}, {0, 0.5f, 0}, {10, 0.5f, 970}, {10, 1, 820}, {99, 0, 10640}, {-5, 0, 0}};
  for (const Case& c : cases) {
    list->JumpTo(c.index, c.alignment);
    EXPECT_EQ(list->GetScrollOffset(), c.offset) << c.index << " at " << c.alignment;
  }
  scroll->movementType = ScrollRect::MovementType::Unrestricted;
  list->JumpTo(99, 0);
  // The unclamped head of item 99: 20 + 99 * 110.
  EXPECT_EQ(list->GetScrollOffset(), 10910) << "an unrestricted rect goes past the end";
  scroll->movementType = ScrollRect::MovementType::Elastic;

  // A glide in unscaled time with the easing: Linear halfway at half the time, OutQuad at 0.75.
  list->JumpTo(0, 0.5f);
  list->ScrollTo(10, 1, Ease::Linear, 0);
  m_engine->StepFrame(0.5);
  // Half of the way from 0 to 1120, the head of item 10.
  EXPECT_FLOAT_EQ(list->GetScrollOffset(), 560);
  m_engine->StepFrame(0.5);
  EXPECT_FLOAT_EQ(list->GetScrollOffset(), 1120);
  EXPECT_FALSE(list->IsGliding());
  EXPECT_EQ(Indices(*list), (std::vector<int>{10, 11, 12, 13}));
  list->ScrollTo(0, 2, Ease::OutQuad, 0);
  m_engine->StepFrame(1);
  // The glide runs from 1120 back to 20, a way of 1100. Halfway through its time OutQuad is at 1 -
  // 0.5 * 0.5 = 0.75, which leaves the offset at 295.
  EXPECT_FLOAT_EQ(list->GetScrollOffset(), 1120 - 0.75f * 1100);
  // A drag stops the glide where it is.
  EventSystem::Current()->InjectPointerDown({540, 960});
  EventSystem::Current()->InjectPointerMove({540, 1000});
  Step();
  EXPECT_FALSE(list->IsGliding());
  EventSystem::Current()->InjectPointerMove({540, 1050});
  Step();
  // Only the travel from 1000 to 1050 counts; the first 40 units from the press at 960 began the
  // drag without moving the content.
  EXPECT_FLOAT_EQ(list->GetScrollOffset(), 1120 - 0.75f * 1100 + 50) << "the drag moved it on";
  EXPECT_EQ(list->VisibleCells()[0]->GetIndex(), 3) << "the cells followed in the same frame (2 ends at 340)";
}

TEST_F(RecyclingListTest, AGridFillsRowsAndHidesTheCellsPastTheLastItem) {
  auto* grid = view->GetGameObject()->AddComponent<TestGrid>();
  grid->SetCellsPerRow(3);
  grid->SetGridCellSize({100, 80});
  grid->SetSpacing(10);
  grid->SetSpacingWithinRow(20);
  grid->UpdateContents(Items(10));
  // The grid's visible cells are rows: ten items at three per row make four, and the last one
  // begins at 270, inside the view.
  ASSERT_EQ(Indices(*grid), (std::vector<int>{0, 1, 2, 3}));
  auto cellsOf = [](RecyclingListCellBase* row) { return static_cast<RecyclingGridCellGroup*>(row)->Cells(); };
  auto last = cellsOf(grid->VisibleCells()[3]);
  ASSERT_EQ(last.size(), 3u);
  // Row 3 begins with item 3 * 3 = 9, the last one. Its other two cells exist but are inactive
  // with index -1.
  EXPECT_EQ(last[0]->GetIndex(), 9);
  EXPECT_EQ(static_cast<GridCell*>(last[0])->item, 90);
  EXPECT_EQ(last[1]->GetIndex(), -1);
  EXPECT_FALSE(last[2]->GetGameObject()->ActiveSelf());
  auto row0 = cellsOf(grid->VisibleCells()[0]);
  float xs[] = {-120, 0, 120};  // centred in the row, 100 + 20 apart
  for (int j = 0; j < 3; ++j) {
    auto* rt = dynamic_cast<RectTransform*>(row0[j]->GetTransform());
    EXPECT_EQ(rt->GetAnchoredPosition().x, xs[j]);
    EXPECT_EQ(rt->GetSizeDelta(), Vector2(100, 80));
  }
  auto* row1 = dynamic_cast<RectTransform*>(grid->VisibleCells()[1]->GetTransform());
  // Row 1 has its head at 80 + 10 = 90 and its centre 40 further down; there is no padding here.
  EXPECT_EQ(row1->GetAnchoredPosition().y, -(90 + 40));

  // The cell size re-lays out at once; SetCellSizeWithoutRelayout waits for the next re-layout.
  grid->SetGridCellSize({50, 40});
  // The same row object has moved: its head is now at 40 + 10 = 50, with its centre 20 below.
  EXPECT_EQ(row1->GetAnchoredPosition().y, -(50 + 20));
  EXPECT_EQ(dynamic_cast<RectTransform*>(row0[2]->GetTransform())->GetAnchoredPosition().x, 70);
  grid->SetCellSizeWithoutRelayout({100, 80});
  EXPECT_EQ(row1->GetAnchoredPosition().y, -(50 + 20));
  grid->Relayout();
  EXPECT_EQ(row1->GetAnchoredPosition().y, -(90 + 40));

  // Four per row: new rows of four, three rows for ten items.
  grid->SetCellsPerRow(4);
  ASSERT_EQ(Indices(*grid), (std::vector<int>{0, 1, 2}));
  auto lastRow = cellsOf(grid->VisibleCells()[2]);
  ASSERT_EQ(lastRow.size(), 4u);
  // Row 2 of four holds items 8 and 9, so its second cell is the last one in use.
  EXPECT_EQ(lastRow[1]->GetIndex(), 9);
  EXPECT_EQ(lastRow[2]->GetIndex(), -1);
}

TEST_F(RecyclingListTest, ASetUpFailureLogsOnceAndLeavesTheListInert) {
  // The list looks for a scroll rect on its own object only, so being a child of the scroll view
  // is not enough.
  GameObject* bare = CreateUIObject("Bare", view);
  auto* orphan = bare->AddComponent<TestList>();
  orphan->UpdateContents(Items(5));
  EXPECT_TRUE(orphan->VisibleCells().empty());
  EXPECT_FALSE(orphan->IsInitialized());
  ASSERT_FALSE(m_logLines.empty());
  EXPECT_NE(m_logLines.back().find("needs a scroll rect with a content"), std::string::npos);

  m_logLines.clear();
  TestList* list = MakeList();
  // Set after MakeList, which has no items and so has not made any cells yet.
  list->cellTemplate = "NoSuchCell";
  list->UpdateContents(Items(50));
  // A second update with cells missing: the failed creation is remembered, so no further attempt
  // adds a log line.
  list->SetScrollOffset(300);
  EXPECT_TRUE(list->VisibleCells().empty());
  EXPECT_EQ(m_logLines.size(), 1u) << "one error for the missing template, not one per cell";
  // Degenerate sizes show nothing and never divide into undefined ints.
  list->cellTemplate = "ListCell";
  // Clears the remembered failure; without it no cells would be made for the final check.
  list->Initialize();
  for (float size : {0.0f, -10.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    list->cellSize = size;
    // Size 0 with spacing 0 gives a stride of 0, and so does -10 with 10, covering the division by
    // zero.
    list->SetSpacing(size == 0 ? 0 : 10);
    list->Refresh();
    EXPECT_TRUE(list->VisibleCells().empty()) << size;
  }
  list->cellSize = 1e-7f;
  list->SetSpacing(0);
  list->SetScrollOffset(0);
  list->Refresh();
  // The last index works out near 380 / 1e-7 = 3.8e9, beyond the int range, so this checks that
  // the conversion saturates before the item count limits it to 49.
  EXPECT_EQ(list->VisibleCells().size(), 50u) << "a tiny cell: every item is in view";
}

}  // namespace
