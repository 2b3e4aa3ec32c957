/*
 * Carries out on the network thread what the main side asked for, finding the stream by id at run
 * time. Most of the code tracks buffer ownership: a buffer held for a send goes either to the
 * stream or back to the pool. A batch is shared between sender and command, and its lock decides
 * which appends still travel with that command.
 */
#include "network/net/NetworkCommands_NetworkThread.h"

#include "network/net/NetworkMgr_NetworkThread.h"

namespace GameApp::Engine::Network {
namespace {

std::shared_ptr<INetworkStream_NetworkThread> Stream(int32_t id) {
  return NetworkMgr_NetworkThread::Inst().GetNetworkStreamByStreamId(id);
}

}  // namespace

void CreateTCPClient_NetworkThread::Execute() {
  NetworkMgr_NetworkThread::Inst().CreateTCPClient(m_StreamId, m_IP, m_Port, m_Parser);
}

Send_NetworkThread::Send_NetworkThread(int32_t streamId, Common::CBufferPtr data) : m_StreamId(streamId) {
  // A buffer that is already back in the pool is not sent (the pool logs it).
  if (data && Common::CBufferMgr::Inst().HoldForSend(data)) m_Data = std::move(data);
}

// On false the buffer was not queued, and the sender needs a new batch and command for it.
bool SendBatch::TryAppend(Common::CBufferPtr buffer) {
  std::lock_guard<std::mutex> guard(lock);
  if (taken) return false;
  buffers.push_back(std::move(buffer));
  return true;
}

std::vector<Common::CBufferPtr> SendBatch::Take() {
  std::vector<Common::CBufferPtr> out;
  std::lock_guard<std::mutex> guard(lock);
  // Set under the same lock as the swap, so an append either lands in the returned list or is
  // refused; none is stranded. A second call returns an empty list.
  taken = true;
  out.swap(buffers);
  return out;
}

Send_NetworkThread::~Send_NetworkThread() {
  if (m_Data) Common::CBufferMgr::Inst().ReleaseSentBuffer(m_Data);
  // Empty if Execute already took the batch. For a command destroyed unrun, this also closes the
  // batch to later appends.
  if (m_Batch)
    for (auto& buffer : m_Batch->Take()) Common::CBufferMgr::Inst().ReleaseSentBuffer(buffer);
}

void Send_NetworkThread::Execute() {
  auto stream = Stream(m_StreamId);
  if (m_Data && stream) stream->Send(std::move(m_Data));
  if (m_Batch) {
    // Taken even without a stream, so that the buffers are released and the sender cannot add to a
    // finished command.
    std::vector<Common::CBufferPtr> buffers = m_Batch->Take();
    for (auto& buffer : buffers) {
      if (stream)
        stream->Send(std::move(buffer));
      else
        Common::CBufferMgr::Inst().ReleaseSentBuffer(buffer);
    }
  }
  // No stream: the destructor gives the single buffer back.
}

void Shutdown_NetworkThread::Execute() {
  if (auto stream = Stream(m_StreamId)) stream->Shutdown();
}

void CloseRecv_NetworkThread::Execute() {
  if (auto stream = Stream(m_StreamId)) stream->CloseRecv();
}

void SetNetworkEncryptCipher_NetworkThread::Execute() {
  if (auto stream = Stream(m_StreamId)) stream->SetNetworkEncryptCipher(m_Cipher);
}

}  // namespace GameApp::Engine::Network
