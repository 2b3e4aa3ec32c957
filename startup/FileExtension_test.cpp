/*
 * Checks FileExtension in three parts: decoding by byte-order mark, access to plain files, and
 * access inside a zip package. The fixture clears the cached streaming-assets prefix around each
 * of its tests, because that static outlives a test while the package folder or archive changes.
 * The zip test builds its archive with MakeZip and then starts the engine on it, and only after
 * that asks for the prefix.
 */
#include <deque>
#include <gtest/gtest.h>
#include <zip.h>

#include "platform/engine/Device.h"
#include "startup/FileExtension.h"
#include "startup/testing/StartupTestSupport.h"

namespace {

using startup_testing::StartupTest;
using startup_testing::WriteFile;
using Utils::FileExtension;

class FileExtensionTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // Without this, a prefix cached earlier in the same process could send this test's paths to
    // another package.
    FileExtension::ResetForTests();
  }
  void TearDown() override {
    FileExtension::ResetForTests();
    StartupTest::TearDown();
  }
  // A zipped package with the given entries.
  std::filesystem::path MakeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::filesystem::path path = m_root / "package.zip";
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(zip, nullptr);
    m_keep.clear();
    for (const auto& [name, content] : entries) {
      m_keep.push_back(content);
      // The final 0 leaves ownership of the buffer with m_keep: libzip neither copies nor frees
      // it. The content is therefore stored first, and the source points at the stored string, not
      // at the caller's.
      zip_source_t* src = zip_source_buffer(zip, m_keep.back().data(), m_keep.back().size(), 0);
      EXPECT_GE(zip_file_add(zip, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    // The archive is written here, and the source buffers are read at this point, so m_keep must
    // stay untouched until this call returns.
    EXPECT_EQ(zip_close(zip), 0);
    return path;
  }
  std::deque<std::string> m_keep;  // zip sources point into these until zip_close; a deque never moves them
};

TEST(FileExtensionDecode, HonoursByteOrderMarks) {
  using namespace std::string_literals;
  // The s suffix keeps embedded zero bytes that a plain literal would cut at. Some literals are
  // split because a following "a" or "b" would be read as part of the hex escape. In the surrogate
  // case the bytes 3D D8 00 DE form the units D83D DE00, which combine to U+1F600.
  struct Case {
    std::string bytes, text;
  } cases[] = {
      {"plain", "plain"},
      {"\xEF\xBB\xBF"
       "a\xE4\xBD\xA0",
       "a\xE4\xBD\xA0"},
      {"\xFF\xFE"
       "a\0`O"s,
       "a\xE4\xBD\xA0"},                    // UTF-16 LE: a, U+4F60
      {"\xFE\xFF\0aO`"s, "a\xE4\xBD\xA0"},  // UTF-16 BE
      {"\xFF\xFE\0\0"
       "a\0\0\0"s,
       "a"},                                         // UTF-32 LE
      {"\x00\x00\xFE\xFF\0\0\0a"s, "a"},             // UTF-32 BE
      {"\xFF\xFE=\xD8\0\xDE"s, "\xF0\x9F\x98\x80"},  // surrogate pair
      {"\xFF\xFE\0\xDE"s, "\xEF\xBF\xBD"},           // lone surrogate
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},  // bad UTF-8 byte
      {"", ""},
  };
  // c.bytes is an lvalue, so the table drives the string_view overload; the rvalue overload runs
  // through ReadAllText in the tests below.
  for (const auto& c : cases) EXPECT_EQ(FileExtension::DecodeText(c.bytes), c.text);
}

