#include "network/common/CBuffer.h"

#include <gtest/gtest.h>

namespace GameApp::Engine::Common {
namespace {

TEST(CBufferTest, NewDefaultBuffer) {
  CBuffer buffer;
  EXPECT_EQ(buffer.BufferLen(), 1024);
  EXPECT_EQ(buffer.DataLength(), 0);
  EXPECT_EQ(buffer.writeableBytes(), 1023);
}

}  // namespace
}  // namespace GameApp::Engine::Common
