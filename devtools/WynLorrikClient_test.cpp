#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devtools/WynLorrikClient.h"
#include "devtools/testing/TestEditor.h"
#include "platform/engine/Log.h"

namespace ProtoEditor::Client {
namespace {

using testing_editor::RefusingPort;
using testing_editor::TestEditor;
using testing_editor::WaitFor;

// Sets the editor endpoint override for one test; the previous value comes back at the end.
class ScopedEndpoint {
 public:
  explicit ScopedEndpoint(const std::string& value) {
    if (const char* old = std::getenv(EditorEndpoint::OVERRIDE_VARIABLE)) m_old = old;
    ::setenv(EditorEndpoint::OVERRIDE_VARIABLE, value.c_str(), 1);
  }
  ~ScopedEndpoint() {
    if (m_old)
      ::setenv(EditorEndpoint::OVERRIDE_VARIABLE, m_old->c_str(), 1);
    else
      ::unsetenv(EditorEndpoint::OVERRIDE_VARIABLE);
  }
  ScopedEndpoint(const ScopedEndpoint&) = delete;
  ScopedEndpoint& operator=(const ScopedEndpoint&) = delete;

 private:
  std::optional<std::string> m_old;
};

// Captures the client's notice lines and the engine log for one test.
class WynLorrikClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WynLorrikClient::SetNoticeOutput([this](std::string_view line) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_notices.emplace_back(line);
    });
    Platform::Log::SetOutput([this](Platform::LogLevel level, std::string_view line) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_log.push_back(std::string(Platform::LogLevelName(level)) + ": " + std::string(line));
    });
  }
  void TearDown() override {
    WynLorrikClient::instance.reset();
    WynLorrikClient::SetNoticeOutput(nullptr);
    Platform::Log::ResetOutput();
  }
  std::vector<std::string> Notices() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_notices;
  }
  std::vector<std::string> LogLines() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log;
  }
  // A client linked to `editor`, with its hello read off the wire.
  std::shared_ptr<WynLorrikClient> Linked(TestEditor& editor, std::vector<uint8_t>* hello = nullptr) {
    auto client = std::make_shared<WynLorrikClient>("127.0.0.1", editor.Port(), 0);
    EXPECT_TRUE(editor.Accept());
    std::vector<uint8_t> h = editor.Read(26);
    if (hello) *hello = h;
    EXPECT_TRUE(WaitFor([&] { return client->clientSocket->Connected(); }));
    return client;
  }

  std::mutex m_mutex;
  std::vector<std::string> m_notices;
  std::vector<std::string> m_log;
};

TEST_F(WynLorrikClientTest, SendsHelloOfTwentySixBytes) {
  TestEditor editor;
  std::vector<uint8_t> hello;
  auto client = Linked(editor, &hello);
  std::string expected = std::string("k\x15\0\0\0", 5) + R"({"name":"wyn_lorrik"})";
  EXPECT_EQ(std::string(hello.begin(), hello.end()), expected);
  EXPECT_TRUE(editor.Quiet());
}

TEST_F(WynLorrikClientTest, SendMsgFramesCompactJsonWithProtoName) {
  TestEditor editor;
  auto client = Linked(editor);
  client->sendMsg("m", 1001, R"({ "a" : 1 })", std::string("Ping"));
  std::vector<uint8_t> frame = editor.Read(35);
  std::string expected = std::string("m\x1a\0\0\0\xe9\x03\0\0", 9) + R"({"a":1,"protoName":"Ping"})";
  EXPECT_EQ(std::string(frame.begin(), frame.end()), expected);
  // An existing member keeps its place; non-ASCII text stays UTF-8.
  client->sendMsg("n", -1, R"({"protoName":"x","b":"你"})", std::string("P"));
  std::string json = R"({"protoName":"P","b":"你"})";
  std::vector<uint8_t> second = editor.Read(9 + json.size());
  EXPECT_EQ(std::string(second.begin() + 9, second.end()), json);
  EXPECT_EQ(second[0], 'n');
  EXPECT_EQ(second[5], 0xff);
  EXPECT_TRUE(Notices().empty());
}

TEST_F(WynLorrikClientTest, RefusedSendsWriteOneNoticeAndSendNothing) {
  TestEditor editor;
  auto client = Linked(editor);
  struct Case {
    std::string type, msg;
    std::optional<std::string> protoName;
    std::string notice;
  } cases[] = {
      {"x", R"({"a":1})", "P", "Unsupported message types! message type only support 'm' or 'n'!"},
      {"mm", R"({"a":1})", "P", "Unsupported message types! message type only support 'm' or 'n'!"},
      {"m", R"({"a":1})", "", "Invalid protoName! opcode: 12"},
      {"n", R"({"a":1})", std::nullopt, "Invalid protoName! opcode: 12"},
      {"m", "null", "P", "ERROR! send msg err! ex msg: msg is not a JSON object"},
      {"m", "[1]", "P", "ERROR! send msg err! ex msg: msg is not a JSON object"},
  };
  for (const auto& c : cases) {
    client->sendMsg(c.type, 12, c.msg, c.protoName);
    ASSERT_FALSE(Notices().empty());
    EXPECT_EQ(Notices().back(), c.notice) << c.type << " " << c.msg;
  }
  client->sendMsg("m", 12, "", std::string("P"));  // not JSON: the parser's message follows the prefix
  EXPECT_EQ(Notices().back().rfind("ERROR! send msg err! ex msg: ", 0), 0u);
  EXPECT_EQ(Notices().size(), std::size(cases) + 1);
  EXPECT_TRUE(editor.Quiet());
}

