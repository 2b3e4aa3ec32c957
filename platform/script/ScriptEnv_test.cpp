// Script environments: evaluation, ES and CommonJS modules, timers, console, errors, lifetime.
#include <gtest/gtest.h>

#include "platform/script/ScriptEnv.h"
#include "platform/script/testing/TestSupport.h"
#include "platform/script/testing/TestWidget.h"

using namespace ScriptTest;
using Platform::LogLevel;
using Platform::ScriptEnv;
using Platform::ScriptError;

namespace {

struct FakeClock {
  double now = 0;
  std::function<double()> Fn() {
    return [this] { return now; };
  }
};

class ScriptEnvTest : public ::testing::Test {
 protected:
  std::unique_ptr<ScriptEnv> Make() {
    Platform::ScriptEnvOptions options;
    options.globalBindings = false;
    options.bindings = {&Sample::RegisterTestBindings};
    options.clockMs = clock.Fn();
    auto env = std::make_unique<ScriptEnv>(loader, options);
    RunJs(*env, kPrelude, "prelude");
    return env;
  }
  void TearDown() override { Sample::Widget::Kept().clear(); }

  FakeClock clock;
  std::shared_ptr<MemoryLoader> loader = std::make_shared<MemoryLoader>();
};

TEST_F(ScriptEnvTest, EsModulesImportStaticallyAndDynamicallyWithRelativeSpecifiers) {
  loader->files["app/main.mjs"] =
      "import { twice } from './lib/math.mjs';\n"
      "import base from '../shared/base.mjs';\n"
      "export const answer = twice(base);\n"
      "export const url = import.meta.url;\n"
      "export function later() { return import('./lib/math.mjs').then(m => m.twice(100)); }\n";
  loader->files["app/lib/math.mjs"] = "export function twice(x) { return 2 * x; }";
  loader->files["shared/base.mjs"] = "\xEF\xBB\xBF export default 21;";  // with a byte-order mark
  auto env = Make();
  EXPECT_EQ(env->ExecuteModule<int32_t>("app/main.mjs", "answer"), 42);
  EXPECT_EQ(env->ExecuteModule<std::string>("app/main.mjs", "url"), "app/main.mjs");
  EXPECT_EQ(loader->reads, 3) << "each module is read once";
  RunJs(*env, "globalThis.result = 0;");
  auto later = env->ExecuteModule<std::function<void()>>("app/main.mjs", "later");
  (void)later;
  RunJs(*env, "import('app/main.mjs').then(m => m.later()).then(v => { globalThis.result = v; });");
  env->Tick();
  EXPECT_EQ(env->EvalText("result"), "200");
}

TEST_F(ScriptEnvTest, CommonJsRequireWithItsCache) {
  loader->files["app-update.js"] =
      "const util = require('./util');\n"
      "exports.main = (host) => util.greet(host);\n"
      "exports.count = util.loads;";
  loader->files["util.js"] =
      "globalThis.utilLoads = (globalThis.utilLoads || 0) + 1;\n"
      "module.exports = { greet: (who) => 'hello ' + who, loads: globalThis.utilLoads,\n"
      "  file: __filename, dir: __dirname, data: require('data/config.json').name };";
  loader->files["data/config.json"] = "{\"name\": \"cfg\"}";
  loader->files["esm.mjs"] =
      "import util from './util.js'; import { greet } from './util.js'; export default greet('esm') + util.data;";
  auto env = Make();
  EXPECT_EQ(env->EvalText("require('app-update.js').main('you')", "chunk"), "hello you");
  RunJs(*env, R"JS(
    eq(require('util.js'), require('./util'), 'cached');
    eq(require('util').file, 'util.js'); eq(require('util').dir, '');
    eq(require('util').data, 'cfg', 'json');
    eq(typeof require.cache['util.js'], 'object', 'require.cache');
    throws(() => require('missing'), /Cannot find module 'missing'/);
  )JS");
  EXPECT_EQ(env->ExecuteModule<std::string>("esm.mjs", "default"), "hello esmcfg");
  EXPECT_EQ(env->EvalText("utilLoads"), "1");
  env->ClearModuleCache();
  RunJs(*env, "require('util'); eq(utilLoads, 2, 'reloaded after the cache was cleared');");
  RunJs(*env, "throws(() => require('esm.mjs'), /require\\(\\) of ES module/);");
}

TEST_F(ScriptEnvTest, ExtensionlessSpecifiersTryTheDocumentedOrder) {
  // Each candidate wins over every one after it: remove the winner and the next one wins.
  const std::vector<std::string> order = {"x", "x.js", "x.mjs", "x.cjs", "x.json", "x/index.js", "x/index.mjs"};
  for (const std::string& f : order) loader->files[f] = f.find(".json") != std::string::npos ? "{}" : "";
  auto env = Make();
  for (const std::string& expected : order) {
    env->ClearModuleCache();
    EXPECT_EQ(env->EvalText("require.resolve('./x')"), expected);
    loader->files.erase(expected);
  }
  // A specifier with a module extension names that file alone, and costs one probe.
  loader->files["y.js.js"] = "";
  loader->files["lib/z.mjs"] = "export default 1;";
  RunJs(*env, "throws(() => require.resolve('y.js'), /Cannot find module 'y.js'/);");
  loader->probes = 0;
  EXPECT_EQ(env->ExecuteModule<int32_t>("lib/z.mjs", "default"), 1);
  EXPECT_EQ(loader->probes, 1);
  RunJs(*env, "import('lib/z.mjs');");
  EXPECT_EQ(loader->probes, 1) << "a loaded module is not probed again";
}

TEST_F(ScriptEnvTest, ScriptErrorsCarryMessageAndStack) {
  loader->files["bad.mjs"] = "export const x = ;";
  loader->files["throws.mjs"] = "function boom() { throw new Error('module failed'); }\nboom();";
  loader->files["imports-missing.mjs"] = "import './nowhere.mjs';";
  auto env = Make();
  struct Case {
    std::string path, message, stackPart;
  } cases[] = {
      {"bad.mjs", "Unexpected token ';'", "/mem/bad.mjs:1"},
      {"throws.mjs", "module failed", "boom"},
      {"imports-missing.mjs", "Cannot find module './nowhere.mjs' imported from 'imports-missing.mjs'", ""},
      {"absent.mjs", "Cannot find module 'absent.mjs'", ""},
  };
  for (const Case& c : cases) {
    try {
      env->ExecuteModule(c.path);
      ADD_FAILURE() << c.path << " did not throw";
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.Message(), c.message) << c.path;
      EXPECT_NE(e.Stack().find(c.stackPart), std::string::npos) << c.path << ": " << e.Stack();
    }
  }
  loader->files["main.mjs"] = "export const v = 1;";
  EXPECT_THROW(env->ExecuteModule<int32_t>("main.mjs", "mainEntry"), ScriptError);
  // A syntax error keeps its file:line:column as its first frame after crossing require into other
  // code (the place of the rethrow is not its place).
  loader->files["bad.js"] = "exports.main = function () {\n  let x = ;\n};";
  try {
    env->Eval("require('bad.js').main", "chunk");
    ADD_FAILURE() << "no throw";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.Place(), "/mem/bad.js:2:11") << e.Stack();
    EXPECT_EQ(e.Stack().rfind("SyntaxError: Unexpected token ';'\n    at /mem/bad.js:2:11\n", 0), 0u) << e.Stack();
    EXPECT_EQ(std::string(e.what()), "Unexpected token ';' at /mem/bad.js:2:11");
  }
}

