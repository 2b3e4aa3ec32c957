/*
 * Runs the network thread: Loop executes the queued commands, polls the streams, and sleeps in
 * WaitIdle after a pass in which none of them did anything. Other threads hand in work through
 * AddCommand, which wakes a sleeping loop, and look streams up under m_TableLock. Streams are
 * polled and closed from copies of the table, so that lock is not held while they work. Clear has
 * to join the thread before it closes the streams, because CloseAll must not run beside the loop.
 */
#include "network/net/NetworkMgr_NetworkThread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <string>

#include "network/net/CAppClientState.h"
#include "network/net/TCPNetworkStream_NetworkThread.h"
#include "platform/engine/Log.h"

namespace GameApp::Engine::Network {

NetworkMgr_NetworkThread& NetworkMgr_NetworkThread::Inst() {
  // Never destroyed: a network thread may still run while the process ends.
  static NetworkMgr_NetworkThread* m_Inst = new NetworkMgr_NetworkThread();
  return *m_Inst;
}

// Non-blocking, so the drain in WaitIdle ends once the counter is empty. If eventfd fails, the
// descriptor is negative, poll ignores it, and commands wait for the timeout at worst.
NetworkMgr_NetworkThread::NetworkMgr_NetworkThread() { m_WakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

NetworkMgr_NetworkThread::~NetworkMgr_NetworkThread() {
  Clear();
  if (m_WakeFd >= 0) ::close(m_WakeFd);
}

void NetworkMgr_NetworkThread::Start() {
  // Ends any earlier thread first: assigning to a std::thread that is still joinable terminates
  // the process. Commands queued before Start are discarded with it.
  Clear();
  m_Stop.store(false);
  m_Thread = std::thread([this] { Loop(); });
}

void NetworkMgr_NetworkThread::Clear() {
  if (m_Thread.joinable()) {
    m_Stop.store(true);
    // The flag is set before the wake, so the loop sees it as soon as its wait ends.
    Wake();
    m_Thread.join();
  }
  // The thread has ended (or never ran): the streams are ours to shut now.
  CloseAll();
  m_CommandList.Discard();
}

void NetworkMgr_NetworkThread::Wake() {
  if (m_WakeFd < 0) return;
  const uint64_t one = 1;
  ssize_t n;
  do {
    n = ::write(m_WakeFd, &one, sizeof one);
  } while (n < 0 && errno == EINTR);
}

void NetworkMgr_NetworkThread::AddCommand(CommandPtr cmd) {
  if (!cmd) return;
  // Queued before m_Posted is set. The other way round, the loop could use up the flag, find an
  // empty queue and go to sleep just as the command arrives.
  m_CommandList.AddCommand(std::move(cmd));
  // Paired with WaitIdle: either the loop sees m_Posted before it waits, or we see m_Idle and wake it.
  m_Posted.store(true);
  if (m_Idle.load()) Wake();
}

std::shared_ptr<INetworkStream> NetworkMgr_NetworkThread::CreateTCPClient(
    int32_t streamId, const std::string& ip, uint16_t port,
    std::shared_ptr<INetworkStreamParser_NetworkThread> parser) {
  auto stream = std::make_shared<TCPNetworkStream_NetworkThread>(streamId, std::move(parser), *this);
  // Added before Connect, so a stream that fails inside Connect can still be taken out of the
  // table.
  AddNetworkStream(stream);
  stream->Connect(ip, port);
  return stream;
}

std::shared_ptr<INetworkStream_NetworkThread> NetworkMgr_NetworkThread::GetNetworkStreamByStreamId(int32_t streamId) {
  std::lock_guard<std::mutex> lock(m_TableLock);
  auto it = m_Id2Stream.find(streamId);
  return it == m_Id2Stream.end() ? nullptr : it->second;
}

std::string NetworkMgr_NetworkThread::GetEndPointStr(int32_t streamId, bool remote) {
  std::lock_guard<std::mutex> lock(m_TableLock);
  auto it = m_Id2Stream.find(streamId);
  if (it == m_Id2Stream.end()) return "";
  return remote ? it->second->GetRemoteEndPointStr() : it->second->GetLocalEndPointStr();
}

void NetworkMgr_NetworkThread::AddNetworkStream(std::shared_ptr<INetworkStream_NetworkThread> stream) {
  if (!stream) return;
  std::lock_guard<std::mutex> lock(m_TableLock);
  m_Id2Stream[stream->GetStreamId()] = std::move(stream);
}

void NetworkMgr_NetworkThread::RemoveNetworkStream(const INetworkStream_NetworkThread& stream) {
  // Declared before the guard because locals are destroyed in reverse order: the lock is let go
  // first.
  std::shared_ptr<INetworkStream_NetworkThread> removed;  // released outside the lock
  std::lock_guard<std::mutex> lock(m_TableLock);
  auto it = m_Id2Stream.find(stream.GetStreamId());
  if (it != m_Id2Stream.end() && it->second.get() == &stream) {
    removed = std::move(it->second);
    m_Id2Stream.erase(it);
  }
}

bool NetworkMgr_NetworkThread::PollAll() {
  m_PollCopy.clear();
  {
    std::lock_guard<std::mutex> lock(m_TableLock);
    // The copy lets a stream remove itself while being polled, and keeps it alive until the next
    // pass.
    for (auto& [id, stream] : m_Id2Stream) m_PollCopy.push_back(stream);
  }
  bool activity = false;
  // The |= does not short-circuit, so a busy stream cannot keep those after it from being polled.
  for (auto& stream : m_PollCopy) activity |= stream->Poll();
  return activity;
}

void NetworkMgr_NetworkThread::WaitIdle() {
  m_WaitFds.clear();
  m_WaitFds.push_back({m_WakeFd, POLLIN, 0});
  for (auto& stream : m_PollCopy) {
    short events = 0;
    int fd = stream->WaitDescriptor(&events);
    if (fd >= 0 && events) m_WaitFds.push_back({fd, events, 0});
  }
  // m_Idle is raised before m_Posted is read, the mirror image of AddCommand's order; at least one
  // side then sees the other.
  m_Idle.store(true);
  if (!m_Posted.exchange(false) && !m_Stop.load()) {
    int n;
    do {
      n = ::poll(m_WaitFds.data(), m_WaitFds.size(), IDLE_WAIT_MS);
    } while (n < 0 && errno == EINTR);
  }
  m_Idle.store(false);
  uint64_t drained;
  // One read resets the eventfd counter however many wakes were added; the next one fails and ends
  // the loop.
  while (::read(m_WakeFd, &drained, sizeof drained) > 0) {
  }
}

void NetworkMgr_NetworkThread::CloseAll() {
  std::vector<std::shared_ptr<INetworkStream_NetworkThread>> streams;
  {
    std::lock_guard<std::mutex> lock(m_TableLock);
    for (auto& [id, stream] : m_Id2Stream) streams.push_back(stream);
  }
  for (auto& stream : streams) {
    // Caught per stream, so one that throws does not stop the others from being closed.
    try {
      stream->CloseForExit();
    } catch (const std::exception& e) {
      Platform::Log::Error(std::string("Network Thread Exception !!!\n") + e.what());
    }
  }
  std::map<int32_t, std::shared_ptr<INetworkStream_NetworkThread>> rest;
  {
    std::lock_guard<std::mutex> lock(m_TableLock);
    rest.swap(m_Id2Stream);
  }
  // Forgotten streams are destroyed here, outside the lock.
}

void NetworkMgr_NetworkThread::Loop() {
  while (CAppClientState::IsRunning.load() && !m_Stop.load()) {
    // An exception costs the rest of this pass, not the thread.
    try {
      m_CommandList.Execute();
      if (!PollAll()) WaitIdle();
    } catch (const std::exception& e) {
      Platform::Log::Error(std::string("Network Thread Exception !!!\n") + e.what());
    } catch (...) {
      Platform::Log::Error("Network Thread Exception !!!\nunknown exception");
    }
  }
  // Drops the references held by the last pass, so CloseAll can release the streams.
  m_PollCopy.clear();
  CloseAll();
}

}  // namespace GameApp::Engine::Network
