// The asset facade over the asset system with a small generated bundle set: blocking, task and handle
// loads, bytes, kinds, instantiation under the hidden root, release and reference counts, download size
// and dependency download over a local server.
#include "assets/AssetHelper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "platform/assetsys/BundleFile.h"
#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/Package.h"
#include "platform/engine/SceneManager.h"
#include "platform/http/HttpClient.h"
#include "platform/http/testing/HttpTestServer.h"

namespace {

using namespace Platform;
namespace fs = std::filesystem;

// Copies the string's bytes without a terminator: "hello 世界" gives 12, six for "hello " and three
// for each character after it.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

void Write(const fs::path& p, const std::vector<uint8_t>& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Each test gets its own package on disk with two local bundles, an HTTP server with a third, and
// an engine that is stepped by hand. A pending task load is driven to its end with StepUntil.
class AssetHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BundleContents shared;
    // Four RGBA pixels for a 2 by 2 image: red, green, blue, white. The sprite test reads pixel
    // (0, 0) back and expects the red one.
    std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    shared.assets.push_back({"ui/icon.png", AssetKind::Sprite, EncodeImagePayload(2, 2, rgba)});
    shared.assets.push_back({"ui/bg.tex", AssetKind::Texture, EncodeImagePayload(2, 2, rgba)});
    BundleContents main;
    main.dependencies = {"shared"};
    main.assets.push_back({"config/hello.txt", AssetKind::Text, Bytes("hello 世界")});
    // The instance is named by this JSON ("Panel"), while the loaded template reports its key as
    // its name; the tests check both.
    main.assets.push_back({"ui/Panel.prefab", AssetKind::ObjectTemplate,
                           Bytes(R"({"name":"Panel","rect":{"sizeDelta":[200,100]},"image":{"color":[0,0,1,1]},)"
                                 R"("children":[{"name":"Label","text":{"text":"Hi","fontSize":20}}]})")});
    main.assets.push_back({"fx/mat.mat", AssetKind::Material, Bytes("shader=ui")});
    main.assets.push_back({"audio/click.audio", AssetKind::AudioClip, Bytes("RIFF")});
    BundleContents remote;
    remote.assets.push_back({"remote/data.txt", AssetKind::Text, Bytes("from the server")});
    // Kept in a field because its size goes into the catalog and is compared again in the download
    // test.
    remoteBytes = WriteBundle(remote);
    server.Put("remote.bundle", std::string(remoteBytes.begin(), remoteBytes.end()));
    Write(dir.Path() / "pkg/assets/bundles/Linux/shared_1.bundle", WriteBundle(shared));
    Write(dir.Path() / "pkg/assets/bundles/Linux/main_2.bundle", WriteBundle(main));
    // The numbers in m_Keys are positions in m_InternalIds: 0 is shared, 1 is main, 2 the remote
    // bundle. The two lists after them use the same order, so [[],[0],[]] says that main needs
    // shared, and the sizes give 0 for the local bundles and the real byte count for the remote
    // one.
    std::string catalog = R"({"m_InternalIds":["{Platform.AssetSystem.RuntimePath}/Linux/shared_1.bundle",)"
                          R"("{Platform.AssetSystem.RuntimePath}/Linux/main_2.bundle",")" +
                          server.Url("/files/remote.bundle") +
                          R"("],"m_Keys":{"ui/icon.png":0,"ui/bg.tex":0,"config/hello.txt":1,"ui/Panel.prefab":1,)"
                          R"("fx/mat.mat":1,"audio/click.audio":1,"remote/data.txt":2},)"
                          R"("m_Dependencies":[[],[0],[]],"m_BundleSizes":[0,0,)" +
                          std::to_string(remoteBytes.size()) + "]}";
    Write(dir.Path() / "pkg/assets/bundles/catalog.json", Bytes(catalog));
    EngineOptions options;
    options.package = Package::Open(dir.Path() / "pkg");
    options.dataPath = dir.Path() / "data";
    se = std::make_unique<Testing::SteppedEngine>(options);
    // An empty scene to switch to, for the test that needs the hidden root destroyed.
    se->engine->GetScenes().RegisterScene("Empty", [](Scene&) {});
  }
  template <class F>
  void StepUntil(F done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      // Ends a hang after 30 seconds of real time. A failed ASSERT returns from StepUntil only, so
      // the test body still runs on with its later checks.
      ASSERT_LT(std::chrono::steady_clock::now(), deadline);
      se->Step(1.0 / 60);
      // Downloads need the client polled as well as the engine stepped; Find may give null, so the
      // client is looked up on each round.
      if (HttpClient* c = HttpClient::Find()) c->Poll(10);
    }
  }
  // Counts are looked up by the bundle's id exactly as the catalog spells it, with the placeholder
  // left in.
  int Refs(const std::string& file) {
    return AssetSystem::Get().BundleReferenceCount("{Platform.AssetSystem.RuntimePath}/Linux/" + file);
  }

  Testing::LogCapture log;
  Testing::ScratchDir dir;
  Testing::HttpTestServer server;
  std::vector<uint8_t> remoteBytes;
  // Declared last and so destroyed first, while the scratch directory, the server and the log
  // capture still exist.
  std::unique_ptr<Testing::SteppedEngine> se;
};