// An error's place names the game's file: not the host's `require` closure, and no made-up place
// for an import that V8 failed to link (the message already names the importing module).
TEST_F(ScriptEnvTest, ErrorPlacesNameTheGamesCode) {
  loader->files["needs.js"] = "exports.x = 1;\nconst gone = require('./gone');";
  loader->files["imports-missing.mjs"] = "import './nowhere.mjs';";
  loader->files["requires-missing.mjs"] = "import x from './needs.js';";
  auto env = Make();
  struct Case {
    std::string path, place;
  } cases[] = {
      {"needs.js", "/mem/needs.js:2:14"},
      {"requires-missing.mjs", "/mem/needs.js:2:14"},
      {"imports-missing.mjs", ""},
  };
  for (const Case& c : cases) {
    env->ClearModuleCache();
    try {
      env->ExecuteModule(c.path);
      ADD_FAILURE() << c.path << " did not throw";
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.Place(), c.place) << c.path << ": " << e.Stack();
      EXPECT_EQ(e.Stack().find("undefined:0:0"), std::string::npos) << c.path << ": " << e.Stack();
    }
  }
}

TEST_F(ScriptEnvTest, TimersFireFromTickInOrder) {
  auto env = Make();
  RunJs(*env, R"JS(
    globalThis.log = [];
    setTimeout(() => log.push('b'), 20);
    setTimeout((x, y) => log.push('a' + x + y), 10, 1, 2);
    const cancelled = setTimeout(() => log.push('never'), 5); clearTimeout(cancelled);
    let n = 0; const every = setInterval(() => { log.push('i' + (++n)); if (n === 3) clearInterval(every); }, 15);
    Promise.resolve().then(() => log.push('micro'));
    setTimeout(() => { throw new Error('timer boom'); }, 1);
  )JS");
  LogCapture capture;
  env->Tick();
  EXPECT_EQ(env->EvalText("log.join()"), "micro");
  clock.now = 10;
  env->Tick();
  EXPECT_EQ(env->EvalText("log.join()"), "micro,a12");
  EXPECT_EQ(capture.Count(LogLevel::Exception, "timer boom"), 1) << "a throwing timer is logged and the rest go on";
  for (int t = 15; t <= 100; t += 5) {
    clock.now = t;
    env->Tick();
  }
  EXPECT_EQ(env->EvalText("log.join()"), "micro,a12,i1,b,i2,i3");
}

