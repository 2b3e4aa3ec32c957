// The preference store: survives restarts and interrupted writes, recovers from damaged files.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/PreferenceStore.h"

namespace Platform {
namespace {

using Testing::LogCapture;
using Testing::ScratchDir;
using Testing::SteppedEngine;

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  // A file that cannot be opened reads as an empty string. Binary mode keeps newlines and zero
  // bytes unchanged, so contents can be compared byte for byte.
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteAll(const std::filesystem::path& p, std::string_view s) {
  // The stream closes when the function returns, so a store constructed afterwards sees the whole
  // content.
  std::ofstream out(p, std::ios::binary);
  out << s;
}

TEST(PreferencesTest, ValuesSurviveARestartThroughTheEngine) {
  // The folder outlives the inner block, so the second engine opens the file that the first one
  // left behind.
  ScratchDir dir;
  {
    SteppedEngine se({.dataPath = dir.Path()});
    PlayerPrefs::SetString("AcceptAllProtocal1", "true");
    PlayerPrefs::SetInt("count", -7);
    PlayerPrefs::SetFloat("ratio", 0.1f);
    // The explicit lengths matter: a plain literal would stop at the zero byte. The key is 9
    // letters and spaces plus newline, zero and x, 12 bytes; the value is 5 + 1 + 5 + 1 + 3 = 15.
    PlayerPrefs::SetString(std::string("weird key\n\0x", 12), std::string("line1\nline2\0end", 15));
    PlayerPrefs::SetString("gone", "soon");
    PlayerPrefs::DeleteKey("gone");
    se.Step();  // written at the end of the frame
    // Checked while the first engine is still alive, so it is the frame step that wrote the
    // values, not the shutdown.
    EXPECT_FALSE(se.engine->GetPreferences().HasPendingChanges());
  }
  SteppedEngine se({.dataPath = dir.Path()});
  EXPECT_EQ(PlayerPrefs::GetString("AcceptAllProtocal1"), "true");
  EXPECT_EQ(PlayerPrefs::GetInt("count"), -7);
  EXPECT_EQ(PlayerPrefs::GetFloat("ratio"), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetString(std::string("weird key\n\0x", 12)), std::string("line1\nline2\0end", 15));
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  // A read with the wrong type gives the default.
  EXPECT_EQ(PlayerPrefs::GetString("count", "dflt"), "dflt");
  EXPECT_EQ(PlayerPrefs::GetInt("AcceptAllProtocal1", 5), 5);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.dat.tmp"));
}

// Writes only part of the temporary file, then fails, as a crash in the middle of a write would.
class CrashingFiles : public PreferenceFiles {
 public:
  bool WriteAndSync(const std::filesystem::path& path, std::string_view content) override {
    // The store passes the temporary path here, so half of the new content lands in the ".tmp"
    // file and the real file is untouched.
    PreferenceFiles::WriteAndSync(path, content.substr(0, content.size() / 2));
    return false;
  }
  void Remove(const std::filesystem::path&) override {}  // the crashed process cleans nothing up
};
class FailingRename : public PreferenceFiles {
 public:
  bool Rename(const std::filesystem::path&, const std::filesystem::path&) override { return false; }
};

TEST(PreferencesTest, AnInterruptedWriteLeavesTheOldStore) {
  // Declared before the stores, so it also captures whatever their destructors log.
  LogCapture log;
  ScratchDir dir;
  auto file = dir.Path() / "prefs.dat";
  {
    PreferenceStore store(file);
    store.SetString("k", "old");
    ASSERT_TRUE(store.Save());
  }
  {
    PreferenceStore store(file, std::make_shared<CrashingFiles>());
    store.SetString("k", "new");
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "prefs.dat.tmp"));
  }
  {
    // Here the temporary file is written whole and the failure comes one step later, at the
    // rename.
    PreferenceStore store(file, std::make_shared<FailingRename>());
    store.SetString("k", "newer");
    EXPECT_FALSE(store.Save());
    store.Flush();  // no retry every frame until something changes
    store.Flush();
    // A new change lifts the block on retrying, so the next Flush makes one more attempt, which
    // fails too.
    store.SetString("k", "newest");
    store.Flush();
  }
  // One error comes from the half-written file, one from the failed rename in Save and one from
  // the Flush after "newest". The two idle flushes and the destructors of the stores with failed
  // writes add none.
  EXPECT_EQ(log.Count(LogLevel::Error, "[PlayerPrefs]"), 3);
  PreferenceStore reopened(file);
  EXPECT_EQ(reopened.GetString("k"), "old");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.dat.tmp"));  // the leftover is cleared
}

TEST(PreferencesTest, ADamagedFileIsReportedSetAsideAndReplacedByAnEmptyStore) {
  PreferenceMap values{{"a", std::string("x")}, {"b", int32_t{3}}};
  std::string good = SerializePreferences(values);
  // Each case breaks a different rule of the format. Cutting 5 bytes, for example, removes the
  // final newline and four of the eight checksum digits, and the 20-digit length does not fit in
  // 64 bits.
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"garbage", "\x01\x02 not a store"},
      {"empty", ""},
      {"truncated", good.substr(0, good.size() - 5)},
      {"bit flip",
       [&] {
         std::string s = good;
         // The header line takes bytes 0 to 9 and the first record starts with "s 1 1", so byte 12
         // is the key length. The flip turns the digit '1' (0x31) into 0x11, which is not a digit.
         s[12] ^= 0x20;
         return s;
       }()},
      {"huge length", "GHPREFS 1\ns 99999999999999999999 1\nk"},
      {"trailing bytes", good + "x"},
  };
  for (const Case& c : cases) {
    // A new log and folder per case keep the expected count at 1 and stop one case's files from
    // reaching the next.
    LogCapture log;
    ScratchDir dir;
    auto file = dir.Path() / "prefs.dat";
    WriteAll(file, c.content);
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("a")) << c.name;
    EXPECT_EQ(log.Count(LogLevel::Error, "is damaged"), 1) << c.name;
    EXPECT_EQ(ReadAll(dir.Path() / "prefs.dat.damaged"), c.content) << c.name;
    store.SetInt("fresh", 1);
    EXPECT_TRUE(store.Save()) << c.name;
    // A second store reads the file back, which shows that recovery leaves a usable file and not
    // just usable memory.
    EXPECT_EQ(PreferenceStore(file).GetInt("fresh"), 1) << c.name;
  }
}

TEST(PreferencesTest, TheFormatRoundTripsEveryKind) {
  // Edge values of each kind: an empty key with an empty value, the largest float, negative zero,
  // the smallest int (written as a subtraction because 2147483648 does not fit an int) and a
  // string that looks like the closing record. The last one must be read by its byte count, not by
  // searching for "END".
  PreferenceMap values{{"", std::string()},
                       {"f", 3.4028235e38f},
                       {"g", -0.0f},
                       {"i", int32_t{-2147483647 - 1}},
                       {"s", std::string("END 0 00000000\n")}};
  auto parsed = ParsePreferences(SerializePreferences(values));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, values);
}

}  // namespace
}  // namespace Platform
