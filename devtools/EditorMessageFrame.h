#pragma once
// The protocol-editor link's wire format. Frames follow each other with no separator; integers are
// little-endian int32:
//   "k" N json        hello (client to editor)
//   "m"|"n" N op json  a script message (client to editor)
//   "p"                ping (editor to client)
//   "d" N op [json]    a message for the scripts (editor to client); no json when N <= 0
// Any other type byte from the editor is skipped and the next byte read as a new type.
// Thread-compatible: a reader belongs to the one thread that feeds it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ProtoEditor::Client {

struct EditorMessageFrame {
  // Largest JSON body accepted from the editor. The format sets none; a length beyond this is taken for
  // a broken stream (the link cannot resynchronise) rather than allocated.
  static constexpr int32_t MAX_JSON_BYTES = 64 * 1024 * 1024;

  // "k", N, then the N bytes of json.
  static std::vector<uint8_t> Hello(std::string_view json);
  // type letter, N, opcode, then the N bytes of json: N + 9 bytes.
  static std::vector<uint8_t> Message(char type, int32_t opcode, std::string_view json);
};

// Incremental decoder of the editor-to-client direction: bytes go in as they arrive, in any split,
// and each complete frame comes out as one event.
class EditorFrameReader {
 public:
  struct Events {
    std::function<void()> onPing;
    std::function<void(int32_t opcode)> onEmpty;                      // "d" with N <= 0
    std::function<void(int32_t opcode, std::string json)> onMessage;  // "d" with its json (valid UTF-8)
  };

  explicit EditorFrameReader(Events events) : m_events(std::move(events)) {}

  // Feeds bytes. Returns false once the stream is broken (a length above MAX_JSON_BYTES); then nothing
  // more is decoded.
  bool Feed(const uint8_t* bytes, size_t n);
  bool Broken() const { return m_broken; }
  // Bytes held for the frame being read (its body grows with the data, never with what the header
  // claims).
  size_t HeldBytes() const { return m_body.capacity(); }

 private:
  enum class State { Type, Header, Body };
  Events m_events;
  State m_state = State::Type;
  uint8_t m_header[8] = {};
  size_t m_headerHave = 0;
  int32_t m_length = 0;
  int32_t m_opcode = 0;
  std::string m_body;
  bool m_broken = false;
};

}  // namespace ProtoEditor::Client
