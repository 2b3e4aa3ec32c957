// The binding layer, driven from scripts against the bound test classes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/script/PlatformBindings.h"
#include "platform/script/ScriptEnv.h"
#include "platform/script/testing/TestSupport.h"
#include "platform/script/testing/TestWidget.h"

using namespace ScriptTest;
using Platform::ScriptEnv;
using Platform::ScriptError;

namespace {

// Checks how C++ classes behave once scripts can reach them, and how script errors, callbacks and
// garbage collection act on the C++ side. The fixture gives its tests a fresh environment, and
// most bodies run a script whose eq and throws calls do the checking, then look at C++ state where
// a script cannot see it. Some of that state is static in Sample::Widget and outlives an
// environment, so tests restore it, clear it or compare against a starting value. The options
// built here turn the global bindings off, so the sample classes are the bindings under test. The
// last test needs no fixture and compares a registry dump with a stored text.
Platform::ScriptEnvOptions TestOptions() {
  Platform::ScriptEnvOptions options;
  options.globalBindings = false;
  options.bindings = {&Sample::RegisterTestBindings};
  return options;
}

class BinderTest : public ::testing::Test {
 protected:
  // The prelude runs before the test body because the scripts call helpers such as eq and throws
  // without defining them. The loader is a member as well, so a test can build a second
  // environment on it.
  void SetUp() override {
    loader = std::make_shared<MemoryLoader>();
    env = std::make_unique<ScriptEnv>(loader, TestOptions());
    RunJs(*env, kPrelude, "prelude");
  }
  // The environment goes first, while kept widgets still exist, so wrappers are not left pointing
  // at objects that were freed before them. Kept() is static: without the clear, a widget kept by
  // one test would show up in the next, and the collection test counts on finding exactly one.
  void TearDown() override {
    env.reset();
    Sample::Widget::Kept().clear();
  }
  std::shared_ptr<MemoryLoader> loader;
  std::unique_ptr<ScriptEnv> env;
};

TEST_F(BinderTest, ConstructorsOverloadsAndMethods) {
  // The numbers follow from named.id being 9: Add(1) gives 10, Scaled(3) gives 27, and Add(2.9)
  // cuts to 2 and gives 11, which also shows that the earlier Add left id unchanged. A number
  // beyond int32, such as 2 ** 40, is refused rather than wrapped.
  RunJs(*env, R"JS(
    const W = host.Sample.Widget;
    eq(typeof W, 'function', 'class under host.Test');
    eq(new W().id, 0, 'default constructor');
    eq(new W(5).id, 5, 'int constructor');
    const named = new W('gear', 9);
    eq(named.name, 'gear'); eq(named.id, 9);
    throws(() => W(1), /new/, 'call without new');
    throws(() => new W(true), /no overload takes \(boolean\)/, 'constructor overload by kind');
    eq(named.Add(1), 10, 'method');
    eq(named.Scaled(3), 27, 'callable method');
    eq(named.Describe(3), 'int 3');
    eq(named.Describe('x'), 'string x');
    eq(named.Describe(new W(4)), 'widget 4');
    throws(() => named.Describe(), /no overload takes \(\)/);
    throws(() => named.Add('one'), /Sample\.Widget\.Add: argument 1: expected int32, got string/);
    throws(() => named.Add(2 ** 40), /argument 1: .* is not a valid int32/);
    eq(named.Add(2.9), 11, 'a fraction is cut toward zero');
    throws(() => W.prototype.Add.call({}, 1), /Illegal invocation/, 'foreign receiver (V8 checks the class)');
    eq(named.Kind(), 'widget', 'virtual through the base binding');
    eq(named.BaseName(), 'base of widget', 'inherited method');
    eq(named.baseValue, 7, 'inherited field');
    eq(named instanceof host.Sample.Base, true, 'prototype chain');
  )JS");
}

TEST_F(BinderTest, NumericWidthTwinsHaveTypedNames) {
  // Put has overloads that a script number cannot tell apart by kind, so suffixed names select one
  // directly: Put(3) would pick int32, while Put_int64(3) forces int64. Describe takes a number, a
  // string or a widget, which the argument itself tells apart, so it gets no such names.
  RunJs(*env, R"JS(
    const w = new host.Sample.Widget();
    eq(w.Put(1), 'int32', 'integral number picks int32');
    eq(w.Put(1n), 'int64', 'BigInt picks int64');
    eq(w.Put(1.5), 'float', 'a fraction: the first floating overload');
    eq(w.Put_double(1.5), 'double'); eq(w.Put_float(1), 'float');
    eq(w.Put_int64(3), 'int64'); eq(w.Put_int32(3), 'int32');
    eq(typeof w.Describe_int32, 'undefined', 'kinds that differ are not twins');
  )JS");
}

TEST_F(BinderTest, FieldsPropertiesAndStatics) {
  // Strict mode matters here: in sloppy mode an assignment to an accessor without a setter is
  // silently ignored, and the read-only checks would see no exception. The total is compared with
  // a value read just before, because it is static and earlier tests may have created widgets.
  RunJs(*env, R"JS(
    'use strict';
    const W = host.Sample.Widget;
    const w = new W('a', 1);
    w.id = 42; eq(w.id, 42, 'rw field');
    throws(() => { w.serial = 5; }, /getter/, 'read-only field');
    eq(typeof w.serial, 'bigint', 'int64 field is a BigInt');
    w.size = 3; eq(w.size, 3, 'property');
    throws(() => { w.size = -1; }, /size must not be negative/, 'setter exception');
    eq(w.kind, 'widget', 'read-only property');
    eq(W.label, 'widgets'); W.label = 'x'; eq(W.label, 'x', 'static field');
    const before = W.total; new W(); eq(W.total, before + 1n, 'atomic static read');
    W.total = 100n; eq(W.total, 100n, 'atomic static write');
    eq(W.limit, 100, 'read-only static');
    throws(() => { W.limit = 1; }, /getter/);
    eq(typeof W.live, 'number', 'static property');
    eq(host.Sample.Color.Green, 2, 'enum value');
    eq(Object.isFrozen(host.Sample.Color), true, 'enums are frozen');
    eq(w.Mix(host.Sample.Color.Red, host.Sample.Color.Blue), 5, 'enums as numbers');
  )JS");
  // Read from C++, these show that the script's assignments reached the static members themselves
  // and not just a copy on the script's class object.
  EXPECT_EQ(Sample::Widget::label, "x");
  EXPECT_EQ(Sample::Widget::total.load(), 100);
  // Static members survive the environment, and the script above expects to find 'widgets', so the
  // label is put back for a repeated run in the same process.
  Sample::Widget::label = "widgets";
}

TEST_F(BinderTest, BoxesBigIntBytesAndArrays) {
  // Direction decides what a box must hold: Swap reads its boxes and rejects a number, while
  // TryParse and Fill ignore the old content. A failed parse still writes 0. The spread copies
  // give Fill three separate boxes with the same starting content, so one result cannot overwrite
  // another. For 64-bit values, 2n ** 64n - 1n is the largest uint64 and would not fit a signed
  // result, and Twice64 refuses 2n ** 64n instead of truncating it.
  RunJs(*env, R"JS(
    const w = new host.Sample.Widget();
    const box = { value: 0 };
    eq(w.TryParse('123', box), true); eq(box.value, 123, 'out parameter');
    const untouched = {};
    eq(w.TryParse('x', untouched), false); eq(untouched.value, 0, 'an out box is always written');
    const a = { value: 'left' }, b = { value: 'right' };
    w.Swap(a, b); eq(a.value, 'right'); eq(b.value, 'left', 'ref parameters');
    throws(() => w.Swap({ value: 5 }, b), /argument 1: expected a string, got number/, 'a ref box is read');
    throws(() => w.TryParse('1', 5), /expected a box/);
    throws(() => w.TryParse('1', w), /expected a box/, 'a host object is no box');
    // An out box is only written: what it held is never read, whatever its type.
    for (const initial of [{ value: null }, { value: 'wrong type' }, { value: 12345 }, {}]) {
      const what = JSON.stringify(initial);
      eq(w.TryParse('x', initial), false, what); eq(initial.value, 0, what);
      const text = { ...initial }, bytes = { ...initial }, big = { ...initial };
      w.Fill(text, bytes, big);
      eq(text.value, 'filled', 'string ' + what); eq(Array.from(bytes.value).join(), '1,2', 'bytes ' + what);
      eq(big.value, 5n, 'int64 ' + what);
    }
    eq(w.Twice64(2n ** 40n), 2n ** 41n, 'BigInt both ways');
    eq(w.Twice64(21), 42n, 'numbers are accepted for int64');
    eq(w.Max64(), 2n ** 64n - 1n, 'uint64');
    throws(() => w.Twice64(2n ** 64n), /not a valid int64/);
    const bytes = w.Reverse(new Uint8Array([1, 2, 3]));
    eq(bytes instanceof Uint8Array, true, 'bytes are a Uint8Array');
    eq(Array.from(bytes).join(), '3,2,1');
    eq(w.Reverse(new Uint8Array([9, 8]).buffer).length, 2, 'an ArrayBuffer is accepted');
    eq(w.Range(4).join(), '0,1,2,3', 'arrays out');
    eq(w.Sum([1, 2, 3]), 6, 'arrays in');
    throws(() => w.Sum([1, 'x']), /element 1: expected int32/);
    const mixed = w.Echo([1, 'two', 3n, null, undefined, true, new Uint8Array([7]), [1.5], w]);
    eq(mixed[0], 1); eq(mixed[1], 'two'); eq(mixed[2], 3n); eq(mixed[3], null); eq(mixed[4], undefined);
    eq(mixed[5], true); eq(mixed[6][0], 7); eq(mixed[7][0], 1.5); eq(mixed[8], w, 'host objects keep identity in any[]');
    throws(() => w.Echo([{}]), /expected a script value/);
  )JS");
}

TEST_F(BinderTest, HostObjectsKeepIdentityAndDynamicType) {
  // Identity has to hold whichever route a pointer takes: Self, a base pointer, or a shared_ptr
  // field. If a second wrapper were made for the same object, script comparisons would fail and
  // properties set on one wrapper would be missing on the other.
  RunJs(*env, R"JS(
    const W = host.Sample.Widget;
    const w = new W(1);
    eq(w.Self(), w, 'the same C++ object is the same JS object');
    const base = w.AsBase();
    eq(base, w, 'a base pointer to the object gives the same wrapper');
    const made = W.Make('m');
    eq(made instanceof W, true); eq(made.name, 'm');
    eq(made.AsBase() instanceof W, true, 'dynamic type of a fresh base pointer');
    eq(w.GetChild(), null, 'null pointer');
    w.child = made; eq(w.child, made, 'shared_ptr field keeps identity'); eq(w.GetChild(), made);
    w.child = null; eq(w.child, null);
  )JS");
}

TEST_F(BinderTest, EventsAndCallbackFields) {
  // Removal order shows in the trace. After adding f, g, f, removing f drops the third entry and
  // leaves f, g, so Fire(2) appends f2,g2; dropping the first entry would have given g2,f2. A
  // callback field holds one function or null, and calling Done with it cleared does nothing. A
  // callback's result is checked too, so returning a string where int32 is due throws at the call.
  RunJs(*env, R"JS(
    const w = new host.Sample.Widget(3);
    const seen = [];
    const f = (v) => seen.push('f' + v), g = (v) => seen.push('g' + v);
    eq(w.Changed, w.Changed, 'one event object per host object');
    w.Changed.add(f); w.Changed.add(g); w.Changed.add(f);
    w.Fire(1);
    eq(seen.join(), 'f1,g1,f1', 'subscription order, duplicates allowed');
    eq(w.Changed.remove(f), true); w.Fire(2);
    eq(seen.join(), 'f1,g1,f1,f2,g2', 'remove takes back the last subscription of f');
    eq(w.Changed.remove(g), true); eq(w.Changed.remove(g), false, 'remove of an absent handler');
    throws(() => w.Changed.add(5), /expected a function/);
    eq(w.OnDone, null, 'unset callback');
    let done = 0; const onDone = () => { done++; };
    w.OnDone = onDone; eq(w.OnDone, onDone, 'callback field returns the function'); w.Done(); eq(done, 1);
    w.OnDone = null; w.Done(); eq(done, 1, 'cleared callback');
    throws(() => { w.OnDone = 3; }, /expected a function/);
    w.Transform = (v) => v * 10; eq(w.ApplyTransform(4), 40, 'callback with a result');
    eq(w.CallBack((v) => v + 1, 1), 2, 'callback parameter');
    throws(() => w.CallBack((v) => 'nan', 1), /callback result: expected int32/);
  )JS");
}

TEST_F(BinderTest, OutMarksOnlyBoxParameters) {
  auto bind = [](Platform::Binder& b) {
    // Add takes its number by value, so there is no box to write back to and the Out mark has to
    // be refused.
    b.Class<Sample::Widget>("Bad.Widget").Method("Add", &Sample::Widget::Add, Platform::Out{1});
  };
  Platform::ScriptEnvOptions options;
  options.globalBindings = false;
  options.bindings = {bind};
  // Bindings run while the environment is constructed, so a wrong mark surfaces here and not at a
  // script's first call. The fixture's own environment stays alive beside this one and supplies
  // the listing below.
  EXPECT_THROW(ScriptEnv(loader, options), std::logic_error);
  std::string listing = env->GetBinder().DumpRegistry();
  EXPECT_NE(listing.find("method TryParse(string, out int32): bool"), std::string::npos) << listing;
  EXPECT_NE(listing.find("method Swap(ref string, ref string)"), std::string::npos) << listing;
}

// Optimised code calls plain numeric methods through V8's fast calls: the rules of the regular path
// hold (ranges, fractions, destroyed objects), and a C++ exception runs the method once.
TEST_F(BinderTest, FastCallsKeepTheRulesOfTheRegularPath) {
  // The long loop makes both functions hot enough for V8 to optimise. Its masks keep the arguments
  // harmless: i & 511 stays within 0 to 511, so the warm-up cannot reach 777, the value that makes
  // Counted throw. The limits are tested at their edges: -2147483648 is accepted and gives
  // -2147483647 with id 1, while 2 ** 31 and -(2 ** 31) - 1 are one step outside. If a throwing
  // fast call were repeated on the regular path, countedCalls would rise by 2.
  RunJs(*env, R"JS(
    const W = host.Sample.Widget;
    const w = new W(1);
    function add(o, x) { return o.Add(x); }
    function counted(o, x) { return o.Counted(x); }
    for (let i = 0; i < 200000; ++i) { add(w, i & 1023); counted(w, i & 511); }
    eq(add(w, 41), 42);
    eq(add(w, 2.7), 3, 'a fraction is cut toward zero');
    eq(add(w, -2147483648), -2147483647);
    for (const bad of [2 ** 31, -(2 ** 31) - 1, NaN, Infinity])
      throws(() => add(w, bad), /is not a valid int32/, String(bad));
    throws(() => add(w, 'x'), /expected int32, got string/);
    const before = W.countedCalls;
    const e = throws(() => counted(w, 777), /^counted 777$/);
    eq(e instanceof Error, true);
    eq(W.countedCalls - before, 1, 'the method ran once');
    eq(counted(w, 5), 5);
    w.Destroy();
    throws(() => add(w, 1), /Sample\.Widget has been destroyed/);
    throws(() => W.prototype.Add.call({}, 1), /Illegal invocation/);
  )JS");
}

// The binding layer reads its wrappers' fields inline; V8's own accessor must agree.
TEST_F(BinderTest, TheInlineFieldReadMatchesV8s) {
  // V8 handles need an entered context and an open handle scope, so this comes before the first
  // Local and lasts to the end of the test.
  Platform::ScriptScope scope(*env);
  v8::Local<v8::Value> made;
  // ToLocal returns false when the script throws; the assertion then ends the test before the
  // empty handle is used.
  ASSERT_TRUE(
      v8::Script::Compile(scope.Context(), Platform::detail::NewString(env->Isolate(), "new host.Sample.Widget(3)"))
          .ToLocalChecked()
          ->Run(scope.Context())
          .ToLocal(&made));
  v8::Local<v8::Object> obj = made.As<v8::Object>();
  for (int i = 0; i < Platform::detail::kWrapperFields; ++i)
    EXPECT_EQ(Platform::detail::WrapperField(obj, i), obj->GetAlignedPointerFromInternalField(i));
  // The tag is recognised by its address, so the field is compared with a pointer to it and not
  // with its content.
  EXPECT_EQ(Platform::detail::WrapperField(obj, 1), &Platform::detail::kWrapperTag);
}

// A subscription belongs to the C++ object: a wrapper collected and made anew removes what the old
// one added.
TEST_F(BinderTest, EventSubscriptionsOutliveTheirWrapper) {
  // The inner function leaves no script reference to w once it returns, so its wrapper can be
  // collected while Keep holds the C++ object. The handler f and the array seen are put on
  // globalThis because the second script needs the same function to remove. The tag property lives
  // on the wrapper alone and so tells whether the wrapper was replaced.
  RunJs(*env, R"JS(
    globalThis.seen = [];
    globalThis.f = (v) => seen.push('f' + v);
    (() => {
      const w = new host.Sample.Widget(5);
      host.Sample.Widget.Keep(w);
      w.Changed.add(f);
      w.tag = 'first wrapper';
    })();
  )JS");
  // Without this collection the old wrapper could still be found, and the second script would
  // prove nothing about a new one.
  env->CollectGarbage();
  RunJs(*env, R"JS(
    const w = host.Sample.Widget.KeptAt(0);
    eq(w.tag, undefined, 'the wrapper was collected and made anew');
    w.Fire(1);
    eq(w.Changed.remove(f), true, 'remove through the new wrapper');
    w.Fire(2);
    eq(seen.join(), 'f1');
    eq(w.Changed.remove(f), false);
  )JS");
}

TEST_F(BinderTest, ErrorsCrossBothWaysWithStacks) {
  // The two directions differ: a C++ exception becomes a new Error carrying the script's stack,
  // while a script error that passes through CallBack keeps its identity, so its type and
  // properties are still there for the outer catch.
  RunJs(*env, R"JS(
    const w = new host.Sample.Widget();
    function callsHost() { w.Throw('host failure'); }
    const e = throws(callsHost, /^host failure$/);
    eq(e instanceof Error, true, 'a host exception is an Error');
    eq(/callsHost/.test(e.stack), true, 'with the script stack');
    const original = new TypeError('from script');
    const back = throws(() => w.CallBack(() => { throw original; }, 0));
    eq(back, original, 'a script error crossing the host comes back as itself');
  )JS");
  try {
    env->Eval("function inner() { throw new RangeError('deep'); } inner();", "chunk-x");
    FAIL() << "no throw";
  } catch (const ScriptError& e) {
    // Message() holds the bare text without the RangeError prefix. The stack names both the
    // function and the chunk name given to Eval, which is what leads back to the source.
    EXPECT_EQ(e.Message(), "deep");
    EXPECT_NE(e.Stack().find("inner"), std::string::npos) << e.Stack();
    EXPECT_NE(e.Stack().find("chunk-x"), std::string::npos) << e.Stack();
  }
}

TEST_F(BinderTest, DestroyedObjectsReadAsNullAndThrow) {
  // The wrapper outlives the object here, since w is still referenced after Destroy. Using it as a
  // receiver or an argument throws, whereas reading a field or result that refers to the destroyed
  // object gives null, so a script can test for it.
  RunJs(*env, R"JS(
    const w = new host.Sample.Widget(1);
    const holder = new host.Sample.Widget(2);
    holder.child = w;
    w.Destroy();
    throws(() => w.Add(1), /Sample\.Widget has been destroyed/);
    throws(() => w.id, /destroyed/);
    eq(holder.child, null, 'a destroyed object reads as null');
    eq(holder.GetChild(), null);
    throws(() => holder.Describe(w), /destroyed/, 'passing a destroyed object');
  )JS");
}

TEST_F(BinderTest, CallbackShapesAreCheckedPerEnvironment) {
  // Shapes used by the bound members are registered with the class; others must be registered.
  using Unregistered = std::function<void(float, std::string)>;
  // The refusal comes when the script function is converted to std::function, before anything is
  // called.
  try {
    env->Eval<Unregistered>("(a, b) => {}");
    FAIL() << "no throw";
  } catch (const ScriptError& e) {
    EXPECT_NE(e.Message().find("(float, string) => void is not registered"), std::string::npos) << e.Message();
  }
  // Registration applies to this environment, after which the same source converts.
  env->RegisterShape<void(float, std::string)>();
  // The script joins b + a, so the call with 1.5 and "x" leaves "x1.5"; 1.5 is exact in a float,
  // so no stray digits appear in the text.
  auto fn = env->Eval<Unregistered>("(a, b) => { globalThis.got = b + a; }");
  fn(1.5f, "x");
  EXPECT_EQ(env->EvalText("got"), "x1.5");
  auto parameterless = env->Eval<std::function<void()>>("() => { globalThis.called = true; }");
  parameterless();
  EXPECT_EQ(env->EvalText("called"), "true");
  EXPECT_EQ(env->Eval<int32_t>("6 * 7"), 42);
  EXPECT_EQ(env->Eval<Platform::ScriptValue>("'s'"), Platform::ScriptValue("s"));
}

TEST_F(BinderTest, GarbageCollectionReleasesHostObjects) {
  // Collecting first removes garbage left by the prelude, so the baseline does not shrink later
  // for unrelated reasons.
  env->CollectGarbage();
  const int before = Sample::Widget::liveCount;
  RunJs(*env, "(() => { for (let i = 0; i < 50; ++i) new host.Sample.Widget(i); })();");
  // Unreachable widgets still count until a collection runs: the C++ objects go with their
  // wrappers, not when the script function returns.
  EXPECT_EQ(Sample::Widget::liveCount, before + 50);
  const size_t wrappers = env->GetBinder().LiveWrappers();
  env->CollectGarbage();
  EXPECT_EQ(Sample::Widget::liveCount, before);
  // An upper bound is enough, as the collection may also take wrappers other than these 50.
  EXPECT_LE(env->GetBinder().LiveWrappers(), wrappers - 50);
  // An object the host still owns survives the loss of its wrapper and gets a new one.
  RunJs(*env, "host.Sample.Widget.Keep(new host.Sample.Widget(77));");
  env->CollectGarbage();
  // Stops the test if nothing was kept, because indexing an empty container below would be
  // undefined.
  ASSERT_EQ(Sample::Widget::Kept().size(), 1u);
  EXPECT_EQ(Sample::Widget::Kept()[0]->id, 77);
}

// The script-visible surface is reviewed as text: an accidental rename fails here.
TEST(BindingListing, MatchesTheCheckedInListings) {
  struct Case {
    const char* file;
    Platform::BindingFunction bindings;
  } cases[] = {{"TestBindings.txt", &Sample::RegisterTestBindings}};  // the platform's: app/BindingListing_test
  for (const Case& c : cases) {
    Platform::ScriptEnvOptions options;
    options.globalBindings = false;
    options.bindings = {c.bindings};
    // A new environment for each case keeps its dump limited to that case's bindings.
    ScriptEnv env(std::make_shared<MemoryLoader>(), options);
    const std::string actual = env.GetBinder().DumpRegistry();
    // The macro must be a string literal, since it is joined to "/" at compile time. A file that
    // cannot be opened reads as empty text, so a missing listing shows up as a difference from a
    // non-empty dump.
    std::ifstream file(std::string(GH_SCRIPT_TEST_DIR "/") + c.file);
    std::stringstream expected;
    expected << file.rdbuf();
    if (actual != expected.str()) {
      // The temporary stream is closed at the end of this statement, so the new listing is
      // complete on disk before the message points to it. ADD_FAILURE does not end the test, and
      // the loop goes on to the next case.
      std::ofstream(testing::TempDir() + "/" + c.file) << actual;
      ADD_FAILURE() << "the script-visible surface changed; if intended, update platform/script/testing/" << c.file
                    << " (the new listing is in " << testing::TempDir() << "):\n"
                    << actual;
    }
  }
}

}  // namespace
