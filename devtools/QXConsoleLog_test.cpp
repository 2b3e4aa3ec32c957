// The console's log capture: entry texts, paced and filtered output, the per-run log file.
#include "devtools/QXConsoleLog.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ShareSheet.h"

namespace QX::Game::Tool {
namespace {

namespace fs = std::filesystem;
using Platform::Log;
using Platform::Testing::ScratchDir;
using Platform::Testing::SteppedEngine;

// Reads in binary mode, so the exact comparisons and byte counts below see the line breaks as they
// were written. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class QXConsoleLogTest : public ::testing::Test {
 protected:
  // scratch must stay declared above se: members are built in declaration order, so its path
  // exists when se takes it, and it is destroyed after se.
  QXConsoleLogTest() : se({.dataPath = scratch.Path()}) {
    // The log's output is static and outlives a test, so the destructor puts it back. The no-op
    // replaces only that output; the console still receives the messages through the message
    // event.
    Log::SetOutput([](Platform::LogLevel, std::string_view) {});
    log = Platform::GameObject::Create("Console")->AddComponent<QXConsoleLog>();
  }
  ~QXConsoleLogTest() override { Log::ResetOutput(); }

  // Collects what the output hands on.
  std::vector<std::string> handed;
  QXConsoleLog::OutputCallback Collect() {
    return [this](const QXConsoleLog::LogData& d) { handed.push_back(d.Str); };
  }

  ScratchDir scratch;
  SteppedEngine se;
  QXConsoleLog* log = nullptr;
};

TEST_F(QXConsoleLogTest, EntryHasTypeTimeAndFrameHeaderAndTrimmedTexts) {
  // Three steps make the frame number 3, which the header pattern below expects literally. No step
  // may come between the writes, or their frame numbers would differ.
  se.Steps(3);
  struct Case {
    Platform::LogLevel level;
    std::string message, stack;
    LogType type;
    std::string name, logStrTail, stackText;
  } cases[] = {
      {Platform::LogLevel::Info, "plain", "", LogType::Log, "Log", "plain", ""},
      {Platform::LogLevel::Warning, "two ends\r\n\r\n", "", LogType::Warning, "Warning", "two ends", ""},
      {Platform::LogLevel::Error, "inner\nline\n", "", LogType::Error, "Error", "inner\nline", ""},
      {Platform::LogLevel::Exception, "boom", "at A.B (x)\n", LogType::Exception, "Exception", "boom", "at A.B (x)"},
  };
  for (const Case& c : cases) Log::Write(c.level, c.message, c.stack);
  ASSERT_EQ(log->m_LogList.size(), std::size(cases));
  const std::regex header(R"(\[(\w+)\] \[(\d\d):(\d\d):(\d\d):3\] )");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& e = log->m_LogList[i];
    SCOPED_TRACE(cases[i].message);
    EXPECT_EQ(e.Type, cases[i].type);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(e.LogStr, m, header));
    // regex_search also finds a match further in, so the position check is what proves that the
    // header opens the entry.
    EXPECT_EQ(m.position(0), 0);
    EXPECT_EQ(m[1].str(), cases[i].name);
    EXPECT_LT(std::stoi(m[2].str()), 24);
    EXPECT_EQ(e.LogStr.substr(m.length(0)), cases[i].logStrTail);
    EXPECT_EQ(e.Stack, cases[i].stackText);
    // The line break before the stack is there even when the stack is empty, so such an entry ends
    // in '\n'.
    EXPECT_EQ(e.Str, e.LogStr + "\n" + cases[i].stackText);
  }
}

// Entries 0 to 999 are noise and 1000 to 1024 match. A pass limited to 20 therefore skips the
// thousand, hands on 1000 to 1019 and stops at 1020, which shows that only entries handed on count
// towards the limit.
TEST_F(QXConsoleLogTest, OutputIsPacedAndSkipsNonMatchingEntriesWithoutLimit) {
  for (int i = 0; i < 1000; ++i) Log::Info("noise " + std::to_string(i));
  for (int i = 0; i < 25; ++i) Log::Info("Match " + std::to_string(i));
  log->SetOutput(Collect(), "match", 20);
  log->OutputLog();
  ASSERT_EQ(handed.size(), 20u);
  EXPECT_NE(handed.front().find("Match 0"), std::string::npos);
  EXPECT_EQ(log->m_OutputIndex, 1020);  // on the 21st matching entry
  se.Step();                            // the frame's pass hands the rest
  EXPECT_EQ(handed.size(), 25u);
  // A new message runs a pass at once.
  Log::Info("late match");
  EXPECT_EQ(handed.size(), 26u);
  // Without a filter at most 20 per pass, plus a pass per message.
  handed.clear();
  // SetOutput goes back to entry 0 but hands nothing on by itself: the 20 entries counted below
  // all come from the explicit pass.
  log->SetOutput(Collect(), "", 20);
  log->OutputLog();
  EXPECT_EQ(handed.size(), 20u);
  log->ClearOutput();
  se.Steps(2);
  Log::Info("captured while no output");
  EXPECT_EQ(handed.size(), 20u);
  // 1000 noise, 25 matches, the late match and this last message make 1027: capture goes on
  // without an output.
  EXPECT_EQ(log->m_LogList.size(), 1027u);
  log->SetOutput(Collect(), "", 0);  // 0 per pass: nothing
  log->OutputLog();
  EXPECT_EQ(handed.size(), 20u);
}

