#pragma once
// Test helpers: a stream owner that records its events, and simple parsers. Not part of the product.
#include <functional>
#include <string>
#include <vector>

#include "network/net/INetworkStream_MainThread.h"

namespace GameApp::Engine::Network::Testing {

class RecordingHandler : public INetworkStreamHandler_MainThread {
 public:
  std::vector<std::string> events;
  std::vector<NetworkMessage> messages;
  // Runs inside the lost-connection callback.
  std::function<void(INetworkStream&)> onLost;

  void OnConnected(INetworkStream&) override { events.push_back("connected"); }
  void OnConnectFailed(INetworkStream& s) override {
    events.push_back("connect failed");
    if (onLost) onLost(s);
  }
  void OnDisconnected(INetworkStream& s) override {
    events.push_back("disconnected");
    if (onLost) onLost(s);
  }
  void OnDataReceived(INetworkStream&, NetworkMessage m) override {
    events.push_back("data");
    messages.push_back(std::move(m));
  }
  int Count(const std::string& e) const {
    int n = 0;
    for (auto& x : events) n += x == e;
    return n;
  }
  // The bytes of every message, joined (messages made by ChunkParser).
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out;
    for (auto& m : messages) {
      const auto& rpc = std::get<RPC::LuaRPC>(m);
      const auto& b = (*rpc.datas)[0].Get<Platform::ScriptBytes>();
      out.insert(out.end(), b.Bytes(), b.Bytes() + b.Size());
    }
    return out;
  }
};

// Splits the stream into messages of `size` bytes (the last bytes wait until a whole chunk is there);
// a chunk starting with the byte `poison` makes the stream unparsable.
class ChunkParser : public INetworkStreamParser_NetworkThread {
 public:
  explicit ChunkParser(int size, int poison = -1) : m_Size(size), m_Poison(poison) {}
  std::optional<NetworkMessageList> RPCParser(Common::CBuffer& buffer) override {
    NetworkMessageList list;
    while (buffer.DataLength() >= m_Size) {
      if (m_Poison >= 0 && buffer.ReadPtr()[0] == m_Poison) return std::nullopt;
      RPC::LuaRPC rpc;
      rpc.id = 100;
      rpc.len = m_Size;
      rpc.datas.emplace();
      rpc.datas->push_back(Platform::ScriptBytes(buffer.ReadPtr(), static_cast<size_t>(m_Size)));
      buffer.Skip(m_Size);
      list.push_back(std::move(rpc));
    }
    return list;
  }

 private:
  int m_Size;
  int m_Poison;
};

}  // namespace GameApp::Engine::Network::Testing
