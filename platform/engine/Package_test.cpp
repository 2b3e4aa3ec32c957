// The application package: zip and folder read the same; paths stay inside; built-in resources.
#include "platform/engine/Package.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/engine/Device.h"
#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/Resources.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;
using Testing::ScratchDir;

// Creates the parent folders first, so a fixture can name a deep path directly. Opening truncates,
// so writing a path a second time replaces its content.
void WriteFile(const fs::path& p, std::string_view s) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << s;
}

// Zips every file below `folder` (names relative to it), plus extra raw entries.
void ZipFolder(const fs::path& folder, const fs::path& zipPath,
               const std::vector<std::pair<std::string, std::string>>& extra = {}) {
  // The ASSERT macros here return from this helper alone, so the caller goes on after a failure.
  int err = 0;
  zip_t* z = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(z, nullptr);
  for (auto& e : fs::recursive_directory_iterator(folder)) {
    // Folders get no entry of their own, so in the zip "assets/a" exists just as a prefix of file
    // names, and DirectoryExists has to work from that.
    if (!e.is_regular_file()) continue;
    std::string name = e.path().lexically_relative(folder).generic_string();
    // libzip reads the source file when the archive is closed, so the folder must stay unchanged
    // until zip_close. Start 0 and length -1 mean the whole file.
    zip_source_t* src = zip_source_file(z, e.path().c_str(), 0, -1);
    ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE), 0);
  }
  std::vector<std::string> keep;  // buffers must live until zip_close
  // Without the reserve, a growing vector would move its strings. Short strings keep their bytes
  // inside the object, so pointers already handed to libzip would dangle.
  keep.reserve(extra.size());
  for (auto& [name, data] : extra) {
    keep.push_back(data);
    zip_source_t* src = zip_source_buffer(z, keep.back().data(), keep.back().size(), 0);
    zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
  }
  // The archive is written here; a failure in any deferred read of a source shows up as a non-zero
  // result.
  ASSERT_EQ(zip_close(z), 0);
}

// Each TEST_P body runs once on the folder and once on a zip of the same tree, so one set of
// expectations holds both kinds to the same behaviour.
class PackageTest : public ::testing::TestWithParam<bool> {  // true: zipped
 protected:
  void SetUp() override {
    folder = scratch.Path() / "pkg";
    WriteFile(folder / "res/AppConfig.json", "{\"a\":1}");
    WriteFile(folder / "res/AppConfig.txt", "text wins over json");
    WriteFile(folder / "res/JavaScript/main-entry.mjs", "export function mainEntry() {}");
    WriteFile(folder / "res/addons/protobuf-app.js", "// addon");
    WriteFile(folder / "res/PJData", "a b c");
    // The length is given explicitly because the read limit test depends on this file being
    // exactly 19 bytes. The leading byte order mark must come back unchanged from ReadFile.
    WriteFile(folder / "assets/javascript/app-update.js", std::string("\xEF\xBB\xBFmodule.exports={}", 19));
    // The content starts with a NUL, so without the explicit length 3 the string would be empty.
    WriteFile(folder / "assets/a/b/deep.bin", std::string("\0\1\2", 3));
    // A real file next to the package folder: "../secret.txt" would find it if paths were not
    // confined.
    WriteFile(scratch.Path() / "secret.txt", "outside");
    if (GetParam()) {
      fs::path zip = scratch.Path() / "pkg.zip";
      // The two extra entries carry names that lead out of the package, which a folder tree cannot
      // hold. They are present in the zip, so refusing them is more than not finding them.
      ZipFolder(folder, zip, {{"../evil.txt", "escaped"}, {"/abs.txt", "absolute"}});
      package = Package::Open(zip);
    } else {
      package = Package::Open(folder);
    }
    ASSERT_NE(package, nullptr);
  }
  // Members are destroyed in reverse order, so the fixture's hold on the package is released
  // before the scratch folder object goes.
  ScratchDir scratch;
  fs::path folder;
  std::shared_ptr<Package> package;
};

