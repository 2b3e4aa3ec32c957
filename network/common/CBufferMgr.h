#pragma once
// Thread-safe: ReleaseBuffer (and the send hand-over below) from any thread; CreateBuffer on the main
// thread only, which alone touches m_Cache. m_ReleaseList is guarded by m_Lock, which is held for one
// append or one move of the whole list and never while anything else is locked or called.
//
// CBufferMgr: the process-wide pool of buffers that outgoing messages are packed into.
//
// A buffer taken from the pool belongs to its taker until it is given back. Giving back a buffer that
// is already back (a double give-back), or one that a send still holds, is ignored with a warning
// line: the buffer is never handed out twice.
#include <memory>
#include <mutex>
#include <vector>

#include "network/common/CBuffer.h"

namespace GameApp::Engine::Common {

using CBufferPtr = std::shared_ptr<CBuffer>;

class CBufferMgr {
 public:
  // At most this many given-back buffers wait for reuse; more are dropped.
  static constexpr size_t MAX_RELEASE_LIST = 32;

  // The single pool, created on first use and alive for the whole process.
  static CBufferMgr& Inst();

  // A separate pool (tests); the process uses Inst().
  CBufferMgr() = default;
  CBufferMgr(const CBufferMgr&) = delete;
  CBufferMgr& operator=(const CBufferMgr&) = delete;

  // Main thread. An empty buffer: the most recently given back one, or a new CBuffer(1024, 524288). A
  // reused buffer keeps its grown capacity and its m_bUseEnetUnreliable.
  CBufferPtr CreateBuffer();
  // Any thread. Resets head and tail and keeps the buffer for reuse, or drops it when
  // MAX_RELEASE_LIST buffers already wait. A null buffer is ignored.
  void ReleaseBuffer(const CBufferPtr& buffer);

  // Host only (the network layer's send path). HoldForSend marks a buffer as travelling with a send
  // command: a ReleaseBuffer of it is then ignored (logged) until the send gives it back itself with
  // ReleaseSentBuffer. HoldForSend returns false (and logs) for a buffer that was already given back.
  bool HoldForSend(const CBufferPtr& buffer);
  void ReleaseSentBuffer(const CBufferPtr& buffer);

  // Number of buffers in the release list (tests, diagnostics).
  size_t ReleaseListCount() const;

 private:
  enum : uint8_t { kHeld = 0, kSending = 1, kReleased = 2 };
  void ReleaseLocked(const CBufferPtr& buffer);

  std::vector<CBufferPtr> m_Cache;  // main thread only
  mutable std::mutex m_Lock;
  std::vector<CBufferPtr> m_ReleaseList;  // guarded by m_Lock
};

}  // namespace GameApp::Engine::Common
