// The fog node's sequence on the frame clock, and its settings file: bytes, round trip, refusals.
#include "ui/shaderanims/FogPlayerNodeAni.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/uikit/Tweens.h"
#include "platform/uikit/UiRuntime.h"

namespace {

using namespace Platform;

// Gives each test a stepped engine over a scratch data folder, with a target at (100, 50, 0) and
// the fog node at the origin as siblings, so their local positions share one parent space.
class FogPlayerNodeAniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineOptions options;
    options.dataPath = data.Path();
    se = std::make_unique<Testing::SteppedEngine>(options);
    Transform* map = GameObject::Create("Map")->GetTransform();
    target = GameObject::Create("Target", map)->GetTransform();
    target->SetLocalPosition({100, 50, 0});
    GameObject* node = GameObject::Create("Player", map);
    fog = node->AddComponent<FogPlayerNodeAni>();
    fog->Target = target;
    // The default of 1 equals the starting scale and would make the swell invisible to the checks.
    fog->upScale = 1.2f;
    UiRuntime::Get();  // the tweens phase
    // This step runs Start, which stores position (0, 0, 0) and scale (1, 1, 1); a PlayAnimation
    // before it would return to an unset origin.
    se->Step(0.1);     // first frame: the origin
  }
  Transform* Node() const { return fog->GetTransform(); }
  // Read in binary so the byte-order mark and every other byte reach the comparison unchanged.
  std::string FileBytes() const {
    std::ifstream in(data.Path() / "Config/Misty/FogPlayerAni.json", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  // Declared before the engine, so it is destroyed after it and the folder outlives everything
  // that may use it.
  Testing::ScratchDir data;
  std::unique_ptr<Testing::SteppedEngine> se;
  Transform* target = nullptr;
  FogPlayerNodeAni* fog = nullptr;
};

// One expected state of the node. Times count from the call, not from the previous point, so a
// list must be in rising order.
struct Point {
  float at;  // seconds since PlayAnimation
  Vector3 position;
  float scale;
  bool running;
};

// Steps the engine by the gap between neighbouring points, for example 0.5 s from 0.9 to 1.4, and
// compares after each step. Call it right after PlayAnimation, since its clock starts at 0.
void ExpectTimeline(Testing::SteppedEngine& se, FogPlayerNodeAni* fog, Tween seq, const std::vector<Point>& points) {
  float now = 0;
  for (const Point& p : points) {
    se.Step(p.at - now);
    now = p.at;
    SCOPED_TRACE(p.at);
    const Transform* t = fog->GetTransform();
    EXPECT_NEAR(t->GetLocalPosition().x, p.position.x, 1e-3f);
    EXPECT_NEAR(t->GetLocalPosition().y, p.position.y, 1e-3f);
    EXPECT_NEAR(t->GetLocalScale().x, p.scale, 1e-4f);
    EXPECT_NEAR(t->GetLocalScale().z, p.scale, 1e-4f);
    EXPECT_EQ(seq.IsActive(), p.running);
  }
}

// Halfway through the lunge, at 1.4 s, the node is at half of (100, 50) and its scale is midway
// between 1.2 and 1, hence 1.1. The last point lies just past the end so that the sequence has
// finished.
TEST_F(FogPlayerNodeAniTest, SwellLungeReturnAndSettleOnTheFrameClock) {
  auto linear = std::make_shared<AnimationCurve>(AnimationCurve::Linear(0, 0, 1, 1));
  fog->prepareScaleCurve = fog->attackMoveCurve = fog->attackScaleCurve = linear;
  fog->backMoveCurve = fog->backScaleCurve = fog->doneScaleCurve = linear;
  EXPECT_EQ(fog->originScale, (Vector3{1, 1, 1}));
  Tween seq = fog->PlayAnimation();
  // 0.4 + 0.5 + 1 + 0.4 + 1 + 0.4: the last pause and the settle overlap and count once.
  EXPECT_NEAR(seq.Duration(), 3.7f, 1e-5f);
  ExpectTimeline(*se, fog, seq,
                 {{0.2f, {0, 0, 0}, 1.1f, true},
                  {0.4f, {0, 0, 0}, 1.2f, true},
                  {0.9f, {0, 0, 0}, 1.2f, true},    // the lunge starts
                  {1.4f, {50, 25, 0}, 1.1f, true},
                  {1.9f, {100, 50, 0}, 1, true},    // at the target's local position
                  {2.3f, {100, 50, 0}, 1, true},    // the return starts
                  {2.8f, {50, 25, 0}, 1.1f, true},
                  {3.3f, {0, 0, 0}, 1.2f, true},    // at the origin; the settling starts with the pause
                  {3.5f, {0, 0, 0}, 1.1f, true},
                  {3.701f, {0, 0, 0}, 1, false}});
}

// No curves are set here, so the linear fallback is exercised too. The return ends at 0.4 + 0.5 +
// 1 + 1 + 1 = 3.9 s; at 4.1 the pause of 0.2 is over but the settle is only half done, at scale
// 1.1.
TEST_F(FogPlayerNodeAniTest, PausesFollowTheirFieldsAndTheTargetIsReadAtTheCall) {
  fog->attackInterval = 1;
  fog->backInterval = 0.2f;  // shorter than the settling scale (0.4)
  Tween seq = fog->PlayAnimation();
  target->SetLocalPosition({-300, 0, 0});  // too late: the end point was read
  ExpectTimeline(*se, fog, seq,
                 {{1.9f, {100, 50, 0}, 1, true},
                  {2.9f, {100, 50, 0}, 1, true},  // a whole second at the target
                  {3.9f, {0, 0, 0}, 1.2f, true},
                  {4.1f, {0, 0, 0}, 1.1f, true},
                  {4.301f, {0, 0, 0}, 1, false}});  // 0.4 s after the return, not 0.2
}

TEST_F(FogPlayerNodeAniTest, WithoutATargetNothingStarts) {
  fog->Target = nullptr;
  // The count is compared as well as the throw, so a sequence created before the check would be
  // noticed.
  const int before = Tweens::Manager().ActiveCount();
  EXPECT_THROW(fog->PlayAnimation(), std::runtime_error);
  EXPECT_EQ(Tweens::Manager().ActiveCount(), before);
}

// Runs in stages on one file: an export into a missing folder, the exact bytes, an import that
// changes nothing, then an import that undoes edits.
TEST_F(FogPlayerNodeAniTest, ExportWritesTheRecordAndImportReadsItBack) {
  EXPECT_EQ(FogPlayerNodeAni::SettingsFilePath(), data.Path().string() + "/Config/Misty/FogPlayerAni.json");
  try {
    fog->ExportAnimation();
    ADD_FAILURE() << "the folder does not exist";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "Config")) << "the folder is not created";

  std::filesystem::create_directories(data.Path() / "Config/Misty");
  // One curve is set and five stay null, so the expected text covers both forms.
  fog->prepareScaleCurve = std::make_shared<AnimationCurve>(AnimationCurve::Linear(0, 0, 1, 1));
  fog->attackTime = 0.75f;
  fog->ExportAnimation();
  const std::string bytes = FileBytes();
  // Pins the byte-order mark, the key order of DescribeJson and the number format. Target is null
  // although the component has one, because the record's own handle is never filled.
  EXPECT_EQ(bytes,
            "\xEF\xBB\xBF{\"prepareScaleCurve\":{\"keys\":[{\"time\":0.0,\"value\":0.0,\"inTangent\":0.0,"
            "\"outTangent\":1.0},{\"time\":1.0,\"value\":1.0,\"inTangent\":1.0,\"outTangent\":0.0}],"
            "\"preWrapMode\":0,\"postWrapMode\":0},\"attackMoveCurve\":null,\"attackScaleCurve\":null,"
            "\"backMoveCurve\":null,\"backScaleCurve\":null,\"doneScaleCurve\":null,\"Target\":null,\"upScale\":1.2,"
            "\"upScaleTime\":0.4,\"upScaleInterval\":0.5,\"attackScale\":1.0,\"attackTime\":0.75,"
            "\"attackInterval\":0.4,\"backTime\":1.0,\"backInterval\":0.4,\"downScaleTime\":0.4}");

  // Export then import on an unchanged component keeps every value and the target.
  const AnimationCurve curve = *fog->prepareScaleCurve;
  fog->ImportAnimation();
  EXPECT_EQ(*fog->prepareScaleCurve, curve);
  EXPECT_EQ(fog->attackTime, 0.75f);
  EXPECT_EQ(fog->upScale, 1.2f);
  EXPECT_EQ(fog->Target.Get(), target);

  // Import restores what was exported.
  fog->upScale = 3;
  fog->prepareScaleCurve.reset();
  // The file holds an explicit null for this curve, which must clear it; only a missing key keeps
  // the current value.
  fog->attackMoveCurve = std::make_shared<AnimationCurve>();
  fog->ImportAnimation();
  EXPECT_EQ(fog->upScale, 1.2f);
  ASSERT_NE(fog->prepareScaleCurve, nullptr);
  EXPECT_EQ(*fog->prepareScaleCurve, curve);
  EXPECT_EQ(fog->attackMoveCurve, nullptr);
}