TEST_P(PackageTest, ReadsAndListsTheSame) {
  EXPECT_EQ(package->GetKind(), GetParam() ? Package::Kind::Zip : Package::Kind::Folder);
  EXPECT_EQ(package->ReadFile("assets/javascript/app-update.js"), std::string("\xEF\xBB\xBFmodule.exports={}", 19));
  EXPECT_EQ(package->ReadFile("assets\\a\\b\\deep.bin"), std::string("\0\1\2", 3));
  // The segments resolve step by step: "." is dropped and "a/.." cancels out, leaving
  // "assets/a/b/deep.bin".
  EXPECT_EQ(package->ReadFile("./assets/a/../a/b/deep.bin"), std::string("\0\1\2", 3));
  EXPECT_TRUE(package->FileExists("res/PJData"));
  EXPECT_FALSE(package->FileExists("res"));
  EXPECT_TRUE(package->DirectoryExists("res"));
  EXPECT_TRUE(package->DirectoryExists("assets/a"));
  EXPECT_TRUE(package->DirectoryExists(""));
  EXPECT_FALSE(package->DirectoryExists("assets/none"));
  EXPECT_EQ(package->ReadFile("assets/missing"), std::nullopt);
  // Without recursive, the subfolders JavaScript and addons are left out, and so are the files in
  // them.
  EXPECT_EQ(package->ListFiles("res"), (std::vector<std::string>{"AppConfig.json", "AppConfig.txt", "PJData"}));
  EXPECT_EQ(package->ListFiles("assets", true), (std::vector<std::string>{"a/b/deep.bin", "javascript/app-update.js"}));
  // The root holds the folders res and assets but no files, so the flat listing is empty. In the
  // zip this also shows that "/abs.txt" is not turned into a root file.
  EXPECT_EQ(package->ListFiles(""), std::vector<std::string>{});
  EXPECT_EQ(package->ListFiles("nowhere"), std::vector<std::string>{});
}

TEST_P(PackageTest, PathsThatLeaveThePackageAreRefused) {
  // The list mixes ways out: climbing past the root ("res/../../secret.txt" goes up two from a
  // depth of one), absolute paths, backslashes, and a drive letter that comes first only after
  // "res/.." is resolved.
  for (const char* path : {"../secret.txt", "res/../../secret.txt", "/etc/passwd", "C:/windows", "..", "../evil.txt",
                           "/abs.txt", "assets/..\\..\\secret.txt", "res/../C:/windows"}) {
    EXPECT_FALSE(package->FileExists(path)) << path;
    EXPECT_EQ(package->ReadFile(path), std::nullopt) << path;
    EXPECT_TRUE(package->ListFiles(path).empty()) << path;
  }
  // The 15 bytes are "res/PJData", a NUL and ".txt". Cut at the NUL, as a C string would be, the
  // path would name an existing file.
  EXPECT_EQ(package->ReadFile(std::string("res/PJData\0.txt", 15)), std::nullopt);
  std::vector<std::string> all = package->ListFiles("", true);
  // Five files below res and two below assets make 7; a higher count in the zip run would mean an
  // extra entry had got in.
  EXPECT_EQ(all.size(), 7u);  // the escaping zip entries are not reachable at all
}

// Locate tries the name inside res/ with known extensions, so the table covers a bare name, a name
// with its extension, a file without one, and names that must find nothing.
TEST_P(PackageTest, BuiltInResourcesByNameAndExtensionOrder) {
  struct Case {
    const char* name;
    std::optional<std::string> path;
  } cases[] = {
      {"AppConfig", "res/AppConfig.txt"},  // ".txt" comes before ".json"
      {"AppConfig.json", "res/AppConfig.json"},
      {"JavaScript/main-entry", "res/JavaScript/main-entry.mjs"},
      {"addons/protobuf-app.js", "res/addons/protobuf-app.js"},
      {"PJData", "res/PJData"},
      {"Missing", std::nullopt},
      {"../assets/javascript/app-update.js", std::nullopt},  // resources stay inside res/
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Resources::Locate(*package, c.name), c.path) << c.name;
  // The Resources and Application calls below that take no package depend on this engine, so it
  // has to stay alive until the end of the test.
  Testing::SteppedEngine se({.package = package});
  EXPECT_EQ(Resources::LoadText("PJData"), "a b c");
  EXPECT_TRUE(Resources::Exists("JavaScript/main-entry"));
  std::string streaming = Application::StreamingAssetsPath();
  EXPECT_EQ(package->StreamingAssetPath(streaming + "/javascript/app-update.js"), "assets/javascript/app-update.js");
  // The path has the right prefix, but the rest climbs out of assets/. Matching the prefix is
  // therefore not enough; the remainder must be confined too.
  EXPECT_EQ(package->StreamingAssetPath(streaming + "/../res/PJData"), std::nullopt);
  EXPECT_EQ(package->StreamingAssetPath("/elsewhere/app-update.js"), std::nullopt);
  if (GetParam()) {
    // rfind with position 0 can match at the very start only, which makes this a "begins with"
    // check.
    EXPECT_EQ(streaming.rfind("jar:file://", 0), 0u);
  }
}

