// The catalog rewriter: location parsing, merges and rewrites with exact JSON in and out, the "_HD"
// list, and its failures.
#include "assets/AssetCatalog.h"

#include <gtest/gtest.h>

#include "platform/engine/testing/EngineTestSupport.h"

namespace {

const std::string L = AssetCatalog::kLocalRuntimePath;
// Spelled out rather than taken from the class, so a change to the remote root's text makes these
// tests fail.
const std::string R = "{ServerData}";

// A catalog with the given ids and members around them.
std::string Catalog(const std::vector<std::string>& ids) {
  // The ids are pasted in without escaping, so they must not contain quotes or backslashes. The
  // members around them check that order, the number 1.5 and empty containers survive a rewrite.
  std::string s = "{\"m_LocatorId\":\"AddressablesMainContentCatalog\",\"m_InternalIds\":[";
  for (size_t i = 0; i < ids.size(); ++i) s += (i ? "," : "") + ("\"" + ids[i] + "\"");
  return s + "],\"m_KeyDataString\":\"AQAAAA==\",\"n\":1.5,\"list\":[],\"obj\":{}}";
}

// What the rewriter writes for such a catalog.
std::string Indented(const std::vector<std::string>& ids) {
  std::string s = "{\n  \"m_LocatorId\": \"AddressablesMainContentCatalog\",\n  \"m_InternalIds\": [";
  // The line break comes before each id and the closing bracket gets its own line only when there
  // are ids, so an empty array stays "[]" on one line.
  for (size_t i = 0; i < ids.size(); ++i) s += (i ? ",\n    \"" : "\n    \"") + ids[i] + "\"";
  s += ids.empty() ? "]" : "\n  ]";
  return s + ",\n  \"m_KeyDataString\": \"AQAAAA==\",\n  \"n\": 1.5,\n  \"list\": [],\n  \"obj\": {}\n}";
}

// The catalog's state is static and would leak from one test into the next, so it is cleared on
// both sides of each test. The log capture lives as long as the test, which lets the tests count
// messages exactly.
class AssetCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override { AssetCatalog::ResetForTesting(); }
  void TearDown() override { AssetCatalog::ResetForTesting(); }
  Platform::Testing::LogCapture log;
};

TEST_F(AssetCatalogTest, ParsesLocations) {
  // The last two cases show that a hash is parsed even without a known root but stays in the key:
  // "a_b.bundle" has the hash "b" and still the key "a_b.bundle".
  struct Case {
    std::string path, name, hash, root, platform, key;
    bool remote;
  } cases[] = {
      {R + "/Android/ui/login_panel_9f8e7d.bundle", "login_panel_9f8e7d.bundle", "9f8e7d", R, "Android", "ui/login_panel.bundle", true},
      {L + "/Android/ui/login_panel_9f8e7d.bundle", "login_panel_9f8e7d.bundle", "9f8e7d", L, "Android", "ui/login_panel.bundle", false},
      {L + "/Android/plain.bundle", "plain.bundle", "", L, "Android", "plain.bundle", false},
      {"http://cdn/x/a_1.bundle", "a_1.bundle", "1", "", "", "http://cdn/x/a_1.bundle", false},
      {"a_b.bundle", "a_b.bundle", "b", "", "", "a_b.bundle", false},
  };
  for (const Case& c : cases) {
    // The 7 is arbitrary; it shows that the index is passed through and not derived from the path.
    AssetCatalog::BundlePathData d = AssetCatalog::InitBundlePath(7, c.path);
    EXPECT_EQ(d.index, 7);
    EXPECT_EQ(d.path, c.path);
    EXPECT_EQ(d.name, c.name) << c.path;
    EXPECT_EQ(d.hash, c.hash) << c.path;
    EXPECT_EQ(d.runtimeRoot, c.root) << c.path;
    EXPECT_EQ(d.platform, c.platform) << c.path;
    EXPECT_EQ(d.resPath, c.key) << c.path;
    EXPECT_EQ(d.isRemote, c.remote) << c.path;
  }
  EXPECT_TRUE(AssetCatalog::IsBundle("a/b.bundle"));
  // The extension is compared with exact case, and in the next line ".bundle" belongs to a folder,
  // not to the file name.
  EXPECT_FALSE(AssetCatalog::IsBundle("a/b.Bundle"));
  EXPECT_FALSE(AssetCatalog::IsBundle("a.bundle/b"));
}

