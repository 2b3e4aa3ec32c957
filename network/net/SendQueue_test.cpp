#include "network/net/SendQueue.h"

#include <gtest/gtest.h>

#include <vector>

#include "network/common/RollingXorCipher.h"

namespace GameApp::Engine::Network {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Take(SendQueue& q, size_t n) {
  Bytes out(q.Data(), q.Data() + n);
  q.Consume(n);
  return out;
}

// Switching scrambling on scrambles the messages that have not started going out; the remainder of a
// message already partly written stays plain, and the key runs on over what follows.
TEST(SendQueue, TheSwitchScramblesOnlyUnstartedMessages) {
  SendQueue q;
  const Bytes a = {1, 2, 3, 4}, b = {5, 6, 7}, c = {8, 9};
  q.Append(a.data(), a.size(), nullptr);
  q.Append(b.data(), b.size(), nullptr);
  EXPECT_EQ(Take(q, 2), (Bytes{1, 2}));  // `a` has started
  uint8_t key = 0x5A;
  q.ScrambleUnstarted(key);
  q.Append(c.data(), c.size(), &key);
  Bytes expect = {3, 4};
  Bytes rest = {5, 6, 7, 8, 9};
  uint8_t k = 0x5A;
  Common::RollingXorCipher::Encrypt(rest.data(), rest.size(), k);
  expect.insert(expect.end(), rest.begin(), rest.end());
  EXPECT_EQ(q.Bytes(), expect.size());
  EXPECT_EQ(Take(q, q.Bytes()), expect);
  EXPECT_EQ(key, k);
  EXPECT_TRUE(q.Empty());
}

TEST(SendQueue, ASwitchBetweenMessagesScramblesAllThatWait) {
  SendQueue q;
  const Bytes a = {1, 2}, b = {3, 4};
  q.Append(a.data(), a.size(), nullptr);
  q.Append(b.data(), b.size(), nullptr);
  EXPECT_EQ(Take(q, 2), a);  // `a` is out whole, `b` has not started
  uint8_t key = 7;
  q.ScrambleUnstarted(key);
  Bytes expect = b;
  uint8_t k = 7;
  Common::RollingXorCipher::Encrypt(expect.data(), expect.size(), k);
  EXPECT_EQ(Take(q, 2), expect);
}

TEST(SendQueue, LargeTrafficKeepsItsOrder) {
  SendQueue q;
  Bytes sent, got;
  for (int i = 0; i < 2000; ++i) {
    Bytes m(static_cast<size_t>(1 + i % 700), static_cast<uint8_t>(i));
    sent.insert(sent.end(), m.begin(), m.end());
    q.Append(m.data(), m.size(), nullptr);
    if (i % 3 == 0) {
      Bytes part = Take(q, q.Bytes() / 2 + 1);
      got.insert(got.end(), part.begin(), part.end());
    }
  }
  Bytes last = Take(q, q.Bytes());
  got.insert(got.end(), last.begin(), last.end());
  EXPECT_EQ(got, sent);
}

}  // namespace
}  // namespace GameApp::Engine::Network
