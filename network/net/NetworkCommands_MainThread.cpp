#include "network/net/NetworkCommands_MainThread.h"

#include "network/net/NetworkMgr_MainThread.h"
#include "network/net/INetworkStream_MainThread.h"

namespace GameApp::Engine::Network {
namespace {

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
  if (auto proxy = Proxy(m_StreamId)) proxy->OnDataReceived(std::move(m_Data));
}

void ConnNeedShutDown_MainThread::Execute() {
  if (auto proxy = Proxy(m_StreamId)) proxy->Shutdown();
}

}  // namespace GameApp::Engine::Network