TEST_F(WynLorrikClientTest, SendBeforeLinkFailsAsUnconnected) {
  RefusingPort refusing;
  const uint16_t unused = refusing.Port();
  WynLorrikClient client("127.0.0.1", unused, 0);  // nothing listens there
  client.sendMsg("m", 5, R"({"a":1})", std::string("P"));
  EXPECT_EQ(Notices().back(), "ERROR! send msg err! ex msg: The socket is not connected");
  EXPECT_TRUE(WaitFor([&] { return client.ConnectFailed(); }));
  bool logged = false;
  for (const auto& line : LogLines())
    logged |= line.rfind("error: [WynLorrikClient] connect to 127.0.0.1:" + std::to_string(unused), 0) == 0;
  EXPECT_TRUE(logged);
}

TEST_F(WynLorrikClientTest, ReceivesFramesInPiecesAndDeliversInArrivalOrder) {
  TestEditor editor;
  auto client = Linked(editor);
  std::vector<uint8_t> first = TestEditor::DataFrame(7, R"({"x":1})");
  std::vector<uint8_t> second = TestEditor::DataFrame(7, R"({"x":"二"})");
  std::vector<uint8_t> stream = first;
  stream.push_back('p');
  stream.push_back('?');
  std::vector<uint8_t> empty = TestEditor::DataFrame(9, "");
  stream.insert(stream.end(), empty.begin(), empty.end());
  stream.insert(stream.end(), second.begin(), second.end());
  for (size_t i = 0; i < stream.size(); i += 3) {
    editor.Send(std::vector<uint8_t>(stream.begin() + i, stream.begin() + std::min(i + 3, stream.size())));
    ::usleep(200);
  }
  ASSERT_TRUE(WaitFor([&] { return client->GetSendStr() && client->GetSendStr()->size() == 2; }));
  WynLorrikClient::SendTable table = *client->GetSendStr();
  EXPECT_EQ(table[0], std::make_pair(std::string("7_1"), std::string(R"({"x":1})")));
  EXPECT_EQ(table[1], std::make_pair(std::string("7_2"), std::string(R"({"x":"二"})")));
  EXPECT_EQ(client->GetSendCount(), 2);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"ping msg", "WARN! empty msg. opcode: 9"}));

  std::vector<std::pair<int32_t, std::string>> delivered;
  client->SendProto2Server = [&](int32_t op, const std::string& json) { delivered.emplace_back(op, json); };
  client->UpdateSend();
  EXPECT_EQ(delivered, (std::vector<std::pair<int32_t, std::string>>{{7, R"({"x":1})"}, {7, R"({"x":"二"})"}}));
  EXPECT_TRUE(client->GetSendStr()->empty());
  auto log = LogLines();
  EXPECT_NE(std::find(log.begin(), log.end(), "info: send data: {\"x\":1}"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "info: this.sendStr len =7 data.Value ={\"x\":1}"), log.end());
}

TEST_F(WynLorrikClientTest, CallbackErrorKeepsEveryEntryForTheNextCall) {
  TestEditor editor;
  auto client = Linked(editor);
  client->SetSendStr(WynLorrikClient::SendTable{{"1_1", "a"}, {"2_2", "b"}});
  int calls = 0;
  client->SendProto2Server = [&](int32_t op, const std::string&) {
    ++calls;
    if (op == 2) throw std::runtime_error("script error");
  };
  EXPECT_THROW(client->UpdateSend(), std::runtime_error);
  EXPECT_EQ(client->GetSendStr()->size(), 2u);
  client->SendProto2Server = [&](int32_t, const std::string&) { ++calls; };
  client->UpdateSend();
  EXPECT_EQ(calls, 4);  // "1_1" delivered twice
  EXPECT_TRUE(client->GetSendStr()->empty());

  // Without a callback the entries are removed too; a key that is not an int raises and keeps them.
  client->SendProto2Server = nullptr;
  client->SetSendStr(WynLorrikClient::SendTable{{"3_1", "c"}});
  client->UpdateSend();
  EXPECT_TRUE(client->GetSendStr()->empty());
  client->SetSendStr(WynLorrikClient::SendTable{{"x_1", "c"}});
  client->SendProto2Server = [&](int32_t, const std::string&) { ++calls; };
  EXPECT_THROW(client->UpdateSend(), std::invalid_argument);
  EXPECT_EQ(client->GetSendStr()->size(), 1u);
}