// The three hits each come from another part of the entry: the type in the header, the message
// text, and the stack of an entry whose type and message do not contain the word.
TEST_F(QXConsoleLogTest, FilterIgnoresCaseAndSearchesHeaderAndStack) {
  Log::Error("disk full");
  Log::Info("an ERROR in the text");
  Log::Exception("thrown", "at Error.Handler (x)");
  Log::Warning("fine");
  Log::Info("Ärger über ÖL");
  log->SetOutput(Collect(), "error", 20);
  log->OutputLog();
  ASSERT_EQ(handed.size(), 3u);
  EXPECT_NE(handed[0].find("[Error]"), std::string::npos);
  EXPECT_NE(handed[2].find("at Error.Handler"), std::string::npos);
  handed.clear();
  // Case is swapped on non-ASCII letters too, so folding single UTF-8 bytes as ASCII would fail
  // here.
  log->SetOutput(Collect(), "äRGER ÜBER öl", 20);
  log->OutputLog();
  EXPECT_EQ(handed.size(), 1u);
  EXPECT_TRUE(QXConsoleLog::ContainsIgnoreCase("日志 Save", "日志 sAVE"));
  EXPECT_FALSE(QXConsoleLog::ContainsIgnoreCase("ab", "abc"));
}

TEST_F(QXConsoleLogTest, OutputCallbackThatLogsOrThrowsDoesNotRecurseOrReachTheLogger) {
  int calls = 0;
  log->SetOutput(
      [&](const QXConsoleLog::LogData& d) {
        ++calls;
        // Only the entry containing "first" logs again. The text logged here lacks that word, so
        // the chain ends after two calls.
        if (d.Str.find("first") != std::string::npos) Log::Info("logged by the callback");
      },
      "", 20);
  Log::Info("first");
  EXPECT_EQ(calls, 2);  // the running pass handed on the entry the callback logged
  EXPECT_EQ(log->m_LogList.size(), 2u);

  log->SetOutput([](const QXConsoleLog::LogData&) { throw std::runtime_error("target broke"); }, "", 20);
  EXPECT_NO_THROW(Log::Info("from anywhere"));
  // The failed pass above must also have ended properly: were it still marked as running, this
  // call would hand nothing on and not throw.
  EXPECT_THROW(log->OutputLog(), std::runtime_error);
}