TEST_F(AssetHelperTest, BlockingLoadsTakeReferencesThatReleaseGivesBack) {
  auto text = AssetHelper::LoadTextAsset("config/hello.txt");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), "hello 世界");
  EXPECT_EQ(Refs("main_2.bundle"), 1);
  EXPECT_EQ(Refs("shared_1.bundle"), 1) << "a load holds the bundles its bundle needs";
  // This comparison is itself a second load, so the count goes from 1 to 2 and two releases are
  // needed to reach 0.
  EXPECT_EQ(AssetHelper::LoadTextAsset("config/hello.txt"), text) << "the same asset while loaded";
  EXPECT_EQ(Refs("main_2.bundle"), 2);
  AssetHelper::Release(text.get());
  AssetHelper::Release(text.get());
  EXPECT_EQ(Refs("main_2.bundle"), 0);
  EXPECT_EQ(AssetSystem::Get().LoadedBundleCount(), 0u) << "bundles without references are unloaded";

  auto sprite = AssetHelper::LoadSprite("ui/icon.png");
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(sprite->GetTexture(), nullptr);
  EXPECT_EQ(sprite->GetTexture()->UploadedPixel(0, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_NE(AssetHelper::LoadTexture("ui/bg.tex"), nullptr);
  EXPECT_NE(AssetHelper::LoadMaterial("fx/mat.mat"), nullptr);
  // Wrong kind and unknown key: null, the failure reported to the handler.
  std::vector<std::string> errors;
  // The handler holds a reference to the local errors, so it has to be removed before the test
  // ends.
  AssetHelper::SetExceptionHandler([&](AssetHelper::Handle, std::string e) { errors.push_back(e); });
  EXPECT_EQ(AssetHelper::LoadTexture("config/hello.txt"), nullptr);
  EXPECT_EQ(AssetHelper::LoadTextAsset("nope"), nullptr);
  AssetHelper::SetExceptionHandler(nullptr);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("is a text, not a texture"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("no asset has the key \"nope\""), std::string::npos);
}

TEST_F(AssetHelperTest, BytesAreACopyAndTheAssetIsReleasedAtOnce) {
  std::optional<ScriptBytes> bytes = AssetHelper::LoadBytesAsset("config/hello.txt");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->Bytes(), bytes->Bytes() + bytes->Size()), "hello 世界");
  EXPECT_EQ(Refs("main_2.bundle"), 0);
  EXPECT_FALSE(AssetHelper::LoadBytesAsset("missing"));
  EXPECT_EQ(log.Count(LogLevel::Error, "没有该配置, key :missing"), 1);

  Task<std::optional<ScriptBytes>> ok = AssetHelper::LoadBytesAssetAsync("config/hello.txt");
  Task<std::optional<ScriptBytes>> missing = AssetHelper::LoadBytesAssetAsync("missing2");
  // The sprite key exists but is no text: it tests the path that loads an asset and then gives it
  // back.
  Task<std::optional<ScriptBytes>> sprite = AssetHelper::LoadBytesAssetAsync("ui/icon.png");
  // Even a load from a local bundle is still pending right after the call; it needs steps to
  // finish.
  EXPECT_FALSE(ok.IsCompleted());
  StepUntil([&] { return ok.IsCompleted() && missing.IsCompleted() && sprite.IsCompleted(); });
  EXPECT_EQ(ok.GetResult()->Size(), bytes->Size());
  EXPECT_FALSE(missing.GetResult());
  EXPECT_FALSE(sprite.GetResult());
  EXPECT_EQ(log.Count(LogLevel::Error, "没有该配置, key :ui/icon.png"), 1);
  EXPECT_EQ(Refs("shared_1.bundle"), 0) << "the sprite loaded as any asset is not kept";
}