TEST_F(WynLorrikClientTest, CounterWrapsToZero) {
  TestEditor editor;
  auto client = Linked(editor);
  client->SetSendCount(WynLorrikClient::MAX_SEND_COUNT - 1);
  editor.Send(TestEditor::DataFrame(4, "1"));
  editor.Send(TestEditor::DataFrame(4, "2"));
  ASSERT_TRUE(WaitFor([&] { return client->GetSendStr() && client->GetSendStr()->size() == 2; }));
  EXPECT_EQ((*client->GetSendStr())[0].first, "4_10000000");
  EXPECT_EQ((*client->GetSendStr())[1].first, "4_0");
}

TEST_F(WynLorrikClientTest, EditorCloseEndsTheLinkQuietly) {
  TestEditor editor;
  auto client = Linked(editor);
  editor.Send(TestEditor::DataFrame(3, "{}"));
  ASSERT_TRUE(WaitFor([&] { return client->GetSendStr().has_value(); }));
  editor.CloseClient();
  ASSERT_TRUE(WaitFor([&] { return client->LinkEnded(); }));
  EXPECT_FALSE(client->ConnectFailed());
  int calls = 0;
  client->SendProto2Server = [&](int32_t, const std::string&) { ++calls; };
  client->UpdateSend();
  EXPECT_EQ(calls, 1);
  client->sendMsg("m", 1, "{}", std::string("P"));  // the peer is gone: at most one error line
  EXPECT_LE(Notices().size(), 1u);
}

TEST_F(WynLorrikClientTest, DestroyingALinkedClientEndsItsThread) {
  TestEditor editor;
  auto client = Linked(editor);
  client.reset();                                                 // joins the link thread blocked in its receive
  EXPECT_EQ(editor.Read(1, std::chrono::seconds(5)).size(), 0u);  // the editor sees the close
}

TEST_F(WynLorrikClientTest, ConstructorRefusesBadAddresses) {
  EXPECT_THROW(WynLorrikClient("localhost", 1, 0), std::invalid_argument);
  EXPECT_THROW(WynLorrikClient("1.2.3", 1, 0), std::invalid_argument);
  EXPECT_THROW(WynLorrikClient("::1", 1, 0), std::invalid_argument);
  EXPECT_THROW(WynLorrikClient("127.0.0.1", 70000, 0), std::out_of_range);
}

TEST_F(WynLorrikClientTest, GetInstanceReplacesAFailedClientOnly) {
  RefusingPort refusing;
  auto failed = std::make_shared<WynLorrikClient>("127.0.0.1", refusing.Port(), 0);
  ASSERT_TRUE(WaitFor([&] { return failed->ConnectFailed(); }));
  WynLorrikClient::instance = failed;
  // The fresh client links to this test's own editor, never to whatever listens on the build's port.
  TestEditor fresher;
  ScopedEndpoint endpoint("127.0.0.1:" + std::to_string(fresher.Port()));
  auto fresh = WynLorrikClient::GetInstance();
  EXPECT_NE(fresh, failed);
  EXPECT_EQ(WynLorrikClient::instance, fresh);
  ASSERT_TRUE(fresher.Accept());
  EXPECT_EQ(fresher.Read(26).size(), 26u);
  EXPECT_EQ(WynLorrikClient::GetInstance(), fresh);  // linked: kept

  TestEditor editor;
  auto linked = Linked(editor);
  WynLorrikClient::instance = linked;
  editor.CloseClient();
  ASSERT_TRUE(WaitFor([&] { return linked->LinkEnded(); }));
  EXPECT_EQ(WynLorrikClient::GetInstance(), linked);  // an ended client stays: no reconnect
}

TEST(EditorEndpointTest, BuildSettingsUnlessTheEnvironmentOverrides) {
  {
    ScopedEndpoint cleared("");
    EditorEndpoint e = EditorEndpoint::Current();
    EXPECT_EQ(e.address, "127.0.0.1");
    EXPECT_EQ(e.port, 31470);
  }
  {
    ScopedEndpoint set("127.0.0.1:40001");
    EditorEndpoint e = EditorEndpoint::Current();
    EXPECT_EQ(e.address, "127.0.0.1");
    EXPECT_EQ(e.port, 40001);
  }
  for (const char* bad : {"127.0.0.1", "127.0.0.1:", ":5", "127.0.0.1:x", "127.0.0.1:70000", "127.0.0.1:-1",
                          "127.0.0.1:+5", "127.0.0.1:5 "}) {
    ScopedEndpoint set(bad);
    EXPECT_THROW(EditorEndpoint::Current(), std::invalid_argument) << bad;
  }
  ScopedEndpoint host("localhost:5");  // the address is checked where a client is made
  WynLorrikClient::instance.reset();
  EXPECT_THROW(WynLorrikClient::GetInstance(), std::invalid_argument);
}

}  // namespace
}  // namespace ProtoEditor::Client
