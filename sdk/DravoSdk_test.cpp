// The login and payment aggregation SDK bridge through the JVM and the stand-in SDK: which Java call
// each operation makes on which thread, the events its answers queue, and the fetched values.
#include <gtest/gtest.h>

#include <functional>

#include "sdk/AndroidBridge.h"
#include "sdk/DravoHelper.h"
#include "sdk/DravoSDKAndroid.h"
#include "sdk/IDravoSDK.h"
#include "sdk/testing/SdkTestSupport.h"

namespace {

using namespace SdkTesting;
using namespace QXGame::Union;

class DravoSdk : public SdkJvmTest {
 protected:
  std::shared_ptr<JavaClass> Stand() { return Class("com.dravosdk.DravoSdk"); }
  std::shared_ptr<JavaObject> Instance() { return Stand()->CallStatic<std::shared_ptr<JavaObject>>("getInstance"); }
  void SetUp() override {
    SdkJvmTest::SetUp();
    sdk = IDravoSDKFactory::createDravoSDK();
  }
  std::shared_ptr<IDravoSDK> sdk;
};

TEST_F(DravoSdk, EachOperationPostsItsJavaCallToTheUiThread) {
  struct Case {
    std::function<void(IDravoSDK&)> op;
    std::string journal;
  };
  const std::vector<Case> cases = {
      {[](IDravoSDK& s) { s.init("https://sdk.example/"); },
       "DravoSdk.init(PlayerActivitySelf, \"https://sdk.example/\", DravoSdkInitCallback, DravoSdkLogoutCallback) @ui"},
      {[](IDravoSDK& s) { s.login(); }, "DravoSdk.login(DravoSdkLoginCallback) @ui"},
      {[](IDravoSDK& s) { s.logout(); }, "DravoSdk.logout() @ui"},
      {[](IDravoSDK& s) { s.setUrl("u"); }, "DravoSdk.setUrl(\"u\") @ui"},
      {[](IDravoSDK& s) { s.bindIDCard(true); }, "DravoSdk.bindIDCard(true, DravoSdkBindIDCardCallback) @ui"},
      {[](IDravoSDK& s) { s.eventLogin(); }, "DravoSdk.eventLogin() @ui"},
      {[](IDravoSDK& s) { s.eventLogout(); }, "DravoSdk.eventLogout() @ui"},
      {[](IDravoSDK& s) { s.eventCreateRole(); }, "DravoSdk.eventCreateRole() @ui"},
      {[](IDravoSDK& s) { s.eventPay(); }, "DravoSdk.eventPay() @ui"},
      {[](IDravoSDK& s) { s.eventLevelup(); }, "DravoSdk.eventLevelup() @ui"},
      {[](IDravoSDK& s) { s.eventCustom("any label", DravoParams{{{"b", "2"}, {"a", "1"}}}); },
       "DravoSdk.eventCustom(\"register\", {a=1, b=2}) @ui"},
      {[](IDravoSDK& s) { s.eventCustom("label", std::nullopt); }, "DravoSdk.eventCustom(\"register\", null) @ui"},
      {[](IDravoSDK& s) { s.setGameUserID("id"); }, "DravoSdkData.setGameUserID(\"id\") @ui"},
      {[](IDravoSDK& s) { s.setGameUserLevel("12"); }, "DravoSdkData.setGameUserLevel(\"12\") @ui"},
      {[](IDravoSDK& s) { s.setGameUserName("名字"); }, "DravoSdkData.setGameUserName(\"名字\") @ui"},
      {[](IDravoSDK& s) { s.setServerId("s1"); }, "DravoSdkData.setServerId(\"s1\") @ui"},
      {[](IDravoSDK& s) { s.setServerName("north"); }, "DravoSdkData.setServerName(\"north\") @ui"},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    c.op(*sdk);
    expected.push_back(c.journal);
  }
  EXPECT_EQ(Journal(), expected);  // all of them, in the order made
}

TEST_F(DravoSdk, AnswersFromTheSdksThreadsQueueTheirEvents) {
  sdk->init("u");
  sdk->login();
  sdk->bindIDCard(false);
  UiSync();
  auto s = Instance();
  s->Call("answerInit", {0, "init ok"});
  s->Call("answerCheckVersion", {1, 2, "1.0.3"});
  s->Call("answerLogout", {3, JavaText{}});
  s->Call("answerLogin", {0, R"({"uid":"10001","token":"tk-secret"})"});
  s->Call("answerBindIDCard", {-1, "not bound"});
  EXPECT_EQ(Events(), (std::vector<std::string>{
                          "DravoSDK.InitResult [0, \"init ok\"]",
                          "DravoSDK.CheckVersionResult [1, 2, \"1.0.3\"]",
                          "DravoSDK.LogoutResult [3, null]",
                          "DravoSDK.LoginResult [0, \"{\"uid\":\"10001\",\"token\":\"tk-secret\"}\"]",  // payload whole
                          "DravoSDK.BindIDCardResult [-1, \"not bound\"]",
                      }));
  EXPECT_TRUE(Logged("[DravoSDK] DravoInitCallback()"));
  EXPECT_TRUE(Logged("[DravoSDK] JavaCallBack, Func:onInitResult, i:0, s:init ok"));
  EXPECT_TRUE(Logged("[DravoSDK] JavaCallBack, Func:onCheckVersion, i:1, i1:2, s:1.0.3"));
  EXPECT_TRUE(Logged(R"([DravoSDK] JavaCallBack, Func:onLoginResult, ret:0, result:{"uid":"10001","token":"***"})"));
  for (const std::string& line : LogLines()) EXPECT_EQ(line.find("tk-secret"), std::string::npos) << line;
}

TEST_F(DravoSdk, PayHandsOverTheParameterObjectAndANewPayListener) {
  auto param = IDravoSDKFactory::createPayParam();
  param->setProductId("p1");
  param->setPrice(600);
  param->setBuyNum(2);
  param->setRoleName("勇者");
  EXPECT_EQ(Journal(), (std::vector<std::string>{"DravoSdkPayParams.setProductId(\"p1\") @main",
                                                 "DravoSdkPayParams.setPrice(600) @main",
                                                 "DravoSdkPayParams.setBuyNum(2) @main",
                                                 "DravoSdkPayParams.setRoleName(\"勇者\") @main"}));
  sdk->pay(param);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"DravoSdk.pay(\"DravoSdkPayParams{setBuyNum=2, setPrice=600, "
                                                 "setProductId=p1, setRoleName=勇者}\", DravoSdkPayCallback) @ui"}));
  Instance()->Call("answerPay", {0, R"({"orderId":"o-1","sign":"abc"})"});
  EXPECT_EQ(Events(), (std::vector<std::string>{R"(DravoSDK.PayResult [0, "{"orderId":"o-1","sign":"abc"}"])"}));
  EXPECT_TRUE(Logged(R"([DravoSDK] JavaCallBack, Func:DravoPayCallback, ret:0, result:{"orderId":"o-1","sign":"***"})"));

  EXPECT_THROW(sdk->pay(nullptr), std::invalid_argument);
  EXPECT_TRUE(Journal().empty());  // nothing posted
}

