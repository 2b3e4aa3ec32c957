#pragma once
// Script RPC bodies: unpacking a body by its argument format (the stream parser on the network
// thread, scripts on the main thread) and packing a message from a format and a value list (main
// thread). Stateless; thread-compatible (each call touches only the buffer it is given).
//
// Format characters (numbers little-endian, texts UTF-8):
//   b bool (1 byte)   c int8   C uint8   h int16   H uint16   i int32   I uint32   f float   d double
//   s text, 1-byte count   S text, 2-byte count   A text, 4-byte signed count   U byte block, 2-byte count
//   ' ' and ',' separate and stand for no value; any other character logs "bad argment" and is skipped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "network/common/CBuffer.h"
#include "network/rpc/LuaRPC.h"
#include "network/rpc/RPCParamesList.h"

namespace GameApp::Engine::RPC {

class RPCConnection;

class CRPC {
 public:
  // Reads the values of `lpszArgFormat` at `beginindex` (counted from the read head) into a new array
  // with one slot per format character; never moves the head. Returns the number of values and sets
  // nReadLen to the body bytes read, rpc.datas to the array and rpc.len to beginindex + nReadLen. When
  // the buffer ends before the last value: -1, nReadLen 0, rpc.datas null, rpc.len 0. Texts are decoded
  // as UTF-8 (malformed sequences become U+FFFD). An "A" count below zero throws
  // Common::ArgumentOutOfRangeException (a broken stream for the parser).
  static int32_t l_unpack(Common::CBuffer& buffer, int32_t beginindex, int64_t& nReadLen,
                          std::string_view lpszArgFormat, LuaRPC& rpc);
  static bool isdigit_fast(char a) { return a >= '0' && a <= '9'; }

  // Packs `funcid` and the values of `datas` by `f` into a pooled buffer and hands it to
  // conn->SendData; the value of format position k is datas[k]. Without a connection it logs
  // "* cant get the con from lua stack" and gives the buffer back. A value that cannot be converted, a
  // text or block too long for its count, a byte buffer whose count exceeds its array, a message past
  // the buffer's limit, a list shorter than the format, or an absent format or list throws (std::
  // invalid_argument, std::out_of_range, std::overflow_error or std::length_error): nothing is sent and
  // the buffer goes back to the pool. Returns 0.
  static int32_t l_pack(uint16_t funcid, const std::optional<std::string>& f, RPCConnection* conn,
                        const RPCParamesList* datas);
  // As l_pack, after logging "need a EventPipeHandler as 3rd argument\n" when conn is absent. Returns 1.
  static int32_t l_create_pack_cclosure(uint16_t funcid, const std::optional<std::string>& f, RPCConnection* conn,
                                        const RPCParamesList* datas);

  // Host only: appends the values of `datas` by `format` to `buffer` (the body of l_pack); throws as
  // l_pack does, leaving the buffer partly written.
  static void PackValues(Common::CBuffer& buffer, std::string_view format, const RPCParamesList& datas);
};

}  // namespace GameApp::Engine::RPC
