// host.Platform driven from scripts on a stepped engine.
#include <gtest/gtest.h>

#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/Input.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/script/PlatformBindings.h"
#include "platform/script/ScriptEnv.h"
#include "platform/script/testing/TestSupport.h"

using namespace ScriptTest;

namespace Sample {
// A minimal component for the scripts to add. Its counter rises by one on each Update, so turns
// shows how many frames the engine has run it for. It is default constructible, which is what
// makes NoteComponentType give it an add function.
class Spinner : public Platform::Behaviour {
 public:
  int32_t turns = 0;

 protected:
  void Update() override { ++turns; }
};

// BindComponent notes the component type besides binding the class; that note is what makes
// Spinner reachable through GetComponent and AddComponent. No base class is named here, so the
// script class derives from Platform.Behaviour.
void BindSpinner(Platform::Binder& binder) {
  Platform::BindComponent<Spinner>(binder, "Sample.Spinner").Field("turns", &Spinner::turns);
}
}  // namespace Sample

namespace {

// Gives each test a fresh engine with the scene Main open and one script environment on top of it.
// The scripts of a test share that environment, so a value one RunJs call puts on globalThis is
// still there for the next call, even with engine steps in between.
class PlatformBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stepped = std::make_unique<Platform::Testing::SteppedEngine>();
    auto& scenes = stepped->engine->GetScenes();
    // The tests rely on this shape: Root has the children Panel and Other in that order, Button
    // sits below Panel, and Other starts inactive. A changed child count or order breaks the
    // expectations on childCount, GetChild and paths.
    scenes.RegisterScene("Main", [](Platform::Scene&) {
      auto* root = Platform::GameObject::Create("Root");
      auto* panel = Platform::GameObject::Create("Panel", root->GetTransform());
      Platform::GameObject::Create("Button", panel->GetTransform());
      Platform::GameObject::Create("Other", root->GetTransform())->SetActive(false);
    });
    scenes.RegisterScene("Next", [](Platform::Scene&) { Platform::GameObject::Create("NextRoot"); });
    ASSERT_TRUE(scenes.OpenFirstScene("Main"));
    Platform::ScriptEnvOptions options;
    options.globalBindings = false;
    // The order matters: Spinner's base class has to be registered before Spinner itself.
    options.bindings = {&Platform::RegisterPlatformBindings, &Sample::BindSpinner};
    env = std::make_shared<Platform::ScriptEnv>(std::make_shared<MemoryLoader>(), options);
    // The test scripts call eq and throws without defining them, so the prelude has to run before
    // them.
    RunJs(*env, kPrelude, "prelude");
  }
  void TearDown() override {
    // The environment goes first, while the engine whose objects its scripts may still refer to
    // exists.
    env.reset();
    stepped.reset();
  }
  std::unique_ptr<Platform::Testing::SteppedEngine> stepped;
  std::shared_ptr<Platform::ScriptEnv> env;
};

TEST_F(PlatformBindingsTest, SceneObjectsByNameChildrenActiveFlagAndComponents) {
  RunJs(*env, R"JS(
    const P = host.Platform;
    const root = P.GameObject.Find('Root');
    eq(root instanceof P.GameObject, true);
    eq(root.name, 'Root'); eq(root.childCount, 2);
    eq(root.children.map(c => c.name).join(), 'Panel,Other');
    eq(root.GetChild(0), P.GameObject.Find('Panel'), 'one wrapper per scene object');
    eq(root.GetChild(5), null);
    eq(P.GameObject.Find('Root/Panel/Button').parent.name, 'Panel', 'path lookup and parent');
    eq(P.GameObject.Find('Other'), null, 'Find skips inactive objects');
    const other = root.GetChild(1);
    eq(other.activeSelf, false); other.SetActive(true); eq(P.GameObject.Find('Other'), other);
    const t = root.GetComponent(P.Transform);
    eq(t, root.transform, 'components by type'); eq(t instanceof P.Component, true);
    eq(t.gameObject, root); eq(t.childCount, 2); eq(t.Find('Panel/Button').gameObject.name, 'Button');
    eq(t.GetChild(0).path, 'Root/Panel');
    eq(root.GetComponent(host.Sample.Spinner), null);
    const spinner = root.AddComponent(host.Sample.Spinner);
    eq(spinner instanceof host.Sample.Spinner, true); eq(spinner instanceof P.Behaviour, true);
    eq(root.GetComponent(P.Behaviour), spinner, 'base types find derived components');
    eq(root.GetComponents(P.Component).length, 2);
    eq(P.GameObject.Find('Button').GetComponentInParent(host.Sample.Spinner), spinner);
    eq(root.GetComponentInChildren(P.Transform), t);
    throws(() => root.AddComponent(P.Transform), /cannot be added by scripts/);
    throws(() => root.GetComponent(P.Vector3), /not a component type/);
    throws(() => root.GetComponent({}), /expected a bound class/);
    globalThis.spinner = spinner;
    const made = P.GameObject.Create('Made', t);
    eq(made.parent, root); made.name = 'Renamed'; eq(made.name, 'Renamed');
    const pos = new P.Vector3(1, 2, 3);
    made.transform.localPosition = pos;
    eq(made.transform.localPosition.y, 2, 'values are copied both ways');
    eq(made.transform.position.z, 3);
  )JS");
  // The spinner was added with turns at 0 and no step has run since, so three steps give three
  // Update calls and turns reads 3.
  stepped->Steps(3);
  RunJs(*env, "eq(spinner.turns, 3, 'an added behaviour runs every frame');");
}

