/*
 * Turns the main thread's calls on a stream proxy into commands for the network thread, and runs
 * the events that come back when Loop is called. The stream id ties a proxy to its network-side
 * stream, so a proxy has to stay in m_Id2Stream for as long as events should reach it. A proxy
 * ends once both of its halves are closed: Destroy then tells the handler a single time and takes
 * the proxy out of the table.
 */
#include "network/net/NetworkMgr_MainThread.h"

#include <string>

#include "network/net/NetworkCommands_NetworkThread.h"
#include "network/net/NetworkMgr_NetworkThread.h"
#include "network/net/NetworkStream_MainThread.h"
#include "platform/engine/Log.h"

namespace GameApp::Engine::Network {

using Proxy = NetworkMgr_MainThread::NetworkStream_MainThread;

NetworkMgr_MainThread& NetworkMgr_MainThread::Inst() {
  static NetworkMgr_MainThread* m_Inst = new NetworkMgr_MainThread();
  return *m_Inst;
}

std::shared_ptr<INetworkStream> NetworkMgr_MainThread::CreateTCPClient(
    const std::string& ip, uint16_t port, std::shared_ptr<INetworkStreamHandler_MainThread> handler,
    std::shared_ptr<INetworkStreamParser_NetworkThread> parser) {
  const int32_t id = GenerateStreamId();
  auto proxy = std::make_shared<Proxy>(id, ip, port, std::move(handler));
  // The proxy joins the table before the create command is posted, so the id is already known when
  // the network thread first reports on it.
  AddMainStream(proxy);
  NetworkMgr_NetworkThread::Inst().AddCommand(
      std::make_unique<CreateTCPClient_NetworkThread>(id, ip, port, std::move(parser)));
  return proxy;
}

void NetworkMgr_MainThread::AddMainStream(std::shared_ptr<INetworkStream_MainThread> stream) {
  // std::move is only a cast here, so the id is still read from a full pointer; the pointer is
  // emptied by the assignment itself.
  if (stream) m_Id2Stream[stream->GetStreamId()] = std::move(stream);
}

void NetworkMgr_MainThread::RemoveMainStream(const INetworkStream_MainThread& stream) {
  auto it = m_Id2Stream.find(stream.GetStreamId());
  // The address is compared as well as the id, so a proxy cannot remove another one registered
  // under its id.
  if (it != m_Id2Stream.end() && it->second.get() == &stream) m_Id2Stream.erase(it);
}

std::shared_ptr<INetworkStream_MainThread> NetworkMgr_MainThread::GetMainStreamByStreamId(int32_t streamId) const {
  auto it = m_Id2Stream.find(streamId);
  return it == m_Id2Stream.end() ? nullptr : it->second;
}

void NetworkMgr_MainThread::Loop() { m_CommandList.Execute(); }

Proxy::NetworkStream_MainThread(int32_t streamId, const std::string&, uint16_t,
                                std::shared_ptr<INetworkStreamHandler_MainThread> handler)
    : m_StreamId(streamId), m_Handler(std::move(handler)) {}

void Proxy::Send(Common::CBufferPtr data) {
  if (!data) return;
  if (!m_SendClosed && !m_DropSend) {
    // A buffer already back in the pool is not sent (the pool logs it).
    if (!Common::CBufferMgr::Inst().HoldForSend(data)) return;
    // The last batch is joined only while the epoch is the one it was made in; Shutdown, CloseRecv
    // and a cipher switch advance the epoch. When TryAppend refuses, a new batch follows.
    if (m_SendBatch && m_SendBatchEpoch == m_Epoch.load(std::memory_order_acquire) && m_SendBatch->TryAppend(data))
      return;
    m_SendBatch = std::make_shared<SendBatch>();
    m_SendBatchEpoch = m_Epoch.load(std::memory_order_acquire);
    m_SendBatch->TryAppend(std::move(data));
    // The command shares the batch with the proxy, which lets later sends add to it without
    // posting again.
    NetworkMgr_NetworkThread::Inst().AddCommand(std::make_unique<Send_NetworkThread>(m_StreamId, m_SendBatch));
    return;
  }
  Platform::Log::Error(std::string("=== Cant send data because:m_SendClosed:") + (m_SendClosed ? "True" : "False") +
                       ", m_DropSend:" + (m_DropSend ? "True" : "False"));
  // No command will carry a refused buffer, so it goes back to the pool here.
  Common::CBufferMgr::Inst().ReleaseBuffer(data);
}

void Proxy::Shutdown() {
  if (m_SendClosed) return;
  m_Epoch.fetch_add(1, std::memory_order_acq_rel);
  NetworkMgr_NetworkThread::Inst().AddCommand(std::make_unique<Shutdown_NetworkThread>(m_StreamId));
  m_SendClosed = true;
  if (m_RecvClosed) Destroy();
}

void Proxy::CloseRecv() {
  if (m_RecvClosed) return;
  m_Epoch.fetch_add(1, std::memory_order_acq_rel);
  NetworkMgr_NetworkThread::Inst().AddCommand(std::make_unique<CloseRecv_NetworkThread>(m_StreamId));
  m_RecvClosed = true;
  if (m_SendClosed) Destroy();
}

void Proxy::SetNetworkEncryptCipher(uint8_t cipher) {
  // Any thread (the parser calls it at the handshake): sends made after it go in a new batch, behind it.
  m_Epoch.fetch_add(1, std::memory_order_acq_rel);
  NetworkMgr_NetworkThread::Inst().AddCommand(
      std::make_unique<SetNetworkEncryptCipher_NetworkThread>(m_StreamId, cipher));
}

void Proxy::TryDestroy() {
  if (m_SendClosed && m_RecvClosed) Destroy();
}

void Proxy::OnConnected() {
  // A connect that arrives after the loss was reported is ignored, so the handler never hears of
  // it out of order.
  if (m_Connected || m_bLostConnHandled) return;
  m_Connected = true;
  if (m_Handler) m_Handler->OnConnected(*this);
}

void Proxy::OnDataReceived(NetworkMessage&& data) {
  if (m_Handler) m_Handler->OnDataReceived(*this, std::move(data));
}

void Proxy::Destroy() {
  auto self = shared_from_this();  // the table may hold the last reference
  auto finish = [this] {
    m_Connected = false;
    m_RecvClosed = true;
    m_SendClosed = true;
    NetworkMgr_MainThread::Inst().RemoveMainStream(*this);
  };
  if (!m_bLostConnHandled) {
    // Set before the callback: a handler that closes both halves enters Destroy again, and that
    // inner call must skip straight to finish.
    m_bLostConnHandled = true;
    // Runs before the flags change and the proxy leaves the table, so an owner that shuts the
    // connection from inside the callback still reaches the network side.
    if (m_Handler) {
      try {
        if (m_Connected)
          m_Handler->OnDisconnected(*this);
        else
          m_Handler->OnConnectFailed(*this);
      } catch (...) {
        // A throwing handler still leaves the proxy closed and out of the table.
        finish();
        throw;
      }
    }
  }
  finish();
}

}  // namespace GameApp::Engine::Network
