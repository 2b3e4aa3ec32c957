#pragma once
// Test helpers: a stream owner that records its events, and simple parsers. Not part of the product.
#include <functional>
#include <string>
#include <vector>

#include "network/net/INetworkStreamHandler_MainThread.h"
#include "network/net/INetworkStreamParser_NetworkThread.h"

namespace GameApp::Engine::Network::Testing {

// The message ChunkParser makes: the chunk's bytes.
struct Chunk {
  std::vector<uint8_t> bytes;
};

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
  void OnDataReceived(INetworkStream&, NetworkMessage&& m) override {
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
      const auto& b = m.Get<Chunk>()->bytes;
      out.insert(out.end(), b.begin(), b.end());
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
      list.push_back(Chunk{std::vector<uint8_t>(buffer.ReadPtr(), buffer.ReadPtr() + m_Size)});
      buffer.Skip(m_Size);
    }
    return list;
  }

 private:
  int m_Size;
  int m_Poison;
};

}  // namespace GameApp::Engine::Network::Testing
