/*
 * Exercises the command queue on a single thread: posting order, survival of a throwing command,
 * posts and nested runs from inside a command, and discarding. Small commands wrap a lambda that
 * records its run in a local list, so the order of effects can be compared directly. Locking
 * between threads is not exercised.
 */
#include "network/net/CommandList.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "network/net/testing/LogCapture.h"

namespace GameApp::Engine::Network {
namespace {

// Runs a given function and, if a flag pointer is passed, sets the flag on destruction. The flag
// must outlive the command.
class FnCommand : public ICommand {
 public:
  FnCommand(std::function<void()> fn, bool* destroyed = nullptr) : m_Fn(std::move(fn)), m_Destroyed(destroyed) {}
  ~FnCommand() override {
    if (m_Destroyed) *m_Destroyed = true;
  }
  void Execute() override { m_Fn(); }

 private:
  std::function<void()> m_Fn;
  bool* m_Destroyed;
};

CommandPtr Cmd(std::function<void()> fn, bool* destroyed = nullptr) {
  return std::make_unique<FnCommand>(std::move(fn), destroyed);
}

TEST(CommandListTest, RunsPostedCommandsInOrderAndGoesOnAfterAThrow) {
  Testing::LogCapture log;
  CommandList list;
  std::vector<int> ran;
  list.AddCommand(Cmd([&] { ran.push_back(1); }));
  list.AddCommand(Cmd([&] { throw std::runtime_error("boom"); }));
  list.AddCommand(Cmd([&] { ran.push_back(3); }));
  // The throwing command counts as run, hence 3 although only two left a mark.
  EXPECT_EQ(list.Execute(), 3u);
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  EXPECT_TRUE(log.Has("boom"));
  EXPECT_EQ(list.Execute(), 0u);
}

TEST(CommandListTest, ACommandPostedWhileRunningWaitsForTheNextRun) {
  CommandList list;
  std::vector<std::string> ran;
  // The inner lambda runs after the outer command's batch, so it may capture only what lives in
  // the test body, here `ran`.
  list.AddCommand(Cmd([&] {
    ran.push_back("first");
    list.AddCommand(Cmd([&] { ran.push_back("posted inside"); }));
  }));
  list.Execute();
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
  list.Execute();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "posted inside"}));
}

TEST(CommandListTest, ACommandMayRunTheQueueAgain) {
  // The batch is swapped out before it runs, so re-entering Execute runs only newer posts.
  CommandList list;
  std::vector<std::string> ran;
  list.AddCommand(Cmd([&] {
    ran.push_back("outer");
    list.AddCommand(Cmd([&] { ran.push_back("inner"); }));
    // The nested run finds only "inner"; "second" belongs to the outer batch, already swapped out,
    // and so runs after it.
    list.Execute();
  }));
  list.AddCommand(Cmd([&] { ran.push_back("second"); }));
  list.Execute();
  EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner", "second"}));
  EXPECT_TRUE(list.Empty());
}

TEST(CommandListTest, DiscardDestroysQueuedCommandsUnrun) {
  CommandList list;
  bool ran = false, destroyed = false;
  list.AddCommand(Cmd([&] { ran = true; }, &destroyed));
  EXPECT_EQ(list.Count(), 1u);
  list.Discard();
  // Checked before the next Execute, so the destruction is due to Discard itself.
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(list.Execute(), 0u);
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace GameApp::Engine::Network
