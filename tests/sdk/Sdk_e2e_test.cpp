// The main job's SDK round: gamehost with the sample package logs in and pays through the SDK bridge
// against the stand-ins of the phone's Java side, beside its game-server session; without them the
// bridge reports the SDK missing and the game goes on.
#include <gtest/gtest.h>

#include "tests/startup/EndToEndSupport.h"

namespace {

using namespace e2e;

std::vector<std::string> Options(std::vector<std::string> extra) {
  std::vector<std::string> o = {"--debug-wait", "off", "--debug-port", std::to_string(FreePort()), "--consent",
                                "accept", "--seconds", "60"};
  o.insert(o.end(), extra.begin(), extra.end());
  return o;
}

std::vector<std::string> SdkLines(const HostRun& run) {
  std::vector<std::string> out;
  for (const std::string& m : run.Messages())
    if (m.rfind("[main-entry] sdk", 0) == 0) out.push_back(m);
  return out;
}

TEST(SdkEndToEnd, TheSampleGameLogsInAndPaysThroughTheBridge) {
  GameServer server;
  ASSERT_GT(server.port, 0);
  Road road("sdk");
  road.PointAtServer(server.port);
  HostRun run = RunHost(road, Options({"--classpath", GH_STANDINS_JAR}));
  server.Stop();
  ASSERT_EQ(run.status, 0) << run.Dump();
  EXPECT_EQ(SdkLines(run), (std::vector<std::string>{
                               "[main-entry] sdk event DravoSDK.InitResult 0",
                               "[main-entry] sdk event DravoSDK.LoginResult 0",
                               "[main-entry] sdk event DravoSDK.PayResult 0",
                               "[main-entry] sdk round done",
                           }))
      << run.Dump();
  EXPECT_TRUE(run.Has("[main-entry] session done after 3 exchanges")) << run.Dump();
  EXPECT_TRUE(run.Has("[DravoSDK] runnable call method: login"));
  // The login result's token is redacted in the log; the pay result's signature too.
  EXPECT_TRUE(run.Has(R"([DravoSDK] JavaCallBack, Func:onLoginResult, ret:0, result:{"uid":"10001","token":"***"})"))
      << run.Dump();
  EXPECT_EQ(run.Count("\"token\":\"tk-"), 0) << run.Dump();
  EXPECT_TRUE(run.Has(R"(,"sign":"***"})")) << run.Dump();
  for (const std::string& line : run.lines)
    EXPECT_TRUE(line.rfind("error: ", 0) != 0 && line.rfind("exception: ", 0) != 0) << line;
}

TEST(SdkEndToEnd, WithoutTheStandInsTheBridgeReportsTheSdkMissingAndTheGameGoesOn) {
  GameServer server;
  ASSERT_GT(server.port, 0);
  Road road("nosdk");
  road.PointAtServer(server.port);
  HostRun run = RunHost(road, Options({}));
  server.Stop();
  ASSERT_EQ(run.status, 0) << run.Dump();
  EXPECT_EQ(SdkLines(run), (std::vector<std::string>{
                               "[main-entry] sdk not available: java.lang.NoClassDefFoundError: no Java class "
                               "com.dravosdk.DravoSdk"}))
      << run.Dump();
  EXPECT_TRUE(run.Has("[main-entry] session done after 3 exchanges")) << run.Dump();
}

}  // namespace
