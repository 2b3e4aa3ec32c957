// Conversions of maps and of host tasks (promises), driven from scripts.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/Task.h"
#include "platform/script/Binder.h"
#include "platform/script/ScriptEnv.h"
#include "platform/script/testing/TestSupport.h"

using namespace ScriptTest;

namespace Sample {

// Maps in and out, and tasks the test completes by hand.
struct Registry {
  // Builds its result in an ordered map, so entries come back in key order whatever order the
  // script used: a Map filled as b=2, a=1 returns as a=2, b=4.
  static std::map<std::string, int32_t> Doubled(const std::map<std::string, int32_t>& in) {
    std::map<std::string, int32_t> out;
    for (const auto& [k, v] : in) out[k] = 2 * v;
    return out;
  }
  // Returns the argument unchanged, so one call exercises number keys on the way in and on the way
  // out.
  static std::map<int32_t, std::string> ByNumber(const std::map<int32_t, std::string>& in) { return in; }
  static std::unordered_map<std::string, std::string> Names() { return {{"a", "x"}}; }
  static int32_t Count(const std::unordered_map<std::string, std::string>& in) {
    return static_cast<int32_t>(in.size());
  }

  // Borrowed pointers to sources the fixture owns. SetUp sets them before a script runs, and the
  // bound functions read them at call time, so each test works with its own sources.
  static inline Platform::TaskCompletionSource<int32_t>* number = nullptr;
  static inline Platform::TaskCompletionSource<void>* done = nullptr;
  static inline Platform::TaskCompletionSource<std::map<std::string, int32_t>>* table = nullptr;
};

// Registers what the scripts reach as host.Sample.Registry. The integer functions hand back what
// they were given, so a wrong value must come from the conversion itself. NoTask returns a
// default-constructed task with no source behind it; the promise test expects that to reject, not
// to hang.
void BindRegistry(Platform::Binder& b) {
  b.Class<Registry>("Sample.Registry")
      .StaticMethod("Doubled", &Registry::Doubled)
      .StaticMethod("ByNumber", &Registry::ByNumber)
      .StaticMethod("Names", &Registry::Names)
      .StaticMethod("Count", &Registry::Count)
      .StaticMethod("Number", [] { return Registry::number->GetTask(); })
      .StaticMethod("Done", [] { return Registry::done->GetTask(); })
      .StaticMethod("Table", [] { return Registry::table->GetTask(); })
      .StaticMethod("NoTask", [] { return Platform::Task<int32_t>(); })
      .StaticMethod("Int32", [](int32_t v) { return v; })
      .StaticMethod("UInt32", [](uint32_t v) { return v; })
      .StaticMethod("UInt32s", [](std::vector<uint32_t> v) { return v; })
      .StaticMethod(
          "MaxUInt32", [](uint32_t& out) { out = 0xFFFFFFFFu; }, Platform::Out{1})
      .StaticMethod("Int64", [](int64_t v) { return v; })
      .StaticMethod("UInt64", [](uint64_t v) { return v; });
}

}  // namespace Sample