TEST_F(AssetHelperTest, TaskAndHandleLoads) {
  Task<std::shared_ptr<ObjectTemplate>> good = AssetHelper::LoadGameObjectAsync("ui/Panel.prefab");
  Task<std::shared_ptr<ObjectTemplate>> bad = AssetHelper::LoadGameObjectAsync("ui/Missing.prefab");
  Task<std::shared_ptr<DataAsset>> clip = AssetHelper::LoadAudioClipAsync("audio/click.audio");
  // Asks for no kind, so the texture arrives as a host object made by ToScriptValue.
  Task<ScriptValue> any = AssetHelper::LoadAssetAsync("ui/bg.tex");
  AssetHelper::Handle handle = AssetHelper::LoadTextOperation("config/hello.txt");
  int completions = 0;
  handle->Completed.Add([&](AssetOperation*) { ++completions; });
  StepUntil([&] { return good.IsCompleted() && bad.IsCompleted() && clip.IsCompleted() && any.IsCompleted() && handle->IsDone(); });
  EXPECT_NE(good.GetResult(), nullptr);
  EXPECT_EQ(good.GetResult()->GetName(), "ui/Panel.prefab");
  EXPECT_EQ(bad.GetResult(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning, "加载配置失败，key: ui/Missing.prefab"), 1);
  EXPECT_EQ(clip.GetResult()->GetKind(), AssetKind::AudioClip);
  EXPECT_EQ(any.GetResult().GetKind(), ScriptValue::Kind::HostObject);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(handle->Status(), AsyncOperationStatus::Succeeded);
  EXPECT_EQ(handle->PercentComplete(), 1.0f);
  EXPECT_EQ(handle->ResultAs<TextAsset>()->GetText(), "hello 世界");
  // The panel and the clip come from the same bundle and still hold it, so the release is measured
  // as a difference and not as a count of 0.
  int before = Refs("main_2.bundle");
  AssetHelper::ReleaseHandle(handle);
  // The second release of the same handle must change nothing.
  AssetHelper::ReleaseHandle(handle);
  EXPECT_EQ(Refs("main_2.bundle"), before - 1) << "a handle releases its reference once";
  EXPECT_FALSE(handle->IsValid());
}

TEST_F(AssetHelperTest, InstancesAndTheHiddenRoot) {
  GameObject* direct = AssetHelper::InstantiateGameObject("ui/Panel.prefab");
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(direct->GetName(), "Panel");
  EXPECT_EQ(direct->ParentObject(), nullptr);
  EXPECT_TRUE(direct->ActiveInHierarchy());
  EXPECT_NE(direct->GetTransform()->Find("Label"), nullptr);

  Task<GameObject*> parked = AssetHelper::InstantiateGameObjectAsync("ui/Panel.prefab");
  AssetHelper::Handle op = AssetHelper::InstantiateGameObjectOperation("ui/Panel.prefab");
  StepUntil([&] { return parked.IsCompleted() && op->IsDone(); });
  GameObject* root = AssetHelper::InstantiateGameObjectRoot();
  EXPECT_EQ(root->GetName(), "AssetInstantiateObjects");
  EXPECT_FALSE(root->ActiveSelf());
  ASSERT_NE(parked.GetResult(), nullptr);
  EXPECT_EQ(parked.GetResult()->ParentObject(), root);
  EXPECT_FALSE(parked.GetResult()->ActiveInHierarchy()) << "inactive until moved under an active parent";
  EXPECT_EQ(op->Instance()->ParentObject(), root);
  // One reference for each instance: direct, parked and op.
  EXPECT_EQ(Refs("main_2.bundle"), 3);

  AssetHelper::ReleaseInstance(direct);
  // A step passes before the count is read, so the reference need not come back within the
  // ReleaseInstance call.
  se->Step();
  EXPECT_EQ(Refs("main_2.bundle"), 2);
  AssetHelper::ReleaseInstance(GameObject::Create("Stranger"));  // not an instance: nothing

  // A scene change destroys the root; the next asynchronous instantiation makes a new one.
  Handle<GameObject> oldRoot(root);
  SceneManager::LoadScene("Empty");
  // Gives the scene change a frame to take effect before the old root is checked.
  se->Step();
  EXPECT_FALSE(oldRoot.IsAlive());
  AssetHelper::Handle again = AssetHelper::InstantiateGameObjectOperation("ui/Panel.prefab");
  again->WaitForCompletion();
  EXPECT_NE(again->Instance()->ParentObject(), nullptr);
  EXPECT_EQ(again->Instance()->ParentObject()->GetName(), "AssetInstantiateObjects");
}

