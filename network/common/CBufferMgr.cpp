#include "network/common/CBufferMgr.h"

#include "platform/engine/Log.h"

namespace GameApp::Engine::Common {

CBufferMgr& CBufferMgr::Inst() {
  // Never destroyed: buffers may be given back from other threads until the process ends.
  static CBufferMgr* m_Inst = new CBufferMgr();
  return *m_Inst;
}

CBufferPtr CBufferMgr::CreateBuffer() {
  if (m_Cache.empty()) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_ReleaseList.empty()) {
      m_Cache.swap(m_ReleaseList);  // the cache is empty, so this appends the list in its order
    }
  }
  if (m_Cache.empty()) return std::make_shared<CBuffer>(CBuffer::DEFAULT_BUFFER_SIZE, CBuffer::MAX_BUFFER_SIZE);
  CBufferPtr buffer = std::move(m_Cache.back());
  m_Cache.pop_back();
  buffer->m_PoolState.store(kHeld, std::memory_order_release);
  return buffer;
}

void CBufferMgr::ReleaseBuffer(const CBufferPtr& buffer) {
  if (!buffer) return;
  uint8_t expected = kHeld;
  if (!buffer->m_PoolState.compare_exchange_strong(expected, kReleased, std::memory_order_acq_rel)) {
    Platform::Log::Warning(expected == kSending
                               ? "[CBufferMgr] ReleaseBuffer: the buffer is still held by a send; ignored"
                               : "[CBufferMgr] ReleaseBuffer: the buffer was already given back; ignored");
    return;
  }
  ReleaseLocked(buffer);
}

void CBufferMgr::ReleaseLocked(const CBufferPtr& buffer) {
  // Only this thread may touch the buffer now (its state says released), so resetting it here is safe.
  buffer->m_Head = 0;
  buffer->m_Tail = 0;
  std::lock_guard<std::mutex> lock(m_Lock);
  if (m_ReleaseList.size() >= MAX_RELEASE_LIST) return;  // dropped: freed with its last owner
  m_ReleaseList.push_back(buffer);
}

bool CBufferMgr::HoldForSend(const CBufferPtr& buffer) {
  if (!buffer) return false;
  uint8_t expected = kHeld;
  if (!buffer->m_PoolState.compare_exchange_strong(expected, kSending, std::memory_order_acq_rel)) {
    Platform::Log::Warning(expected == kSending ? "[CBufferMgr] HoldForSend: the buffer is already held by a send"
                                                : "[CBufferMgr] HoldForSend: the buffer was already given back");
    return false;
  }
  return true;
}

void CBufferMgr::ReleaseSentBuffer(const CBufferPtr& buffer) {
  if (!buffer) return;
  uint8_t expected = kSending;
  if (buffer->m_PoolState.compare_exchange_strong(expected, kReleased, std::memory_order_acq_rel)) {
    ReleaseLocked(buffer);
    return;
  }
  // Never handed to HoldForSend: an ordinary give-back.
  ReleaseBuffer(buffer);
}

size_t CBufferMgr::ReleaseListCount() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_ReleaseList.size();
}

}  // namespace GameApp::Engine::Common
