// End-to-end: a script that never returns cannot keep gamehost alive. The run limit and a stop signal
// end the script through the engine's termination request, and the host then shuts down as usual.
#include <gtest/gtest.h>

#include "tests/startup/EndToEndSupport.h"

namespace {

using namespace e2e;

// Replaces the sample's main entry.
void MainEntry(const Road& road, const std::string& text) {
  WriteText(road.package / "res/JavaScript/main-entry.mjs", text);
}

TEST(RunawayScriptEndToEnd, TheRunLimitEndsAMainModuleThatNeverReturns) {
  struct Case {
    const char* what;
    std::vector<std::string> limit;
  } cases[] = {{"--seconds", {"--seconds", "2"}}, {"--frames", {"--frames", "100"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road("runaway");
    MainEntry(road, "export function mainEntry(host) { console.log('entered'); for (;;) {} }\n");
    std::vector<std::string> args = {"--consent", "accept", "--debug-wait", "off", "--debug-port",
                                     std::to_string(FreePort())};
    args.insert(args.end(), c.limit.begin(), c.limit.end());
    auto host = StartHost(road, args);
    ASSERT_TRUE(host->WaitForLine("entered", std::chrono::seconds(60)));
    // The deadline only keeps a broken build from hanging the suite.
    EXPECT_NE(host->Wait(std::chrono::seconds(60)), -1) << "gamehost did not end";
    HostRun run;
    run.lines = host->Lines();
    EXPECT_TRUE(run.Has("was ended")) << run.Dump();
    EXPECT_TRUE(run.Has("script execution was terminated")) << run.Dump();
  }
}

TEST(RunawayScriptEndToEnd, ASignalEndsAPerFrameCallbackThatNeverReturnsAndShutsDownAsUsual) {
  Road road("runawaysignal");
  MainEntry(road,
            "export function mainEntry(host) {\n"
            "  host.JsDestroy = () => console.log('destroy callback ran');\n"
            "  let frames = 0;\n"
            "  host.JsUpdate = () => { if (++frames === 3) { console.log('looping'); for (;;) {} } };\n"
            "}\n");
  auto host = StartHost(road, {"--consent", "accept", "--debug-wait", "off", "--debug-port", std::to_string(FreePort())});
  ASSERT_TRUE(host->WaitForLine("looping", std::chrono::seconds(60)));
  EXPECT_NE(host->Stop(std::chrono::seconds(60)), -1) << "gamehost ignored SIGTERM";
  HostRun run;
  run.lines = host->Lines();
  EXPECT_TRUE(run.Has("was ended")) << run.Dump();
  EXPECT_TRUE(run.Has("destroy callback ran")) << "the shutdown reached the scripts\n" << run.Dump();
}

}  // namespace
