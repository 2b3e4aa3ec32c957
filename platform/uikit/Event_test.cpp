/*
 * Checks Event's snapshot rule and its removal rules by letting handlers append to a record of
 * calls, which is compared after each raise.
 */
#include "platform/uikit/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(EventTest, CallsSubscribersInOrderFromASnapshot) {
  Platform::Event<int> event;
  std::vector<std::string> calls;
  int64_t second = 0;
  // `second` is captured by reference, since its token exists only after the next Add; by the time
  // of the raise it is set.
  event.Add([&](int v) {
    calls.push_back("a" + std::to_string(v));
    event.Remove(second);                                                    // still called in this raise
    event.Add([&](int w) { calls.push_back("late" + std::to_string(w)); });  // from the next raise on
  });
  second = event.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
  event.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
  calls.clear();
  event.Raise(2);
  // This raise adds another late handler, but its snapshot holds only the one from the first
  // raise, so "late2" appears once.
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "late2"}));
}

TEST(EventTest, RemovesByTokenOrNewestKeyAndIgnoresEmptyHandlers) {
  Platform::Event<> event;
  std::string calls;
  int key = 0;
  event.Add([&] { calls += "1"; }, &key);
  event.Add([&] { calls += "2"; });
  event.Add([&] { calls += "3"; }, &key);
  EXPECT_EQ(event.Add(nullptr), 0);
  EXPECT_TRUE(event.RemoveKey(&key));  // the newest with that key
  event.Raise();
  EXPECT_EQ(calls, "12");
  // A token that was never handed out.
  EXPECT_FALSE(event.Remove(12345));
  event.Clear();
  event.Raise();
  EXPECT_EQ(calls, "12");
  EXPECT_FALSE(event.HasSubscribers());
}

}  // namespace
