#pragma once
// The commands the network thread posts to the main thread (and ConnNeedShutDown_MainThread, which
// nothing posts). Each runs on the main thread on the proxy with its id; an id the table no longer
// knows does nothing (a message it carries is freed with it).
#include <cstdint>

#include "network/net/ICommand.h"
#include <memory>

#include "network/net/INetworkStreamParser_NetworkThread.h"
#include "network/net/NetworkMessage.h"

namespace GameApp::Engine::Network {

class OnConnected_MainThread final : public ICommand {
 public:
  explicit OnConnected_MainThread(int32_t streamId) : m_StreamId(streamId) {}
  void Execute() override;
  int32_t m_StreamId;
};

class OnConnectFailed_MainThread final : public ICommand {
 public:
  explicit OnConnectFailed_MainThread(int32_t streamId) : m_StreamId(streamId) {}
  void Execute() override;
  int32_t m_StreamId;
};

class OnDisconnected_MainThread final : public ICommand {
 public:
  explicit OnDisconnected_MainThread(int32_t streamId) : m_StreamId(streamId) {}
  void Execute() override;
  int32_t m_StreamId;
};

// Carries one message, or the messages of one parse in their order (one command per parse, not per
// message). After they ran, the messages go back to the parser that made them, for reuse.
class OnDataReceived_MainThread final : public ICommand {
 public:
  OnDataReceived_MainThread(int32_t streamId, NetworkMessage data) : m_StreamId(streamId), m_Data(std::move(data)) {}
  OnDataReceived_MainThread(int32_t streamId, NetworkMessageList batch,
                            std::shared_ptr<INetworkStreamParser_NetworkThread> recycler)
      : m_StreamId(streamId), m_Batch(std::move(batch)), m_Recycler(std::move(recycler)) {}
  void Execute() override;
  int32_t m_StreamId;
  NetworkMessage m_Data;
  NetworkMessageList m_Batch;
  std::shared_ptr<INetworkStreamParser_NetworkThread> m_Recycler;
};

class ConnNeedShutDown_MainThread final : public ICommand {
 public:
  explicit ConnNeedShutDown_MainThread(int32_t streamId) : m_StreamId(streamId) {}
  void Execute() override;
  int32_t m_StreamId;
};

}  // namespace GameApp::Engine::Network
