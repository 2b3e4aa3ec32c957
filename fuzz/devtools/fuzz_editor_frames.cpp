// The protocol-editor frame reader over arbitrary bytes. The first 8 bytes seed the split points; the
// rest is the stream. Checks: the same stream decodes to the same events whether fed whole or in
// random pieces (empty pieces included); every decoded json is valid UTF-8 within the size limit; a
// decoded message encodes back to a frame that decodes to itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "devtools/EditorMessageFrame.h"
#include "platform/engine/TextCodec.h"

using ProtoEditor::Client::EditorFrameReader;
using ProtoEditor::Client::EditorMessageFrame;

namespace {

struct Recorder {
  std::string log;
  EditorFrameReader::Events Events() {
    EditorFrameReader::Events e;
    e.onPing = [this] { log += "p;"; };
    e.onEmpty = [this](int32_t opcode) { log += "e" + std::to_string(opcode) + ";"; };
    e.onMessage = [this](int32_t opcode, std::string json) {
      if (json.empty() || json.size() > static_cast<size_t>(EditorMessageFrame::MAX_JSON_BYTES)) std::abort();
      if (!Platform::IsValidUtf8(json)) std::abort();  // not valid UTF-8
      log += "m" + std::to_string(opcode) + ":" + std::to_string(json.size()) + ":" + json + ";";
    };
    return e;
  }
};

void CheckRoundTrip(int32_t opcode, const std::string& json) {
  int messages = 0;
  EditorFrameReader::Events e;
  e.onPing = [] { std::abort(); };
  e.onEmpty = [](int32_t) { std::abort(); };
  e.onMessage = [&](int32_t op, std::string again) {
    if (op != opcode || again != json) std::abort();
    ++messages;
  };
  EditorFrameReader reader(std::move(e));
  auto frame = EditorMessageFrame::Message('d', opcode, json);
  if (!reader.Feed(frame.data(), frame.size()) || messages != 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint64_t seed = 0;
  const size_t seedBytes = size < 8 ? size : 8;
  std::memcpy(&seed, data, seedBytes);
  const uint8_t* stream = data + seedBytes;
  const size_t n = size - seedBytes;

  Recorder whole, pieces;
  EditorFrameReader wholeReader(whole.Events()), piecesReader(pieces.Events());
  const bool wholeOk = wholeReader.Feed(stream, n);
  bool piecesOk = true;
  for (size_t i = 0; i <= n;) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    size_t take = static_cast<size_t>(seed >> 59);  // 0..31
    if (take > n - i) take = n - i;
    piecesOk = piecesReader.Feed(stream + i, take);
    if (i == n) break;
    i += take;
  }
  if (wholeOk != piecesOk || wholeReader.Broken() != piecesReader.Broken() || whole.log != pieces.log) std::abort();

  // Every message decoded from the stream survives an encode and decode unchanged.
  EditorFrameReader::Events e;
  e.onMessage = [](int32_t opcode, std::string json) { CheckRoundTrip(opcode, json); };
  EditorFrameReader again(std::move(e));
  again.Feed(stream, n);
  return 0;
}