TEST_F(PlatformBindingsTest, DestroyedObjectsReadAsNullAndThrowClearly) {
  RunJs(*env, R"JS(
    globalThis.panel = host.Platform.GameObject.Find('Panel');
    globalThis.button = host.Platform.GameObject.Find('Button');
    host.Platform.Object.Destroy(panel);
    eq(panel.name, 'Panel', 'usable until the end of the frame');
  )JS");
  // Destroy only marks the panel, which is why its name could still be read above. This step ends
  // the frame and carries the destruction out; Button goes with Panel, and Root keeps one child,
  // Other.
  stepped->Step();
  RunJs(*env, R"JS(
    throws(() => panel.name, /Platform\.GameObject has been destroyed/);
    throws(() => button.SetActive(true), /destroyed/, 'children go with their parent');
    eq(host.Platform.GameObject.Find('Root').childCount, 1);
    eq(host.Platform.GameObject.Find('Panel'), null);
  )JS");
}

TEST_F(PlatformBindingsTest, TimeScenesAndLog) {
  // The capture has to exist before the script logs its warning, as it is queried for that line at
  // the end of the test.
  LogCapture capture;
  stepped->Step(0.5);
  RunJs(*env, R"JS(
    const P = host.Platform;
    eq(P.Time.deltaTime, 0.5); eq(P.Time.frameCount, 1, 'a number, not a BigInt');
    P.Time.timeScale = 2; eq(P.Time.timeScale, 2);
    globalThis.loaded = [];
    P.SceneManager.sceneLoaded.add((scene, mode) => loaded.push(scene.name + ':' + mode));
    globalThis.op = P.SceneManager.LoadSceneAsync('Next', P.LoadSceneMode.Additive);
    globalThis.sameOp = false;
    op.completed.add((o) => { sameOp = o === op; });
    eq(op.isDone, false);
    eq(P.SceneManager.LoadScene('Nowhere'), false, 'an unknown scene');
    P.Log.Warning('from script');
  )JS");
  // The additive load was only requested by the script, and op.isDone was still false there. This
  // step completes it, which runs both the sceneLoaded and the completed handlers before the next
  // script checks their results.
  stepped->Step(0.5);
  // The script set timeScale to 2, so a step of 0.5 gives a scaled delta of 0.5 * 2 = 1.0.
  EXPECT_EQ(stepped->engine->GetTime().DeltaTime(), 1.0);
  RunJs(*env, R"JS(
    eq(loaded.join(), 'Next:1'); eq(op.isDone, true); eq(sameOp, true, 'the operation hands itself over');
    eq(op.scene.name, 'Next'); eq(host.Platform.SceneManager.sceneCount, 2);
    eq(op.scene.GetRootGameObjects()[0].name, 'NextRoot');
  )JS");
  EXPECT_EQ(capture.Count(Platform::LogLevel::Warning, "from script"), 1);
}