TEST_F(AssetHelperTest, DownloadSizeAndDependencyDownloadOverHttp) {
  AssetHelper::Handle size = AssetHelper::GetDownloadSizeAsync("remote/data.txt");
  AssetHelper::Handle local = AssetHelper::GetDownloadSizeAsync("config/hello.txt");
  StepUntil([&] { return size->IsDone() && local->IsDone(); });
  // The remote bundle is not cached yet, so its whole size counts; the local one needs no download
  // and gives 0.
  EXPECT_EQ(size->DownloadSize(), static_cast<int64_t>(remoteBytes.size()));
  EXPECT_EQ(local->DownloadSize(), 0);

  AssetHelper::Handle download = AssetHelper::DownloadDependenciesAsync("remote/data.txt");
  StepUntil([&] { return download->IsDone(); });
  EXPECT_EQ(download->Status(), AsyncOperationStatus::Succeeded);
  EXPECT_TRUE(download->IsValid()) << "the handle stays valid until released";
  EXPECT_TRUE(fs::exists(AssetSystem::Get().CacheFileFor(server.Url("/files/remote.bundle"))));
  AssetHelper::ReleaseHandle(download);
  AssetHelper::Handle after = AssetHelper::GetDownloadSizeAsync("remote/data.txt");
  after->WaitForCompletion();
  // Now 0, because the bundle is in the cache.
  EXPECT_EQ(after->DownloadSize(), 0);
  EXPECT_EQ(AssetHelper::LoadTextAsset("remote/data.txt")->GetText(), "from the server");
  // One request in all: the size queries did not fetch the bundle and the load used the cached
  // file.
  EXPECT_EQ(server.Requests("/files/remote.bundle"), 1);
}

TEST(BundleFileTest, RoundTripsAndRefusesDamage) {
  BundleContents b;
  b.dependencies = {"dep"};
  b.assets.push_back({"k", AssetKind::Text, {1, 2, 3}});
  std::vector<uint8_t> bytes = WriteBundle(b);
  std::string error;
  auto read = ReadBundle(bytes, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->assets[0].payload, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(read->dependencies, std::vector<std::string>{"dep"});
  // cut runs from 0 to one byte short of the whole, so every shorter prefix must be refused, the
  // empty one included.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    EXPECT_FALSE(ReadBundle(std::span(bytes).first(cut), &error)) << cut;
  }
  for (size_t at = 0; at < bytes.size(); ++at) {
    std::vector<uint8_t> flipped = bytes;
    // Flips one bit per round, bit 6: a payload byte of 1 becomes 65. No byte of the bundle may be
    // changed unnoticed, whichever field it belongs to.
    flipped[at] ^= 0x40;
    EXPECT_FALSE(ReadBundle(flipped, &error)) << at;
  }
  BundleContents dup;
  dup.assets = {{"k", AssetKind::Text, {}}, {"k", AssetKind::Text, {}}};
  // Writing accepts duplicate keys; the reader is what refuses them.
  EXPECT_FALSE(ReadBundle(WriteBundle(dup), &error));
  // error still held a message from the loops, so matching the text shows that this call set its
  // own.
  EXPECT_EQ(error, "bundle: duplicate asset key");
}

}  // namespace
