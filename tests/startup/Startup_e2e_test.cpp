// End-to-end: gamehost with the sample package (and small script trees over it) against the sample game
// server on 127.0.0.1, checked by its log as exact texts and orders.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "tests/startup/EndToEndSupport.h"

namespace {

using namespace e2e;

// Lines of the start-up road, the time behind the timed ones dropped.
std::vector<std::string> StartupLines(const HostRun& run) {
  // A trailing time differs from run to run, so it is cut before texts are compared: "[JsEntry]
  // RunJs Start 1.25" becomes "[JsEntry] RunJs Start". The pattern spans the whole message and the
  // character set admits exponents such as 1e-05. A label not listed here keeps its number and
  // would break an exact comparison.
  static const std::regex timed(
      R"(^(\[JsEntry\] (InitJavascriptLoader Start|InitJavascriptLoader End|InitJsEnv|RunJs Start|RunJs End)) [0-9.e+-]+$)");
  // "[JsEntry] RunJs:" has the time right behind the module path, with no space.
  static const std::regex timedModule(R"(^(\[JsEntry\] RunJs:\S+\.js)[0-9][0-9.e+-]*$)");
  std::vector<std::string> out;
  for (const std::string& m : run.Messages()) {
    bool keep = false;
    // rfind(tag, 0) == 0 tests for a prefix, so a tag quoted in the middle of a message does not
    // count. Lines from other sources, such as "[main-entry]", are dropped because their place
    // among the start-up lines is not part of what is compared; the session check collects them
    // separately.
    for (const char* tag : {"[gamehost]", "[CrashReport]", "[AppStart]", "[UpdateJavaScriptLoader]", "[app-update]",
                            "[JsEntry]", "[JavascriptLoader]", "[PJData]"})
      keep |= m.rfind(tag, 0) == 0;
    // regex_replace returns its input unchanged when nothing matches, so untimed lines pass
    // through both calls. The two patterns exclude each other: one needs a space before the
    // number, the other "RunJs:" and a path ending in .js, as in
    // "RunJs:addons/protobuf-app.js0.5".
    if (keep) out.push_back(std::regex_replace(std::regex_replace(m, timed, "$1"), timedModule, "$1"));
  }
  return out;
}

// Arguments shared by the runs here: no wait for a debugger, and a port of its own for each call,
// which FreePort() keeps reserved until the test process exits. The caller's options follow these.
std::vector<std::string> Options(std::vector<std::string> extra = {}) {
  std::vector<std::string> o = {"--debug-wait", "off", "--debug-port", std::to_string(FreePort())};
  o.insert(o.end(), extra.begin(), extra.end());
  return o;
}

TEST(StartupEndToEnd, FreshStartRunsFromLogoToTheMainEntryAndPlaysASession) {
  GameServer server;
  // GameServer leaves port at -1 when the server prints no port line within 10 s; stopping here
  // keeps that value out of the package's config.
  ASSERT_GT(server.port, 0);
  Road road("fresh");
  // The sample config names port 40123, while the server picked its own, so the package copy has
  // to be rewritten before the host starts.
  road.PointAtServer(server.port);
  std::filesystem::remove_all(road.data);  // a fresh data folder: nothing in it, not even the folder
  // RunHost waits up to 60 s for the process to end by itself, so the 30 s given to the host has
  // to stay below that.
  HostRun run = RunHost(road, Options({"--consent", "accept", "--seconds", "30"}));
  // The host has exited by now, so the server's log holds the whole session. Stop() also removes
  // the port line, which the indexes used further down rely on.
  std::vector<std::string> serverLog = server.Stop();
  ASSERT_EQ(run.status, 0) << run.Dump();

  const std::string js = road.Scripts();
  // Compared as a whole vector: a missing, repeated, reordered or additional line with one of the
  // kept tags fails the test. A new start-up log line therefore has to be added here at its exact
  // place.
  std::vector<std::string> expected = {
      "[gamehost] --consent accept",
      "[CrashReport] quit after report: false",
      "[CrashReport] start, app id: 3f9a1c07be",
      "[CrashReport] auto report level: exception",
      "[CrashReport] unhandled error handler: on",
      "[AppStart] InitUpdateJs UpdateJsRootPath:" + js,
      "[AppStart] RunUpdateJs UpdateJsPath:" + js + "/app-update.js",
      "[AppStart] RunUpdateJs UpdateJsName:app-update.js",
      "[UpdateJavaScriptLoader] ReadFile:" + js + "/app-update.js",
      "[app-update] main",
      "[app-update] resource version 1.0.0.1",
      "[app-update] up to date",
      "[AppStart] UpdateComplete",
      "[JsEntry] InitJavascriptLoader Start",
      "[JavascriptLoader] LoadRootFiles Local",
      "[JsEntry] InitJavascriptLoader End",
      "[JsEntry] InitJsEnv",
      "[JsEntry] RunJs Start",
      "[JsEntry] RunJs:addons/protobuf-app.js",
      "[JsEntry] RunJs:addons/reflect-metadata.js",
      "[JsEntry] RunJs End",
      "[app-update] destroy",
  };
  // The analytics milestones 100001-100003 meet an uninitialised bridge: dropped, no "[PJData]" line.
  EXPECT_EQ(StartupLines(run), expected) << run.Dump();
  // This reads the raw lines because Messages() strips the "level: " prefix that is being looked
  // for.
  for (const std::string& line : run.lines)
    EXPECT_TRUE(line.rfind("error: ", 0) != 0 && line.rfind("exception: ", 0) != 0) << line;

  // The update script left the resource version file behind, as a real one does.
  EXPECT_EQ(ReadText(road.data / "res/res_version.txt"), "1.0.0.1");
  // The seed was written with a byte-order mark; the preload cached it.
  EXPECT_EQ(ReadText(road.data / "res/javascript/app-update.js").rfind("\xEF\xBB\xBF", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(road.data / "res/javascript/app-update.js.tmp"));

  // The session: handshake (scrambling on from there), login, three echoes and a byte block, each
  // packed by the script, unscrambled by the server and sent back.
  std::vector<std::string> session;
  // Sends and receives go into one list in log order, so the comparison also proves that each echo
  // came back before the next one was sent.
  for (const std::string& m : run.Messages())
    if (m.rfind("[main-entry] recv", 0) == 0 || m.rfind("[main-entry] send", 0) == 0 ||
        m.rfind("[main-entry] session", 0) == 0)
      session.push_back(m);
  // The 77 in the first message is the --key value that GameServer passes to the server. The echo
  // rounds count up as n and -(n + 1): 1 and -2, 2 and -3, 3 and -4.
  EXPECT_EQ(session, (std::vector<std::string>{
                         "[main-entry] recv 100 [77]",
                         "[main-entry] send 201 [\"sample-player\"]",
                         "[main-entry] recv 301 [0,\"welcome\"]",
                         "[main-entry] send 200 [1,-2,\"你好\"]",
                         "[main-entry] recv 200 [1,-2,\"你好\"]",
                         "[main-entry] send 200 [2,-3,\"第2次\"]",
                         "[main-entry] recv 200 [2,-3,\"第2次\"]",
                         "[main-entry] send 200 [3,-4,\"第3次\"]",
                         "[main-entry] recv 200 [3,-4,\"第3次\"]",
                         "[main-entry] send 203 [[1,2,3,250]]",
                         "[main-entry] recv 203 [[1,2,3,250]]",
                         "[main-entry] session done after 3 exchanges",
                     }))
      << run.Dump();
  // The highest index read below is 6, so at least 7 lines must exist. Indexes 1 and 2 are the
  // handshake and the login, 3 to 5 the three echoes, 6 the byte block.
  ASSERT_GE(serverLog.size(), 7u);
  EXPECT_EQ(serverLog[1].substr(0, 10), "handshake ");
  EXPECT_NE(serverLog[1].find("id 100 key 77"), std::string::npos);
  EXPECT_NE(serverLog[2].find("rpc 201 Login S [\"sample-player\"]"), std::string::npos);
  EXPECT_NE(serverLog[3].find("rpc 200 Echo ihs [1,-2,\"你好\"]"), std::string::npos);
  // The server logs the block in hex: the script's [1,2,3,250] shows as 010203fa, since 250 is
  // 0xfa.
  EXPECT_NE(serverLog[6].find("rpc 203 Blob U [\"010203fa\"]"), std::string::npos);
}

// The four runs share one Road, and their order matters: each starts from the data folder the
// previous one left. Declining must store nothing that the second run could take for an answer,
// and the third run's acceptance is what the fourth finds.
TEST(StartupEndToEnd, ConsentIsStoredAndASecondStartSkipsThePanel) {
  Road road("consent");
  HostRun decline = RunHost(road, Options({"--consent", "decline", "--frames", "20"}));
  ASSERT_EQ(decline.status, 0) << decline.Dump();
  EXPECT_FALSE(decline.Has("[AppStart]")) << decline.Dump();
  HostRun waiting = RunHost(road, Options({"--frames", "20"}));  // nothing stored, nothing given: waits
  EXPECT_FALSE(waiting.Has("[AppStart]")) << waiting.Dump();
  // Exactly one line over 20 frames: the host reports the wait once, not on each frame.
  EXPECT_EQ(waiting.Count("[gamehost] waiting for consent"), 1) << waiting.Dump();

  HostRun accept = RunHost(road, Options({"--consent", "accept", "--frames", "20"}));
  EXPECT_TRUE(accept.Has("[AppStart] InitUpdateJs")) << accept.Dump();
  std::string prefs = ReadText(road.data / "prefs.dat");
  // The key is matched in the spelling the host stores.
  EXPECT_NE(prefs.find("AcceptAllProtocal1"), std::string::npos);
  EXPECT_NE(prefs.find("true"), std::string::npos);

  HostRun second = RunHost(road, Options({"--frames", "20"}));
  // Without this line the acceptance cannot have come from the command line, so reaching
  // InitUpdateJs shows that the stored one was used.
  EXPECT_FALSE(second.Has("[gamehost] --consent")) << second.Dump();
  EXPECT_FALSE(second.Has("[gamehost] waiting for consent")) << second.Dump();
  EXPECT_TRUE(second.Has("[AppStart] InitUpdateJs")) << second.Dump();
}

TEST(StartupEndToEnd, UpdateScriptRerunsFromScratch) {
  // The script goes into the data folder, not the package: a copy already standing there is run as
  // it is, and the package's seed does not replace it.
  Road road("rerun");
  // First run: asks for a rerun. The rerun (a new environment) sees the old run's destroy callback
  // still assigned, and completes.
  WriteText(road.data / "res/javascript/app-update.js", R"(
exports.main = function (appStart) {
  if (appStart.JsDestroy) {
    console.log("[test-update] second run");
    appStart.UpdateComplete();
    appStart.UpdateComplete();
    return;
  }
  console.log("[test-update] first run");
  appStart.JsDestroy = () => console.log("[test-update] destroy of the first run");
  appStart.JsUpdate = () => console.log("[test-update] update of the first run");
  appStart.ClearRunUpdateJs();
};)");
  HostRun run = RunHostUntil(road, Options({"--consent", "accept"}), "[JsEntry] RunJs End");
  ASSERT_EQ(run.status, 0) << run.Dump();
  // Each search starts at the line the previous one found. A miss gives -1, which Find turns into
  // a huge size_t, so its loop never runs and every later result is -1 too; the combined check
  // below then fails instead of matching an earlier line.
  int first = run.Find("[test-update] first run");
  int destroy = run.Find("[test-update] destroy of the first run", first);
  // Starting from the destroy line skips the first run's own RunUpdateJs line, which has the same
  // text.
  int rebuilt = run.Find("[AppStart] RunUpdateJs UpdateJsPath:", destroy);
  int second = run.Find("[test-update] second run", rebuilt);
  int complete = run.Find("[AppStart] UpdateComplete", second);
  int main = run.Find("[JsEntry] RunJs End", complete);
  EXPECT_TRUE(first >= 0 && destroy > first && rebuilt > destroy && second > rebuilt && complete > second &&
              main > complete)
      << run.Dump();
  EXPECT_EQ(run.Count("[test-update] update of the first run"), 1) << run.Dump();  // one frame before the rerun
  // The "info: " prefix is needed: the "called again; ignored" line contains "[AppStart]
  // UpdateComplete" as well, so a count without the prefix would give 2.
  EXPECT_EQ(run.Count("info: [AppStart] UpdateComplete"), 1);
  EXPECT_EQ(run.Count("[AppStart] UpdateComplete called again; ignored"), 1);
  // The second UpdateComplete() call must not start the main scripts again.
  EXPECT_EQ(run.Count("[JsEntry] RunJs Start"), 1);
  EXPECT_EQ(run.Count("[AppStart] InitUpdateJs"), 1);  // seeding is not repeated
}

// Only the copy in the data folder is broken; the package's seed is intact. Deleting the copy is
// therefore enough for the reload to recover.
TEST(StartupEndToEnd, ThrowingUpdateScriptIsDeletedAndLogoReloads) {
  Road road("throwing");
  WriteText(road.data / "res/javascript/app-update.js",
            "exports.main = function () { throw new Error('broken update'); };");
  HostRun run = RunHostUntil(road, Options({"--consent", "accept"}), "[JsEntry] RunJs End");
  ASSERT_EQ(run.status, 0) << run.Dump();
  int error = run.Find("error: [AppStart] RunUpdateJs Error");
  ASSERT_GE(error, 0) << run.Dump();
  EXPECT_GE(run.Find("broken update", error), 0);
  // Logo again: consent stored, so Main at once; the seed from the package is copied anew and runs.
  int reseed = run.Find("[AppStart] InitUpdateJs", error);
  int seedRuns = run.Find("[app-update] main", reseed);
  EXPECT_TRUE(reseed > error && seedRuns > reseed) << run.Dump();
  EXPECT_GE(run.Find("[JsEntry] RunJs End", seedRuns), 0) << run.Dump();
  // The file on disk now holds the seed's text, so the broken script was really replaced and not
  // just passed over.
  EXPECT_NE(ReadText(road.data / "res/javascript/app-update.js").find("[app-update] main"), std::string::npos);
}

// Here the seed itself throws, so deleting the copy and seeding again brings the same error back.
// The limit on failures in a row is what ends the cycle.
TEST(StartupEndToEnd, ThrowingSeedStopsReloadingAfterTwoFailures) {
  Road road("badseed");
  WriteText(road.package / "assets/javascript/app-update.js",
            "exports.main = function () { throw new Error('bad seed'); };");
  HostRun run = RunHost(road, Options({"--consent", "accept", "--frames", "80"}));
  EXPECT_EQ(run.status, 1) << run.Dump();
  EXPECT_EQ(run.Count("error: [AppStart] RunUpdateJs Error"), 3) << run.Dump();  // 2 failures + the stop line
  // The first start and one reload; the second failure reaches the limit, so there is no third
  // seeding.
  EXPECT_EQ(run.Count("[AppStart] InitUpdateJs"), 2);
  EXPECT_TRUE(run.Has("failed 2 times in a row; not reloading"));
  EXPECT_FALSE(run.Has("[JsEntry]"));
  // back() on an empty vector is undefined, so an empty log has to end the test here.
  ASSERT_FALSE(run.lines.empty());
  EXPECT_EQ(run.lines.back().rfind("gamehost: start-up stopped: [AppStart] RunUpdateJs: ", 0), 0u) << run.lines.back();
  EXPECT_NE(run.lines.back().find("bad seed (" + road.Scripts() + "/app-update.js:1:"), std::string::npos)
      << run.lines.back();
}

TEST(StartupEndToEnd, MissingResourceVersionFileEndsTheStartRoutineAtItsStep) {
  Road road("noversion");
  // Road's constructor writes this file, so it has to be removed after construction.
  std::filesystem::remove(road.data / "res/res_version.txt");
  // An update script that, unlike the sample's, leaves no version file behind.
  WriteText(road.data / "res/javascript/app-update.js", "exports.main = (appStart) => appStart.UpdateComplete();");
  HostRun run = RunHost(road, Options({"--consent", "accept", "--frames", "60"}));
  EXPECT_EQ(run.status, 1) << run.Dump();
  EXPECT_TRUE(run.Has("[AppStart] UpdateComplete")) << run.Dump();
  // Find returns the first line naming the file, and the raw line is then checked for its
  // "exception: " level.
  int failure = run.Find("res/res_version.txt");
  ASSERT_GE(failure, 0) << run.Dump();
  EXPECT_EQ(run.lines[static_cast<size_t>(failure)].rfind("exception: ", 0), 0u)
      << run.lines[static_cast<size_t>(failure)];
  EXPECT_FALSE(run.Has("[JsEntry] InitJavascriptLoader Start")) << run.Dump();
  EXPECT_FALSE(run.Has("[JsEntry] RunJs")) << run.Dump();
}

// A start-up that stops on an error stays where it stopped (no retry, no reload loop), and gamehost
// ends after that frame with status 1 and the reason, naming what failed and where, as its last line.
TEST(StartupEndToEnd, AStartUpThatStopsExitsNonZeroWithItsReasonLast) {
  // arrange damages a new Road before the host starts. The entries of reasonHas are fragments that
  // must all occur in the last line, in whatever order, which leaves out the random folder names
  // and exact columns.
  struct Case {
    const char* name;
    std::function<void(Road&)> arrange;
    std::vector<std::string> reasonHas;  // in the last line
  } cases[] = {
      {"syntax error in the main module",
       [](Road& r) { WriteText(r.package / "res/JavaScript/main-entry.mjs", "export function mainEntry() {}\nlet x = ;\n"); },
       {"gamehost: start-up stopped: [JsEntry] start stopped at RunJs: ", "Unexpected token ';'",
        "main-entry.mjs:2:"}},
      {"main module throws",
       [](Road& r) {
         // The faulty statement stands on the module's second line, which is where the expected
         // "main-entry.mjs:2:" comes from.
         WriteText(r.package / "res/JavaScript/main-entry.mjs",
                   "export function mainEntry() {\n  null.field = 1;\n}\n");
       },
       {"[JsEntry] start stopped at RunJs: ", "main-entry.mjs:2:"}},
      {"no resource version file",
       [](Road& r) {
         // Removing the file is not enough: the sample's update script leaves a version file
         // behind, so it is replaced by one that just completes.
         std::filesystem::remove(r.data / "res/res_version.txt");
         WriteText(r.data / "res/javascript/app-update.js", "exports.main = (a) => a.UpdateComplete();");
       },
       {"[JsEntry] start stopped at resource version: Could not find file '", "/res/res_version.txt'"}},
      {"no update-script seed",
       [](Road& r) { std::filesystem::remove(r.package / "assets/javascript/app-update.js"); },
       {"[AppStart] start stopped at InitUpdateJs: Could not find file '", "/assets/javascript/app-update.js'"}},
      {"an undeletable persistent copy that fails",
       [](Road& r) { WriteText(r.data / "res/javascript/app-update.js/inside.txt", "a folder stands here"); },
       {"[AppStart] RunUpdateJs: ", "; could not delete '", "/res/javascript/app-update.js': "}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Road for each case, deleted at the end of the iteration, so no damage carries over to
    // the next one.
    Road road("stops");
    c.arrange(road);
    // 300 frames are about 1.5 s at StartHost's --fps 200, which leaves time for a wrongly
    // repeated start to show up in the counts below.
    HostRun run = RunHost(road, Options({"--consent", "accept", "--frames", "300"}));
    EXPECT_EQ(run.status, 1) << run.Dump();
    // A failed ASSERT returns from the test body, so the remaining cases would not run.
    ASSERT_FALSE(run.lines.empty());
    for (const std::string& part : c.reasonHas)
      EXPECT_NE(run.lines.back().find(part), std::string::npos) << part << "\n" << run.Dump();
    EXPECT_LE(run.Count("[AppStart] InitUpdateJs"), 1) << run.Dump();  // no reload loop
    // This bound matters for the last case, where WriteText creates app-update.js as a folder with
    // a file in it: the failed deletion may be reported once, not over and over.
    EXPECT_LE(run.Count("[AppStart] RunUpdateJs Error: could not delete"), 1) << run.Dump();
  }
}

TEST(StartupEndToEnd, AThrowingJsUpdateStopsNeitherTheTickNorTheNetworkPump) {
  GameServer server;
  ASSERT_GT(server.port, 0);
  Road road("throwingupdate");
  road.PointAtServer(server.port);
  std::filesystem::path entry = road.package / "res/JavaScript/main-entry.mjs";
  std::string text = ReadText(entry);
  const std::string head = "export function mainEntry(jsEntry) {";
  // Checked first because replace() throws when given npos as its position.
  ASSERT_NE(text.find(head), std::string::npos);
  // The extra statements go right behind the opening brace, so the rest of the sample's entry,
  // including its network session, still runs after them.
  text.replace(text.find(head), head.size(),
               head +
                   "\n  jsEntry.JsUpdate = () => { throw new Error('update fails'); };\n"
                   "  setTimeout(() => console.log('[test] timer ran'), 1);");
  WriteText(entry, text);
  HostRun run = RunHost(road, Options({"--consent", "accept", "--seconds", "30"}));
  server.Stop();
  ASSERT_EQ(run.status, 0) << run.Dump();
  // Two or more show that the callback is called again on a later frame after it has thrown.
  EXPECT_GE(run.Count("exception: update fails"), 2) << run.Dump();
  EXPECT_TRUE(run.Has("[test] timer ran")) << run.Dump();                             // the environment still ticks
  EXPECT_TRUE(run.Has("[main-entry] session done after 3 exchanges")) << run.Dump();  // and the pump runs
}

}  // namespace