// Covers a refused export, files that do not read, a partial file and a missing file, in that
// order, on the same component.
TEST_F(FogPlayerNodeAniTest, BadValuesAndBadFilesChangeNothing) {
  std::filesystem::create_directories(data.Path() / "Config/Misty");
  fog->ExportAnimation();
  const std::string good = FileBytes();
  fog->backTime = std::nanf("");
  EXPECT_THROW(fog->ExportAnimation(), std::runtime_error);
  EXPECT_EQ(FileBytes(), good) << "a refused export leaves the old file whole";
  // Differs from the 1.0 in the exported file, so a value wrongly applied or reset would show.
  fog->backTime = 2;

  // The first two texts put a valid upScale of 5 ahead of the bad field, so an import that applied
  // fields as it went would leave 5 behind. The third is cut off, and the fourth is valid JSON of
  // the wrong kind.
  struct Row {
    std::string text;
    std::string message;
  };
  const Row rows[] = {
      {"{\"upScale\":5,\"backTime\":\"slow\"}", "backTime: expected a number, got a string"},
      {"{\"upScale\":5,\"doneScaleCurve\":{\"keys\":[{\"time\":\"x\"}]}}", "doneScaleCurve.keys[0].time"},
      {"{\"upScale\":5", "not JSON"},
      {"[]", "expected an object"},
  };
  for (const Row& r : rows) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // import opens it.
    std::ofstream(data.Path() / "Config/Misty/FogPlayerAni.json", std::ios::binary | std::ios::trunc) << r.text;
    try {
      fog->ImportAnimation();
      ADD_FAILURE() << r.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(fog->upScale, 1.2f) << "nothing applied from a record that does not read: " << r.text;
    EXPECT_EQ(fog->backTime, 2);
  }
  // Without the byte-order mark, and with keys missing: those keep the component's values.
  std::ofstream(data.Path() / "Config/Misty/FogPlayerAni.json", std::ios::binary | std::ios::trunc)
      << "{\"upScale\":2.5,\"Target\":{\"instanceID\":7}}";
  fog->ImportAnimation();
  EXPECT_EQ(fog->upScale, 2.5f);
  EXPECT_EQ(fog->backTime, 2);
  // The instance id in the file is ignored and the component's own target survives.
  EXPECT_EQ(fog->Target.Get(), target);
  std::filesystem::remove(data.Path() / "Config/Misty/FogPlayerAni.json");
  EXPECT_THROW(fog->ImportAnimation(), std::runtime_error);
}

}  // namespace