TEST_F(DravoSdk, FetchedValuesReadBackOnceTheUiThreadHasRunTheFetch) {
  EXPECT_FALSE(sdk->getBindIdCard());  // before any fetch
  Instance()->Call("setAnswers", {"ch-1", "ad-1", false});
  // Hold the UI thread so the fetch cannot have run when the script reads back in the same frame.
  std::mutex gate;
  gate.lock();
  QXGame::Union::AndroidBridge::RunOnUiThread([&] { std::lock_guard<std::mutex> wait(gate); });
  sdk->fetchChannelIdAsync();
  sdk->fetchAdCodeAsync();
  sdk->fetchBindIdCardAsync();
  EXPECT_EQ(sdk->getChannelId(), "");
  EXPECT_TRUE(Logged("[DravoSDK]fail to get getChannelID result"));
  gate.unlock();
  UiSync();
  EXPECT_EQ(sdk->getChannelId(), "ch-1");
  EXPECT_EQ(sdk->getAdCode(), "ad-1");
  EXPECT_FALSE(sdk->getBindIdCard());  // a fetched false is false too
  // An empty channel id later leaves the saved one.
  Instance()->Call("setAnswers", {"", "ad-2", true});
  sdk->fetchChannelIdAsync();
  sdk->fetchAdCodeAsync();
  sdk->fetchBindIdCardAsync();
  UiSync();
  EXPECT_EQ(sdk->getChannelId(), "ch-1");
  EXPECT_EQ(sdk->getAdCode(), "ad-2");
  EXPECT_TRUE(sdk->getBindIdCard());
}

TEST_F(DravoSdk, HelperNames) {
  EXPECT_EQ(DravoHelper::CallbackClassFullPath("DravoSdkPayCallback"), "com.dravosdk.callback.DravoSdkPayCallback");
  EXPECT_EQ(DravoEvent::CheckVersionResult, "DravoSDK.CheckVersionResult");
  EXPECT_EQ(DravoHelper::adCode, std::nullopt);
}

}  // namespace
