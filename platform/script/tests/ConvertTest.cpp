// Conversions of maps and of host tasks (promises), driven from scripts.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/engine/EngineTestSupport.h"
#include "platform/engine/Task.h"
#include "platform/script/Binder.h"
#include "platform/script/ScriptEnv.h"
#include "platform/script/tests/TestSupport.h"

using namespace ScriptTest;

namespace Sample {

// Maps in and out, and tasks the test completes by hand.
struct Registry {
  static std::map<std::string, int32_t> Doubled(const std::map<std::string, int32_t>& in) {
    // std::map sorts by key, so b = 2 and a = 1 come out as a = 2, then b = 4, whatever order the
    // script used.
    std::map<std::string, int32_t> out;
    for (const auto& [k, v] : in) out[k] = 2 * v;
    return out;
  }
  // Returns its input unchanged, so a test sees the effect of converting numeric keys in both
  // directions.
  static std::map<int32_t, std::string> ByNumber(const std::map<int32_t, std::string>& in) { return in; }
  static std::unordered_map<std::string, std::string> Names() { return {{"a", "x"}}; }
  static int32_t Count(const std::unordered_map<std::string, std::string>& in) {
    return static_cast<int32_t>(in.size());
  }

  // Borrowed pointers to the sources the fixture owns, valid between SetUp and TearDown. They are
  // static because the bound functions have no instance to read them from.
  static inline Platform::TaskCompletionSource<int32_t>* number = nullptr;
  static inline Platform::TaskCompletionSource<void>* done = nullptr;
  static inline Platform::TaskCompletionSource<std::map<std::string, int32_t>>* table = nullptr;
};

// The task lambdas follow the static pointers when a script calls them, not while binding. NoTask
// returns a default-constructed task, which no completion source stands behind.
void BindRegistry(Platform::Binder& b) {
  b.Class<Registry>("Sample.Registry")
      .StaticMethod("Doubled", &Registry::Doubled)
      .StaticMethod("ByNumber", &Registry::ByNumber)
      .StaticMethod("Names", &Registry::Names)
      .StaticMethod("Count", &Registry::Count)
      .StaticMethod("Number", [] { return Registry::number->GetTask(); })
      .StaticMethod("Done", [] { return Registry::done->GetTask(); })
      .StaticMethod("Table", [] { return Registry::table->GetTask(); })
      .StaticMethod("NoTask", [] { return Platform::Task<int32_t>(); });
}

}  // namespace Sample

