// The main module loader as scripts use it: LoadRootFiles is awaitable and later reads come from its cache.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "network/bindings.h"
#include "platform/script/PlatformBindings.h"
#include "platform/script/ScriptEnv.h"
#include "startup/UpdateJavaScriptLoader.h"
#include "startup/bindings.h"
#include "startup/testing/StartupTestSupport.h"

namespace {

using startup_testing::StartupTest;
using startup_testing::WriteFile;

// Adds nothing to the base fixture; it only gives these tests a suite name of their own.
class LoaderBindingsTest : public StartupTest {};

TEST_F(LoaderBindingsTest, ScriptsAwaitThePreloadAndReadFromTheCache) {
  const std::string scripts = (m_dataDir / "res/javascript").string();
  WriteFile(scripts + "/a.js", "A");
  WriteFile(scripts + "/game/b.js", "B");
  const std::string tests = (m_root / "tests").string();
  // The script lives in a separate `tests` folder, outside the root that the loader under test
  // preloads. Two loaders are at work: UpdateJavaScriptLoader brings in this module, and the
  // module creates the JavascriptLoader being tested.
  WriteFile(tests + "/preload.mjs", R"JS(
    const L = host.JavascriptUtils.JavascriptLoader;
    globalThis.steps = [];
    const loader = new L(globalThis.root);
    const pending = loader.LoadRootFiles();
    steps.push('promise ' + (pending instanceof Promise));
    steps.push('resolved ' + (await pending));
    host.Platform.File.WriteAllText(root + '/game/b.js', 'changed on disk');
    const where = {};
    steps.push('cached ' + loader.ReadFile('game/b.js', where) + ' ' + where.value.slice(root.length));
    loader.ClearCacheFiles();
    steps.push('cleared ' + loader.ReadFile('game/b.js', where));
    try {
      await new L(root + '/nowhere').LoadRootFiles();
      steps.push('no rejection');
    } catch (e) {
      steps.push('rejected ' + (e instanceof Error) + ' ' + e.message.startsWith('Could not find a part of the path'));
    }
    steps.push('end');
  )JS");
  // Step uses the engine unchecked, and the fixture has none until this call.
  StartEngine();
  Platform::ScriptEnvOptions options;
  options.globalBindings = false;
  options.bindings = {&Platform::RegisterPlatformBindings, &RegisterNetworkBindings, &RegisterStartupBindings};
  auto env = std::make_shared<Platform::ScriptEnv>(std::make_shared<UpdateJavaScriptLoader>(tests), options);
  // Has to run before the module, which reads `globalThis.root` as soon as it creates its loader.
  env->Eval("globalThis.root = " + std::string("'") + scripts + "';");
  env->ExecuteModule("preload.mjs");
  // The reads run on worker threads; their completion reaches the script when the environment ticks.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The script pushes 'end' after its last await, so seeing it means that every step is in place.
  // The deadline turns a promise that never settles into a failed comparison instead of an endless
  // loop.
  while (env->EvalText("steps[steps.length - 1]") != "end" && std::chrono::steady_clock::now() < deadline) {
    Step();
    env->Tick();
    std::this_thread::yield();
  }
  // "cached B" shows that the read came from memory, since the file had already been overwritten
  // on disk. After ClearCacheFiles the same call returns the new text, "changed on disk".
  EXPECT_EQ(env->EvalText("steps.join('|')"),
            "promise true|resolved undefined|cached B /game/b.js|cleared changed on disk|rejected true true|end");
  // Closes the environment while the engine still exists; TearDown destroys the engine afterwards.
  env->Dispose();
}

}  // namespace