TEST_F(ScriptEnvTest, ConsoleWritesToTheLogAtMatchingLevels) {
  auto env = Make();
  LogCapture capture;
  RunJs(*env, R"JS(
    console.log('plain', 1, { a: [1, 2] }, 5n);
    console.info('info'); console.debug('debug');
    console.warn('careful');
    console.error('bad', new Error('why'));
    console.assert(1 === 2, 'math');
    console.assert(true, 'silent');
  )JS");
  EXPECT_EQ(capture.Count(LogLevel::Info, "plain 1 {\"a\":[1,2]} 5n"), 1);
  EXPECT_EQ(capture.Count(LogLevel::Info, "info"), 1);
  EXPECT_EQ(capture.Count(LogLevel::Info, "debug"), 1);
  EXPECT_EQ(capture.Count(LogLevel::Warning, "careful"), 1);
  EXPECT_EQ(capture.Count(LogLevel::Error, "bad Error: why"), 1);
  EXPECT_EQ(capture.Count(LogLevel::Error, "Assertion failed: math"), 1);
  EXPECT_FALSE(capture.Has("silent"));
}

TEST_F(ScriptEnvTest, UnhandledRejectionsAreLogged) {
  auto env = Make();
  LogCapture capture;
  RunJs(*env, "Promise.reject(new Error('nobody listens')); Promise.reject(new Error('handled')).catch(() => {});");
  env->Tick();
  EXPECT_EQ(capture.Count(LogLevel::Exception, "nobody listens"), 1);
  EXPECT_FALSE(capture.Has("Error: handled"));
}

TEST_F(ScriptEnvTest, TwoEnvironmentsSideBySide) {
  auto update = Make();
  auto main = Make();
  RunJs(*update, "globalThis.who = 'update'; host.Sample.Widget.Keep(new host.Sample.Widget(1));");
  RunJs(*main, "globalThis.who = 'main';");
  for (ScriptEnv* env : {update.get(), main.get()})
    RunJs(*env,
          "const x = new host.Sample.Widget(); x.OnDone = () => {}; x.Transform = (v) => v; "
          "x.Changed.add(() => {}); eq(x.ApplyTransform(2), 2, 'the shapes of the class exist here');");
  EXPECT_EQ(update->EvalText("who"), "update");
  EXPECT_EQ(main->EvalText("who"), "main");
  // A callback of one environment called while the other's script runs.
  auto fromUpdate = update->Eval<std::function<int32_t(int32_t)>>("(v) => v + 1000");
  Sample::Widget::Kept()[0]->Transform = fromUpdate;
  ASSERT_EQ(Sample::Widget::Kept().size(), 1u);
  auto w = Sample::Widget::Kept()[0];
  RunJs(*main, "globalThis.w = null;");
  {
    Platform::ScriptScope scope(*main);
    auto value = Platform::detail::Convert<std::shared_ptr<Sample::Widget>>::To(main->Isolate(), w);
    Platform::detail::Discard(
        scope.Context()->Global()->Set(scope.Context(), Platform::detail::NewString(main->Isolate(), "w"), value));
  }
  RunJs(*main, "eq(w.ApplyTransform(1), 1001, 'the update environment answers inside the main one');");
  RunJs(*main, "eq(typeof w.Transform, 'function', 'a foreign callback is exposed as a host function');");
}

