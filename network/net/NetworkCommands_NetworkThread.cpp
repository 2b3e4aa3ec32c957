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

Send_NetworkThread::~Send_NetworkThread() {
  if (m_Data) Common::CBufferMgr::Inst().ReleaseSentBuffer(m_Data);
}

void Send_NetworkThread::Execute() {
  if (!m_Data) return;
  if (auto stream = Stream(m_StreamId)) {
    stream->Send(std::move(m_Data));
  }
  // No stream: the destructor gives the buffer back.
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
