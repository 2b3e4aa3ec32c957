#include "network/net/SendQueue.h"

#include <algorithm>

#include "network/common/RollingXorCipher.h"

namespace GameApp::Engine::Network {

namespace {
// Written bytes at the front are given up once they are this many and at least half of the array.
constexpr size_t kCompactAt = 64 * 1024;
// An empty queue keeps at most this much room.
constexpr size_t kKeepCapacity = 256 * 1024;
}  // namespace

void SendQueue::Append(const uint8_t* data, size_t n, uint8_t* key) {
  if (n == 0) return;
  const size_t at = m_Bytes.size();
  m_Bytes.insert(m_Bytes.end(), data, data + n);
  if (key) Common::RollingXorCipher::Encrypt(m_Bytes.data() + at, n, *key);
  m_Ends.push_back(m_Base + m_Bytes.size());
}

void SendQueue::ScrambleUnstarted(uint8_t& key) {
  if (Empty()) return;
  const uint64_t sent = m_Base + m_Head;
  // The first queued message has started going out when some of its bytes were written.
  const uint64_t from = m_HeadStart < sent ? m_Ends.front() : sent;
  const uint64_t end = m_Base + m_Bytes.size();
  if (from < end) Common::RollingXorCipher::Encrypt(m_Bytes.data() + (from - m_Base), end - from, key);
}

void SendQueue::Consume(size_t n) {
  m_Head += std::min(n, Bytes());
  const uint64_t sent = m_Base + m_Head;
  while (!m_Ends.empty() && m_Ends.front() <= sent) {
    m_HeadStart = m_Ends.front();
    m_Ends.pop_front();
  }
  if (m_Head == m_Bytes.size()) {
    m_Base += m_Bytes.size();
    m_Bytes.clear();
    m_Head = 0;
    if (m_Bytes.capacity() > kKeepCapacity) m_Bytes.shrink_to_fit();
  } else if (m_Head >= kCompactAt && m_Head * 2 >= m_Bytes.size()) {
    m_Bytes.erase(m_Bytes.begin(), m_Bytes.begin() + static_cast<std::ptrdiff_t>(m_Head));
    m_Base += m_Head;
    m_Head = 0;
  }
}

void SendQueue::Clear() {
  m_Base += m_Bytes.size();
  m_HeadStart = m_Base;
  m_Bytes.clear();
  m_Bytes.shrink_to_fit();
  m_Head = 0;
  m_Ends.clear();
}

}  // namespace GameApp::Engine::Network
