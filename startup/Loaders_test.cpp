/*
 * Runs JavascriptLoader and UpdateJavaScriptLoader against real folders: a package folder holding
 * built-in resources and a script root below the data folder. The first two tests put both loaders
 * through the same expectations using their shared ModuleLoader interface, checking which copy
 * wins and which paths are refused. The others follow JavascriptLoader's preload from
 * LoadRootFiles through its task to the cache, the cached reads, and the clearing. Files are
 * written before StartEngine, and a preload needs frames, which Await supplies, before its results
 * are checked.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "startup/JavascriptLoader.h"
#include "startup/UpdateJavaScriptLoader.h"
#include "startup/testing/StartupTestSupport.h"

namespace {

using JavascriptUtils::JavascriptLoader;
using startup_testing::ReadFile;
using startup_testing::StartupTest;
using startup_testing::WriteFile;

class LoadersTest : public StartupTest {
 protected:
  // The base SetUp has to run first, because m_scripts is built from the m_dataDir it leaves
  // behind.
  void SetUp() override {
    StartupTest::SetUp();
    m_scripts = (m_dataDir / "res/javascript").string();
  }
  // Runs frames until the task completes (the preload's reads finish on worker threads).
  void Await(const Platform::Task<void>& task) {
    // The limit turns a preload that never completes into a failed assertion after 30 seconds
    // instead of a hanging test run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
      Step();
      // Gives the worker threads half a millisecond between frames; once the task is complete the
      // loop ends without this pause.
      if (!task.IsCompleted()) ::usleep(500);
    }
    ASSERT_TRUE(task.IsCompleted());
  }
  std::string m_scripts;
};

// The same relative path exists in the package and under the script root with different text, so
// the text returned tells which copy was read. A second file exists only under the root and shows
// the fallback.
TEST_F(LoadersTest, BuiltInResourcesWinInBothLoaders) {
  WriteFile(m_packageDir / "res/JavaScript/main-entry.mjs", "resource entry");
  WriteFile(m_packageDir / "res/addons/protobuf-app.js", "resource addon");
  WriteFile(m_scripts + "/JavaScript/main-entry.mjs", "file entry");
  WriteFile(m_scripts + "/only-file.js", "file only");
  StartEngine();
  auto main = std::make_shared<JavascriptLoader>(m_scripts);
  UpdateJavaScriptLoader update(m_scripts);
  // Both loaders are handled through the base interface, so one set of expectations holds them to
  // the same behaviour.
  for (Platform::ModuleLoader* loader : std::initializer_list<Platform::ModuleLoader*>{main.get(), &update}) {
    std::string debugPath;
    EXPECT_EQ(loader->ReadFile("JavaScript/main-entry.mjs", debugPath), "resource entry");
    // Stacks and debuggers name the file that ran: the package's copy.
    EXPECT_EQ(debugPath, (std::filesystem::absolute(m_packageDir) / "res/JavaScript/main-entry.mjs")
                             .lexically_normal()
                             .generic_string());
    EXPECT_EQ(loader->ReadFile("addons/protobuf-app.js", debugPath), "resource addon");
    EXPECT_EQ(loader->ReadFile("only-file.js", debugPath), "file only");
    EXPECT_EQ(debugPath, m_scripts + "/only-file.js");
    EXPECT_TRUE(loader->FileExists("addons/protobuf-app.js"));  // no such file: the resource counts
    EXPECT_TRUE(loader->FileExists("only-file.js"));
    EXPECT_FALSE(loader->FileExists("missing.js"));
    EXPECT_THROW(loader->ReadFile("missing.js", debugPath), std::runtime_error);
  }
  // Each loader read this file once in the loop, so one line under each loader's own prefix is
  // expected.
  EXPECT_EQ(LogWith("[JavascriptLoader] ReadFile:" + m_scripts + "/only-file.js").size(), 1u);
  EXPECT_EQ(LogWith("[UpdateJavaScriptLoader] ReadFile:" + m_scripts + "/only-file.js").size(), 1u);
  EXPECT_TRUE(LogWith("ReadFile:" + m_scripts + "/JavaScript").empty());  // resources log nothing
}

// The secret file really exists, one level above the root. A refusal therefore comes from the path
// check and not from a missing file.
TEST_F(LoadersTest, PathsLeavingTheRootAreNotFound) {
  WriteFile(m_dataDir / "res/secret.js", "outside");
  StartEngine();
  auto main = std::make_shared<JavascriptLoader>(m_scripts);
  UpdateJavaScriptLoader update(m_scripts);
  for (Platform::ModuleLoader* loader : std::initializer_list<Platform::ModuleLoader*>{main.get(), &update}) {
    std::string debugPath;
    // Two ways out of the root: a relative path that climbs with "..", and an absolute path that
    // names the file directly.
    for (const std::string& path : {std::string("../secret.js"), (m_dataDir / "res/secret.js").string()}) {
      EXPECT_FALSE(loader->FileExists(path)) << path;
      EXPECT_THROW(loader->ReadFile(path, debugPath), std::runtime_error) << path;
    }
  }
}

TEST_F(LoadersTest, PreloadCachesEveryJsFileAndReadsComeFromTheCache) {
  WriteFile(m_scripts + "/app-update.js", "update");
  // The literal for a.js below is split because a hex escape takes in every hex digit that
  // follows: written together, the "A" would become part of the last escape.
  WriteFile(m_scripts + "/a.js",
            "\xEF\xBB\xBF"
            "A");
  WriteFile(m_scripts + "/game/b.js", "B");
  WriteFile(m_scripts + "/game/deep/c.js", "C");
  WriteFile(m_scripts + "/game/module.mjs", "M");
  WriteFile(m_scripts + "/game/common.cjs", "J");
  WriteFile(m_scripts + "/game/data.json", "{}");
  StartEngine();
  auto loader = std::make_shared<JavascriptLoader>(m_scripts);
  // Before a preload the cache is absent, which differs from the present but empty cache that
  // ClearCacheFiles leaves further down.
  EXPECT_FALSE(loader->CacheFiles().has_value());

  std::vector<std::string> listed = JavascriptLoader::ListRootFiles(m_scripts);
  // Each folder's files before its subfolders, depth first; ".mjs" and ".cjs" are not listed.
  ASSERT_EQ(listed.size(), 4u);
  // The order of files within one folder is not fixed, so the two top-level names are sorted
  // before the comparison. The two deeper entries have fixed places.
  std::vector<std::string> top(listed.begin(), listed.begin() + 2);
  std::sort(top.begin(), top.end());
  EXPECT_EQ(top, (std::vector<std::string>{m_scripts + "/a.js", m_scripts + "/app-update.js"}));
  EXPECT_EQ(listed[2], m_scripts + "/game/b.js");
  EXPECT_EQ(listed[3], m_scripts + "/game/deep/c.js");

  Platform::Task<void> preload = loader->LoadRootFiles();
  // Checked before any frame runs: the line is logged by the call itself, not when the reads
  // finish.
  EXPECT_EQ(LogWith("[JavascriptLoader] LoadRootFiles Local").size(), 1u);
  Await(preload);
  EXPECT_TRUE(preload.IsCompletedSuccessfully());
  ASSERT_TRUE(loader->CacheFiles().has_value());
  EXPECT_EQ(loader->CacheFiles()->size(), 4u);
  EXPECT_EQ(loader->CacheFiles()->at(m_scripts + "/a.js"), "A");  // the byte-order mark is honoured
  ASSERT_TRUE(loader->StreamReaders().has_value());
  EXPECT_EQ(loader->StreamReaders()->size(), 4u);
  for (const auto& reader : *loader->StreamReaders()) EXPECT_TRUE(reader->IsClosed());

  // Changes the file behind the cache. A later "B" can then only be the preloaded text, and "B
  // changed" only a fresh read.
  WriteFile(m_scripts + "/game/b.js", "B changed");
  std::string debugPath;
  EXPECT_EQ(loader->ReadFile("game\\b.js", debugPath), "B");  // "\" separators: the same cache key
  EXPECT_EQ(debugPath, m_scripts + "/game/b.js");
  EXPECT_EQ(LogWith("[JavascriptLoader] ReadFile Cache:" + m_scripts + "/game/b.js").size(), 1u);
  EXPECT_EQ(loader->ReadFile("game/module.mjs", debugPath), "M");  // not preloaded: read from the file

  loader->ClearCacheFiles();
  EXPECT_TRUE(loader->CacheFiles()->empty());
  // With the cache emptied, the same path falls through to the file on disk.
  EXPECT_EQ(loader->ReadFile("game/b.js", debugPath), "B changed");
  loader->DestroyClear();
  EXPECT_TRUE(loader->StreamReaders().has_value());  // the list itself stays
}

TEST_F(LoadersTest, EmptyRootPreloadsNothingAndAMissingRootFails) {
  // The root must exist here: a folder without files is a successful preload, while a missing
  // folder is a failure.
  std::filesystem::create_directories(m_scripts);
  StartEngine();
  auto loader = std::make_shared<JavascriptLoader>(m_scripts);
  Platform::Task<void> empty = loader->LoadRootFiles();
  Await(empty);
  EXPECT_TRUE(empty.IsCompletedSuccessfully());
  EXPECT_TRUE(loader->CacheFiles()->empty());

  auto missing = std::make_shared<JavascriptLoader>(m_scripts + "/nowhere");
  // The error is expected in the task and not as an exception from this call, so a caller has to
  // look at the task to notice it.
  Platform::Task<void> failed = missing->LoadRootFiles();
  Await(failed);
  EXPECT_TRUE(failed.IsFaulted());
  (void)failed.GetError();
}

TEST_F(LoadersTest, DestroyClearStopsReadsThatHaveNotStarted) {
  // Many sizeable files make it likely that some reads are still waiting when DestroyClear is
  // called.
  for (int i = 0; i < 200; ++i) WriteFile(m_scripts + "/m" + std::to_string(i) + ".js", std::string(20000, 'x'));
  StartEngine();
  auto loader = std::make_shared<JavascriptLoader>(m_scripts);
  Platform::Task<void> preload = loader->LoadRootFiles();
  // No frame is run between the two calls, so the preload is cut off as early as possible.
  loader->DestroyClear();
  Await(preload);
  // Closing the readers early still completes the task successfully, so success alone does not
  // mean that the cache holds every file.
  EXPECT_TRUE(preload.IsCompletedSuccessfully());
  // Reads closed before they started stay out of the cache; those that ran are whole.
  for (const auto& [path, text] : *loader->CacheFiles()) EXPECT_EQ(text.size(), 20000u) << path;
  // Holds for both kinds of reader, those that ran and those that were closed first.
  for (const auto& reader : *loader->StreamReaders()) EXPECT_TRUE(reader->IsClosed());
}

}  // namespace
