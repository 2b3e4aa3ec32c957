/*
 * Lays out small trees of columns, rows and grids and compares the positions and sizes given to
 * the children with values worked out by hand. A test builds its objects under a canvas, changes
 * settings, calls Step() to let the layout run, and only then reads the results. Children are
 * anchored to the top left corner and placed by their centre, so y grows more negative going down.
 * The last test also counts passes, to show that a change causes one pass and an idle step none.
 */
#include "platform/uikit/LayoutGroup.h"

#include "platform/uikit/ContentSizeFitter.h"
#include "platform/uikit/GridLayoutGroup.h"
#include "platform/uikit/HorizontalOrVerticalLayoutGroup.h"
#include "platform/uikit/testing/UiTestSupport.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;

// Counts its layout passes.
class CountingColumn : public VerticalLayoutGroup {
 public:
  // Goes up by one per pass, because the vertical placing step comes once in a pass, after the
  // horizontal one.
  int passes = 0;
  void SetLayoutVertical() override {
    ++passes;
    // The real placing still has to run, since the test checks positions as well as the count.
    VerticalLayoutGroup::SetLayoutVertical();
  }
};

class LayoutGroupTest : public UiTest {
 protected:
  // The child starts as 10 x 10, a size that none of the expected results has, so a matching size
  // shows that the group wrote it.
  RectTransform* Child(RectTransform* parent, const std::string& name, float preferredHeight, float minWidth = -1,
                       float flexibleWidth = -1) {
    RectTransform* rt = MakeRect(name, parent, {10, 10});
    auto* e = rt->GetGameObject()->AddComponent<LayoutElement>();
    e->SetPreferredHeight(preferredHeight);
    e->SetMinWidth(minWidth);
    e->SetFlexibleWidth(flexibleWidth);
    return rt;
  }
  static Vector2 Pos(RectTransform* rt) { return rt->GetAnchoredPosition(); }
  static Vector2 Size(RectTransform* rt) { return rt->GetSizeDelta(); }
};

TEST_F(LayoutGroupTest, AColumnStacksChildrenByPreferredHeightInsideThePadding) {
  RectTransform* group = MakeRect("Column", MakeCanvas(), {400, 600});
  auto* column = group->GetGameObject()->AddComponent<VerticalLayoutGroup>();
  column->SetPadding({10, 10, 20, 20});
  column->SetSpacing(5);
  column->SetChildForceExpandHeight(false);
  RectTransform* kids[] = {Child(group, "A", 50), Child(group, "B", 100), Child(group, "C", 150)};
  Step();
  // Each child spans the width inside the padding (380, centred 200 from the left edge); heights
  // 50, 100, 150 from 20 below the top, 5 apart.
  struct Expect {
    float y, height;
  };
  // Centres, measured down from the top: 20 + 25 = 45; 20 + 50 + 5 + 50 = 125; 20 + 50 + 5 + 100 +
  // 5 + 75 = 255.
  const Expect expected[] = {{-45, 50}, {-125, 100}, {-255, 150}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Pos(kids[i]), Vector2(200, expected[i].y));
    EXPECT_EQ(Size(kids[i]), Vector2(380, expected[i].height));
    EXPECT_EQ(kids[i]->GetAnchorMin(), Vector2(0, 1));
  }
  // Children 300, two gaps of 5 and padding 20 + 20 give 350.
  EXPECT_EQ(column->GetPreferredHeight(), 350);
  // No child sets a minimum height, so only the padding (40) and the gaps (10) remain.
  EXPECT_EQ(column->GetMinHeight(), 50);
  // The free room below (250) goes above the block when the children sit in the middle.
  column->SetChildAlignment(TextAnchor::MiddleCenter);
  Step();
  // The block is 350 high in 600, so half of the 250 left over moves it down: -45 - 125 = -170.
  EXPECT_EQ(Pos(kids[0]).y, -170);
  // Children whose size the group does not control keep it and are placed by the alignment.
  column->SetChildControlWidth(false);
  Step();
  EXPECT_EQ(Size(kids[0]).x, 380) << "kept from the last controlled pass";
  // With width control off, the 100 set here survives the next pass and gives the alignment some
  // room to work with.
  kids[1]->SetSizeDelta({100, 100});
  column->SetChildAlignment(TextAnchor::UpperRight);
  Step();
  // Left padding 10, unused width 280, then half of the child's own width 50: the centre is at
  // 340.
  EXPECT_EQ(Pos(kids[1]).x, 10 + (380 - 100) + 50) << "at the right of its 380 wide room";
}