// With a cap of 3, e3 pushes out e0 and the output position moves from 2 to 1, still on e2. The
// write position moves from 3 to 1 over the two drops, so the second save starts at e3.
TEST_F(QXConsoleLogTest, EntryCapDropsOldestAndKeepsPositions) {
  log->m_MaxLogCount = 3;
  for (int i = 0; i < 3; ++i) Log::Info("e" + std::to_string(i));
  ASSERT_TRUE(log->SaveFile());
  log->SetOutput(Collect(), "", 2);
  log->OutputLog();  // e0, e1
  for (int i = 3; i < 5; ++i) Log::Info("e" + std::to_string(i));
  ASSERT_EQ(log->m_LogList.size(), 3u);
  EXPECT_NE(log->m_LogList.front().Str.find("e2"), std::string::npos);
  // Each message runs a pass of 2: e2, e3 after e3's message, e4 after e4's: nothing twice.
  ASSERT_EQ(handed.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_NE(handed[i].find("e" + std::to_string(i)), std::string::npos) << i;
  ASSERT_TRUE(log->SaveFile());
  const std::string file = ReadFile(log->m_LogFilePath);
  for (int i = 0; i < 5; ++i) {
    // The closing bracket of the header and the line break pin the needle to a whole message.
    // Equal first and last positions mean one occurrence or none, hence the second check.
    const std::string needle = "] e" + std::to_string(i) + "\n";
    EXPECT_EQ(file.find(needle), file.rfind(needle)) << "written twice: " << i;
    EXPECT_NE(file.find(needle), std::string::npos) << i;
  }
}

TEST_F(QXConsoleLogTest, SavesAppendNewEntriesToOneDatedFileInTheLogFolder) {
  const fs::path path(log->m_LogFilePath);
  EXPECT_EQ(path.parent_path(), scratch.Path() / "log");
  EXPECT_TRUE(std::regex_match(path.filename().string(),
                               std::regex(R"(\d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.log)")));
  std::tm tm{};
  // tm counts years from 1900 and months from 0, so 2 is March. A tm_isdst of -1 lets mktime work
  // out daylight saving, so the hour survives the round trip through local time.
  tm.tm_year = 2024 - 1900, tm.tm_mon = 2, tm.tm_mday = 5, tm.tm_hour = 7, tm.tm_min = 8, tm.tm_sec = 9;
  tm.tm_isdst = -1;
  EXPECT_EQ(QXConsoleLog::LogFileName(std::mktime(&tm)), "2024-03-05 07-08-09.log");

  Log::Warning("one\r\n\r\n");
  Log::Exception("two", "at X.Y (z)");
  EXPECT_EQ(*log->SaveFile(), log->m_LogFilePath);
  const std::string first = ReadFile(path);
  // The file is each entry's Str followed by one line break, with nothing before, between or
  // after.
  EXPECT_EQ(first, log->m_LogList[0].Str + "\n" + log->m_LogList[1].Str + "\n");
  EXPECT_NE(first.find("] one\n\n["), std::string::npos);  // empty stack: a text line, then an empty line
  EXPECT_EQ(log->SaveFile(), log->m_LogFilePath);  // nothing new: nothing written
  EXPECT_EQ(ReadFile(path), first);
  Log::Info("three");
  log->SaveFile();
  EXPECT_EQ(ReadFile(path), first + log->m_LogList[2].Str + "\n");
  EXPECT_EQ(log->m_WriteFileIndex, 3);
  EXPECT_EQ(first.substr(0, 3), "[Wa");  // no byte-order mark
}

TEST_F(QXConsoleLogTest, FailedSaveLeavesFileAndPositionAsBefore) {
  Log::Info("kept");
  // The log folder cannot be made: a file stands in its place.
  std::ofstream(scratch.Path() / "log") << "not a folder";
  EXPECT_THROW(log->SaveFile(), std::system_error);
  EXPECT_EQ(log->m_WriteFileIndex, 0);
  fs::remove(scratch.Path() / "log");

  ASSERT_TRUE(log->SaveFile());
  const std::string before = ReadFile(log->m_LogFilePath);
  for (int i = 0; i < 200; ++i) Log::Info(std::string(100, 'x'));
  // A file size limit just above the current size: the write stops part way.
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
  // error that SaveFile can report.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit low = old;
  // Each new entry is longer than 100 bytes, so 64 spare bytes cannot hold even the first. Only
  // the soft limit is lowered, which lets the process raise it again.
  low.rlim_cur = before.size() + 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
  EXPECT_THROW(log->SaveFile(), std::system_error);
  // The limit applies to the whole process, so it is lifted before anything else writes a file.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(ReadFile(log->m_LogFilePath), before);  // the partial append was taken back
  EXPECT_EQ(log->m_WriteFileIndex, 1);
  ASSERT_TRUE(log->SaveFile());  // the retry writes the same entries once
  EXPECT_EQ(log->m_WriteFileIndex, 201);
  // The 200 entries are equally long: same text length, fixed-width clock and an unchanged frame
  // number. One entry's size plus its line break can therefore stand for all.
  EXPECT_EQ(ReadFile(log->m_LogFilePath).size(), before.size() + 200 * (log->m_LogList[1].Str.size() + 1));
}

TEST_F(QXConsoleLogTest, ShareSavesAndOffersTheFile) {
  Log::Info("to share");
  // The list of shared requests is reached statically and may already hold some, so the test
  // checks growth by one and looks at the last.
  const size_t before = Platform::ShareSheet::Shared().size();
  EXPECT_TRUE(log->ShareLogFile());
  ASSERT_EQ(Platform::ShareSheet::Shared().size(), before + 1);
  const Platform::ShareRequest& r = Platform::ShareSheet::Shared().back();
  EXPECT_EQ(r.file, log->m_LogFilePath);
  EXPECT_EQ(r.subject, "Log");
  EXPECT_EQ(r.text, fs::path(log->m_LogFilePath).filename().string());
  EXPECT_NE(ReadFile(r.file).find("to share"), std::string::npos);
}

// Built without the fixture because the engine must have no data folder; the log output is
// therefore replaced and restored by hand.
TEST(QXConsoleLogNoData, WithoutDataFolderSaveWritesNothingAndDestroyStopsCapture) {
  Log::SetOutput([](Platform::LogLevel, std::string_view) {});
  SteppedEngine se;
  auto* log = Platform::GameObject::Create("Console")->AddComponent<QXConsoleLog>();
  Log::Info("a");
  EXPECT_EQ(log->SaveFile(), std::nullopt);
  EXPECT_THROW(log->ShareLogFile(), std::runtime_error);
  // The handle tells whether the console is gone. The raw pointer dangles after DestroyImmediate
  // and must not be used past that line.
  Platform::Handle<QXConsoleLog> handle(log);
  Platform::Object::DestroyImmediate(log->GetGameObject());
  EXPECT_FALSE(handle);
  EXPECT_NO_THROW(Log::Info("after destroy"));
  Log::ResetOutput();
}

}  // namespace
}  // namespace QX::Game::Tool
