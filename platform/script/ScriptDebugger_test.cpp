// The debugger driven as DevTools drives it: discovery over HTTP, then a CDP session over WebSocket.
#include <gtest/gtest.h>

// clang-format off
#include <utility>  // before asio: its awaitable.hpp uses std::exchange without including it
// clang-format on

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/script/DebugServer.h"
#include "platform/script/ScriptEnv.h"
#include "platform/script/testing/TestSupport.h"

using namespace ScriptTest;
using Platform::DebuggerWait;
using Platform::ScriptEnv;
using json = nlohmann::json;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

namespace {

// One HTTP GET to 127.0.0.1; returns status and body.
std::pair<int, std::string> HttpGet(int port, const std::string& target, const std::string& host) {
  // All calls here block and the io_context is never run. The tests call this from the thread that
  // owns the environment without ticking it, so the discovery endpoints have to answer
  // independently of Tick. A failed connect, write or read throws and fails the test.
  boost::asio::io_context ioc;
  beast::tcp_stream stream(ioc);
  stream.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
  http::request<http::empty_body> req(http::verb::get, target, 11);
  // The Host header is passed apart from the address connected to, so a test can present a foreign
  // name over a loopback connection.
  req.set(http::field::host, host);
  http::write(stream, req);
  beast::flat_buffer buffer;
  http::response<http::string_body> res;
  http::read(stream, buffer, res);
  return {static_cast<int>(res.result_int()), res.body()};
}

// A minimal CDP client: numbered commands, notifications kept in arrival order.
class CdpClient {
 public:
  CdpClient(int port, const std::string& path) : m_ws(m_ioc) {
    tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port));
    m_ws.next_layer().connect(endpoint);
    m_ws.handshake("127.0.0.1:" + std::to_string(port), path);
  }
  // Blocks until the reply with its own id arrives, so it belongs on a thread other than the one
  // that ticks the environment. Whatever is read meanwhile is kept for WaitFor and Notifications.
  // An error reply carries the id too and is returned like a success.
  json Call(const std::string& method, json params = json::object()) {
    const int id = ++m_lastId;
    Send({{"id", id}, {"method", method}, {"params", params}});
    for (;;) {
      json msg = Read();
      // The contains test comes first because operator[] on a non-const json object would insert a
      // null "id" into a notification that has none.
      if (msg.contains("id") && msg["id"] == id) return msg;
      m_notifications.push_back(msg);
    }
  }
  void Send(const json& msg) { m_ws.write(boost::asio::buffer(msg.dump())); }
  // Takes the oldest stored match before reading the socket, since an earlier Call may already
  // have read the event. The match is removed, so two waits for Debugger.paused yield two
  // different pauses.
  json WaitFor(const std::string& method) {
    for (auto it = m_notifications.begin(); it != m_notifications.end(); ++it) {
      if ((*it)["method"] == method) {
        json found = *it;
        m_notifications.erase(it);
        return found;
      }
    }
    for (;;) {
      json msg = Read();
      if (msg.value("method", "") == method) return msg;
      m_notifications.push_back(msg);
    }
  }
  const std::vector<json>& Notifications() const { return m_notifications; }
  void Close() {
    // The error_code overload keeps a connection the server has already dropped from throwing
    // here.
    beast::error_code ec;
    m_ws.close(websocket::close_code::normal, ec);
  }

 private:
  json Read() {
    // The read joins all frames of one message, so fragmentation cannot be seen through this
    // client.
    beast::flat_buffer buffer;
    m_ws.read(buffer);
    return json::parse(beast::buffers_to_string(buffer.data()));
  }
  // Declared before m_ws, which is constructed from it and must be destroyed first.
  boost::asio::io_context m_ioc;
  websocket::stream<tcp::socket> m_ws;
  int m_lastId = 0;
  std::vector<json> m_notifications;
};

