// The stream parser over random receive-format tables, random splits of the stream, and scrambling on
// and off, fed the way the TCP stream feeds it (receive room, unscrambling of new bytes, the handshake's
// switch unscrambling and parsing what is left). Splitting must not change what is parsed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "network/common/CBuffer.h"
#include "network/common/CBufferMgr.h"
#include "network/rpc/RPCConnection.h"
#include "network/rpc/RPCStreamParser_NetworkThread.h"
#include "platform/engine/Log.h"

using namespace GameApp::Engine;

namespace {

// Stands in for the TCP stream: it notes the cipher that the parser asks for and leaves the switch
// itself to Run, which carries it out between two parses.
class SwitchRecorder : public Network::INetworkStream {
 public:
  // -1 means that no switch is waiting. A cipher is a uint8_t, so 0 to 255 are all real requests
  // and cipher 0 still counts as one.
  int pending = -1;
  int32_t GetStreamId() const override { return 1; }
  // Nothing is sent, so the buffer goes straight back to the manager.
  void Send(Common::CBufferPtr data) override { Common::CBufferMgr::Inst().ReleaseBuffer(data); }
  void Shutdown() override {}
  void CloseRecv() override {}
  void SetNetworkEncryptCipher(uint8_t cipher) override { pending = cipher; }
  void DropSend(bool) override {}
  bool IsSendClosed() const override { return false; }
  bool IsRecClosed() const override { return false; }
};

struct Reader {
  const uint8_t* p;
  size_t n;
  // Past the end it gives 0, so a short input still yields a complete set of settings.
  uint8_t Byte() {
    if (!n) return 0;
    --n;
    return *p++;
  }
};

struct Outcome {
  bool failed = false;
  std::vector<std::string> messages;  // id and values, printed
};

std::string Describe(const Network::NetworkMessage& m) {
  if (auto* lua = m.Get<RPC::LuaRPC>()) {
    std::string s = std::to_string(lua->id) + ":" + std::to_string(lua->len);
    if (lua->datas)
      for (const auto& v : *lua->datas) {
        // The kind goes in front of the value, so a number and a string with the same digits print
        // differently.
        s += "|" + std::to_string(static_cast<int>(v.GetKind()));
        if (auto* t = v.TryGet<std::string>()) s += *t;
        if (auto* b = v.TryGet<Platform::ScriptBytes>()) s += std::string(b->Bytes(), b->Bytes() + b->Size());
        if (v.IsNumber()) s += std::to_string(v.AsDouble());
      }
    return s;
  }
  // Messages of other types are reduced to one word, so for them the comparison sees just their
  // number and their place in the order.
  return "engine";
}

// Feeds `stream` in the given chunks like the TCP stream does.
Outcome Run(RPC::RPCConnection& conn, const std::vector<uint8_t>& stream, const std::vector<size_t>& chunks,
            bool encryptFromStart, uint8_t startKey) {
  // Each run has its own recorder, parser and buffer; the connection with its format table is
  // shared by both runs.
  Outcome out;
  auto recorder = std::make_shared<SwitchRecorder>();
  auto parser = conn.CreateStreamParser(recorder);
  Common::CBuffer buffer(Common::CBuffer::DEFAULT_BUFFER_SIZE, Common::CBuffer::MAX_BUFFER_SIZE);
  bool encrypt = encryptFromStart;
  uint8_t key = startKey;
  // Clears whatever the recorder noted during this call, so that pending again means a switch
  // asked for while parsing.
  if (encrypt) parser->SwitchEncrypt(startKey), recorder->pending = -1;
  // Returns false when the parser gives no list or throws. Messages from earlier passes stay in
  // out.
  auto parse = [&]() -> bool {
    for (;;) {
      try {
        auto list = parser->RPCParser(buffer);
        if (!list) return false;
        for (auto& m : *list) out.messages.push_back(Describe(m));
      } catch (const std::exception&) {
        return false;
      }
      // Once encrypt is set a further request is ignored, so the loop makes at most two passes.
      if (recorder->pending < 0 || encrypt) return true;
      // The stream's switch: unscramble what is left and parse it at once.
      encrypt = true;
      key = static_cast<uint8_t>(recorder->pending);
      recorder->pending = -1;
      if (buffer.DataLength() == 0) return true;
      // These bytes arrived before the switch and skipped the unscrambling below, so it is done
      // here, once, before the second pass.
      buffer.Decrypt(buffer.DataLength(), key);
    }
  };
  size_t at = 0;
  for (size_t c : chunks) {
    while (c > 0 && at < stream.size()) {
      int32_t room = buffer.ReserveRecvRoom(static_cast<int32_t>(c));
      if (room <= 0) std::abort();  // inputs are far below the limit
      // Limited by the room, the rest of the chunk and the rest of the stream: with room 16, chunk
      // 64 and 10 bytes left, it copies 10.
      size_t n = std::min({static_cast<size_t>(room), c, stream.size() - at});
      std::copy(stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(at + n), buffer.WritePtr());
      buffer.moveWriteIndex(static_cast<int32_t>(n));
      // Covers just the n new bytes. What an earlier parse left in the buffer is already plain,
      // and a second pass would garble it.
      if (encrypt) buffer.Decrypt(static_cast<int32_t>(n), key);
      at += n;
      c -= n;
      if (!parse()) {
        out.failed = true;
        return out;
      }
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Platform::Log::SetOutput([](Platform::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char kAlphabet[] = "bcChHiIfdsSAU ,x";
  Reader r{data, size};
  const uint8_t flags = r.Byte();
  const uint8_t key = r.Byte();
  RPC::RPCConnection conn;
  const int entries = r.Byte() % 8;
  for (int e = 0; e < entries; ++e) {
    // Gives ids from 100 to 10199, which fit the int16_t cast below. The same id can come up
    // twice.
    const uint16_t id = static_cast<uint16_t>(100 + (r.Byte() | (r.Byte() << 8)) % 10100);
    std::string format;
    const int len = r.Byte() % 10;
    // The - 1 leaves out the terminating NUL, so each byte picks one of 16 characters.
    for (int i = 0; i < len; ++i) format.push_back(kAlphabet[r.Byte() % (sizeof kAlphabet - 1)]);
    // At most the first entry is a handshake, and its format then starts with "i", so an integer
    // comes first.
    const bool handshake = e == 0 && (flags & 2);
    try {
      conn.AddUnPackFunc(static_cast<int16_t>(id), "Fuzz", handshake ? "HandShakeOk" : "F",
                         handshake ? "i" + format : format);
    } catch (const std::exception&) {
    }
  }
  std::vector<size_t> chunks;
  const int splits = r.Byte() % 16;
  for (int i = 0; i < splits; ++i) chunks.push_back(1 + r.Byte() % 64);
  std::vector<uint8_t> stream(r.p, r.p + r.n);
  // Longer than the whole stream, so the rest is fed however little the random chunks cover; Run
  // stops at the stream's end.
  chunks.push_back(stream.size() + 1);
  const bool encrypt = flags & 1;
  Outcome split = Run(conn, stream, chunks, encrypt, key);
  Outcome whole = Run(conn, stream, {stream.size() + 1}, encrypt, key);
  // Compared when both runs got through; a run that failed stopped early and may hold fewer
  // messages.
  if (!split.failed && !whole.failed && split.messages != whole.messages) std::abort();
  return 0;
}
