// End-to-end: scripts switch the protocol-editor client on (JsEntry.setTestClient); it connects to a
// test editor on a free port of 127.0.0.1 (the endpoint override GH_PROTO_EDITOR: the build's fixed
// port may be in use by any other run on the machine), and the editor's "d" frames reach the
// scripts' SendProto2Server, whose answer goes back as an "m" frame.
#include <gtest/gtest.h>

#include "devtools/testing/TestEditor.h"
#include "tests/startup/EndToEndSupport.h"

namespace {

using namespace e2e;
using testing_editor::TestEditor;

TEST(EditorEndToEnd, UpdateTestClientDrivesTheProtocolEditorLink) {
  TestEditor editor;
  Road road("editor");
  WriteText(road.package / "res/JavaScript/main-entry.mjs", R"(
const { WynLorrikClient } = host.ProtoEditor.Client;
export function mainEntry(jsEntry) {
  jsEntry.setTestClient(true);
  let got = 0;
  jsEntry.JsUpdate = () => {
    const client = WynLorrikClient.instance;
    if (!client || client.SendProto2Server) return;
    client.SendProto2Server = (opcode, json) => {
      console.log("[editor-test] proto " + opcode + " " + json);
      if (++got === 2) client.sendMsg("m", 1001, JSON.stringify({ a: 1 }), "Ping");
    };
  };
}
)");
  auto host = StartHost(
      road,
      {"--consent", "accept", "--debug-wait", "off", "--debug-port", std::to_string(FreePort()), "--seconds", "30"},
      {"GH_PROTO_EDITOR=127.0.0.1:" + std::to_string(editor.Port())});
  ASSERT_TRUE(editor.Accept(std::chrono::seconds(20)));
  std::vector<uint8_t> hello = editor.Read(26);
  EXPECT_EQ(std::string(hello.begin(), hello.end()), std::string("k\x15\0\0\0", 5) + R"({"name":"wyn_lorrik"})");
  std::vector<uint8_t> frames = TestEditor::DataFrame(7, R"({"hp":10})");
  std::vector<uint8_t> second = TestEditor::DataFrame(7, R"({"hp":"满"})");
  frames.push_back('p');
  frames.insert(frames.end(), second.begin(), second.end());
  editor.Send(frames);

  std::vector<uint8_t> answer = editor.Read(35, std::chrono::seconds(20));
  EXPECT_EQ(std::string(answer.begin(), answer.end()),
            std::string("m\x1a\0\0\0\xe9\x03\0\0", 9) + R"({"a":1,"protoName":"Ping"})");
  host->Stop();
  HostRun run;
  run.lines = host->Lines();
  int first = run.Find("[editor-test] proto 7 {\"hp\":10}");
  int next = run.Find("[editor-test] proto 7 {\"hp\":\"满\"}", first);
  EXPECT_TRUE(first >= 0 && next > first) << run.Dump();
  EXPECT_TRUE(run.Has("info: send data: {\"hp\":10}")) << run.Dump();
  EXPECT_TRUE(run.Has("info: this.sendStr len =7 data.Value ={\"hp\":10}")) << run.Dump();
  EXPECT_TRUE(run.Has("ping msg")) << run.Dump();
}

}  // namespace
