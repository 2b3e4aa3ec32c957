#pragma once
// Engine RPCs: messages with ids below 100 whose bodies have a fixed little-endian layout. Only the test
// ping exists (22 bytes both ways: id, uqbGlobalID, uqbTimeStamp_s, uqbTimeStamp_c).
// Thread-compatible: a message belongs to one thread at a time. Pack() runs on the main thread (it takes
// a pooled buffer); CreateRpc and Unpack run on the network thread inside the parser, each on a new
// object, which then travels to the main thread with its command.
#include <cstdint>
#include <memory>

#include "network/common/CBufferMgr.h"
#include "platform/engine/ScriptValue.h"

namespace GameApp::Engine::RPC {

enum class EEngineGac2GasRpcId : uint16_t { eGac2GasOCI_Test_Ping = 1 };
enum class EEngineGas2GacRpcId : uint16_t { eGas2GacOCI_Test_Ping = 1, eGas2GacOCI_Lua_Start = 100 };

struct EngineRpcHeader {
  // The size of the header on the wire (the rpc id).
  static constexpr int32_t Length = 2;
  uint16_t m_uRpcId = 0;

  EngineRpcHeader() = default;
  explicit EngineRpcHeader(uint16_t rpcId) : m_uRpcId(rpcId) {}
  // Engine messages carry no checksum.
  bool ChecksumCorrect() const { return true; }
};

// A client-to-server engine message.
class IEngineRpcGac2Gas {
 public:
  virtual ~IEngineRpcGac2Gas() = default;
  // A pooled buffer holding the whole message, header included (null when the header's checksum fails).
  virtual Common::CBufferPtr Pack() = 0;
  virtual int32_t GetPayloadSize() const = 0;
  virtual bool IsUseEnetUnreliable() const = 0;
};

// A server-to-client engine message.
class IEngineRpcGas2Gac {
 public:
  virtual ~IEngineRpcGas2Gac() = default;
  virtual EngineRpcHeader mRpcHeader() const = 0;
  virtual void SetmRpcHeader(EngineRpcHeader header) = 0;
  virtual int32_t GetPayloadSize() const = 0;
  virtual const Platform::ScriptBytes& Payload() const = 0;
  virtual void SetPayload(Platform::ScriptBytes payload) = 0;
  // Reads the fixed fields from `data`, the message's first byte (its header) at `offset`; false (and a
  // logged reason) when they cannot be read.
  virtual bool Unpack(const Platform::ScriptBytes& data, int32_t offset) = 0;
  // The size of the fixed part, header included.
  virtual int32_t Length() const = 0;
  virtual EEngineGas2GacRpcId GetRpcId() const = 0;
};

struct CGac2GasOC_Test_Ping : IEngineRpcGac2Gas {
  EngineRpcHeader rpcHeader;
  uint32_t uqbGlobalID = 0;
  uint64_t uqbTimeStamp_s = 0;
  uint64_t uqbTimeStamp_c = 0;

  Common::CBufferPtr Pack() override;
  int32_t GetPayloadSize() const override { return 0; }
  bool IsUseEnetUnreliable() const override { return false; }
};

struct CGas2GacOC_Test_Ping : IEngineRpcGas2Gac {
  EngineRpcHeader header;
  Platform::ScriptBytes payload;
  uint32_t uqbGlobalID = 0;
  uint64_t uqbTimeStamp_s = 0;
  uint64_t uqbTimeStamp_c = 0;

  EngineRpcHeader mRpcHeader() const override { return header; }
  void SetmRpcHeader(EngineRpcHeader h) override { header = h; }
  int32_t GetPayloadSize() const override { return 0; }
  const Platform::ScriptBytes& Payload() const override { return payload; }
  void SetPayload(Platform::ScriptBytes p) override { payload = std::move(p); }
  bool Unpack(const Platform::ScriptBytes& data, int32_t offset) override;
  int32_t Length() const override { return EngineRpcHeader::Length + 20; }
  EEngineGas2GacRpcId GetRpcId() const override { return static_cast<EEngineGas2GacRpcId>(header.m_uRpcId); }
};

class EngineRpcFactory {
 public:
  // Scratch bytes of the packers (8 at start). A ping's Pack replaces it with the bytes of the rpc id,
  // then of uqbGlobalID (main thread).
  inline static Platform::ScriptBytes m_pubBytes{std::vector<uint8_t>(8)};

  // The message object of a received engine id: a zeroed ping (header id 1) for id 1, null otherwise.
  static std::shared_ptr<IEngineRpcGas2Gac> CreateRpc(uint16_t rpcId);
};

}  // namespace GameApp::Engine::RPC
