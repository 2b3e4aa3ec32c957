// How the start-up road reports a stop: the first reason stands, one line, with the script's place.
#include "startup/StartupStatus.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/script/ScriptError.h"

namespace {

using Startup::ErrorText;
using Startup::StartupStatus;

// The status is static and outlives a single test, so each test resets it at both ends. The
// handler captures the local `seen` by reference, and the last Reset drops it before `seen` goes
// out of scope.
TEST(StartupStatusTest, TheFirstStopStandsAndTheHandlerRunsOnce) {
  StartupStatus::Reset();
  std::vector<std::string> seen;
  StartupStatus::SetStopHandler([&](const std::string& reason) { seen.push_back(reason); });
  EXPECT_FALSE(StartupStatus::StopReason());
  // The line break in the reason comes back as a space, which keeps the stored reason on one line.
  // The handler gets this same joined text, and the second Stop changes neither the reason nor the
  // call count.
  StartupStatus::Stop("first\nsecond line");
  StartupStatus::Stop("later");
  EXPECT_EQ(StartupStatus::StopReason(), "first second line");
  EXPECT_EQ(seen, std::vector<std::string>{"first second line"});
  StartupStatus::Reset();
}

TEST(StartupStatusTest, TheReasonNamesWhatFailedAndWhere) {
  struct Case {
    std::exception_ptr error;
    const char* reason;
  } cases[] = {
      {std::make_exception_ptr(Platform::ScriptError(
           "Unexpected token ';'", "SyntaxError: Unexpected token ';'\n    at /data/JavaScript/main-entry.mjs:2:9")),
       "[JsEntry] start stopped at RunJs: Unexpected token ';' (/data/JavaScript/main-entry.mjs:2:9)"},
      {std::make_exception_ptr(Platform::ScriptError(
           "boom", "Error: boom\n    at mainEntry (/data/m.mjs:3:11)\n    at chunk:1:1")),
       "[JsEntry] start stopped at RunJs: boom (/data/m.mjs:3:11)"},
      // The host's own one-line chunk is no place worth naming.
      {std::make_exception_ptr(Platform::ScriptError("Cannot find module 'x'", "Error: x\n    at chunk:1:1")),
       "[JsEntry] start stopped at RunJs: Cannot find module 'x'"},
      {std::make_exception_ptr(std::bad_alloc()), "[JsEntry] start stopped at RunJs: out of memory"},
      {std::make_exception_ptr(std::runtime_error("Could not find file '/d/res/res_version.txt'.")),
       "[JsEntry] start stopped at RunJs: Could not find file '/d/res/res_version.txt'."},
  };
  // StopOnError logs each error it is given, so a sink that discards its lines keeps these
  // expected errors out of the test output until ResetOutput.
  Platform::Log::SetOutput([](Platform::LogLevel, std::string_view) {});
  for (const Case& c : cases) {
    // The first reason stands, so without this reset the second and later cases would be compared
    // with the reason of the first.
    StartupStatus::Reset();
    StartupStatus::StopOnError(c.error, "[JsEntry] start stopped at RunJs");
    EXPECT_EQ(StartupStatus::StopReason(), c.reason);
  }
  Platform::Log::ResetOutput();
  StartupStatus::Reset();
}

}  // namespace
