// The main module loader as scripts use it: LoadRootFiles is awaitable and the cache is a Map.
#include <gtest/gtest.h>
#include <unistd.h>

#include "network/bindings.h"
#include "platform/script/PlatformBindings.h"
#include "platform/script/ScriptEnv.h"
#include "startup/UpdateJavaScriptLoader.h"
#include "startup/bindings.h"
#include "startup/tests/StartupTestSupport.h"

namespace {

using startup_testing::StartupTest;
using startup_testing::WriteFile;

class LoaderBindingsTest : public StartupTest {};

TEST_F(LoaderBindingsTest, ScriptsAwaitThePreloadAndReadTheCacheAsAMap) {
  const std::string scripts = (m_dataDir / "res/javascript").string();
  WriteFile(scripts + "/a.js", "A");
  WriteFile(scripts + "/game/b.js", "B");
  const std::string tests = (m_root / "tests").string();
  // The module notes what it sees in globalThis.steps, and the loop below stops at the entry
  // 'end', so that push has to stay the last one. Keys are cut by the length of root, which leaves
  // "/a.js" and "/game/b.js" whatever the temporary directory is called.
  WriteFile(tests + "/preload.mjs", R"JS(
    const L = host.JavascriptUtils.JavascriptLoader;
    globalThis.steps = [];
    const loader = new L(globalThis.root);
    steps.push('before ' + loader.m_CacheFiles);
    const pending = loader.LoadRootFiles();
    steps.push('promise ' + (pending instanceof Promise));
    steps.push('resolved ' + (await pending));
    const cache = loader.m_CacheFiles;
    steps.push('map ' + (cache instanceof Map) + ' ' + [...cache.keys()].map(k => k.slice(root.length)).join(','));
    steps.push('text ' + cache.get(root + '/game/b.js'));
    try {
      await new L(root + '/nowhere').LoadRootFiles();
      steps.push('no rejection');
    } catch (e) {
      steps.push('rejected ' + (e instanceof Error) + ' ' + e.message.startsWith('Could not find a part of the path'));
    }
    steps.push('end');
  )JS");
  StartEngine();
  Platform::ScriptEnvOptions options;
  options.globalBindings = false;
  options.bindings = {&Platform::RegisterPlatformBindings, &RegisterNetworkBindings, &RegisterStartupBindings,
                      &RegisterStartupPlatformBindings};
  // This loader finds preload.mjs in the tests directory; the loader under test is the one the
  // script builds itself over the scripts directory.
  auto env = std::make_shared<Platform::ScriptEnv>(std::make_shared<UpdateJavaScriptLoader>(tests), options);
  // The module reads root in its opening statements, so the global must exist before
  // ExecuteModule.
  env->Eval("globalThis.root = " + std::string("'") + scripts + "';");
  env->ExecuteModule("preload.mjs");
  // The reads run on worker threads; their completion reaches the script when the environment ticks.
  for (int i = 0; i < 2000 && env->EvalText("steps[steps.length - 1]") != "end"; ++i) {
    // The wait is bounded at 2000 rounds. If 'end' has not come by then, the comparison below
    // fails and prints the steps reached so far.
    Step();
    env->Tick();
    ::usleep(200);
  }
  // "before null" pins that the cache is null, not an empty Map, until a load has run.
  EXPECT_EQ(env->EvalText("steps.join('|')"),
            "before null|promise true|resolved undefined|map true /a.js,/game/b.js|text B|rejected true true|end");
  env->Dispose();
}

}  // namespace
