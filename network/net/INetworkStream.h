#pragma once
// The stream interfaces of the network layer, and the message objects a stream's parser splits off.
// A stream is named on both thread sides by its stream id (an int from 1, never reused).
#include <poll.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "network/common/CBufferMgr.h"
#include "network/rpc/EngineRpc.h"
#include "network/rpc/LuaRPC.h"

namespace GameApp::Engine::Network {

// One message split off by a parser: a decoded script RPC or an engine RPC message. Opaque to this
// layer; it travels from the network thread to the main thread with the command that carries it.
using NetworkMessage = std::variant<RPC::LuaRPC, std::shared_ptr<RPC::IEngineRpcGas2Gac>>;
using NetworkMessageList = std::vector<NetworkMessage>;

// A stream as its owner sees it.
class INetworkStream {
 public:
  virtual ~INetworkStream() = default;
  virtual int32_t GetStreamId() const = 0;
  // Sends a filled buffer; the stream takes it (and gives it back to the pool when done with it).
  virtual void Send(Common::CBufferPtr data) = 0;
  // Shuts the sending side.
  virtual void Shutdown() = 0;
  // Shuts the receiving side.
  virtual void CloseRecv() = 0;
  // Switches both directions to scrambling with this start key.
  virtual void SetNetworkEncryptCipher(uint8_t cipher) = 0;
  // Refuses (true) or allows (false) sending.
  virtual void DropSend(bool drop) = 0;
  virtual bool IsSendClosed() const = 0;
  virtual bool IsRecClosed() const = 0;
};

// Network thread only: the stream as the network thread drives it.
class INetworkStream_NetworkThread : public INetworkStream {
 public:
  // One readiness pass; true when anything happened.
  virtual bool Poll() = 0;
  // "a.b.c.d:port", or "" when the socket has no such endpoint. Also called from the main thread under
  // the manager's table lock (NetworkMgr_NetworkThread::GetEndPointStr).
  virtual std::string GetLocalEndPointStr() const = 0;
  virtual std::string GetRemoteEndPointStr() const = 0;

  // Host only. The descriptor and events the idle wait of the loop watches for this stream (-1: none).
  virtual int WaitDescriptor(short* events) const {
    *events = 0;
    return -1;
  }
  // Host only, at the loop's exit and in Clear(): write what the queue holds as far as the socket takes
  // it now, shut the sending side and destroy the stream without posting any event.
  virtual void CloseForExit() { Shutdown(); }
};

// Splits received bytes into messages; runs on the network thread.
class INetworkStreamParser_NetworkThread {
 public:
  virtual ~INetworkStreamParser_NetworkThread() = default;
  // Removes every complete message from the front of `buffer` (the stream's receive buffer, already
  // unscrambled) and returns them in order (empty when none is complete yet). nullopt: the bytes cannot
  // be parsed and the stream must be dropped (the messages of this call are discarded). May throw; the
  // stream logs the exception and drops itself.
  virtual std::optional<NetworkMessageList> RPCParser(Common::CBuffer& buffer) = 0;
};

}  // namespace GameApp::Engine::Network
