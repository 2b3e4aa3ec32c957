#include "devtools/bindings.h"

#include "devtools/ConsoleBindings.h"
#include "devtools/WynLorrikClient.h"
#include "platform/script/Binder.h"

namespace {

using ProtoEditor::Client::EditorSocket;
using ProtoEditor::Client::WynLorrikClient;

// The received-message table as the scripts see it: [key, json] pairs in arrival order, or null
// before it is made.
using ScriptTable = std::optional<std::vector<std::vector<std::string>>>;

ScriptTable ToScript(const std::optional<WynLorrikClient::SendTable>& table) {
  if (!table) return std::nullopt;
  std::vector<std::vector<std::string>> out;
  out.reserve(table->size());
  for (const auto& [key, json] : *table) out.push_back({key, json});
  return out;
}

std::optional<WynLorrikClient::SendTable> FromScript(const ScriptTable& table) {
  if (!table) return std::nullopt;
  WynLorrikClient::SendTable out;
  for (const auto& pair : *table) {
    if (pair.size() != 2) throw std::invalid_argument("sendStr: each entry is [key, json]");
    out.emplace_back(pair[0], pair[1]);
  }
  return out;
}

void BindWynLorrikClient(Platform::Binder& b) {
  b.Class<EditorSocket>("ProtoEditor.Client.EditorSocket")
      .ReadonlyProperty("Connected", &EditorSocket::Connected)
      .ReadonlyProperty("Handle", &EditorSocket::Descriptor);
  b.Class<WynLorrikClient>("ProtoEditor.Client.WynLorrikClient")
      .Constructor<std::string, int32_t, int32_t>()
      .StaticMethod("GetInstance", &WynLorrikClient::GetInstance)
      .StaticProperty(
          "instance", [] { return WynLorrikClient::instance; },
          [](std::shared_ptr<WynLorrikClient> client) { WynLorrikClient::instance = std::move(client); })
      .ReadonlyStaticProperty("CUR_CLIENT", [] { return std::string(WynLorrikClient::CUR_CLIENT); })
      .Method("sendMsg", &WynLorrikClient::sendMsg)
      .Method("UpdateSend", &WynLorrikClient::UpdateSend)
      .Field("clientSocket", &WynLorrikClient::clientSocket)
      .Field("SendProto2Server", &WynLorrikClient::SendProto2Server)
      .Property(
          "sendStr", [](const WynLorrikClient& c) { return ToScript(c.GetSendStr()); },
          [](WynLorrikClient& c, ScriptTable table) { c.SetSendStr(FromScript(table)); })
      .Property("sendCount", &WynLorrikClient::GetSendCount, &WynLorrikClient::SetSendCount);
}

}  // namespace

void RegisterDevtoolsBindings(Platform::Binder& binder) {
  BindWynLorrikClient(binder);
  RegisterConsoleBindings(binder);
}
