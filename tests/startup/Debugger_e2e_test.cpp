// End-to-end: the main script host's wait for a script debugger, ended by its time limit and by a
// debugger that attaches (a DevTools client over WebSocket on 127.0.0.1), and `node inspect` driving
// gamehost from its start: break on start, a breakpoint, continue, step.
#include <gtest/gtest.h>

// clang-format off
#include <utility>  // before asio: its awaitable.hpp uses std::exchange without including it
// clang-format on

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "tests/startup/EndToEndSupport.h"

namespace {

using namespace e2e;

// `node inspect` as a user drives it: commands on its standard input, its output read until a text
// shows (its prompt ends no line).
class NodeInspect {
 public:
  explicit NodeInspect(int port) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const std::string address = "127.0.0.1:" + std::to_string(port);
    m_pid = ::fork();
    if (m_pid == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::dup2(out[1], 2);
      ::execlp("node", "node", "inspect", address.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    m_in = in[1];
    m_out = out[0];
  }
  ~NodeInspect() {
    ::close(m_in);
    ::close(m_out);
    if (m_pid > 0) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, nullptr, 0);
    }
  }
  void Send(const std::string& command) {
    std::string line = command + "\n";
    if (::write(m_in, line.data(), line.size()) != static_cast<ssize_t>(line.size())) throw std::runtime_error("write");
  }
  // Reads until `text` shows after what earlier calls consumed; returns the output up to and with it.
  std::string Expect(const std::string& text, std::chrono::seconds deadline = std::chrono::seconds(30)) {
    auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
      size_t at = m_buffer.find(text);
      if (at != std::string::npos) {
        std::string seen = m_buffer.substr(0, at + text.size());
        m_buffer.erase(0, at + text.size());
        m_all += seen;
        return seen;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) throw std::runtime_error("no '" + text + "' in: " + m_all + m_buffer);
      pollfd p{m_out, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buf[4096];
      ssize_t n = ::read(m_out, buf, sizeof(buf));
      if (n <= 0) throw std::runtime_error("node inspect ended: " + m_all + m_buffer);
      m_buffer.append(buf, static_cast<size_t>(n));
    }
  }

 private:
  pid_t m_pid = -1;
  int m_in = -1, m_out = -1;
  std::string m_buffer, m_all;
};

bool HaveNode() { return std::system("node --version > /dev/null 2>&1") == 0; }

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

TEST(DebuggerEndToEnd, NodeInspectBreaksOnStartSetsABreakpointContinuesAndSteps) {
  if (!HaveNode()) GTEST_SKIP() << "no node on PATH: node inspect is the debugger client driven here";
  Road road("nodeinspect");
  WriteText(road.package / "res/JavaScript/main-entry.mjs",
            "export function mainEntry(host) {\n"  // 1
            "  const a = 1;\n"                       // 2
            "  const b = a + 1;\n"                   // 3
            "  console.log('sum ' + helper(b));\n"   // 4
            "}\n"                                    // 5
            "function helper(x) {\n"                 // 6
            "  return x * 10;\n"                     // 7
            "}\n");
  const int port = FreePort();
  auto host = StartHost(road, {"--consent", "accept", "--debug-wait", "forever", "--debug-port", std::to_string(port),
                               "--seconds", "120"});
  ASSERT_TRUE(host->WaitForLine("debugger listening on ws://127.0.0.1:" + std::to_string(port)));
  try {
    NodeInspect inspect(port);
    // The wait ends with a pause on the first statement the host runs: the first add-on.
    std::string start = inspect.Expect("debug> ");
    start += inspect.Expect("\ndebug> ");
    EXPECT_NE(start.find("Break on start in "), std::string::npos) << start;
    EXPECT_NE(start.find("res/addons/protobuf-app.js:"), std::string::npos) << start;
    // A breakpoint in a module not loaded yet, found by its file name once it loads.
    inspect.Send("sb('main-entry.mjs', 2)");
    inspect.Expect("debug> ");
    inspect.Send("cont");
    std::string hit = inspect.Expect("main-entry.mjs:2");
    // The location names the package's copy, the file that was loaded.
    EXPECT_NE(hit.find("package/res/JavaScript/main-entry.mjs:2"), std::string::npos) << hit;
    inspect.Expect("debug> ");
    inspect.Send("next");
    inspect.Expect("main-entry.mjs:3");
    inspect.Expect("debug> ");
    inspect.Send("next");
    inspect.Expect("main-entry.mjs:4");
    inspect.Expect("debug> ");
    inspect.Send("step");
    inspect.Expect("main-entry.mjs:7");
    inspect.Expect("debug> ");
    inspect.Send("cont");
    EXPECT_TRUE(host->WaitForLine("sum 20")) << "the program runs on after the debugger let it";
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  host->Stop();
}

}  // namespace