TEST_F(FileExtensionTest, PlainFilesOutsideAZipPackage) {
  WriteFile(m_packageDir / "assets/javascript/app-update.js",
            "\xEF\xBB\xBF"
            "seed");
  WriteFile(m_root / "dir/a.txt", "A");
  WriteFile(m_root / "dir/b.txt", "B");
  // An empty subfolder that GetFiles must leave out of its result.
  std::filesystem::create_directories(m_root / "dir/sub");
  StartEngine();
  EXPECT_EQ(FileExtension::StreamingAssetsPrefix(), Platform::Application::StreamingAssetsPath() + "/");
  const std::string seed = FileExtension::StreamingAssetsPrefix() + "javascript/app-update.js";
  EXPECT_TRUE(FileExtension::FileExist(seed));
  // The file on disk starts with a UTF-8 mark, so this also shows that the mark is dropped from
  // the text.
  EXPECT_EQ(FileExtension::ReadAllText(seed), "seed");

  const std::string dir = (m_root / "dir").string();
  EXPECT_TRUE(FileExtension::DirectoryExist(dir));
  EXPECT_FALSE(FileExtension::DirectoryExist(dir + "/a.txt"));
  EXPECT_FALSE(FileExtension::FileExist(dir));
  std::vector<std::string> files = FileExtension::GetFiles(dir);
  // GetFiles returns plain folders in the iterator's unspecified order, so the comparison needs a
  // sort.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{dir + "/a.txt", dir + "/b.txt"}));
  EXPECT_THROW(FileExtension::ReadAllText(dir + "/missing.txt"), std::runtime_error);
  EXPECT_THROW(FileExtension::GetFiles(dir + "/missing"), std::runtime_error);
  EXPECT_THROW(FileExtension::OpenRead(dir + "/missing.txt"), std::runtime_error);

  auto stream = FileExtension::OpenRead(dir + "/a.txt");
  EXPECT_EQ(stream->Length(), 1);
  // Asking for 10 bytes of a 1-byte file returns just that byte, and the next read finds the
  // position at the end.
  EXPECT_EQ(stream->Read(10), std::vector<uint8_t>{'A'});
  EXPECT_TRUE(stream->Read(10).empty());
  stream->Close();
}

TEST_F(FileExtensionTest, ZipPackageRouteReadsInsideAndRefusesDotDot) {
  std::filesystem::path zip = MakeZip({{"assets/javascript/app-update.js", "exports.main = 1;"},
                                       {"assets/javascript/lib/x.js", "x"},
                                       {"assets/readme.txt", "r"},
                                       {"res/AppConfig.json", "{}"}});
  StartEngine(zip);
  const std::string prefix = FileExtension::StreamingAssetsPrefix();
  // A "jar:" prefix names no folder on disk, so the reads below can succeed only through the
  // package.
  EXPECT_EQ(prefix.rfind("jar:file://", 0), 0u) << prefix;
  EXPECT_TRUE(FileExtension::FileExist(prefix + "javascript/app-update.js"));
  EXPECT_TRUE(FileExtension::FileExist(prefix + "javascript/./lib/../app-update.js"));
  EXPECT_EQ(FileExtension::ReadAllText(prefix + "javascript/app-update.js"), "exports.main = 1;");
  EXPECT_TRUE(FileExtension::DirectoryExist(prefix + "javascript"));
  EXPECT_FALSE(FileExtension::FileExist(prefix + "javascript"));
  // The package route gives bare names, not joined paths, and "lib/x.js" is missing because it
  // lies one folder deeper.
  EXPECT_EQ(FileExtension::GetFiles(prefix + "javascript"), std::vector<std::string>{"app-update.js"});
  EXPECT_EQ(FileExtension::OpenRead(prefix + "readme.txt")->Read(5), std::vector<uint8_t>{'r'});
  EXPECT_THROW(FileExtension::ReadAllText(prefix + "javascript/missing.js"), std::runtime_error);

  // Out of the assets folder: refused, never read.
  for (const std::string& escape : {prefix + "../res/AppConfig.json", prefix + "javascript/../../res/AppConfig.json"}) {
    // "res/AppConfig.json" is a real entry of this zip, so without the refusal this would be true.
    // In the second path the first ".." cancels "javascript" and the second one climbs out.
    EXPECT_FALSE(FileExtension::FileExist(escape)) << escape;
    EXPECT_FALSE(FileExtension::DirectoryExist(escape)) << escape;
    EXPECT_THROW(FileExtension::ReadAllText(escape), std::runtime_error) << escape;
    EXPECT_THROW(FileExtension::OpenRead(escape), std::runtime_error) << escape;
  }
}

}  // namespace