namespace {

class ConvertTest : public ::testing::Test {
 protected:
  // Creates fresh sources, publishes them through Registry's static pointers and only then makes
  // the environment. Tests that need a module add it to the loader afterwards, which works because
  // it is loaded when ExecuteModule asks for it.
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
  // The environment goes first, while the sources its promises may still wait on exist, and the
  // stepped engine goes last because tasks and environment were both created under it.
  void TearDown() override {
    env.reset();
    number.reset();
    done.reset();
    table.reset();
    stepped.reset();
  }
  // One frame: the task continuations run, then the environment ticks.
  void Frame() {
    // The order matters: Step runs the continuations of completed tasks, which queue their
    // settlements, and Tick then delivers them to the scripts. Reversed, a completion would reach
    // the scripts one frame later.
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

// Checks each integer type at the edges of its range. An unsigned value passed through a signed
// 32-bit integer on its way out would show up negative: 3000000000 would read as -1294967296.
TEST_F(ConvertTest, IntegersKeepTheirRangeBothWays) {
  // Both number forms are needed for 64 bits. Doubles just below 2^63 are 1024 apart, so 2^63 -
  // 1024 is the last one that fits, and 2^63 - 1 can only be passed as a BigInt because as a
  // number it rounds up to 2^63. -(2^63) is exact as a double and in range. Int64 and UInt64
  // results are compared with BigInts, even when a number went in.
  RunJs(*env, R"JS(
    const R = host.Sample.Registry;
    // Above 2^31 an unsigned value stays positive on every way out: a result, an array, a box.
    for (const v of [2 ** 31, 2 ** 32 - 1, 3000000000]) {
      eq(R.UInt32(v), v, 'result ' + v); eq(R.UInt32s([v])[0], v, 'array ' + v);
    }
    const box = {}; R.MaxUInt32(box); eq(box.value, 4294967295, 'out box');
    eq(R.Int32(-(2 ** 31)), -(2 ** 31));
    // The first values out of range, as numbers and as BigInts.
    const cases = [
      [() => R.Int32(2 ** 31), 'int32 2^31'], [() => R.UInt32(-1), 'uint32 -1'], [() => R.UInt32(2 ** 32), 'uint32 2^32'],
      [() => R.Int64(2 ** 63), 'int64 2^63 as a number'], [() => R.Int64(2n ** 63n), 'int64 2^63n'],
      [() => R.Int64(-(2n ** 63n) - 1n), 'int64 -2^63-1'], [() => R.UInt64(2 ** 64), 'uint64 2^64'],
      [() => R.UInt64(-1n), 'uint64 -1n'],
    ];
    for (const [call, what] of cases) {
      const e = throws(call, /is not a valid/, what);
      eq(e instanceof RangeError, true, what);
    }
    eq(R.Int64(-(2 ** 63)), -(2n ** 63n), 'int64 -2^63');
    eq(R.Int64(2 ** 63 - 1024), 2n ** 63n - 1024n, 'the largest double below 2^63');
    eq(R.Int64(2n ** 63n - 1n), 2n ** 63n - 1n);
    eq(R.UInt64(2n ** 64n - 1n), 2n ** 64n - 1n);
  )JS");
}

// Compares the bytes of evaluated strings with hand-written UTF-8, on both sides of the length at
// which the reader changes its method.
TEST_F(ConvertTest, TextsReadAsUtf8AtEveryLength) {
  auto times = [](const std::string& unit, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += unit;
    return out;
  };
  const std::string wide = "\xE7\xA2\xBA";        // one UTF-16 unit, three bytes
  const std::string emoji = "\xF0\x9F\x98\x80";   // two units, four bytes
  const std::string lone = "\xED\xA0\x80";        // a lone surrogate, as the engine writes it
  // Each row pairs a script expression with the bytes expected from it. A single backslash in the
  // code is resolved by C++, so the script already contains the character; a doubled one is left
  // for the script's parser. The repeat counts sit on the 128-unit limit: 64 emoji are 128 units,
  // 65 are 130. null and undefined read as empty text.
  const struct {
    const char* code;
    std::string utf8;
  } cases[] = {
      {"''", ""},
      {"null", ""},
      {"undefined", ""},
      {"'work'", "work"},
      {"'\u00e9 \u78ba'", "\xC3\xA9 " + wide},
      {"'\\u{1F600}'", emoji},
      {"'\\uD800'", lone},
      // Around the longest text written in one pass: 128 units of three bytes each fill its buffer.
      {"'\u78ba'.repeat(128)", times(wide, 128)},
      {"'\u78ba'.repeat(129)", times(wide, 129)},
      {"'\\u{1F600}'.repeat(64)", times(emoji, 64)},
      {"'\\u{1F600}'.repeat(65)", times(emoji, 65)},
      {"'\\uD800'.repeat(200)", times(lone, 200)},
      {"'x' + 'yz'.repeat(70) + '\u00e9'", "x" + times("yz", 70) + "\xC3\xA9"},  // a concatenation
      {"'a'.repeat(100000)", std::string(100000, 'a')},
  };
  for (const auto& c : cases) EXPECT_EQ(env->Eval<std::string>(c.code), c.utf8) << c.code;
}

// Object keys and Map keys are treated differently. An object's keys are texts by nature and are
// parsed when the C++ key is a number, so '10' becomes 10 and 'abc' becomes NaN and is refused. A
// Map's keys keep their own type, so the number 1 is refused where a string key is expected. In
// the object { x: 5, 7: 1 } the key 7 is the text '7', and its value 1 returns as 2.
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

// Follows one module through four awaits: a value, a rejection, a map and a missing task. The
// steps array records how far it has got.
TEST_F(ConvertTest, ATaskBecomesAPromiseSettledWhenTheEnvironmentTicks) {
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
  // Returns while the module is still suspended at its first await, so steps exists but is empty.
  env->ExecuteModule("main.mjs");
  EXPECT_EQ(env->EvalText("steps.join('|')"), "");
  number->SetResult(41);
  // Only the continuation runs here. The script must not resume inside Step, because settling is
  // tied to the environment's own tick.
  stepped->Step();
  EXPECT_EQ(env->EvalText("steps.join('|')"), "") << "settled only when the environment ticks";
  env->Tick();
  EXPECT_EQ(env->EvalText("steps.join('|')"), "number 41");
  // Both sources complete before the script awaits table, so this also covers a task that is
  // already finished when its promise is made. The runtime_error's text has to arrive as the
  // message of a script Error.
  done->SetException(std::make_exception_ptr(std::runtime_error("Could not find file 'x.js'.")));
  table->SetResult(std::map<std::string, int32_t>{{"k", 9}});
  for (int i = 0; i < 3; ++i) Frame();  // each await's successor asks for its task in the previous tick
  EXPECT_EQ(env->EvalText("steps.join('|')"),
            "number 41|true Could not find file 'x.js'.|table true 9|no task: the host returned no task");
}

TEST_F(ConvertTest, AnUnhandledRejectionIsLoggedAndATaskOfADisposedEnvironmentDoesNothing) {
  LogCapture log;
  // Nothing handles the promise from Done, so its rejection counts as unhandled. The one from
  // Number is kept in a global and stays pending until after the environment is disposed.
  RunJs(*env, "host.Sample.Registry.Done(); globalThis.p = host.Sample.Registry.Number();");
  done->SetException(std::make_exception_ptr(std::runtime_error("boom")));
  Frame();
  EXPECT_EQ(log.Count(Platform::LogLevel::Exception, "unhandled promise rejection: Error: boom"), 1);

  // A settlement already queued and one whose task completes later: neither reaches the scripts.
  table->SetResult(std::map<std::string, int32_t>{});
  // The handler throws so that running it would leave a trace: its own unhandled rejection would
  // put the text in the log.
  RunJs(*env, "host.Sample.Registry.Table().then(() => { throw new Error('must not run'); });");
  // Step without Tick leaves the settlement queued but undelivered at the moment of Dispose.
  stepped->Step();
  env->Dispose();
  // This task completes only after disposal, so its continuation finds an environment that is
  // already gone.
  number->SetResult(1);
  stepped->Steps(2);
  EXPECT_FALSE(log.Has("must not run"));
}

}  // namespace
