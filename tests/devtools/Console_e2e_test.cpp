// gamehost --console as developers use it: lines typed on standard input run in the developer console
// of the running game (commands, script code, the log file), and "connect" mirrors the game's screen
// to mirror-viewer, whose frame file shows the game's screen at 360 pixels wide with the console's
// button in its corner.
#include <gtest/gtest.h>

#include "devtools/viewer/PngFile.h"
#include "tests/startup/EndToEndSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The port on mirror-viewer's first line: "mirror-viewer: listening on 127.0.0.1:PORT (...)".
int ViewerPort(e2e::ChildProcess& viewer) {
  std::optional<std::string> line = viewer.ReadLine();
  const size_t at = line ? line->find("127.0.0.1:") : std::string::npos;
  return at == std::string::npos ? -1 : std::stoi(line->substr(at + 10));
}

TEST(ConsoleEndToEnd, TypedLinesRunInTheGamesConsoleAndConnectMirrorsItsScreen) {
  e2e::Road road("console");
  // A game that stays up (the sample's session ends the program once it is done).
  e2e::WriteText(road.package / "res/JavaScript/main-entry.mjs",
                 "export function mainEntry(entry) { console.log('[test] the game runs'); }\n");
  const fs::path frames = road.root / "frames";
  e2e::ChildProcess viewer(GH_MIRROR_VIEWER,
                           {"--port", "0", "--bind", "127.0.0.1", "--png", frames.string(), "--frames", "1"},
                           {"DISPLAY=", "WAYLAND_DISPLAY="});
  const int viewerPort = ViewerPort(viewer);
  ASSERT_GT(viewerPort, 0);

  const fs::path input = road.root / "typed.txt";
  e2e::WriteText(input, "js 1+1\n"
                        "nope\n"
                        "js mode\n"
                        "'ab'.repeat(2)\n"
                        "js exit\n"
                        "log save\n"
                        "connect 127.0.0.1:" + std::to_string(viewerPort) + "\n");
  // Standard input from the file, as a shell would give it.
  std::vector<std::string> args = {"-c", "exec \"$0\" \"$@\" < \"" + input.string() + "\"", GH_GAMEHOST,
                                   "--package", road.package.string(), "--data", road.data.string(),
                                   "--debug-wait", "off", "--debug-port", std::to_string(e2e::FreePort()),
                                   "--consent", "accept", "--console", "--seconds", "60"};
  e2e::ChildProcess host("/bin/sh", args);
  ASSERT_TRUE(host.WaitForLine("< 成功连接：127.0.0.1", 60s));
  EXPECT_EQ(viewer.Wait(60s), 0);  // it stops after its first frame
  EXPECT_EQ(host.Stop(), 0);

  e2e::HostRun run{0, host.Lines()};
  for (const char* expected : {"[gamehost] --console: the developer console is open", "< QXConsole", "> js 1+1",
                               "< 2", "> nope", "< 未知命令", "< 进入js代码模式", "< abab", "< 离开js代码模式"})
    EXPECT_TRUE(run.Has(expected)) << expected << "\n" << run.Dump();
  EXPECT_LT(run.Find("< QXConsole"), run.Find("> js 1+1"));  // the help comes first
  const int saved = run.Find("< 保存成功 ");
  ASSERT_GE(saved, 0) << run.Dump();
  const fs::path logFile = run.lines[static_cast<size_t>(saved)].substr(std::string("< 保存成功 ").size());
  EXPECT_EQ(logFile.parent_path(), road.data / "log");
  const std::string logText = e2e::ReadText(logFile);
  EXPECT_NE(logText.find("[Log] ["), std::string::npos);
  EXPECT_NE(logText.find("[gamehost] --console: the developer console is open"), std::string::npos);

  // The game's screen, 1080 x 1920 lowered to 360 x 640, arrived as a frame with something drawn.
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  std::string error;
  ASSERT_TRUE(QX::Game::Tool::ReadRgbPng(frames / "frame-000001.png", w, h, rgb, error)) << error;
  EXPECT_EQ(w, 360);
  EXPECT_EQ(h, 640);
  // The console's blue button sits in the bottom-right corner (rows top first in the file).
  const uint8_t* corner = &rgb[(static_cast<size_t>(h - 5) * w + (w - 5)) * 3];
  EXPECT_TRUE(corner[2] > 150 && corner[0] < corner[1] && corner[1] < corner[2])
      << int(corner[0]) << "," << int(corner[1]) << "," << int(corner[2]);
  const uint8_t* topLeft = &rgb[0];
  EXPECT_EQ(topLeft[0] + topLeft[1] + topLeft[2], 0);
}

}  // namespace
