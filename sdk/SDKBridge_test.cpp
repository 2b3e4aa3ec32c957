#include "sdk/SDKBridge.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

#include "platform/engine/testing/EngineTestSupport.h"

namespace {

using QXGame::Union::SDKBridge;
using Platform::ScriptArray;
using Platform::ScriptValue;

TEST(SDKBridge, QueuesNamedEventsInOrderWithTheirData) {
  SDKBridge::Clear();
  Platform::Testing::LogCapture log;
  SDKBridge::DispatchEvent("DravoSDK.LoginResult", {0, "text"});
  SDKBridge::DispatchEvent("LoginViewClose", {});
  SDKBridge::DispatchEvent("RegistFail", {ScriptValue(nullptr)});
  ASSERT_TRUE(SDKBridge::hasEvent());
  auto first = SDKBridge::DequeueEvent();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name, "DravoSDK.LoginResult");
  EXPECT_EQ(first->parames, (ScriptArray{0, "text"}));
  auto second = SDKBridge::DequeueEvent();
  EXPECT_EQ(second->name, "LoginViewClose");
  EXPECT_TRUE(second->parames.empty());  // an empty array, not none
  EXPECT_EQ(SDKBridge::DequeueEvent()->parames, (ScriptArray{ScriptValue(nullptr)}));
  EXPECT_FALSE(SDKBridge::hasEvent());
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[0].text, ">>>>>>>>>>>>>>>>>>>>>> DravoSDK.LoginResult");
}

TEST(SDKBridge, AnEmptyQueueGivesNoEventAndClearEmptiesIt) {
  SDKBridge::Clear();
  EXPECT_EQ(SDKBridge::DequeueEvent(), nullptr);
  SDKBridge::DispatchEvent("a", {});
  SDKBridge::DispatchEvent("b", {});
  SDKBridge::Clear();
  EXPECT_FALSE(SDKBridge::hasEvent());
  SDKBridge::DispatchEvent("c", {});
  EXPECT_EQ(SDKBridge::DequeueEvent()->name, "c");
}

TEST(SDKBridge, ManyThreadsAppendingWhileTheMainThreadDequeuesLoseAndDuplicateNothing) {
  SDKBridge::Clear();
  Platform::Log::SetOutput([](Platform::LogLevel, std::string_view) {});
  constexpr int kThreads = 4, kEach = 2000;
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t)
    producers.emplace_back([t] {
      for (int i = 0; i < kEach; ++i) SDKBridge::DispatchEvent("t" + std::to_string(t), {i});
    });
  std::map<std::string, std::vector<int>> seen;
  int received = 0;
  while (received < kThreads * kEach) {
    while (SDKBridge::hasEvent()) {
      auto e = SDKBridge::DequeueEvent();
      ASSERT_NE(e, nullptr);
      seen[e->name].push_back(e->parames.at(0).Get<int32_t>());
      ++received;
    }
    std::this_thread::yield();
  }
  for (auto& p : producers) p.join();
  Platform::Log::ResetOutput();
  EXPECT_FALSE(SDKBridge::hasEvent());
  ASSERT_EQ(seen.size(), static_cast<size_t>(kThreads));
  for (const auto& [name, values] : seen) {
    ASSERT_EQ(values.size(), static_cast<size_t>(kEach)) << name;
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(values[i], i) << name;  // each thread's order kept
  }
}

}  // namespace