// The integer form of Random.Range leaves out its upper bound, so Range(0, 3) may give 0, 1 or 2,
// while the check on the fractional form accepts both ends. Reseeding with 42 has to repeat the
// same three draws.
TEST_F(PlatformBindingsTest, EngineServicesOfAGameScript) {
  RunJs(*env, R"JS(
    const P = host.Platform;
    const prefs = P.PlayerPrefs;
    eq(prefs.GetInt('level', 3), 3, 'a typed get gives the default for a missing key');
    prefs.SetInt('level', 7); prefs.SetFloat('volume', 0.5); prefs.SetString('name', 'Ann');
    eq(prefs.GetInt('level', 3), 7); eq(prefs.GetFloat('volume'), 0.5); eq(prefs.GetString('name', ''), 'Ann');
    eq(prefs.GetString('level', 'none'), 'none', 'another type reads as the default');
    eq(prefs.HasKey('name'), true); prefs.DeleteKey('name'); eq(prefs.HasKey('name'), false);
    prefs.Save();
    P.Random.InitState(42);
    const first = [P.Random.Range(0, 10), P.Random.Range(0, 10), P.Random.value];
    P.Random.InitState(42);
    eq([P.Random.Range(0, 10), P.Random.Range(0, 10), P.Random.value].join(), first.join(), 'seeded');
    for (let i = 0; i < 200; ++i) {
      const n = P.Random.Range(0, 3); if (n < 0 || n > 2 || n !== Math.trunc(n)) throw new Error('int range ' + n);
      const f = P.Random.Range(0.5, 1.5); if (f < 0.5 || f > 1.5) throw new Error('float range ' + f);
    }
    eq(P.Random.Range(5, 5), 5, 'an empty range gives its minimum');
    P.GUIUtility.systemCopyBuffer = 'copied';
    eq(P.GUIUtility.systemCopyBuffer, 'copied');
    eq(P.Input.GetKeyDown(P.KeyCode.Space), false); eq(P.Input.anyKey, false);
  )JS");
  // Injected input becomes visible to scripts with the next step, so the key is pressed first and
  // the script asks afterwards, within the frame in which GetKeyDown is true.
  Platform::Input::InjectKeyDown(Platform::KeyCode::Space);
  stepped->Step(0.1);
  // The braces give P a scope of its own, so it cannot clash with the const P that the earlier
  // script declared at its top level.
  RunJs(*env, R"JS({
    const P = host.Platform;
    eq(P.Input.GetKeyDown(P.KeyCode.Space), true); eq(P.Input.GetKey(P.KeyCode.Space), true);
    eq(P.Input.anyKeyDown, true); eq(P.Input.GetKey(P.KeyCode.A), false);
  })JS");
  // Reads the value from the C++ side: the 7 set by the script must be in the same store the
  // engine uses.
  EXPECT_EQ(Platform::PlayerPrefs::GetInt("level"), 7);
}

TEST_F(PlatformBindingsTest, TheConsoleShowsHostObjectsByClassAndName) {
  LogCapture capture;
  RunJs(*env, R"JS(
    const P = host.Platform;
    const root = P.GameObject.Find('Root');
    console.log(root, new P.Vector3(1, 2, 3), { owner: root, big: 5n, list: [root.transform] });
    const gone = P.GameObject.Create('Gone'); P.Object.DestroyImmediate(gone); console.log(gone);
  )JS");
  // The first two arguments are described directly, and Vector3 shows its class alone because it
  // has no name. The third is plain data that goes through JSON, so the descriptions inside it
  // become strings with escaped quotes, and 5n becomes "5n".
  EXPECT_TRUE(capture.Has(
      R"([Platform.GameObject "Root"] [Platform.Vector3] {"owner":"[Platform.GameObject \"Root\"]","big":"5n","list":["[Platform.Transform \"Root\"]"]})"))
      << capture.Lines().back().text;
  EXPECT_TRUE(capture.Has("[Platform.GameObject (destroyed)]"));
}

TEST_F(PlatformBindingsTest, TheEnvironmentIsHeldWeakly) {
  auto other = std::make_shared<Platform::ScriptEnv>(std::make_shared<MemoryLoader>());
  // Converts the second environment to a script value and stores it as a global of the first. The
  // scope must be open before handles are created, and each call converts anew, so a later call
  // reflects the state other has by then.
  auto hand = [&](const char* name) {
    Platform::ScriptScope scope(*env);
    auto value = Platform::detail::Convert<std::shared_ptr<Platform::ScriptEnv>>::To(env->Isolate(), other);
    Platform::detail::Discard(
        scope.Context()->Global()->Set(scope.Context(), Platform::detail::NewString(env->Isolate(), name), value));
  };
  hand("first");
  RunJs(*env, "eq(first instanceof host.Platform.ScriptEnv, true);");
  other->Dispose();
  hand("again");
  RunJs(*env, "eq(again, null, 'a disposed environment reads as null');");
  // The lambda captures other by reference, so this local is the one owner left; a higher count
  // would mean that a script wrapper holds a share.
  EXPECT_EQ(other.use_count(), 1) << "scripts never own an environment";
}

}  // namespace
