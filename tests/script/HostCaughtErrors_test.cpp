// Every script error the host catches is logged with its message and the script's whole stack: in a
// timer, a tween callback, a UI event raised by the event system, and a scene event.
#include <gtest/gtest.h>

#include <mutex>

#include "app/BindingOrder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/script/ModuleLoader.h"
#include "platform/script/ScriptEnv.h"

namespace {

// The scripts in this test reach the environment as text through Eval and import nothing, so the
// loader it is given has no files. A script that did ask for a module would fail with the path in
// the message.
class NoModules : public Platform::ModuleLoader {
 public:
  bool FileExists(const std::string&) override { return false; }
  std::string ReadFile(const std::string& path, std::string&) override {
    throw std::runtime_error("no module " + path);
  }
};

// Each case installs a callback that calls deeper(), which throws. Going through two functions is
// what lets the test tell a whole stack from its innermost frame alone.
TEST(HostCaughtErrors, AreLoggedWithMessageAndWholeStack) {
  std::mutex mutex;
  std::vector<std::string> exceptions;
  // The sink keeps references to the local mutex and vector, so it has to be replaced before they
  // go out of scope. Lines of other levels are dropped.
  Platform::Log::SetOutput([&](Platform::LogLevel level, std::string_view line) {
    std::lock_guard<std::mutex> lock(mutex);
    if (level == Platform::LogLevel::Exception) exceptions.emplace_back(line);
  });
  Platform::EngineOptions engineOptions;
  engineOptions.clock = std::make_shared<Platform::SteppedClock>();
  Platform::Engine engine(std::move(engineOptions));
  engine.GetScenes().RegisterScene("Empty", [](Platform::Scene&) {});
  Platform::ScriptEnvOptions options;
  options.globalBindings = false;
  options.bindings = GameHost::AllBindingFunctions();
  auto env = std::make_shared<Platform::ScriptEnv>(std::make_shared<NoModules>(), options);
  struct Case {
    const char* what;
    const char* function;  // the callback, the stack's second frame
    const char* code;
  } cases[] = {
      {"timer", "timerCallback", "setTimeout(function timerCallback() { deeper('timer'); }, 0);"},
      {"tween", "tweenCallback",
       "host.Platform.Tweens.Sequence().AppendCallback(function tweenCallback() { deeper('tween'); });"},
      {"UI event", "clickHandler", R"JS(
        const P = host.Platform;
        const canvasGo = P.RectTransform.CreateUIObject('Canvas');
        canvasGo.AddComponent(P.Canvas);
        const buttonGo = P.RectTransform.CreateUIObject('Button', canvasGo.transform);
        buttonGo.transform.sizeDelta = new P.Vector2(200, 100);
        buttonGo.AddComponent(P.Image);
        buttonGo.AddComponent(P.Button).onClick.add(function clickHandler() { deeper('UI event'); });
        globalThis.clickButton = () => P.EventSystem.Current().InjectClick(new P.Vector2(540, 960));
      )JS"},
      {"scene event", "sceneHandler", R"JS(
        host.Platform.SceneManager.sceneLoaded.add(function sceneHandler() { deeper('scene event'); });
        host.Platform.SceneManager.LoadScene('Empty', host.Platform.LoadSceneMode.Additive);
      )JS"},
  };
  // Stored on globalThis so that the later, separate Eval calls can reach it. The function
  // expression is named because the stack check looks for that name.
  env->Eval("globalThis.deeper = function deeper(what) { throw new Error('failed in ' + what); };");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // Each case counts its own lines. The inner block releases the mutex before Eval, since the
      // sink takes the same non-recursive mutex and would block if the script's thread logged.
      std::lock_guard<std::mutex> lock(mutex);
      exceptions.clear();
    }
    env->Eval(c.code, c.what);
    for (int i = 0; i < 3; ++i) {
      engine.StepFrame(0.1);
      env->Tick();
      // The click is injected after the first frame and tick, which leaves two more rounds for its
      // handler to run and its error to be logged.
      if (i == 0 && std::string(c.what) == "UI event") env->Eval("clickButton();");
    }
    std::lock_guard<std::mutex> lock(mutex);
    // Exactly one line: none means the error was lost, two that it was reported twice. ASSERT also
    // guards the index below.
    ASSERT_EQ(exceptions.size(), 1u);
    const std::string& line = exceptions[0];
    EXPECT_NE(line.find("failed in " + std::string(c.what)), std::string::npos) << line;
    EXPECT_NE(line.find("at deeper ("), std::string::npos) << "the stack's innermost frame\n" << line;
    // The outer frame; for the timer case this searches for "at timerCallback (".
    EXPECT_NE(line.find("at " + std::string(c.function) + " ("), std::string::npos) << line;
  }
  env->Dispose();
  engine.Shutdown();
  // Comes last, so that lines logged during Dispose and Shutdown still find the sink's locals
  // alive.
  Platform::Log::ResetOutput();
}

}  // namespace