// Runs one id of each sort through the whole path from both setters to the merge; of the seven
// remote ids, three are expected to change.
TEST_F(AssetCatalogTest, MergeKeepsCurrentPackagedBundlesAndPointsTheRestAtTheBase) {
  AssetCatalog::SetLocalCatalog(Catalog({L + "/Android/ui/same_aaa.bundle", L + "/Android/ui/changed_bbb.bundle",
                                         L + "/Android/nohash.bundle", "Assets/Prefabs/Hero.prefab"}));
  AssetCatalog::SetRemoteCatalog(Catalog({
      L + "/Android/ui/same_aaa.bundle",     // same key and hash: stays packaged
      L + "/Android/ui/changed_ccc.bundle",  // other hash: downloaded
      L + "/Android/nohash.bundle",          // both hashes empty: stays
      L + "/Android/new_ddd.bundle",         // not in the package
      R + "/Android/ui/other_aaa.bundle",    // remote: always the base
      "Assets/Prefabs/Hero_HD.prefab",       // not a bundle: unchanged, in the _HD list
      "Assets/x_HD.bundle",                  // a bundle without a root: unchanged, not _HD
  }));
  std::optional<std::string> out = AssetCatalog::CheckUpdateCatalog("https://cdn.example/res/");
  ASSERT_TRUE(out);
  // In the changed ids the root and "/Android/" give way to the base, while the hash stays in the
  // file name: the key without the hash serves for comparing, not for the address.
  EXPECT_EQ(*out, Indented({L + "/Android/ui/same_aaa.bundle", "https://cdn.example/res/ui/changed_ccc.bundle",
                            L + "/Android/nohash.bundle", "https://cdn.example/res/new_ddd.bundle",
                            "https://cdn.example/res/ui/other_aaa.bundle", "Assets/Prefabs/Hero_HD.prefab",
                            "Assets/x_HD.bundle"}));
  // Matches just the fixed part of the message, because the time that follows it varies.
  EXPECT_TRUE(log.Contains("[AssetCatalog] CheckUpdateCatalog Start"));
  EXPECT_TRUE(log.Contains("[AssetCatalog] CheckUpdateCatalog isRemote\n" + R + "/Android/ui/other_aaa.bundle"));
  EXPECT_TRUE(log.Contains(L + "/Android/new_ddd.bundle\nhttps://cdn.example/res/new_ddd.bundle"));
  EXPECT_TRUE(log.Contains("[AssetCatalog] CheckUpdateCatalog End"));
  // Both catalogs are forgotten; the _HD list of the remote catalog stays.
  EXPECT_EQ(AssetCatalog::m_RemoteCatalog, nullptr);
  EXPECT_EQ(AssetCatalog::m_LocalBundlePathDataList, nullptr);
  ASSERT_NE(AssetCatalog::GetHDResourcePaths(), nullptr);
  // "Assets/x_HD.bundle" also contains "_HD" but is missing here because bundles are kept out of
  // the list.
  EXPECT_EQ(*AssetCatalog::GetHDResourcePaths(), std::vector<std::string>{"Assets/Prefabs/Hero_HD.prefab"});
  EXPECT_THROW(AssetCatalog::CheckUpdateCatalog("x/"), std::logic_error) << "a second merge needs both catalogs";
}

