// The log from several threads: every line reaches the output whole, only main-thread ones raise the event.
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/testing/EngineTestSupport.h"

namespace Platform {
namespace {

using Testing::LogCapture;
using Testing::SteppedEngine;

TEST(LogTest, MessagesFromEveryThreadReachTheOutputWholeButOnlyMainThreadOnesRaiseTheEvent) {
  SteppedEngine se;  // marks this thread as the main thread
  LogCapture log;
  constexpr int kThreads = 4, kPerThread = 200;
  const std::string padding(300, 'x');  // long lines would show any interleaving
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &padding] {
      for (int i = 0; i < kPerThread; ++i)
        Log::Warning("worker " + std::to_string(t) + " line " + std::to_string(i) + " " + padding);
    });
  // Runs while the workers are still logging, so lines of all five threads compete for the output.
  for (int i = 0; i < kPerThread; ++i) Log::Info("main line " + std::to_string(i) + " " + padding);
  for (auto& th : threads) th.join();

  auto lines = log.Lines();
  // Four workers and the main thread log 200 lines each, 1000 in all.
  ASSERT_EQ(lines.size(), static_cast<size_t>((kThreads + 1) * kPerThread));
  std::set<std::string> seen;
  std::vector<int> lastPerThread(kThreads, -1);
  for (auto& l : lines) {
    // What follows the last space must be the full padding of 300 characters; a line cut short or
    // mixed with another would give a different length.
    ASSERT_EQ(l.text.size() - l.text.rfind(' ') - 1, padding.size()) << l.text;
    seen.insert(l.text);
    if (l.text.rfind("worker ", 0) == 0) {
      // Skips the 7 characters of "worker "; stoi stops at the space after the number.
      int t = std::stoi(l.text.substr(7));
      int i = std::stoi(l.text.substr(l.text.find("line ") + 5));
      // Starting from -1, the first line expected is 0, and a gap, repeat or swap within a thread
      // fails.
      EXPECT_EQ(i, lastPerThread[t] + 1);  // each thread's lines in call order
      lastPerThread[t] = i;
    }
  }
  // Each text is unique, so equal counts mean no line came out twice.
  EXPECT_EQ(seen.size(), lines.size());
  auto events = log.Events();
  ASSERT_EQ(events.size(), static_cast<size_t>(kPerThread));
  for (auto& e : events) EXPECT_EQ(e.text.rfind("main line ", 0), 0u);
}

TEST(LogTest, ExceptionsCarryTheirStack) {
  SteppedEngine se;
  LogCapture log;
  Log::Exception("bad thing", "at Somewhere (Obj)");
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Exception);
  // The output gets message and stack as one text, joined by a line break.
  EXPECT_EQ(lines[0].text, "bad thing\nat Somewhere (Obj)");
}

}  // namespace
}  // namespace Platform