TEST_F(ScriptEnvTest, DisposeAndRebuildWhileHostObjectsHoldCallbacks) {
  const int widgetsBefore = Sample::Widget::liveCount;
  LogCapture capture;
  for (int round = 0; round < 5; ++round) {
    auto env = Make();
    RunJs(*env, "const round = " + std::to_string(round) + ";" + R"JS(
      const w = new host.Sample.Widget(round);
      w.OnDone = () => { globalThis.done = true; };
      w.Changed.add((v) => { globalThis.changed = v; });
      w.Transform = (v) => v * 2;
      host.Sample.Widget.Keep(w);
    )JS");
    env->Dispose();
    EXPECT_TRUE(env->IsDisposed());
    env->Dispose();  // idempotent
    EXPECT_THROW(env->Eval("1"), std::logic_error);
  }
  EXPECT_EQ(ScriptEnv::LiveCount(), 0);
  ASSERT_EQ(Sample::Widget::Kept().size(), 5u);
  capture.Clear();
  for (auto& w : Sample::Widget::Kept()) {
    w->Done();
    w->Done();
    w->Fire(3);
    EXPECT_EQ(w->ApplyTransform(4), 0) << "a disposed callback returns the default";
  }
  // Three callbacks per widget, each logging once however often it is called.
  EXPECT_EQ(capture.Count(LogLevel::Warning, "after its environment was disposed"), 15);
  Sample::Widget::Kept().clear();
  EXPECT_EQ(Sample::Widget::liveCount, widgetsBefore);
}

TEST_F(ScriptEnvTest, DisposeReleasesWrappersAndReferences) {
  const int widgetsBefore = Sample::Widget::liveCount;
  auto env = Make();
  RunJs(*env, "globalThis.keep = []; for (let i = 0; i < 10; ++i) keep.push(new host.Sample.Widget(i));");
  EXPECT_EQ(Sample::Widget::liveCount, widgetsBefore + 10);
  auto fn = env->Eval<std::function<void()>>("() => {}");
  EXPECT_GE(env->Core().LiveRefs(), 1u);
  env->Dispose();
  EXPECT_EQ(Sample::Widget::liveCount, widgetsBefore);
  fn();  // inert
}

TEST_F(ScriptEnvTest, ARunThatExhaustsTheHeapEndsOutOfMemoryAndTheEnvironmentGoesOn) {
  Platform::ScriptEnvOptions options;
  options.globalBindings = false;
  options.bindings = {&Sample::RegisterTestBindings};
  options.heapLimitMegabytes = 64;
  auto env = std::make_unique<ScriptEnv>(loader, options);
  const char* fill = "const a = []; for (;;) a.push(new Array(1e5).fill(1.5));";
  const std::string cases[] = {
      std::string("(() => { ") + fill + " })()",
      // No script can catch it.
      std::string("try { (() => { ") + fill + " })(); } catch (e) { globalThis.caught = true; }",
      // Through a host call into a script callback: the outer script does not resume either.
      std::string("try { new host.Sample.Widget().CallBack(() => { ") + fill +
          " }, 0); } catch (e) { globalThis.caught = true; }",
  };
  LogCapture log;
  for (const std::string& code : cases) {
    SCOPED_TRACE(code);
    try {
      env->Eval(code, "fill");
      ADD_FAILURE() << "the script returned";
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.Message(), "out of memory");
    }
    EXPECT_EQ(env->EvalText("typeof caught"), "undefined");
    EXPECT_EQ(env->Eval<int32_t>("new Array(1000).fill(6).reduce((s, v) => s + v) / 1000 * 7"), 42) << "the next run is not ended";
    env->CollectGarbage();
  }
  EXPECT_EQ(log.Count(LogLevel::Warning, "ran out of memory and was ended"), 3);
  // A module's own variables keep their memory; the module fails and the environment still disposes.
  loader->files["leak.mjs"] = std::string("export ") + fill;
  EXPECT_THROW(env->ExecuteModule("leak.mjs"), ScriptError);
  EXPECT_EQ(env->EvalText("'still ' + 'here'"), "still here");
  env->Dispose();
  EXPECT_TRUE(env->IsDisposed());
}

TEST(ScriptEnvDeathTest, AHeapStillFullAfterItsHeadroomEndsTheProcessWithOneLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto fillTwice = [] {
    Platform::ScriptEnvOptions options;
    options.globalBindings = false;
    options.heapLimitMegabytes = 64;
    ScriptEnv env(std::make_shared<MemoryLoader>(), options);
    // The first run ends and its memory stays reachable; the second finds no room left.
    for (int run = 0; run < 2; ++run) {
      try {
        env.Eval("globalThis.keep ??= []; for (;;) keep.push(new Array(1e5).fill(1.5));");
      } catch (const ScriptError&) {
      }
    }
  };
  EXPECT_EXIT(fillTwice(), ::testing::ExitedWithCode(1), ": out of memory: [^\n]+\n$");
}

}  // namespace