// Ticks the environment until `done` or about ten seconds of real time.
template <class Pred>
bool TickUntil(ScriptEnv& env, Pred done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The condition is tested before the deadline, so a result that arrives during the last sleep
  // still counts as success.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    env.Tick();
    // The pause gives the client thread time to send its next command between ticks.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

TEST(ScriptDebugger, DiscoveryEndpointsAndHostCheck) {
  auto loader = std::make_shared<MemoryLoader>();
  Platform::ScriptEnvOptions options;
  // Port 0 lets a free port be picked; the real number is read back through DebugPort.
  options.debugPort = 0;
  options.name = "main";
  ScriptEnv env(loader, options);
  const int port = env.DebugPort();
  ASSERT_GT(port, 0);

  auto [status, body] = HttpGet(port, "/json/list", "127.0.0.1:" + std::to_string(port));
  ASSERT_EQ(status, 200);
  json list = json::parse(body);
  ASSERT_EQ(list.size(), 1u);
  const std::string ws = list[0]["webSocketDebuggerUrl"];
  // rfind with position 0 matches only at the start, so this is a prefix test.
  EXPECT_EQ(ws.rfind("ws://127.0.0.1:" + std::to_string(port) + "/", 0), 0u) << ws;
  EXPECT_EQ(list[0]["type"], "node");
  EXPECT_NE(std::string(list[0]["devtoolsFrontendUrl"]).find("v8only=true"), std::string::npos);
  EXPECT_EQ(json::parse(HttpGet(port, "/json", "localhost").second)[0]["id"], list[0]["id"]);

  // The port in the Host header need not be the one listened on: localhost:1 is accepted here.
  auto version = json::parse(HttpGet(port, "/json/version", "localhost:1").second);
  EXPECT_EQ(version["Protocol-Version"], "1.3");
  EXPECT_EQ(HttpGet(port, "/nothing", "127.0.0.1").first, 404);
  // The connection comes over loopback, yet the request is refused because the header names
  // another host.
  EXPECT_EQ(HttpGet(port, "/json/list", "attacker.example:" + std::to_string(port)).first, 403);

  // Accepted are the loopback names in either case, with or without a numeric port, IPv6 in
  // brackets, and an empty host.
  for (const char* host : {"127.0.0.1", "LOCALHOST:80", "[::1]:9", ""})
    EXPECT_TRUE(Platform::detail::DebugServer::IsLocalHost(host)) << host;
  // Refused are a longer name that merely begins with the address, a port that is not a number,
  // other addresses, and a trailing dot.
  for (const char* host : {"127.0.0.1.evil", "localhost:x", "[::2]", "10.0.0.1", "localhost.:1"})
    EXPECT_FALSE(Platform::detail::DebugServer::IsLocalHost(host)) << host;
}

// Two threads take part: the client thread issues blocking CDP calls while this one ticks the
// environment or sits inside a paused script. Promises hand the results across.
TEST(ScriptDebugger, CdpSessionEvaluatesBreaksAndResumesWhileTheFrameLoopIsHeld) {
  auto loader = std::make_shared<MemoryLoader>();
  loader->files["dbg/target.mjs"] =
      "export function work(x) {\n"
      "  const y = x + 1;\n"
      "  return y * 2;\n"
      "}\n";
  Platform::ScriptEnvOptions options;
  options.debugPort = 0;
  ScriptEnv env(loader, options);
  // Converting a script function to std::function throws unless its signature is registered, and
  // ExecuteModule below asks for exactly this one.
  env.RegisterShape<int32_t(int32_t)>();
  LogCapture capture;
  auto list = json::parse(HttpGet(env.DebugPort(), "/json/list", "127.0.0.1").second);
  const std::string id = list[0]["id"];

  // The promises are declared before the thread and the joiner, so they are still alive when the
  // joiner's destructor waits for the thread.
  std::promise<void> breakpointSet;
  std::promise<json> pausedSeen;
  std::promise<json> evaluated;
  auto wait = env.WaitDebuggerAsync();
  EXPECT_FALSE(wait->Done());

  std::string clientError;
  std::thread client([&] {
    try {
      CdpClient cdp(env.DebugPort(), "/" + id);
      cdp.Call("Runtime.enable");
      cdp.Call("Debugger.enable");
      cdp.Call("Runtime.runIfWaitingForDebugger");
      evaluated.set_value(cdp.Call("Runtime.evaluate", {{"expression", "6 * 7"}}));
      // CDP lines count from 0, so 2 is the return statement, where y is already computed. The
      // module is not loaded yet; a breakpoint set by URL also applies to scripts parsed later.
      json bp = cdp.Call("Debugger.setBreakpointByUrl", {{"lineNumber", 2}, {"url", "file:///mem/dbg/target.mjs"}});
      (void)bp;
      breakpointSet.set_value();
      // The host waited for this debugger: the module it runs next pauses on its first statement.
      json start = cdp.WaitFor("Debugger.paused");
      cdp.Call("Debugger.resume");
      json paused = cdp.WaitFor("Debugger.paused");
      // The first pause travels inside the second one's json, so a single promise delivers both.
      paused["start"] = start["params"];
      const std::string frame = paused["params"]["callFrames"][0]["callFrameId"];
      json y = cdp.Call("Debugger.evaluateOnCallFrame", {{"callFrameId", frame}, {"expression", "y"}});
      paused["yValue"] = y["result"]["result"]["value"];
      const std::string scriptId = paused["params"]["callFrames"][0]["location"]["scriptId"];
      // WaitFor removes only what it returns, so the scriptParsed events read along the way are
      // still stored and can map the script id to its URL.
      for (const json& n : cdp.Notifications())
        if (n.value("method", "") == "Debugger.scriptParsed" && n["params"]["scriptId"] == scriptId)
          paused["scriptUrl"] = n["params"]["url"];
      // Set before the resume, so the value is ready by the time work(5) returns on the other
      // thread.
      pausedSeen.set_value(paused);
      cdp.Call("Debugger.resume");
      cdp.Close();
    } catch (const std::exception& e) {
      // An exception leaving a thread function would terminate the process, so the text is kept
      // for the failure messages.
      clientError = e.what();
    }
  });
  // On a failure the server's sockets close with the environment, which ends the client's reads.
  struct Joiner {
    std::thread& t;
    ScriptEnv& env;
    // A failed ASSERT returns from the test at once, and destroying a joinable thread terminates
    // the process. Dispose must precede join, or the join could wait on a read that never ends. On
    // the normal path the thread is already joined.
    ~Joiner() {
      env.Dispose();
      if (t.joinable()) t.join();
    }
  } joiner{client, env};

  ASSERT_TRUE(TickUntil(env, [&] { return wait->Done(); })) << "the wait did not end on attach: " << clientError;
  EXPECT_EQ(wait->GetState(), DebuggerWait::State::Attached);

  auto evaluatedFuture = evaluated.get_future();
  // Polls with a zero wait between ticks. Blocking in get() would stop the ticks that the client's
  // evaluation depends on.
  ASSERT_TRUE(
      TickUntil(env, [&] { return evaluatedFuture.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  json eval = evaluatedFuture.get();
  EXPECT_EQ(eval["result"]["result"]["value"], 42) << eval.dump();

  auto setFuture = breakpointSet.get_future();
  ASSERT_TRUE(TickUntil(env, [&] { return setFuture.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  env.Tick();  // the breakpoint request was answered before the signal; nothing else pending
  auto work = env.ExecuteModule<std::function<int32_t(int32_t)>>("dbg/target.mjs", "work");
  // Blocks in the debugger's nested loop until the client resumes.
  EXPECT_EQ(work(5), 12);
  json paused = pausedSeen.get_future().get();
  client.join();
  EXPECT_EQ(paused["start"]["reason"], "Break on start");
  EXPECT_EQ(paused["start"]["callFrames"][0]["location"]["scriptId"],
            paused["params"]["callFrames"][0]["location"]["scriptId"])
      << "the pause on start is in the module the host ran";
  EXPECT_EQ(paused["params"]["callFrames"][0]["location"]["lineNumber"], 2);
  EXPECT_EQ(paused["scriptUrl"], "file:///mem/dbg/target.mjs") << "a debug path shows as a file URL";
  // With x = 5, y is 6 at the breakpoint and the call returns 6 * 2 = 12.
  EXPECT_EQ(paused["yValue"], 6);
  env.Tick();  // the closed session is reaped
}

// Raw HTTP of one request; the whole answer up to the server's close.
std::string RawExchange(int port, const std::string& request) {
  boost::asio::io_context ioc;
  tcp::socket socket(ioc);
  socket.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
  beast::error_code ec;
  // The error is ignored because the server may answer and close before it has taken the whole
  // request; the answer is still read below.
  boost::asio::write(socket, boost::asio::buffer(request), ec);
  std::string answer;
  char buf[4096];
  for (;;) {
    size_t n = socket.read_some(boost::asio::buffer(buf), ec);
    // The server's close arrives as an error and is the normal end of the loop.
    if (ec) break;
    answer.append(buf, n);
  }
  return answer;
}

TEST(ScriptDebugger, ProtocolDocumentOversizedRequestsAndUnfragmentedReplies) {
  auto loader = std::make_shared<MemoryLoader>();
  Platform::ScriptEnvOptions options;
  options.debugPort = 0;
  ScriptEnv env(loader, options);
  const int port = env.DebugPort();
  auto [status, body] = HttpGet(port, "/json/protocol", "127.0.0.1");
  if (status == 404) GTEST_SKIP() << "this build has no protocol description (scripts/setup.sh fetches it)";
  ASSERT_EQ(status, 200);
  json protocol = json::parse(body);
  bool hasDebugger = false;
  for (const json& d : protocol["domains"]) hasDebugger |= d["domain"] == "Debugger";
  EXPECT_TRUE(hasDebugger);

  // Past the parser's limits the client gets a status, not a silent close.
  const std::string host = "Host: 127.0.0.1\r\n";
  // A single header value of 64 KiB exceeds the header limit, while the request below has small
  // headers and a body of 5,000,000 bytes.
  std::string longHeader = "GET /json HTTP/1.1\r\n" + host + "X-Big: " + std::string(64 * 1024, 'a') + "\r\n\r\n";
  EXPECT_EQ(RawExchange(port, longHeader).rfind("HTTP/1.1 431", 0), 0u);
  std::string bigBody =
      "POST /json HTTP/1.1\r\n" + host + "Content-Length: 5000000\r\n\r\n" + std::string(5000000, 'b');
  EXPECT_EQ(RawExchange(port, bigBody).rfind("HTTP/1.1 413", 0), 0u);

  // A reply of several MiB reaches the client as one frame.
  auto list = json::parse(HttpGet(port, "/json/list", "127.0.0.1").second);
  const std::string path = "/" + std::string(list[0]["id"]);
  std::string clientError;
  bool oneFrame = false;
  size_t length = 0;
  // The client sets this after writing its plain variables, and the join comes before they are
  // checked, so they need no lock.
  std::atomic<bool> done{false};
  std::thread client([&] {
    try {
      boost::asio::io_context ioc;
      websocket::stream<tcp::socket> ws(ioc);
      ws.next_layer().connect(
          tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
      ws.handshake("127.0.0.1", path);
      ws.write(boost::asio::buffer(
          json{{"id", 1}, {"method", "Runtime.evaluate"}, {"params", {{"expression", "'x'.repeat(6 * 1024 * 1024)"}}}}
              .dump()));
      // The first frame's header, read off the socket: FIN set and the whole message's length.
      tcp::socket& raw = ws.next_layer();
      // Two fixed bytes plus at most eight of extended length. Frames from a server are not
      // masked, so no key follows.
      uint8_t head[10];
      boost::asio::read(raw, boost::asio::buffer(head, 2));
      // The top bit is FIN and the low four bits are the opcode, 1 for text. A fragmented message
      // would begin with FIN clear.
      oneFrame = (head[0] & 0x80) != 0 && (head[0] & 0x0F) == 1;
      // Up to 125 this is the length itself; 126 means two more bytes hold it, 127 means eight,
      // both big-endian.
      length = head[1] & 0x7F;
      if (length == 126) {
        boost::asio::read(raw, boost::asio::buffer(head + 2, 2));
        length = (size_t{head[2]} << 8) | head[3];
      } else if (length == 127) {
        boost::asio::read(raw, boost::asio::buffer(head + 2, 8));
        length = 0;
        // For 6 MiB the last three bytes would be 60 00 00 in hex: 96, then 24576, then 6291456.
        for (int i = 2; i < 10; ++i) length = (length << 8) | head[i];
      }
      beast::error_code ec;
      // The payload is still unread and the stream never saw the header taken from under it, so
      // the close may fail; the result does not matter here.
      ws.close(websocket::close_code::normal, ec);
    } catch (const std::exception& e) {
      clientError = e.what();
    }
    // Outside the try block, so a failed client also ends the tick loop.
    done = true;
  });
  EXPECT_TRUE(TickUntil(env, [&] { return done.load(); })) << clientError;
  client.join();
  EXPECT_TRUE(oneFrame) << "the reply came in fragments; first of " << length << " bytes; " << clientError;
  // The repeated text alone is 6291456 bytes and the JSON around it adds more, hence strictly
  // greater.
  EXPECT_GT(length, 6u * 1024 * 1024);
}

TEST(ScriptDebugger, WaitEndsOnItsTimeLimitAndFailsWithoutADebugger) {
  auto loader = std::make_shared<MemoryLoader>();
  double now = 0;
  Platform::ScriptEnvOptions options;
  options.debugPort = 0;
  // The environment reads the test's variable as its clock, so the time limit is reached without
  // real waiting.
  options.clockMs = [&] { return now; };
  ScriptEnv env(loader, options);
  auto wait = env.WaitDebuggerAsync(10.0);
  DebuggerWait::State seen = DebuggerWait::State::Waiting;
  wait->OnDone([&](DebuggerWait::State s) { seen = s; });
  // The limit is 10 seconds, or 10000 ms on this clock: at 9999 the wait is still open, at 10000
  // it has ended.
  now = 9999;
  env.Tick();
  EXPECT_FALSE(wait->Done());
  now = 10000;
  env.Tick();
  EXPECT_EQ(wait->GetState(), DebuggerWait::State::TimedOut);
  EXPECT_EQ(seen, DebuggerWait::State::TimedOut);

  ScriptEnv plain(loader);
  EXPECT_EQ(plain.DebugPort(), -1);
  auto none = plain.WaitDebuggerAsync();
  // Without a debug port the wait has failed as soon as it is returned; no tick is needed.
  EXPECT_EQ(none->GetState(), DebuggerWait::State::Failed);
}

TEST(ScriptDebugger, APortInUseLeavesTheEnvironmentWithoutDebugger) {
  auto loader = std::make_shared<MemoryLoader>();
  Platform::ScriptEnvOptions options;
  options.debugPort = 0;
  ScriptEnv first(loader, options);
  LogCapture capture;
  // The first environment stays alive and holds this port, so the second cannot listen on it.
  options.debugPort = first.DebugPort();
  ScriptEnv second(loader, options);
  EXPECT_EQ(second.DebugPort(), -1);
  EXPECT_TRUE(capture.Has("no debugger on port"));
  // Losing the debugger is not fatal: the environment still runs scripts.
  EXPECT_EQ(second.EvalText("1 + 1"), "2");
}

}  // namespace
