// The argument unpacker over random formats and bodies. Checks its bookkeeping, and that bodies made of
// exactly representable values pack back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "network/common/ArgumentErrors.h"
#include "network/common/CBuffer.h"
#include "network/rpc/CRPC.h"
#include "platform/engine/Log.h"

using namespace GameApp::Engine;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Platform::Log::SetOutput([](Platform::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char kAlphabet[] = "bcChHiIfdsSAU ,x";
  if (size < 2) return 0;
  const int len = data[0] % 16;
  const int32_t begin = data[1] % 3;
  if (size < 2 + static_cast<size_t>(len)) return 0;
  std::string format;
  for (int i = 0; i < len; ++i) format.push_back(kAlphabet[data[2 + i] % (sizeof kAlphabet - 1)]);
  const uint8_t* body = data + 2 + len;
  const size_t bodySize = size - 2 - static_cast<size_t>(len);

  Common::CBuffer buffer(16, Common::CBuffer::MAX_BUFFER_SIZE);
  if (bodySize && buffer.Write(body, static_cast<int32_t>(bodySize)) != static_cast<int32_t>(bodySize)) return 0;
  int64_t nReadLen = -1;
  RPC::LuaRPC rpc;
  int32_t n;
  try {
    n = RPC::CRPC::l_unpack(buffer, begin, nReadLen, format, rpc);
  } catch (const Common::ArgumentOutOfRangeException&) {
    return 0;  // a negative "A" count: the stream is broken
  }
  if (buffer.Offset() != 0 || buffer.DataLength() != static_cast<int32_t>(bodySize)) std::abort();
  if (n < 0) {
    if (nReadLen != 0 || rpc.datas || rpc.len != 0) std::abort();
    return 0;
  }
  if (!rpc.datas || rpc.datas->size() != format.size()) std::abort();
  if (nReadLen < 0 || (nReadLen > 0 && begin + nReadLen > static_cast<int64_t>(bodySize)) ||
      rpc.len != begin + nReadLen)
    std::abort();
  for (size_t i = static_cast<size_t>(n); i < rpc.datas->size(); ++i)
    if (!(*rpc.datas)[i].IsEmpty()) std::abort();

  if (format.find_first_not_of("cChHiIdU ,") != std::string::npos) return 0;
  // Repack: the value of value character k sits at slot k (by count), the packer reads position k.
  RPC::RPCParamesList list;
  size_t slot = 0;
  for (char c : format) list.Add(c == ' ' || c == ',' ? Platform::ScriptValue() : (*rpc.datas)[slot++]);
  Common::CBuffer again;
  try {
    RPC::CRPC::PackValues(again, format, list);
  } catch (const std::exception&) {
    std::abort();
  }
  if (again.DataLength() != nReadLen || std::memcmp(again.ReadPtr(), body + begin, static_cast<size_t>(nReadLen)) != 0)
    std::abort();
  return 0;
}
