// V8's code cache of an environment's modules: a second environment with the same folder takes the
// code the first compiled, with the same results; changed, damaged and rejected entries are handled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/script/CodeCache.h"
#include "platform/script/ModuleSystem.h"
#include "platform/script/ScriptEnv.h"
#include "platform/script/testing/TestSupport.h"

using namespace ScriptTest;
namespace fs = std::filesystem;

namespace {

class CodeCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("gh_code_cache_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    loader->files["main.mjs"] =
        "import { twice } from './lib.mjs';\nexport const v = twice(21) + require('cjs.js').one;";
    loader->files["lib.mjs"] = "export function twice(x) { return 2 * x; }";
    loader->files["cjs.js"] = "exports.one = (() => 1)();";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs main.mjs in a new environment; returns its value and what the cache did.
  std::pair<int32_t, Platform::detail::CodeCache::Stats> Run() {
    Platform::ScriptEnvOptions options;
    options.globalBindings = false;
    options.codeCacheDir = dir.string();
    Platform::ScriptEnv env(loader, options);
    int32_t v = env.ExecuteModule<int32_t>("main.mjs", "v");
    auto stats = env.Core().Modules().GetCodeCache().GetStats();
    pack = env.Core().Modules().GetCodeCache().PackPath();
    return {v, stats};
  }

  fs::path dir, pack;
  std::shared_ptr<MemoryLoader> loader = std::make_shared<MemoryLoader>();
};

TEST_F(CodeCacheTest, ASecondStartTakesTheCompiledCodeWithTheSameResults) {
  auto [cold, coldStats] = Run();
  EXPECT_EQ(cold, 43);
  EXPECT_EQ(coldStats.hits, 0);
  EXPECT_EQ(coldStats.compiled, 3);
  ASSERT_TRUE(fs::exists(pack)) << "written when the environment went";
  EXPECT_NE(pack.string().find(std::string("v8-") + v8::V8::GetVersion() + "-"), std::string::npos)
      << "one folder per V8 version and flag set: " << pack;
  EXPECT_EQ(pack.string().rfind(dir.string(), 0), 0u);
  auto [warm, warmStats] = Run();
  EXPECT_EQ(warm, 43);
  EXPECT_EQ(warmStats.hits, 3) << "two ES modules and one CommonJS module";
  EXPECT_EQ(warmStats.compiled, 0);

  // A changed text misses (keyed by content); its old entry is not kept.
  loader->files["lib.mjs"] = "export function twice(x) { return x + x + 1; }";
  auto [changed, changedStats] = Run();
  EXPECT_EQ(changed, 44);
  EXPECT_EQ(changedStats.hits, 2);
  EXPECT_EQ(changedStats.compiled, 1);
  EXPECT_EQ(Run().second.hits, 3);
}

TEST_F(CodeCacheTest, DamagedPacksAndEntriesV8RejectsAreRebuilt) {
  Run();
  std::string bytes;
  {
    std::ifstream in(pack, std::ios::binary);
    bytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(bytes.size(), 200u);
  // Bytes changed inside the entries: V8's own checks refuse them, the modules compile again.
  std::string flipped = bytes;
  for (size_t i = 60; i < flipped.size(); i += 97) flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
  std::ofstream(pack, std::ios::binary | std::ios::trunc) << flipped;
  auto [v, stats] = Run();
  EXPECT_EQ(v, 43);
  EXPECT_LT(stats.hits, 3);
  EXPECT_GT(stats.rejected, 0);
  EXPECT_EQ(Run().second.hits, 3) << "rejected entries were made anew";
  // A pack cut short is ignored as a whole and written again.
  LogCapture log;
  std::ofstream(pack, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
  EXPECT_EQ(Run().first, 43);
  EXPECT_TRUE(log.Has("is damaged"));
  EXPECT_EQ(Run().second.hits, 3);
  std::ofstream(pack, std::ios::binary | std::ios::trunc) << "not a cache";
  EXPECT_EQ(Run().first, 43);
}

}  // namespace