TEST_F(LayoutGroupTest, ARowSharesTheSurplusByFlexibleSize) {
  RectTransform* group = MakeRect("Row", MakeCanvas(), {400, 100});
  auto* row = group->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
  row->SetChildForceExpandWidth(false);
  // Minimum widths of 50 each leave 400 - 100 = 300 to share, in the ratio 1 to 3.
  RectTransform* a = Child(group, "A", 10, 50, 1);
  RectTransform* b = Child(group, "B", 10, 50, 3);
  Step();
  EXPECT_EQ(Size(a).x, 125);  // 50 + 300 * 1 / 4
  // 50 + 300 * 3 / 4.
  EXPECT_EQ(Size(b).x, 275);
  EXPECT_EQ(Pos(b).x, 125 + 275 * 0.5f);
  row->SetReverseArrangement(true);
  Step();
  // Reversed, B comes first and starts at the left edge, so its centre is half its width.
  EXPECT_EQ(Pos(b).x, 275 * 0.5f);
}

TEST_F(LayoutGroupTest, AGridFillsCellsFromItsStartCorner) {
  // Child 0 shows the start corner and child 4, the last, shows where the rows wrap.
  struct Case {
    GridLayoutGroup::Constraint constraint;
    int count;
    GridLayoutGroup::Corner corner;
    Vector2 first, last;  // anchored centres of children 0 and 4
  };
  // 330 x 400 rect, 100 x 100 cells 10 apart: three columns fit; five children fill two rows.
  const Case cases[] = {
      {GridLayoutGroup::Constraint::Flexible, 0, GridLayoutGroup::Corner::UpperLeft, {50, -50}, {160, -160}},
      {GridLayoutGroup::Constraint::Flexible, 0, GridLayoutGroup::Corner::LowerRight, {270, -160}, {160, -50}},
      {GridLayoutGroup::Constraint::FixedColumnCount, 2, GridLayoutGroup::Corner::UpperLeft, {50, -50}, {50, -270}},
      {GridLayoutGroup::Constraint::FixedRowCount, 1, GridLayoutGroup::Corner::UpperLeft, {50, -50}, {490, -50}},
  };
  RectTransform* group = MakeRect("Grid", MakeCanvas(), {330, 400});
  auto* grid = group->GetGameObject()->AddComponent<GridLayoutGroup>();
  // The cell size is not set here; the numbers above rely on the group's initial 100 x 100.
  grid->SetSpacing({10, 10});
  std::vector<RectTransform*> kids;
  for (int i = 0; i < 5; ++i) kids.push_back(MakeRect("C" + std::to_string(i), group, {1, 1}));
  for (const Case& c : cases) {
    // Makes one number out of both enums, so a failure tells which case it came from.
    SCOPED_TRACE(static_cast<int>(c.constraint) * 10 + static_cast<int>(c.corner));
    grid->SetConstraint(c.constraint);
    // Flexible cases carry 0 and leave the stored count alone.
    if (c.count) grid->SetConstraintCount(c.count);
    grid->SetStartCorner(c.corner);
    Step();
    EXPECT_EQ(Pos(kids[0]), c.first);
    // In the first case child 4 is in column 1 of row 1: 50 + 110 = 160 both ways. With one fixed
    // row it is in column 4, at 50 + 4 * 110 = 490, beyond the 330 wide rect: a fixed count is not
    // cut to what fits.
    EXPECT_EQ(Pos(kids[4]), c.last);
    EXPECT_EQ(Size(kids[4]), Vector2(100, 100));
  }
  grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(2);
  Step();
  // Two columns: 2 * 100 + 10. Five children then need three rows: 3 * 100 + 2 * 10 = 320.
  EXPECT_EQ(grid->GetPreferredWidth(), 210);
  EXPECT_EQ(grid->GetPreferredHeight(), 320);
  EXPECT_EQ(grid->GetFlexibleWidth(), -1) << "a grid asks for no flexible room";
  // A cell of no extent fits without limit: one row of everything.
  grid->SetConstraint(GridLayoutGroup::Constraint::Flexible);
  grid->SetCellSize({0, 0});
  grid->SetSpacing({0, 0});
  Step();
  // With no extent and no spacing the cells coincide at the start corner.
  EXPECT_EQ(Pos(kids[4]), Vector2(0, 0));
}

