#pragma once
// Test support for the UI bindings: a stepped engine with a 1080 x 1920 screen and a script
// environment with the platform, UI toolkit and any further bindings; the checked-in listing of what
// a registration function adds to host.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/script/PlatformBindings.h"
#include "platform/script/ScriptEnv.h"
#include "platform/script/testing/TestSupport.h"
#include "platform/uikit/bindings.h"

namespace Platform::testing {

class UiScriptTest : public ::testing::Test {
 protected:
  // Registration functions run after the platform's and the UI toolkit's.
  virtual std::vector<BindingFunction> MoreBindings() { return {}; }

  void SetUp() override {
    EngineOptions options;
    options.screenWidth = 1080;
    options.screenHeight = 1920;
    stepped = std::make_unique<Testing::SteppedEngine>(options);
    ScriptEnvOptions envOptions;
    envOptions.globalBindings = false;
    envOptions.bindings = {&RegisterPlatformBindings, &RegisterUikitBindings};
    for (auto& f : MoreBindings()) envOptions.bindings.push_back(f);
    env = std::make_shared<ScriptEnv>(std::make_shared<ScriptTest::MemoryLoader>(), envOptions);
    ScriptTest::RunJs(*env, ScriptTest::kPrelude, "prelude");
  }
  void TearDown() override {
    env.reset();
    stepped.reset();
  }
  // Each run is a block of its own, so its consts do not clash with the next run's.
  void Run(const std::string& code) { ScriptTest::RunJs(*env, "{" + code + "\n}"); }
  void Step(double seconds = 1.0 / 60) { stepped->Step(seconds); }
  void Steps(int n, double seconds = 1.0 / 60) { stepped->Steps(n, seconds); }

  std::unique_ptr<Testing::SteppedEngine> stepped;
  std::shared_ptr<ScriptEnv> env;
};

// The registry listing split into entries: a class or enum line with its member lines, or a shape line.
inline std::vector<std::string> ListingEntries(const std::string& listing) {
  std::vector<std::string> entries;
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] == ' ' && !entries.empty())
      entries.back() += line + "\n";
    else
      entries.push_back(line + "\n");
  }
  return entries;
}

// What `bindings` adds to the registry on top of `base`, compared with the checked-in `file` (written
// beside the test's temp folder when it differs, for review).
inline void ExpectListing(const std::vector<BindingFunction>& base, const std::vector<BindingFunction>& bindings,
                          const std::string& file) {
  auto dump = [](const std::vector<BindingFunction>& fns) {
    ScriptEnvOptions options;
    options.globalBindings = false;
    options.bindings = fns;
    ScriptEnv env(std::make_shared<ScriptTest::MemoryLoader>(), options);
    return env.GetBinder().DumpRegistry();
  };
  std::vector<BindingFunction> all = base;
  all.insert(all.end(), bindings.begin(), bindings.end());
  std::vector<std::string> baseEntries = ListingEntries(dump(base));
  std::set<std::string> known(baseEntries.begin(), baseEntries.end());
  std::string actual;
  for (const std::string& e : ListingEntries(dump(all)))
    if (!known.count(e)) actual += e;
  std::ifstream in(file);
  std::stringstream expected;
  expected << in.rdbuf();
  if (actual != expected.str()) {
    const std::string name = file.substr(file.rfind('/') + 1);
    std::ofstream(::testing::TempDir() + "/" + name) << actual;
    ADD_FAILURE() << "the script-visible surface changed; if intended, update " << file << " (the new listing is in "
                  << ::testing::TempDir() << "):\n"
                  << actual;
  }
}

}  // namespace Platform::testing
