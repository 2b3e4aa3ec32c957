/*
 * Checks the relay's contract: one shared object behind instance(), delivery to subscribers in the
 * order they were added, and removal of all of them by Clear. Delivery is checked on a separate
 * local relay, so the shared one gets no subscribers here.
 */
#include "ui/ResourceConfigManager.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourceConfigManagerTest, RelaysInSubscriptionOrderAndClearRemovesAll) {
  const auto& shared = ResourceConfigManager::instance();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared.get(), ResourceConfigManager::instance().get());

  ResourceConfigManager relay;
  relay.MyEventCallback(nullptr, ResourceEventType::Show, "lost");  // nobody listens: nothing kept
  std::vector<std::string> got;
  for (const char* name : {"a", "b", "c"}) {
    // name is captured by value because the loop variable is gone when the callbacks run. The type
    // is recorded as its number, so a ButtonClick reaches the first subscriber as "a:0:" and the
    // resource.
    relay.onEventCallback.Add([&got, name](Platform::GameObject* obj, ResourceEventType type, const std::string& res) {
      got.push_back(std::string(name) + ":" + std::to_string(static_cast<int>(type)) + ":" + res + (obj ? ":obj" : ""));
    });
  }
  relay.MyEventCallback(nullptr, ResourceEventType::ButtonClick, "Assets/Audio/UI/Button.mp3");
  EXPECT_EQ(got, (std::vector<std::string>{"a:0:Assets/Audio/UI/Button.mp3", "b:0:Assets/Audio/UI/Button.mp3",
                                           "c:0:Assets/Audio/UI/Button.mp3"}));
  relay.Clear();
  EXPECT_EQ(relay.onEventCallback.Count(), 0u);
  got.clear();
  relay.MyEventCallback(nullptr, ResourceEventType::Open, "x");
  EXPECT_TRUE(got.empty());
  relay.Clear();  // with none: nothing
  EXPECT_EQ(static_cast<int>(ResourceEventType::ToggleChange), 1);
  EXPECT_EQ(static_cast<int>(ResourceEventType::Open), 2);
}

}  // namespace