TEST_F(LayoutGroupTest, ChangesMarkTheLayoutAndItSettlesInOnePass) {
  RectTransform* content = MakeRect("Content", MakeCanvas(), {400, 10});
  auto* column = content->GetGameObject()->AddComponent<CountingColumn>();
  column->SetSpacing(5);
  column->SetChildForceExpandHeight(false);
  auto* fitter = content->GetGameObject()->AddComponent<ContentSizeFitter>();
  // The fitter sets the height of the same object whose column places the children, so both must
  // agree within one step.
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  RectTransform* a = Child(content, "A", 50);
  Child(content, "B", 100);
  Step();
  // 50 + 5 + 100, in place of the initial height of 10.
  EXPECT_EQ(Size(content).y, 155);
  // Taken after the first layout has settled, so that only later passes show up in the comparison.
  int passes = column->passes;
  Step(), Step(), Step();
  EXPECT_EQ(column->passes, passes) << "nothing changed, no pass";

  RectTransform* c = Child(content, "C", 40);  // a child added
  Step();
  EXPECT_EQ(Size(content).y, 200);
  // C starts below 155 + 5 = 160 and is 40 high, so its centre is 20 further down.
  EXPECT_EQ(Pos(c).y, -180);
  a->GetGameObject()->SetActive(false);  // its layout element marks the layout on disable
  Step();
  // The inactive child takes its gap with it: 100 + 5 + 40.
  EXPECT_EQ(Size(content).y, 145);
  a->GetGameObject()->SetActive(true);
  c->GetComponent<LayoutElement>()->SetPreferredHeight(60);
  Step();
  // Two changes before one step: A is back and C is now 60, so 50 + 100 + 60 + 10 = 220.
  EXPECT_EQ(Size(content).y, 220);
  c->SetSiblingIndex(0);  // reordered
  Step();
  // C is now first and 60 high.
  EXPECT_EQ(Pos(c).y, -30);
  passes = column->passes;
  // Only the width changes; the height is passed back as it was because the fitter owns it.
  content->SetSizeDelta({300, Size(content).y});  // the root group's rect resized
  Step();
  EXPECT_EQ(Size(c).x, 300);
  Step();
  // Two steps have run since the resize, but only the first had anything to do.
  EXPECT_EQ(column->passes, passes + 1);

  using P = DrivenTransformProperties;
  auto driven = DrivenRectTransformTracker::GetDrivenProperties(c);
  // Masked, because the column may drive other properties of the child too; the check on the
  // content below is exact.
  EXPECT_EQ(driven & P::SizeDeltaY, P::SizeDeltaY);
  EXPECT_EQ(driven & P::AnchoredPositionX, P::AnchoredPositionX);
  EXPECT_EQ(DrivenRectTransformTracker::GetDrivenProperties(content), P::SizeDeltaY) << "the fitter's";
  column->SetEnabled(false);
  // Both components are switched off before the check, which expects the column's claim on its
  // child to be gone.
  fitter->SetEnabled(false);
  EXPECT_EQ(DrivenRectTransformTracker::GetDrivenProperties(c), P::None);
}

}  // namespace
