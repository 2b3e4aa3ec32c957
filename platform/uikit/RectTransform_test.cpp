/*
 * Checks the rect transform's geometry, its two-way link between anchored and local position,
 * re-parenting and screen-point conversion. Expected values are exact numbers worked out from the
 * layout formulas, and most cases use a parent of 400 by 200 centred on its pivot. Several tests
 * build on the state left by their earlier steps, so reordering the calls changes the expected
 * numbers.
 */
#include "platform/uikit/RectTransform.h"

#include "platform/uikit/testing/UiTestSupport.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, GeometryFromAnchorsPivotAndSizeDelta) {
  RectTransform* parent = MakeRect("Parent", nullptr, {400, 200});
  struct Case {
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect rect;
    Vector2 local;
  };
  // Parent rect: (-200, -100) .. (200, 100).
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {-50, -25, 100, 50}, {0, 0}},
      {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {0, 0, 100, 50}, {-190, -80}},
      {{1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20}, {-100, -50, 100, 50}, {190, 80}},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {-190, -95, 380, 190}, {0, 0}},  // stretched, inset
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 5}, {-200, 0, 400, 30}, {0, -95}},         // bottom bar
      {{0, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0}, {0, -200, 400, 200}, {-200, 100}},         // pivot top-left
  };
  // In the second case the reference point is the parent's corner (-200, -100), so an anchored
  // position of (10, 20) gives (-190, -80). In the fourth, the stretched width is 400 - 20 = 380,
  // and pivot 0.5 starts the rect at -190.
  for (const Case& c : cases) {
    RectTransform* rt = MakeRect("Child", parent, {0, 0});
    rt->SetAnchorMin(c.anchorMin);
    rt->SetAnchorMax(c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);
    // The expected rect's origin is printed to tell which case failed.
    EXPECT_EQ(rt->GetRect(), c.rect) << c.rect.x << "," << c.rect.y;
    Vector3 local = rt->GetLocalPosition();
    EXPECT_EQ((Vector2{local.x, local.y}), c.local) << c.rect.x << "," << c.rect.y;
  }
}

TEST_F(RectTransformTest, StretchedChildFollowsParentSizeAndOffsets) {
  RectTransform* parent = MakeRect("Parent", nullptr, {400, 200});
  RectTransform* child = MakeRect("Child", parent, {0, 0});
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({1, 1});
  child->SetOffsetMin({10, 20});
  // The first offset leaves a size delta of (-10, -20) at position (5, 10); this one makes it
  // (-40, -60) at (-10, -10). The size is then 400 - 40 = 360 by 200 - 60 = 140.
  child->SetOffsetMax({-30, -40});
  EXPECT_EQ(child->GetRect().size(), (Vector2{360, 140}));
  EXPECT_EQ(child->GetOffsetMin(), (Vector2{10, 20}));
  EXPECT_EQ(child->GetOffsetMax(), (Vector2{-30, -40}));
  // Only the parent changes here. The child's size delta stays (-40, -60), so its size becomes 460
  // by 240 and its offsets hold.
  parent->SetSizeDelta({500, 300});
  EXPECT_EQ(child->GetRect().size(), (Vector2{460, 240}));
  Vector3 local = child->GetLocalPosition();
  EXPECT_EQ((Vector2{local.x, local.y}), (Vector2{-10, -10}));  // centre between the insets
  EXPECT_EQ(child->GetOffsetMin(), (Vector2{10, 20}));

  child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_EQ(child->GetRect().width, 100);
  child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 50);
  EXPECT_EQ(child->GetAnchorMin().x, 0);
  EXPECT_EQ(child->GetAnchorMax().x, 0);
  EXPECT_EQ(child->GetRect().width, 50);
  Vector3 corners[4];
  child->GetLocalCorners(corners);
  // The pivot lies at -250 + 5 + 25 = -220 and the left corner 25 before it, at -245.
  EXPECT_EQ(child->GetLocalPosition().x + corners[0].x, -250 + 5);  // 5 from the parent's left edge
  child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 0, 10);
  child->GetWorldCorners(corners);
  // World and local heights agree because the parent sits at the origin: 150 - 5 for the pivot,
  // plus 5 up to the top edge.
  EXPECT_EQ(corners[1].y, 150);  // top edge on the parent's
}

TEST_F(RectTransformTest, MovingTheTransformUpdatesTheAnchoredPosition) {
  RectTransform* parent = MakeRect("Parent", nullptr, {400, 200}, {100, 100});
  RectTransform* child = MakeRect("Child", parent, {50, 50});
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({0, 0});
  child->SetAnchoredPosition({0, 0});
  // The reference point is the parent's lower-left corner, (-200, -100) in its space; with the
  // parent at (100, 100) that is (-100, 0) in the world.
  EXPECT_EQ(child->GetPosition(), (Vector3{-100, 0, 0}));
  child->SetPosition({0, 50, 0});
  // World (0, 50) is local (-100, -50), which is (100, 50) away from the reference point.
  EXPECT_EQ(child->GetAnchoredPosition(), (Vector2{100, 50}));
  child->SetLocalPosition({0, 0, 3});
  EXPECT_EQ(child->GetAnchoredPosition(), (Vector2{200, 100}));
  EXPECT_EQ(child->GetAnchoredPosition3D().z, 3);
}

TEST_F(RectTransformTest, ReparentKeepsAnchoredPositionOrWorldPosition) {
  RectTransform* a = MakeRect("A", nullptr, {400, 200});
  RectTransform* b = MakeRect("B", nullptr, {100, 100}, {300, 0});
  RectTransform* child = MakeRect("Child", a, {10, 10}, {20, 30});
  child->SetParent(b, false);
  EXPECT_EQ(child->GetAnchoredPosition(), (Vector2{20, 30}));
  // The anchored position (20, 30) is now measured from the centre of B at (300, 0).
  EXPECT_EQ(child->GetPosition(), (Vector3{320, 30, 0}));
  child->SetParent(a, true);
  EXPECT_EQ(child->GetPosition(), (Vector3{320, 30, 0}));
  // A is centred on the origin, so the kept world position is also the new anchored position.
  EXPECT_EQ(child->GetAnchoredPosition(), (Vector2{320, 30}));
}

TEST_F(RectTransformTest, ScreenPointsOnAnOverlayCanvas) {
  RectTransform* canvas = MakeCanvas();
  Step();
  EXPECT_EQ(canvas->GetRect().size(), (Vector2{1080, 1920}));
  EXPECT_EQ(canvas->GetPosition(), (Vector3{540, 960, 0}));
  RectTransform* box = MakeRect("Box", canvas, {200, 100}, {100, -50});
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {650, 920}, local));
  // The box's pivot is at (540 + 100, 960 - 50) = (640, 910), so the point lies (10, 10) from it.
  EXPECT_EQ(local, (Vector2{10, 10}));
  // The upper-right corner is (640 + 100, 910 + 50); the maximum edges count as inside.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(box, {740, 960}));  // on the corner
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box, {741, 960}));
  box->SetLocalScale({2, 2, 1});
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {660, 930}, local));
  // The offset of (20, 20) pixels is divided by the scale of 2.
  EXPECT_EQ(local, (Vector2{10, 10}));
  box->SetLocalEulerAngles({0, 90, 0});  // edge-on: the screen ray never meets its plane
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {660, 930}, local));
}

}  // namespace