namespace {

class ConvertTest : public ::testing::Test {
 protected:
  // The sources exist and the static pointers are set before the environment is created, so no
  // script can reach a null source. The prelude runs last, and test scripts build on it.
  void SetUp() override {
    stepped = std::make_unique<Platform::Testing::SteppedEngine>();
    number = std::make_unique<Platform::TaskCompletionSource<int32_t>>();
    done = std::make_unique<Platform::TaskCompletionSource<void>>();
    table = std::make_unique<Platform::TaskCompletionSource<std::map<std::string, int32_t>>>();
    Sample::Registry::number = number.get();
    Sample::Registry::done = done.get();
    Sample::Registry::table = table.get();
    loader = std::make_shared<MemoryLoader>();
    Platform::ScriptEnvOptions options;
    options.globalBindings = false;
    options.bindings = {&Sample::BindRegistry};
    env = std::make_shared<Platform::ScriptEnv>(loader, options);
    RunJs(*env, kPrelude, "prelude");
  }
  void TearDown() override {
    // The environment goes first, while the sources its promises depend on and the engine still
    // exist; the engine, created first, goes last.
    env.reset();
    number.reset();
    done.reset();
    table.reset();
    stepped.reset();
  }
  // One frame: the task continuations run, then the environment ticks.
  void Frame() {
    // The step must come first: it runs the continuation of a completed task, and the tick then
    // settles the promise. Swapped, a result set before the call would wait for the next frame's
    // tick.
    stepped->Step();
    env->Tick();
  }
  std::unique_ptr<Platform::Testing::SteppedEngine> stepped;
  std::unique_ptr<Platform::TaskCompletionSource<int32_t>> number;
  std::unique_ptr<Platform::TaskCompletionSource<void>> done;
  std::unique_ptr<Platform::TaskCompletionSource<std::map<std::string, int32_t>>> table;
  std::shared_ptr<MemoryLoader> loader;
  std::shared_ptr<Platform::ScriptEnv> env;
};

// Covers accepted inputs first, then refusals, whose messages say whether a key, a value or the
// whole argument was wrong. The key 7 with value 1 is looked up as the text '7' and gives 2, while
// ByNumber finds '10' under the number 10.
TEST_F(ConvertTest, MapsTravelAsScriptMapsAndPlainObjectsAreAccepted) {
  RunJs(*env, R"JS(
    const R = host.Sample.Registry;
    const out = R.Doubled(new Map([['b', 2], ['a', 1]]));
    eq(out instanceof Map, true, 'a Map comes back');
    eq([...out.entries()].join(';'), 'a,2;b,4', 'entries in key order');
    eq(R.Doubled({ x: 5, 7: 1 }).get('7'), 2, 'a plain object, index-like keys stay texts');
    eq(R.Doubled(null).size, 0, 'null reads as an empty map');
    eq(R.Doubled(undefined).size, 0);
    const byNumber = R.ByNumber({ 3: 'c', '10': 'j' });
    eq(byNumber.get(3), 'c', 'object keys are read as numbers for a numeric key type');
    eq(byNumber.get(10), 'j');
    eq(R.ByNumber(new Map([[1, 'a'], [2, 'b']])).get(2), 'b');
    eq(R.Names().get('a'), 'x', 'unordered maps too');
    eq(R.Count({ p: 'q', r: 's' }), 2);
    throws(() => R.Doubled({ a: 'x' }), /value of key a: expected int32/);
    throws(() => R.Doubled(new Map([[1, 2]])), /key: expected a string/);
    throws(() => R.ByNumber({ abc: 'x' }), /key: NaN is not a valid int32/);
    throws(() => R.Doubled([['a', 1]]), /expected a Map/, 'arrays are no maps');
    throws(() => R.Doubled(5), /expected a Map/);
    throws(() => R.Doubled(R), /expected a Map/, 'a bound class is no map');
  )JS");
}

TEST_F(ConvertTest, ATaskBecomesAPromiseSettledWhenTheEnvironmentTicks) {
  // A module, because top-level await is not available in a plain script. Each await suspends the
  // rest, so steps shows how far the script has got.
  loader->files["main.mjs"] = R"JS(
    const R = host.Sample.Registry;
    globalThis.steps = [];
    const n = await R.Number();
    steps.push('number ' + n);
    try {
      await R.Done();
      steps.push('done resolved');
    } catch (e) {
      steps.push((e instanceof Error) + ' ' + e.message);
    }
    const t = await R.Table();
    steps.push('table ' + (t instanceof Map) + ' ' + t.get('k'));
    await R.NoTask().catch(e => steps.push('no task: ' + e.message));
  )JS";
  env->ExecuteModule("main.mjs");
  // Executing the module returns although the script is still waiting for its first task.
  EXPECT_EQ(env->EvalText("steps.join('|')"), "");
  number->SetResult(41);
  stepped->Step();
  EXPECT_EQ(env->EvalText("steps.join('|')"), "") << "settled only when the environment ticks";
  env->Tick();
  EXPECT_EQ(env->EvalText("steps.join('|')"), "number 41");
  // The script is already waiting for Done, but has not asked for Table yet. The first frame
  // rejects Done and the script requests Table, the second delivers the table and leads to NoTask,
  // and the third leaves time for that last rejection. A task completed before it is requested
  // must therefore still settle its promise.
  done->SetException(std::make_exception_ptr(std::runtime_error("Could not find file 'x.js'.")));
  table->SetResult(std::map<std::string, int32_t>{{"k", 9}});
  for (int i = 0; i < 3; ++i) Frame();  // each await's successor asks for its task in the previous tick
  EXPECT_EQ(env->EvalText("steps.join('|')"),
            "number 41|true Could not find file 'x.js'.|table true 9|no task: the host returned no task");
}

TEST_F(ConvertTest, AnUnhandledRejectionIsLoggedAndATaskOfADisposedEnvironmentDoesNothing) {
  LogCapture log;
  // Nothing handles the promise from Done, so its failure has to show up in the log. The one from
  // Number is kept in a global and stays pending until after the disposal.
  RunJs(*env, "host.Sample.Registry.Done(); globalThis.p = host.Sample.Registry.Number();");
  done->SetException(std::make_exception_ptr(std::runtime_error("boom")));
  Frame();
  EXPECT_EQ(log.Count(Platform::LogLevel::Exception, "unhandled promise rejection: Error: boom"), 1);

  // A settlement already queued and one whose task completes later: neither reaches the scripts.
  table->SetResult(std::map<std::string, int32_t>{});
  // The handler throws, so if it ever ran, its own unhandled rejection would put the text into the
  // log.
  RunJs(*env, "host.Sample.Registry.Table().then(() => { throw new Error('must not run'); });");
  // A step without a tick: the continuation has run, but the promise is not settled when the
  // environment is disposed.
  stepped->Step();
  env->Dispose();
  // Completes a task whose promise belonged to the disposed environment; the steps that follow
  // give its continuation the chance to run.
  number->SetResult(1);
  stepped->Steps(2);
  EXPECT_FALSE(log.Has("must not run"));
}

}  // namespace