TEST_P(PackageTest, AnEntryOverTheReadLimitIsAnErrorNamingIt) {
  EXPECT_EQ(package->MaxEntryBytes(), Package::kDefaultMaxEntryBytes);
  package->SetMaxEntryBytes(19);  // app-update.js is 19 bytes: at the limit it reads
  EXPECT_EQ(package->ReadFile("assets/javascript/app-update.js")->size(), 19u);
  package->SetMaxEntryBytes(18);
  // The message is examined, so the exception is caught by hand. ADD_FAILURE is reached when
  // nothing was thrown.
  try {
    package->ReadFile("assets/javascript/app-update.js");
    ADD_FAILURE() << "no error";
  } catch (const PackageReadError& e) {
    EXPECT_NE(std::string(e.what()).find("'assets/javascript/app-update.js'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("package read limit"), std::string::npos) << e.what();
  }
  // The limit applies to each entry by itself, and a refused read leaves the package usable: 3
  // bytes still fit under 18.
  EXPECT_EQ(package->ReadFile("assets/a/b/deep.bin"), std::string("\0\1\2", 3));  // small ones still read
  EXPECT_EQ(package->ReadFile("assets/missing"), std::nullopt);                   // missing stays missing
}

// The name generator gives the runs readable suffixes, "/Folder" for false and "/Zip" for true.
INSTANTIATE_TEST_SUITE_P(FolderAndZip, PackageTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Zip" : "Folder"; });

// One rule: the confined form of a path is accepted again and unchanged, whatever the way to it.
TEST(PackageNormalizeTest, TheConfinedFormIsAFixedPoint) {
  // The drive letter rule has to look at the resolved result: if "a/../C:x" gave "C:x", a second
  // pass would refuse it. "1:x" passes because a digit is not a drive letter.
  struct Case {
    const char* path;
    std::optional<std::string> confined;
  } cases[] = {
      {"a/./b", "a/b"},          {"a\\b", "a/b"},        {"a//b/", "a/b"},      {"a/../b", "b"},
      {"", ""},                  {".", ""},              {"a/..", ""},          {"..", std::nullopt},
      {"/a", std::nullopt},      {"C:x", std::nullopt},  {"a/../C:x", std::nullopt},
      {"a\\..\\d:/y", std::nullopt}, {"./C:", std::nullopt}, {"a/C:x", "a/C:x"},  // a colon inside is a name
      {"1:x", "1:x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Package::Normalize(c.path), c.confined) << c.path;
    // Refused paths have no confined form, so the second pass applies to accepted ones alone.
    if (c.confined) EXPECT_EQ(Package::Normalize(*c.confined), c.confined) << c.path;
  }
  EXPECT_EQ(Package::Normalize(std::string("a\0b", 3)), std::nullopt);
}

TEST(PackageOpenTest, ADamagedZipEntryIsAnErrorNotAMissingFile) {
  ScratchDir scratch;
  const fs::path zipPath = scratch.Path() / "pkg.zip";
  const std::string text = "module.exports = { marker: 'DAMAGE-HERE' };";
  {
    int err = 0;
    zip_t* z = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    // The buffer is borrowed, not copied, so `text` must outlive zip_close.
    zip_int64_t i = zip_file_add(z, "res/a.js", zip_source_buffer(z, text.data(), text.size(), 0), 0);
    ASSERT_GE(i, 0);
    // Stored without compression, the text appears literally in the archive, so the marker can be
    // found there and changing it affects the checksum rather than a compressed stream.
    ASSERT_EQ(zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0), 0);
    ASSERT_EQ(zip_close(z), 0);
  }
  std::string bytes;
  {
    std::ifstream in(zipPath, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  size_t at = bytes.find("DAMAGE-HERE");
  ASSERT_NE(at, std::string::npos);
  // One byte replaces one byte, so the sizes and offsets in the archive stay right and Open still
  // succeeds.
  bytes[at] = 'X';  // the stored data no longer matches its checksum
  WriteFile(zipPath, bytes);

  auto package = Package::Open(zipPath);
  ASSERT_NE(package, nullptr);
  // Existence is answered without checking the data, so the damage must not make the entry look
  // missing.
  EXPECT_TRUE(package->FileExists("res/a.js"));
  try {
    package->ReadFile("res/a.js");
    ADD_FAILURE() << "no error";
  } catch (const PackageReadError& e) {
    // Only the beginning is compared; the text after the last colon is the detailed reason and is
    // left open.
    EXPECT_EQ(std::string(e.what()).rfind("damaged package entry 'res/a.js' in " + zipPath.string() + ": ", 0), 0u)
        << e.what();
  }
  Testing::SteppedEngine se({.package = package});
  EXPECT_THROW(Resources::LoadText("a.js"), PackageReadError);  // not "no such resource"
}

TEST(PackageOpenTest, MissingAndUnreadablePackagesSayWhy) {
  ScratchDir scratch;
  std::string error;
  EXPECT_EQ(Package::Open(scratch.Path() / "none.zip", &error), nullptr);
  EXPECT_NE(error.find("package not found"), std::string::npos);
  // This file exists, so Open gets past the "not found" case and fails on the content instead.
  WriteFile(scratch.Path() / "bad.zip", "this is not a zip");
  EXPECT_EQ(Package::Open(scratch.Path() / "bad.zip", &error), nullptr);
  EXPECT_NE(error.find("package unreadable"), std::string::npos);
}

TEST(PackageOpenTest, ALinkLeadingOutOfAFolderPackageIsRefused) {
  ScratchDir scratch;
  WriteFile(scratch.Path() / "secret.txt", "outside");
  WriteFile(scratch.Path() / "outside/x.js", "outside");
  WriteFile(scratch.Path() / "pkg/res/ok.txt", "ok");
  WriteFile(scratch.Path() / "pkg/res/real/in.js", "inside");
  // Four links cover the cases: a file outside, a folder outside, a folder inside, and a target
  // that does not exist.
  fs::create_symlink(scratch.Path() / "secret.txt", scratch.Path() / "pkg/res/link.txt");
  fs::create_symlink(scratch.Path() / "outside", scratch.Path() / "pkg/res/out");
  fs::create_symlink(scratch.Path() / "pkg/res/real", scratch.Path() / "pkg/res/alias");
  fs::create_symlink(scratch.Path() / "none", scratch.Path() / "pkg/res/dangling.txt");
  auto package = Package::Open(scratch.Path() / "pkg");
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(package->ReadFile("res/link.txt"), std::nullopt);
  EXPECT_FALSE(package->FileExists("res/link.txt"));
  EXPECT_FALSE(package->FileExists("res/out/x.js"));
  EXPECT_FALSE(package->DirectoryExists("res/out"));
  EXPECT_FALSE(package->FileExists("res/dangling.txt"));
  // Locate adds extensions itself, so "link" leads to res/link.txt and must meet the same refusal
  // as the direct path.
  EXPECT_EQ(Resources::Locate(*package, "link"), std::nullopt);
  EXPECT_EQ(Resources::Locate(*package, "out/x"), std::nullopt);
  // A link that stays inside is followed.
  EXPECT_EQ(package->ReadFile("res/alias/in.js"), "inside");
  EXPECT_TRUE(package->DirectoryExists("res/alias"));
  EXPECT_EQ(Resources::Locate(*package, "alias/in"), "res/alias/in.js");
  // The links to an outside file and to nothing are left out, and real, alias and out are not
  // files, which leaves one name.
  EXPECT_EQ(package->ListFiles("res"), std::vector<std::string>{"ok.txt"});
}

// Folder look-ups are answered from listings of the folders: a change to the folder after it was
// listed must still be seen, whether it comes at once (same clock tick) or later.
TEST(PackageOpenTest, AFolderPackageSeesFilesAddedAndRemovedWhileOpen) {
  ScratchDir scratch;
  const fs::path pkg = scratch.Path() / "pkg";
  WriteFile(pkg / "res/old.txt", "old");
  // It has the same file name as the one later put in res/sub, so following the link would find a
  // match.
  WriteFile(scratch.Path() / "secret/new.js", "outside");
  // Both rounds use the same tree, so the end of the body must restore what it changed.
  for (bool settled : {false, true}) {
    SCOPED_TRACE(settled ? "folders changed long before" : "folders changed just now");
    if (settled) std::this_thread::sleep_for(std::chrono::milliseconds(120));
    auto package = Package::Open(pkg);
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(Resources::Locate(*package, "New"), std::nullopt);  // lists res/
    // These look-ups miss before res/sub exists; the checks after the writes show that the miss
    // was not kept.
    EXPECT_FALSE(package->FileExists("res/sub/new.js"));
    EXPECT_FALSE(package->DirectoryExists("res/sub"));
    EXPECT_EQ(Resources::Locate(*package, "old"), "res/old.txt");

    WriteFile(pkg / "res/New.json", "{}");
    WriteFile(pkg / "res/sub/new.js", "new");
    fs::remove(pkg / "res/old.txt");
    EXPECT_EQ(Resources::Locate(*package, "New"), "res/New.json");
    EXPECT_EQ(Resources::LoadText(*package, "sub/new"), "new");
    EXPECT_TRUE(package->DirectoryExists("res/sub"));
    EXPECT_EQ(Resources::Locate(*package, "old"), std::nullopt);
    EXPECT_EQ(package->ReadFile("res/old.txt"), std::nullopt);

    // A listed folder replaced by a link that leads outside.
    fs::remove_all(pkg / "res/sub");
    fs::create_symlink(scratch.Path() / "secret", pkg / "res/sub");
    EXPECT_FALSE(package->FileExists("res/sub/new.js"));
    EXPECT_EQ(package->ReadFile("res/sub/new.js"), std::nullopt);

    // Removing a symlink deletes the link and not its target, so secret/new.js is still there for
    // the second round.
    fs::remove(pkg / "res/sub");
    fs::remove(pkg / "res/New.json");
    WriteFile(pkg / "res/old.txt", "old");
  }
}

}  // namespace
}  // namespace Platform
