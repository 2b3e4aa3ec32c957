#pragma once
// Thread-compatible: a stream as its owner sees it. Each side's implementation states its thread (the
// main-thread proxy, the network thread's TCP stream). A stream is named on both thread sides by its
// stream id (an int from 1, never reused).
#include <cstdint>

#include "network/common/CBufferMgr.h"

namespace GameApp::Engine::Network {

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

}  // namespace GameApp::Engine::Network
