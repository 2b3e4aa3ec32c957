// The watchdog that ends scripts running on after the host was asked to stop.
#include <gtest/gtest.h>

#include "platform/script/ScriptEnv.h"
#include "platform/script/ScriptWatchdog.h"
#include "platform/script/testing/TestSupport.h"
#include "platform/script/testing/TestWidget.h"

using namespace ScriptTest;

namespace {

class ScriptWatchdogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::ScriptEnvOptions options;
    options.globalBindings = false;
    options.bindings = {&Sample::RegisterTestBindings};
    env = std::make_unique<Platform::ScriptEnv>(std::make_shared<MemoryLoader>(), options);
    RunJs(*env, kPrelude, "prelude");
  }
  void TearDown() override {
    Platform::ScriptWatchdog::Disarm();
    env.reset();
  }
  // Runs code that never returns by itself under a short budget; expects the watchdog to end it. The
  // short runs around it go unwatched: on a loaded machine they too may take longer than the budget.
  void ExpectEnded(const std::string& code) {
    SCOPED_TRACE(code);
    Platform::ScriptWatchdog::Arm(kBudget);
    try {
      env->Eval(code, "runaway");
      ADD_FAILURE() << "the script returned";
    } catch (const Platform::ScriptError& e) {
      EXPECT_NE(e.Message().find("terminated"), std::string::npos) << e.Message();
    }
    Platform::ScriptWatchdog::Disarm();
    EXPECT_EQ(env->Eval<int32_t>("6 * 7"), 42) << "the environment stays usable";
  }
  static constexpr double kBudget = 0.05;
  std::unique_ptr<Platform::ScriptEnv> env;
};

TEST_F(ScriptWatchdogTest, EndsRunawayScriptsThatNoScriptCanCatch) {
  ExpectEnded("for (;;) {}");
  ExpectEnded("try { for (;;) {} } catch (e) {} globalThis.after = 1; for (;;) {}");
  EXPECT_EQ(env->EvalText("typeof after"), "undefined");
  // Through a host call into a script callback: neither the host nor the outer script resumes it.
  ExpectEnded(R"JS(
    const w = new host.Sample.Widget();
    try { w.CallBack(() => { for (;;) {} }, 0); } catch (e) { globalThis.caught = true; }
    for (;;) {}
  )JS");
  EXPECT_EQ(env->EvalText("typeof caught"), "undefined");
}

TEST_F(ScriptWatchdogTest, EndsRunawayMicrotasksAndTimers) {
  LogCapture log;
  // A microtask runs when the host's call returns; the host call reports nothing, the log does.
  Platform::ScriptWatchdog::Arm(kBudget);
  env->Eval("Promise.resolve().then(() => { for (;;) {} });");
  Platform::ScriptWatchdog::Disarm();
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "was ended"), 1);
  RunJs(*env, "setTimeout(() => { for (;;) {} }, 0);");
  Platform::ScriptWatchdog::Arm(kBudget);
  env->Tick();
  Platform::ScriptWatchdog::Disarm();
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "was ended"), 2);
  EXPECT_EQ(env->Eval<int32_t>("1 + 1"), 2);
}

TEST_F(ScriptWatchdogTest, LeavesShortRunsAloneAndDoesNothingUnarmed) {
  Platform::ScriptWatchdog::Arm(30);
  EXPECT_EQ(env->Eval<int32_t>("let s = 0; for (let i = 0; i < 1e5; ++i) s += i % 3; s"), 99999);
  Platform::ScriptWatchdog::Disarm();
  EXPECT_FALSE(Platform::ScriptWatchdog::IsArmed());
  EXPECT_EQ(env->Eval<int32_t>("let t = 0; for (let i = 0; i < 1e5; ++i) t += 1; t"), 100000);
}

}  // namespace
