#pragma once
// Network thread only: splits a stream's received bytes into messages.
#include <optional>

#include "network/common/CBuffer.h"
#include "network/net/NetworkMessage.h"

namespace GameApp::Engine::Network {

// Splits received bytes into messages; runs on the network thread.
class INetworkStreamParser_NetworkThread {
 public:
  virtual ~INetworkStreamParser_NetworkThread() = default;
  // Removes every complete message from the front of `buffer` (the stream's receive buffer, already
  // unscrambled) and returns them in order (empty when none is complete yet). nullopt: the bytes cannot
  // be parsed and the stream must be dropped (the messages of this call are discarded). May throw; the
  // stream logs the exception and drops itself.
  virtual std::optional<NetworkMessageList> RPCParser(Common::CBuffer& buffer) = 0;
  // Any thread: hands back a list this parser made, once its messages have been handled, so that it may
  // reuse their storage. A parser that reuses nothing ignores it.
  virtual void Recycle(NetworkMessageList&& list) { (void)list; }
};

}  // namespace GameApp::Engine::Network
