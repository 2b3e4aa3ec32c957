// From script: a file downloaded with the HTTP tool and an asset loaded through AssetHelper from the
// sample package's bundles.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "app/BindingOrder.h"
#include "assets/util/Digest.h"
#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/Package.h"
#include "platform/http/HttpClient.h"
#include "platform/http/testing/HttpTestServer.h"
#include "platform/script/ModuleLoader.h"
#include "platform/script/ScriptEnv.h"

namespace {

// The test hands its script to Eval as text, so no module should be looked up; if one is, ReadFile
// throws with its path.
class NoModules : public Platform::ModuleLoader {
 public:
  bool FileExists(const std::string&) override { return false; }
  std::string ReadFile(const std::string& path, std::string&) override { throw std::runtime_error("no module " + path); }
};

TEST(ScriptAssetsTest, DownloadsAFileAndLoadsAnAssetFromScript) {
  Platform::Testing::ScratchDir dir;
  Platform::Testing::HttpTestServer server;
  const std::string content = "downloaded by a script";
  server.Put("f.txt", content);
  Platform::EngineOptions options;
  options.package = Platform::Package::Open(GH_SAMPLE_PACKAGE);
  options.dataPath = dir.Path();
  Platform::Testing::SteppedEngine se(options);
  Platform::ScriptEnvOptions envOptions;
  envOptions.globalBindings = false;
  envOptions.bindings = GameHost::AllBindingFunctions();
  Platform::ScriptEnv env(std::make_shared<NoModules>(), envOptions);
  const std::string target = (dir.Path() / "dl/f.txt").string();
  // Four entries are expected: 'ok' and 'p1' from the download, the trimmed text, and the
  // template's name. The MD5 passed to DownloadFile is computed from the very bytes the server
  // hands out, so the download must end in 'ok' and not in 'fail'.
  env.Eval("globalThis.steps = [];"
           "const tool = host.Platform.GameObject.Create('Http').AddComponent(host.HttpRequestTool);"
           "tool.DownloadFile('" + server.Url("/files/f.txt") + "', '" + target + "', 0n, '" +
               Digest::Md5Hex(content.data(), content.size()) +
               "', () => steps.push('ok'), () => steps.push('fail'), (p) => steps.push('p' + p));"
               "const text = host.AssetHelper.LoadTextAsset('config/hello.txt');"
               "steps.push(text.text.trim()); host.AssetHelper.Release(text);"
               "host.AssetHelper.LoadGameObjectAsync('ui/LoginPanel.prefab').then((t) => steps.push('template ' + t.name));",
           "assets-test");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The loop waits for exactly four entries. A missing or an additional callback therefore shows
  // up in the comparison below, at the latest when the 30 seconds are over.
  while (env.EvalText("steps.length") != "4" && std::chrono::steady_clock::now() < deadline) {
    se.Step(1.0 / 60);
    env.Tick();
    // Find may return null, so the client is polled only when there is one.
    if (auto* c = Platform::HttpClient::Find()) c->Poll(10);
  }
  // The download and the prefab load finish in no fixed order, so a sorted copy is compared; the
  // default sort puts the capital H first.
  EXPECT_EQ(env.EvalText("steps.slice().sort().join('|')"), "Hello from the sample bundle.|ok|p1|template ui/LoginPanel.prefab");
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), content);
  env.Dispose();
}

}  // namespace
