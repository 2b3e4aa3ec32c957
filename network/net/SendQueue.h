#pragma once
// Network thread only: the bytes a stream has still to write, messages back to back. A message's bytes
// are copied in when it is queued, so its pooled buffer goes back to the pool at once (a small message
// costs its own bytes, not a buffer), and one send writes as many queued messages as the socket takes.
//
// Scrambling: a message queued while scrambling is on is scrambled as it is queued; when scrambling is
// switched on, every queued message that has not started going out is scrambled then (a message already
// partly written keeps its plain remainder, as the peer expects).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace GameApp::Engine::Network {

class SendQueue {
 public:
  // Bytes waiting to be written.
  size_t Bytes() const { return m_Bytes.size() - m_Head; }
  bool Empty() const { return Bytes() == 0; }
  // Appends one message; scrambles it with `*key` (advancing it) when `key` is not null.
  void Append(const uint8_t* data, size_t n, uint8_t* key);
  // Scrambling was switched on: scrambles the queued messages that have not started going out.
  void ScrambleUnstarted(uint8_t& key);
  // The bytes to write next, and how many.
  const uint8_t* Data() const { return m_Bytes.data() + m_Head; }
  // `n` of them went out.
  void Consume(size_t n);
  // Forgets everything queued.
  void Clear();

 private:
  std::vector<uint8_t> m_Bytes;
  size_t m_Head = 0;         // first byte not yet written
  uint64_t m_Base = 0;       // stream offset of m_Bytes[0]
  uint64_t m_HeadStart = 0;  // stream offset where the first message not wholly written starts
  std::deque<uint64_t> m_Ends;  // stream offsets where the queued messages end, in order
};

}  // namespace GameApp::Engine::Network
