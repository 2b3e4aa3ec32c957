// The script-visible surface of every folder, compared with its checked-in listing: an accidental rename
// of a script-visible member fails here. Each listing holds only what its own registration adds on top of
// the ones before it in the binding order. After an intended change, run with GH_UPDATE_LISTING=1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "app/BindingOrder.h"
#include "platform/script/ModuleLoader.h"
#include "platform/script/ScriptEnv.h"

namespace {

class NoModules : public Platform::ModuleLoader {
 public:
  bool FileExists(const std::string&) override { return false; }
  std::string ReadFile(const std::string& path, std::string&) override { throw std::runtime_error("no module " + path); }
};

std::string Dump(const std::vector<Platform::BindingFunction>& fns) {
  Platform::ScriptEnvOptions options;
  options.globalBindings = false;
  options.bindings = fns;
  Platform::ScriptEnv env(std::make_shared<NoModules>(), options);
  std::string dump = env.GetBinder().DumpRegistry();
  env.Dispose();
  return dump;
}

// A class or enum line with its member lines, or a shape line.
std::vector<std::string> Entries(const std::string& listing) {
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

TEST(BindingListing, EachFolderMatchesItsCheckedInListing) {
  std::vector<Platform::BindingFunction> before;
  std::set<std::string> known;
  for (const GameHost::FolderBindings& folder : GameHost::BindingOrder()) {
    SCOPED_TRACE(std::string(folder.name));
    before.push_back(folder.registration);
    std::string actual;
    for (const std::string& entry : Entries(Dump(before)))
      if (known.insert(entry).second) actual += entry;
    const std::string path = std::string(GH_SOURCE_DIR "/") + std::string(folder.listing);
    if (std::getenv("GH_UPDATE_LISTING")) std::ofstream(path, std::ios::binary) << actual;
    std::ifstream in(path, std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(actual, expected.str()) << "the script-visible surface of " << folder.name << " changed; if intended, "
                                      << "regenerate " << path << " with GH_UPDATE_LISTING=1";
  }
}

}  // namespace