TEST_F(AssetCatalogTest, ReplaceRemoteRuntimePathTouchesOnlyRemoteBundles) {
  // The remote bundle stands here twice on purpose: SetRemoteCatalog would throw on the repeated
  // key, while this call rewrites both places.
  std::string in = Catalog({R + "/iOS/a_1.bundle", L + "/iOS/b_2.bundle", R + "/iOS/a_1.bundle", "c_HD.asset", "d.json"});
  std::optional<std::string> out = AssetCatalog::ReplaceRemoteRuntimePath(in, "http://h/");
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, Indented({"http://h/a_1.bundle", L + "/iOS/b_2.bundle", "http://h/a_1.bundle", "c_HD.asset", "d.json"}));
  EXPECT_TRUE(log.Contains("[AssetCatalog] ReplaceRemoteRuntimePath\n" + R + "/iOS/a_1.bundle\nhttp://h/a_1.bundle"));
  EXPECT_EQ(*AssetCatalog::GetHDResourcePaths(), std::vector<std::string>{"c_HD.asset"});
  // The text is a valid JSON object without the id array, so the call logs and returns null
  // instead of throwing.
  EXPECT_EQ(AssetCatalog::ReplaceRemoteRuntimePath("{\"other\":[]}", "x"), std::nullopt);
  EXPECT_EQ(log.Count(Platform::LogLevel::Error, "[AssetCatalog] ReplaceRemoteRuntimePath error:internalIds == null"), 1);
  EXPECT_EQ(*AssetCatalog::GetHDResourcePaths(), std::vector<std::string>{"c_HD.asset"}) << "a failed call keeps the list";

  AssetCatalog::InitResourcePath(Catalog({"x_HD.png", "y_HD.bundle", "z.png"}));
  // The list is replaced, not extended: "c_HD.asset" from the earlier call is gone.
  EXPECT_EQ(*AssetCatalog::GetHDResourcePaths(), std::vector<std::string>{"x_HD.png"});
}

TEST_F(AssetCatalogTest, FailuresLeaveNoPartialState) {
  // In turn: empty text, an array as root, a cut-off object, a second value after the first,
  // invalid UTF-8 and plain words. Parsing throws before anything is stored, so the merge below
  // still finds no remote catalog.
  for (const char* bad : {"", "[]", "{", "{\"a\":1} {}", "{\"a\":\"\xff\"}", "not json"}) {
    EXPECT_THROW(AssetCatalog::SetRemoteCatalog(bad), std::runtime_error) << bad;
  }
  EXPECT_THROW(AssetCatalog::CheckUpdateCatalog("x"), std::logic_error) << "no remote catalog";

  AssetCatalog::SetRemoteCatalog(Catalog({R + "/A/k_1.bundle", "a_HD.txt"}));
  // Holding the shared pointers lets the checks below compare identity: the index and list must be
  // the same objects, not equal ones built anew.
  auto index = AssetCatalog::m_RemoteBundlePathDataList;
  auto hd = AssetCatalog::GetHDResourcePaths();
  // The same key twice: an error, and the index and _HD list of before stay whole.
  EXPECT_THROW(AssetCatalog::SetRemoteCatalog(Catalog({R + "/A/k_1.bundle", "b_HD.txt", L + "/A/k_2.bundle"})),
               std::runtime_error);
  // The ids k_1 under the remote root and k_2 under the local one clash because neither root nor
  // hash is part of the key; both reduce to "k.bundle". The new "b_HD.txt" must not show up
  // either, although it comes before the clash.
  EXPECT_EQ(AssetCatalog::m_RemoteBundlePathDataList, index);
  EXPECT_EQ(AssetCatalog::m_RemoteBundlePathDataList->Size(), 1u);
  EXPECT_EQ(AssetCatalog::GetHDResourcePaths(), hd);

  // Without "m_InternalIds": logged, the index stays, the merge gives null and forgets nothing.
  AssetCatalog::SetRemoteCatalog("{\"m_InternalIds\":{}}");
  // Here "m_InternalIds" exists but is an object, which is treated like a missing array.
  EXPECT_EQ(log.Count(Platform::LogLevel::Error, "[AssetCatalog] SetRemoteCatalog error:internalIds == null"), 1);
  EXPECT_EQ(AssetCatalog::m_RemoteBundlePathDataList, index);
  EXPECT_EQ(AssetCatalog::CheckUpdateCatalog("x"), std::nullopt);
  EXPECT_NE(AssetCatalog::m_RemoteCatalog, nullptr);

  // A remote catalog whose packaged-root bundles need a local index that was never set.
  AssetCatalog::SetRemoteCatalog(Catalog({L + "/A/k_1.bundle"}));
  // The bundle is under the local root, so it has to be compared with a packaged copy; a remote
  // one would be chosen without a local index.
  EXPECT_THROW(AssetCatalog::CheckUpdateCatalog("x"), std::logic_error);
}

}  // namespace
