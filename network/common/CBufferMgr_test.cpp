/*
 * Checks the buffer pool's give-back rules: how many buffers it keeps, in which order they return,
 * what survives reuse, and which give-backs it refuses. Each test drives a pool of its own through
 * create, hold and release calls, then compares the release-list count with the warnings collected
 * by the fixture. The last test releases from several threads while the test's thread takes, since
 * only one thread may call CreateBuffer.
 */
#include "network/common/CBufferMgr.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"

namespace GameApp::Engine::Common {
namespace {

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Log::SetOutput([this](Platform::LogLevel level, std::string_view line) {
      std::lock_guard<std::mutex> lock(m_Mutex);
      // Other levels are left out so that the exact warning counts in the tests stand for refused
      // pool calls.
      if (level == Platform::LogLevel::Warning) m_Warnings.emplace_back(line);
    });
  }
  // The output callback captures this fixture, so it is removed before m_Mutex and m_Warnings are
  // destroyed.
  void TearDown() override { Platform::Log::ResetOutput(); }
  size_t Warnings() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Warnings.size();
  }

  // A fresh pool for each test, so list counts start at 0 whatever ran before.
  CBufferMgr m_Pool;
  std::mutex m_Mutex;
  std::vector<std::string> m_Warnings;
};

TEST_F(PoolTest, NewBuffersAreDefaultBuffers) {
  CBufferPtr buffer = m_Pool.CreateBuffer();
  ASSERT_TRUE(buffer);
  EXPECT_EQ(buffer->BufferLen(), 1024);
  EXPECT_EQ(buffer->MaxBufferLen(), 524288);
  EXPECT_EQ(&CBufferMgr::Inst(), &CBufferMgr::Inst());
}

TEST_F(PoolTest, KeepsAtMost32AndHandsOutTheLastKeptFirst) {
  std::vector<CBufferPtr> buffers;
  std::vector<std::weak_ptr<CBuffer>> watch;
  for (int i = 0; i < 40; ++i) {
    buffers.push_back(std::make_shared<CBuffer>());
    // Moves the tail to 4, which gives the zero positions checked after reuse something to prove.
    buffers.back()->Write(int32_t{i});
    watch.push_back(buffers.back());
  }
  for (auto& b : buffers) m_Pool.ReleaseBuffer(b);
  EXPECT_EQ(m_Pool.ReleaseListCount(), 32u);
  // Drops the test's own references; from here only the pool keeps a buffer alive.
  buffers.clear();
  for (int i = 0; i < 40; ++i) EXPECT_EQ(watch[i].expired(), i >= 32) << i;  // the other 8 are destroyed

  CBufferPtr next = m_Pool.CreateBuffer();
  EXPECT_EQ(next, watch[31].lock());
  EXPECT_EQ(next->Offset(), 0);
  EXPECT_EQ(next->writeIndex(), 0);
  EXPECT_EQ(m_Pool.ReleaseListCount(), 0u);  // moved to the cache as a whole
  // Then in reverse order of giving back.
  EXPECT_EQ(m_Pool.CreateBuffer(), watch[30].lock());
}

TEST_F(PoolTest, ReuseKeepsCapacityAndTheDeliveryHint) {
  CBufferPtr buffer = m_Pool.CreateBuffer();
  std::vector<uint8_t> bytes(5000, 1);
  buffer->Write(bytes.data(), 5000);
  buffer->m_bUseEnetUnreliable = true;
  buffer->Skip(10);
  m_Pool.ReleaseBuffer(buffer);
  CBufferPtr again = m_Pool.CreateBuffer();
  EXPECT_EQ(again, buffer);
  // 1024 bytes were 3976 short of the 5000 written, and growth adds exactly the shortfall.
  EXPECT_EQ(again->BufferLen(), 5000);
  EXPECT_TRUE(again->m_bUseEnetUnreliable);
  EXPECT_EQ(again->DataLength(), 0);
}

TEST_F(PoolTest, ADoubleGiveBackIsIgnored) {
  CBufferPtr buffer = m_Pool.CreateBuffer();
  m_Pool.ReleaseBuffer(buffer);
  m_Pool.ReleaseBuffer(buffer);
  EXPECT_EQ(m_Pool.ReleaseListCount(), 1u);
  EXPECT_EQ(Warnings(), 1u);
  CBufferPtr a = m_Pool.CreateBuffer();
  CBufferPtr b = m_Pool.CreateBuffer();
  EXPECT_EQ(a, buffer);
  EXPECT_NE(b, buffer);  // never handed out twice
  m_Pool.ReleaseBuffer(nullptr);
}

TEST_F(PoolTest, ABufferHeldByASendComesBackOnlyFromTheSend) {
  CBufferPtr buffer = m_Pool.CreateBuffer();
  ASSERT_TRUE(m_Pool.HoldForSend(buffer));
  EXPECT_FALSE(m_Pool.HoldForSend(buffer));
  m_Pool.ReleaseBuffer(buffer);  // e.g. a script giving back what it sent
  EXPECT_EQ(m_Pool.ReleaseListCount(), 0u);
  // One warning from the second HoldForSend, one from the refused ReleaseBuffer.
  EXPECT_EQ(Warnings(), 2u);
  m_Pool.ReleaseSentBuffer(buffer);
  EXPECT_EQ(m_Pool.ReleaseListCount(), 1u);
  m_Pool.ReleaseSentBuffer(buffer);  // already back
  EXPECT_EQ(m_Pool.ReleaseListCount(), 1u);
  EXPECT_FALSE(m_Pool.HoldForSend(buffer));

  // A buffer never held by a send comes back through ReleaseSentBuffer as usual.
  CBufferPtr plain = std::make_shared<CBuffer>();
  m_Pool.ReleaseSentBuffer(plain);
  EXPECT_EQ(m_Pool.ReleaseListCount(), 2u);
}

TEST_F(PoolTest, GiveBackFromManyThreadsWhileTheMainThreadTakes) {
  constexpr int kThreads = 4, kPerThread = 500;
  std::vector<std::vector<CBufferPtr>> work(kThreads);
  // These references last until the test ends, so no 16-byte buffer's address can be reused and a
  // repeat in `taken` would mean a double hand-out.
  for (auto& w : work)
    for (int i = 0; i < kPerThread; ++i) w.push_back(std::make_shared<CBuffer>(16, 64));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([this, &work, t] {
      for (auto& b : work[t]) {
        b->Write(int32_t{t});
        m_Pool.ReleaseBuffer(b);
      }
    });
  std::set<CBuffer*> taken;
  for (int i = 0; i < 2000; ++i) {
    CBufferPtr b = m_Pool.CreateBuffer();
    EXPECT_EQ(b->DataLength(), 0);
    // A given-back buffer comes out at most once (new 1024-byte buffers may reuse a freed address).
    EXPECT_TRUE(taken.insert(b.get()).second || b->BufferLen() == 1024);
  }
  for (auto& t : threads) t.join();
  // The exact count depends on how the threads interleave; only the cap is certain.
  EXPECT_LE(m_Pool.ReleaseListCount(), 32u);
}

}  // namespace
}  // namespace GameApp::Engine::Common
