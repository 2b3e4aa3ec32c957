// The script-visible surface of the start-up, network and protocol-editor bindings, compared with the
// checked-in listing: an accidental rename of a script-visible member fails here. After an intended
// change, regenerate with GH_UPDATE_LISTING=1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "devtools/bindings.h"
#include "platform/script/PlatformBindings.h"
#include "platform/script/ScriptEnv.h"
#include "platform/uikit/bindings.h"
#include "startup/UpdateJavaScriptLoader.h"
#include "startup/bindings.h"
#include "ui/bindings.h"

namespace {

TEST(BindingsListing, MatchesTheCheckedInListing) {
  Platform::ScriptEnvOptions options;
  options.globalBindings = false;
  options.bindings = {&Platform::RegisterPlatformBindings,
                      &Platform::RegisterUikitBindings,
                      &RegisterUiBindings,
                      &RegisterNetworkBindings,
                      &RegisterStartupBindings,
                      &RegisterDevtoolsBindings,
                      &RegisterStartupPlatformBindings};
  Platform::ScriptEnv env(std::make_shared<UpdateJavaScriptLoader>("/nonexistent"), std::move(options));
  std::string listing = env.GetBinder().DumpRegistry();
  const std::string path = GH_LISTING_FILE;
  if (std::getenv("GH_UPDATE_LISTING")) std::ofstream(path, std::ios::binary) << listing;
  std::ifstream in(path, std::ios::binary);
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(listing, expected.str()) << "regenerate " << path << " with GH_UPDATE_LISTING=1 if the change is intended";
  env.Dispose();
}

}  // namespace
