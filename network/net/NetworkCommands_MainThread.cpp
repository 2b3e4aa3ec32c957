/*
 * Turns each queued network event into a call on the main-thread proxy of its stream. Commands
 * carry a stream id instead of a pointer and look the proxy up when they run, so an event that
 * outlives its stream finds nothing and ends quietly.
 */
#include "network/net/NetworkCommands_MainThread.h"

#include "network/net/NetworkMgr_MainThread.h"
#include "network/net/INetworkStream_MainThread.h"

namespace GameApp::Engine::Network {
namespace {

// The shared pointer keeps the proxy alive through the call, even if a handler drops it from the
// table.
std::shared_ptr<INetworkStream_MainThread> Proxy(int32_t id) {
  return NetworkMgr_MainThread::Inst().GetMainStreamByStreamId(id);
}

}  // namespace

void OnConnected_MainThread::Execute() {
  if (auto proxy = Proxy(m_StreamId)) proxy->OnConnected();
}

void OnConnectFailed_MainThread::Execute() {
  if (auto proxy = Proxy(m_StreamId)) proxy->OnConnectFailed();
}

void OnDisconnected_MainThread::Execute() {
  if (auto proxy = Proxy(m_StreamId)) proxy->OnDisconnected();
}

void OnDataReceived_MainThread::Execute() {
  if (!m_Data.Empty()) {
    if (auto proxy = Proxy(m_StreamId)) proxy->OnDataReceived(std::move(m_Data));
    return;
  }
  // A handler may destroy the proxy: the messages behind that point are dropped with it.
  for (NetworkMessage& message : m_Batch) {
    // Looked up again for each message, because the previous handler may have removed the stream.
    auto proxy = Proxy(m_StreamId);
    if (!proxy) break;
    proxy->OnDataReceived(std::move(message));
  }
  // Reached after an early break too, so unhandled messages also go back for reuse.
  if (m_Recycler) m_Recycler->Recycle(std::move(m_Batch));
}

void ConnNeedShutDown_MainThread::Execute() {
  if (auto proxy = Proxy(m_StreamId)) proxy->Shutdown();
}

}  // namespace GameApp::Engine::Network
