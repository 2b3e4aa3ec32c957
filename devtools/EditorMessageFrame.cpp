#include "devtools/EditorMessageFrame.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/TextCodec.h"

namespace ProtoEditor::Client {
namespace {

// Room kept for the next frame's body once a frame is done.
constexpr size_t kKeepBytes = 64 * 1024;

void PutInt32(std::vector<uint8_t>& out, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

int32_t GetInt32(const uint8_t* p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(v);
}

}  // namespace

std::vector<uint8_t> EditorMessageFrame::Hello(std::string_view json) {
  std::vector<uint8_t> out;
  out.reserve(json.size() + 5);
  out.push_back('k');
  PutInt32(out, static_cast<int32_t>(json.size()));
  out.insert(out.end(), json.begin(), json.end());
  return out;
}

std::vector<uint8_t> EditorMessageFrame::Message(char type, int32_t opcode, std::string_view json) {
  std::vector<uint8_t> out;
  out.reserve(json.size() + 9);
  out.push_back(static_cast<uint8_t>(type));
  PutInt32(out, static_cast<int32_t>(json.size()));
  PutInt32(out, opcode);
  out.insert(out.end(), json.begin(), json.end());
  return out;
}

bool EditorFrameReader::Feed(const uint8_t* bytes, size_t n) {
  size_t i = 0;
  while (i < n && !m_broken) {
    switch (m_state) {
      case State::Type: {
        uint8_t type = bytes[i++];
        if (type == 'p') {
          if (m_events.onPing) m_events.onPing();
        } else if (type == 'd') {
          m_headerHave = 0;
          m_state = State::Header;
        }
        break;
      }
      case State::Header: {
        size_t take = std::min(n - i, sizeof(m_header) - m_headerHave);
        std::memcpy(m_header + m_headerHave, bytes + i, take);
        m_headerHave += take;
        i += take;
        if (m_headerHave < sizeof(m_header)) break;
        m_length = GetInt32(m_header);
        m_opcode = GetInt32(m_header + 4);
        if (m_length <= 0) {
          m_state = State::Type;
          if (m_events.onEmpty) m_events.onEmpty(m_opcode);
        } else if (m_length > EditorMessageFrame::MAX_JSON_BYTES) {
          m_broken = true;
        } else {
          // The body grows as its bytes arrive: a header alone must not make the reader hold what it
          // claims (up to MAX_JSON_BYTES).
          m_body.clear();
          m_state = State::Body;
        }
        break;
      }
      case State::Body: {
        size_t take = std::min(n - i, static_cast<size_t>(m_length) - m_body.size());
        m_body.append(reinterpret_cast<const char*>(bytes + i), take);
        i += take;
        if (m_body.size() < static_cast<size_t>(m_length)) break;
        m_state = State::Type;
        std::string json = Platform::SanitizeUtf8(m_body);
        if (m_body.capacity() > kKeepBytes)
          std::string().swap(m_body);  // a large frame does not keep its memory
        else
          m_body.clear();
        if (m_events.onMessage) m_events.onMessage(m_opcode, std::move(json));
        break;
      }
    }
  }
  return !m_broken;
}

}  // namespace ProtoEditor::Client
