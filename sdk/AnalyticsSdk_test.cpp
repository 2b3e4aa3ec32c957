// The analytics SDK bridge and the group join through the JVM and the stand-ins.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/GameObject.h"
#include "platform/engine/Package.h"
#include "sdk/JoinQQ.h"
#include "sdk/PJDataManager.h"
#include "sdk/PJDataSDKAndroid.h"
#include "sdk/testing/SdkTestSupport.h"

namespace {

using namespace SdkTesting;
using namespace QXGame::Union;

// Holds one Android SDK object per test. Tests that check init itself call it directly, the others
// start from InitSdk.
class AnalyticsSdk : public SdkJvmTest {
 protected:
  // Brings the SDK up and then throws its journal entries away, so a test compares just what its
  // own calls produced. UiSync comes first because init does its work on the UI thread.
  void InitSdk() {
    m_sdk.init("123_456", "9", "7");
    UiSync();
    Journal();
  }
  PJDataSDKAndroid m_sdk;
};

TEST_F(AnalyticsSdk, InitLooksUpTheSdkThenPostsItsSetUp) {
  m_sdk.init("123_456", "9", "7");
  // The order matters here: the permission count and the app-list flag are set before the SDK's
  // own init runs. The @ui mark shows the thread of each call.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"BaseSdk.setRequestPermissionsCount(0) @ui",
                                                 "BaseSdk.setAppListGet(false) @ui",
                                                 "BaseSdk.init(PlayerActivitySelf, \"123_456\", \"9\", \"7\") @ui"}));
  EXPECT_TRUE(Logged("[PJData] init appId = 123_456, channelId = 9, groupId = 7"));
  ASSERT_NE(PJDataSDKAndroid::State(), nullptr);
  // This context is what later events pass as their first argument, seen as "Application" in the
  // journals below.
  EXPECT_EQ(PJDataSDKAndroid::State()->applicationContext->ToString(), "Application");
  m_sdk.onPause();
  m_sdk.onResume();
  // Lists the two new calls alone, since reading the journal above emptied it.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"BaseSdk.onPause(PlayerActivitySelf) @ui",
                                                 "BaseSdk.onResume(PlayerActivitySelf) @ui"}));
}

// One absent argument is enough to stop init before it posts anything to Java.
TEST_F(AnalyticsSdk, InitWithANoneArgumentLogsAndDoesNothing) {
  m_sdk.init("a", std::nullopt, "g");
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(m_log.Count(Platform::LogLevel::Error, "[PJData]appId or channelid or groupid can't be null "), 1);
  m_sdk.init("", "", "");  // empty texts pass
  EXPECT_EQ(Journal().size(), 3u);
}

TEST_F(AnalyticsSdk, CustomEventsCarryTheirMapCopiedAtCallTimeAndANoneFifthArgument) {
  InitSdk();
  std::map<std::string, std::string> params{{"level", "3"}};
  // The third text never shows up in the journal: the Java call gets the id, the label, the map
  // and a null.
  m_sdk.setCustomEvent("100001", "访问登录界面", "not passed", params);
  params["level"] = "4";  // after the call: not seen
  // Without a map, the fourth Java argument is the text "custom unset" instead.
  m_sdk.setCustomEvent("100002", "b", "", std::nullopt);
  EXPECT_EQ(Journal(), (std::vector<std::string>{
                           "AnalyticsEvent.setCustomEvent(Application, \"100001\", \"访问登录界面\", {level=3}, null) @ui",
                           "AnalyticsEvent.setCustomEvent(Application, \"100002\", \"b\", \"custom unset\", null) @ui"}));
  EXPECT_TRUE(Logged("[PJData]自定义事件! 100001 访问登录界面"));
}

// Shows two ways of failing: setters and createUserInfo throw straight to the caller, while
// sendUserLog does its work on the UI thread, where a failure can just be logged.
TEST_F(AnalyticsSdk, UserLogsSendTheUserObjectOfAnAndroidRecordOnly) {
  InitSdk();
  auto info = m_sdk.createUserInfo("RoleInfo");
  info->setKeyValue("roleName", "hero");
  info->setKeyValueInt("level", 3);
  info->setKeyValue("power", 1.5f);
  EXPECT_TRUE(Logged("[PJData] SetUserInfo roleName = hero"));
  EXPECT_TRUE(Logged("[PJData] SetUserInfo power = 1.5"));
  EXPECT_THROW(info->setKeyValueInt("roleName", 1), Platform::Java::JavaException);  // a String field
  EXPECT_THROW(info->setKeyValue("missing", "x"), Platform::Java::JavaException);
  // The log name is the name of the Java method to call. The user object carries the three values
  // set above, giving User(hero, 3, 1.5).
  m_sdk.sendUserLog("roleLogin", info);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"AnalyticsEvent.roleLogin(Application, \"User(hero, 3, 1.5)\") @ui"}));
  EXPECT_TRUE(Logged("[PJData]发送事件!roleLogin"));

  auto ios = std::make_shared<PJUserInfoIOS>("RoleInfo");
  m_sdk.sendUserLog("roleLogin", ios);  // fails on the UI thread, logged
  // Fails because Java has no method of that name. Together with the iOS record above, this makes
  // the two logged errors expected below.
  m_sdk.sendUserLog("noSuchLog", info);
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(m_log.Count(Platform::LogLevel::Error, "[PJData] sendUserLog failed"), 2);
  EXPECT_THROW(m_sdk.createUserInfo("NoSuchInfo"), Platform::Java::JavaException);
}

