// End-to-end: the main script host's wait for a script debugger, ended by its time limit and by a
// debugger that attaches (a DevTools client over WebSocket on 127.0.0.1).
#include <gtest/gtest.h>

// clang-format off
#include <utility>  // before asio: its awaitable.hpp uses std::exchange without including it
// clang-format on

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>
#include <regex>

#include "tests/startup/EndToEndSupport.h"

namespace {

using namespace e2e;

double TimeOf(const std::string& line) {
  size_t space = line.rfind(' ');
  return std::stod(line.substr(space + 1));
}

TEST(DebuggerEndToEnd, WaitEndsAtItsLimitWithoutADebugger) {
  Road road("debuglimit");
  HostRun run =
      RunHostUntil(road, {"--consent", "accept", "--debug-wait", "1", "--debug-port", std::to_string(FreePort())},
                   "[JsEntry] RunJs End");
  ASSERT_EQ(run.status, 0) << run.Dump();
  int wait = run.Find("[JsEntry] InitJsEnv ");
  int go = run.Find("[JsEntry] RunJs Start ", wait);
  ASSERT_TRUE(wait >= 0 && go > wait) << run.Dump();
  // The wait lasted its limit (1 s), no less.
  EXPECT_GE(TimeOf(run.lines[static_cast<size_t>(go)]) - TimeOf(run.lines[static_cast<size_t>(wait)]), 0.95)
      << run.Dump();
  EXPECT_TRUE(run.Has("[JsEntry] RunJs End")) << run.Dump();
}

TEST(DebuggerEndToEnd, WaitWithoutLimitEndsWhenADebuggerAttaches) {
  Road road("debugattach");
  const int port = FreePort();
  auto host = StartHost(road, {"--consent", "accept", "--debug-wait", "forever", "--debug-port", std::to_string(port),
                               "--seconds", "60"});
  std::string url;
  while (auto line = host->ReadLine(std::chrono::seconds(20))) {
    std::smatch m;
    if (std::regex_search(*line, m, std::regex(R"(debugger listening on ws://127\.0\.0\.1:(\d+)(/\S+))"))) {
      EXPECT_EQ(std::stoi(m[1]), port);
      url = m[2];
      break;
    }
  }
  ASSERT_FALSE(url.empty());
  // Still waiting: nothing of RunJs yet.
  while (auto line = host->ReadLine(std::chrono::milliseconds(300)))
    EXPECT_EQ(line->find("[JsEntry] RunJs"), std::string::npos);

  namespace websocket = boost::beast::websocket;
  boost::asio::io_context ioc;
  websocket::stream<boost::asio::ip::tcp::socket> ws(ioc);
  ws.next_layer().connect({boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
  ws.handshake("127.0.0.1:" + std::to_string(port), url);
  ws.write(boost::asio::buffer(nlohmann::json{{"id", 1}, {"method", "Runtime.enable"}}.dump()));
  ws.write(boost::asio::buffer(nlohmann::json{{"id", 2}, {"method", "Runtime.runIfWaitingForDebugger"}}.dump()));

  EXPECT_TRUE(host->WaitForLine("[JsEntry] RunJs End", std::chrono::seconds(20)));
  boost::beast::error_code ec;
  ws.close(websocket::close_code::normal, ec);
  host->Stop();
}

}  // namespace
