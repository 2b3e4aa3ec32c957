// One login and one pay driven from a script through the bindings to the stand-in SDK and back
// through the SDK event queue, and the other script-facing paths that only a script can take.
#include <gtest/gtest.h>

#include "platform/script/PlatformBindings.h"
#include "platform/script/ScriptEnv.h"
#include "sdk/bindings.h"
#include "sdk/testing/SdkTestSupport.h"

namespace {

using namespace SdkTesting;

class NoModules : public Platform::ModuleLoader {
 public:
  bool FileExists(const std::string&) override { return false; }
  std::string ReadFile(const std::string& path, std::string&) override { throw std::runtime_error("no " + path); }
};

class SdkScript : public SdkJvmTest {
 protected:
  void SetUp() override {
    SdkJvmTest::SetUp();
    Platform::ScriptEnvOptions options;
    options.bindings = {&Platform::RegisterPlatformBindings, &RegisterSdkBindings};
    env = std::make_shared<Platform::ScriptEnv>(std::make_shared<NoModules>(), options);
  }
  void TearDown() override {
    env->Dispose();
    SdkJvmTest::TearDown();
  }
  std::string Eval(const std::string& code) { return env->EvalText(code, "test"); }
  std::shared_ptr<Platform::ScriptEnv> env;
};

TEST_F(SdkScript, ALoginAndAPayGoThroughTheBindingsToTheSdkAndBackThroughTheQueue) {
  Class("com.dravosdk.DravoSdk")->SetStatic("autoAnswer", true);
  Eval(R"(
    const U = host.QXGame.Union;
    globalThis.sdk = U.IDravoSDKFactory.createDravoSDK();
    sdk.init("https://sdk.example/");
    sdk.login();
    const param = U.IDravoSDKFactory.createPayParam();
    param.setProductId("gem-60");
    param.setPrice(600);
    sdk.pay(param);
  )");
  UiSync();
  const std::string events = Eval(R"(
    const seen = [];
    while (host.QXGame.Union.SDKBridge.hasEvent()) {
      const e = host.QXGame.Union.SDKBridge.DequeueEvent();
      seen.push(e.name + " " + JSON.stringify(e.parames));
    }
    seen.join("\n");
  )");
  EXPECT_EQ(events.substr(0, events.find('\n')), "DravoSDK.InitResult [0,\"init ok\"]");
  EXPECT_NE(events.find("DravoSDK.LoginResult [0,\"{\\\"uid\\\":\\\"10001\\\",\\\"token\\\":\\\"tk-"), std::string::npos)
      << events;
  EXPECT_NE(events.find("DravoSDK.PayResult [0,\"{\\\"orderId\\\":\\\"ord-"), std::string::npos) << events;
  EXPECT_EQ(Eval("String(host.QXGame.Union.SDKBridge.DequeueEvent())"), "null");  // empty: none, no error
  std::vector<std::string> onUi;  // the setters ran on the main thread meanwhile
  for (const std::string& entry : Journal())
    if (entry.ends_with("@ui")) onUi.push_back(entry);
  ASSERT_EQ(onUi.size(), 3u);
  EXPECT_EQ(onUi[1], "DravoSdk.login(DravoSdkLoginCallback) @ui");
  EXPECT_EQ(onUi[2], "DravoSdk.pay(\"DravoSdkPayParams{setPrice=600, setProductId=gem-60}\", DravoSdkPayCallback) @ui");
  EXPECT_EQ(Eval("let message = 'no error'; try { sdk.pay(null); } catch (e) { message = e.message; } message"),
            "[DravoSDK] pay: the pay parameters are none or not made by createPayParam");
}

TEST_F(SdkScript, AccessFunctionsTakeScriptArgumentArraysAndGiveTypedResults) {
  EXPECT_EQ(Eval(R"(
    const E = host.QXGame.Union.AndriodBriddgeExtends;
    const version = new host.Platform.JavaClass("android.os.Build$VERSION");
    const map = new host.Platform.JavaObject("java.util.HashMap", []);
    map.Call("put", ["k", 5]);
    const text = E.CallObject(map, "get", ["k"]).ToString();
    [E.GetStaticInt(version, "SDK_INT"), host.Tools.GetAndroidSdkVersion(), text, E.getInt(map, "size", []),
     E.getInt64(map, "size", [])].join(" ");
  )"),
            "33 33 5 1 1");
  // Posted typed calls give their default at once; the value shows only in the log.
  EXPECT_EQ(Eval(R"(
    const X = host.QXGame.Union.AndriodBriddgeExtends;
    const any = new host.Platform.JavaObject("com.dravosdk.DravoSdk", []);
    const caller = new host.QXGame.Union.AndroidInstanceCaller(X.CallStaticObject(any, "getInstance", []));
    [caller.getBool("isBindIDCard", []), X.getBool(caller, "isBindIDCard", []), X.getInt64(caller, "hashCode", []),
     X.getString(caller, "getAdCode", [])].join(" ");
  )"),
            "false false 0 ");
  UiSync();
  EXPECT_TRUE(Logged("[DravoSDK]Get Meathd isBindIDCard Value true"));
  EXPECT_TRUE(Logged("[DravoSDK]Get Meathd getAdCode Value ad-42"));
}

TEST_F(SdkScript, AnAlertClickReachesTheScriptOnTheMainThreadAndIsDroppedOnceItsEnvironmentIsGone) {
  Eval(R"(
    globalThis.clicks = 0;
    host.Tools.ShowAlert("title", "text", () => { globalThis.clicks += 1; });
  )");
  ASSERT_TRUE(Class("android.app.AlertDialog")->CallStatic<bool>("clickPositive"));
  EXPECT_EQ(Eval("clicks"), "0");
  m_engine.Step();
  EXPECT_EQ(Eval("clicks"), "1");

  Eval(R"(host.Tools.ShowAlert("again", "text", () => { globalThis.clicks += 1; });)");
  env->Dispose();
  ASSERT_TRUE(Class("android.app.AlertDialog")->CallStatic<bool>("clickPositive"));
  m_engine.Step();  // the callback's environment is gone: nothing runs, nothing fails
  EXPECT_EQ(m_log.Count(Platform::LogLevel::Exception), 0);
}

}  // namespace
