// End-to-end: a script that exhausts the script heap is ended as out of memory, and gamehost stops
// with that reason as its last line instead of the engine's trap.
#include <gtest/gtest.h>

#include "tests/startup/EndToEndSupport.h"

namespace {

using namespace e2e;

TEST(ScriptOutOfMemoryEndToEnd, AMainModuleThatExhaustsTheHeapStopsTheStartUpAsOutOfMemory) {
  const char* fill = "const a = []; for (;;) a.push(new Array(1e6).fill(1.5));";
  struct Case {
    const char* what;
    std::string entry;
  } cases[] = {
      {"inside mainEntry", std::string("export function mainEntry(host) { ") + fill + " }\n"},
      // The module's own variable keeps the memory through the shutdown that follows.
      {"at the module's top level", std::string(fill) + "\nexport function mainEntry(host) {}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road("outofmemory");
    WriteText(road.package / "res/JavaScript/main-entry.mjs", c.entry);
    HostRun run = RunHost(road, {"--consent", "accept", "--debug-wait", "off", "--seconds", "60"});
    EXPECT_EQ(run.status, 1) << run.Dump();
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back(), "gamehost: start-up stopped: [JsEntry] start stopped at RunJs: out of memory")
        << run.Dump();
    EXPECT_TRUE(run.Has("a script ran out of memory and was ended")) << run.Dump();
  }
}

}  // namespace