// A second value for a key replaces the first, and a number is not converted when asked for as
// text: "level" holds 3, yet GetString returns the fallback.
TEST_F(AnalyticsSdk, IosRecordsKeepValuesInTheHost) {
  PJUserInfoIOS info("RoleInfo");
  info.setKeyValueInt("level", 3);
  info.setKeyValue("name", "x");
  info.setKeyValue("name", "y");
  EXPECT_EQ(info.GetNumber("level", -1), 3);
  EXPECT_EQ(info.GetNumber("never", -1), -1);
  EXPECT_EQ(info.GetString("name", "?"), "y");
  EXPECT_EQ(info.GetString("level", "?"), "?");
}

TEST_F(AnalyticsSdk, UserProfilesReadTheJavaObjectsFields) {
  // A null Java object is allowed and leaves the fields at their defaults.
  UserInfo none(nullptr);
  EXPECT_EQ(none.userName, "");
  EXPECT_EQ(none.userLev, 0);
  // The dollar sign is how the JVM names a nested class.
  UserInfo profile(std::make_shared<JavaObject>("com.quellin.analyticssdk.AnalyticsEvent$Profile"));
  EXPECT_EQ(profile.userName, "hero");
  EXPECT_EQ(profile.userLev, 12);
  EXPECT_EQ(profile.stage, "5-2");
  EXPECT_EQ(profile.eliteStage, "");
}

TEST_F(AnalyticsSdk, TheManagerInitialisesTheAndroidSdkFromTheResource) {
  Platform::Testing::ScratchDir dir;
  std::filesystem::create_directories(dir.Path() / "res");
  // The resource holds three values parted by spaces. Init("5") puts its own argument in place of
  // the second, so the SDK is started with 123_456, 5 and 1.
  std::ofstream(dir.Path() / "res/PJData.txt") << "123_456 2 1\n";
  Platform::EngineOptions options;
  options.package = Platform::Package::Open(dir.Path());
  // The engine has to exist before Init, which reads the resource from the package given here.
  Platform::Testing::SteppedEngine engine(std::move(options));
  PJDataManager::Init("5");
  // Looks at the last entry alone, because the two set-up calls come before it.
  EXPECT_EQ(Journal().back(), "BaseSdk.init(PlayerActivitySelf, \"123_456\", \"5\", \"1\") @ui");
  PJDataManager::setCustomEvent(100001, "held", "", std::nullopt);
  // The event is held back at first: after four steps of one second nothing has been sent, and the
  // fifth releases it.
  engine.Steps(4, 1.0);
  EXPECT_TRUE(Journal().empty());
  engine.Step(1.0);
  EXPECT_EQ(Journal(), (std::vector<std::string>{
                           "AnalyticsEvent.setCustomEvent(Application, \"100001\", \"held\", \"custom unset\", null) @ui"}));
}

TEST_F(AnalyticsSdk, JoiningAGroupRunsTheCallbackOfTheOutcome) {
  struct Case {
    const char* key;
    bool hasFail;
    std::string ran;
    const char* line;
  };
  // Covers success, failure with a callback and failure without one. In the last case nothing
  // runs, but the failure line is still logged.
  const Case cases[] = {{"group-1", true, "success", "加群跳转成功！"},
                        {"", true, "fail", "加群跳转失败！"},
                        {"", false, "", "加群跳转失败！"}};
  for (const Case& c : cases) {
    JoinQQ& join = *Platform::GameObject::Create("JoinQQ")->AddComponent<JoinQQ>();
    // The callbacks append to this text, so one that ran twice, or both running, would fail the
    // comparison.
    std::string ran;
    join.JoinQQGroup(c.key, "ios", "uid", [&] { ran += "success"; },
                     c.hasFail ? std::function<void()>([&] { ran += "fail"; }) : nullptr);
    EXPECT_EQ(ran, c.ran) << c.key;
    EXPECT_TRUE(Logged(c.line));
    EXPECT_TRUE(Logged(std::string("JoinQQGroup ") + c.key));
    // The Java method is called in each case with the key alone; the other two texts are not
    // passed on.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"PlayerActivitySelf.joinQQGroup(\"" + std::string(c.key) + "\") @main"}));
  }
}

}  // namespace
