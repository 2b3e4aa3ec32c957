// The account SDK's listener proxies through the JVM: each callback, called from a thread of the SDK's,
// queues its event with its payload; login and pay results travel as records.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "sdk/LoginInfo.h"
#include "sdk/VLMEvent.h"
#include "sdk/VLMHelper.h"
#include "sdk/testing/SdkTestSupport.h"

namespace {

using namespace SdkTesting;
using namespace QXGame::Union;
using Platform::Java::JavaProxy;
using Platform::Java::JavaValue;

// Plays the SDK's part: it invokes listener methods by name on a Java thread and builds the Java
// result objects, while the shared base gives the tests the queued events, the journal of Java
// calls and the log to check.
class AccountSdk : public SdkJvmTest {
 protected:
  // Calls `method` of the proxy from the SDK's thread "vlm-callback"; "ok" or the failure.
  std::string Call(const std::shared_ptr<JavaProxy>& proxy, const char* method, JavaArgs args = {}) {
    // Listeners.callOnThread(String, Object, String, Object...): the varargs are an Object[].
    return Class("gamehost.standins.Listeners")
        ->CallStatic<JavaText>("callOnThread", {"vlm-callback", proxy, method, MakeArray(args)})
        .value_or("null");
  }
  // Goes through an ArrayList because its toArray gives a real Java Object[]. Empty arguments give
  // an array of length zero, not null, which is what a listener method without parameters such as
  // onLoginViewClose needs.
  std::shared_ptr<JavaObject> MakeArray(const JavaArgs& args) {
    auto list = std::make_shared<JavaObject>("java.util.ArrayList");
    for (const JavaValue& a : args) list->Call("add", {a});
    return list->Call<std::shared_ptr<JavaObject>>("toArray");
  }
  // The argument order is that of the Java factory: the last number ends up in RealNameStatus, as
  // the login test below shows.
  std::shared_ptr<JavaObject> LoginResult(const char* ticket, const char* mirvId, const char* input, int status) {
    return Class("com.velmora.vlmsdk.VLMLoginResult")
        ->CallStatic<std::shared_ptr<JavaObject>>("of", {ticket, mirvId, input, status});
  }
};

// Runs one table row per callback. Login and pay success are left to tests of their own, because
// their payload holds a record whose fields need checking.
TEST_F(AccountSdk, EveryCallbackQueuesItsEventWithItsPayload) {
  // A bare Object is enough for these success callbacks: their events are queued with an empty
  // payload, so nothing of the object reaches the scripts.
  auto object = std::make_shared<JavaObject>("java.lang.Object");
  struct Case {
    std::shared_ptr<JavaProxy> proxy;
    const char* method;
    JavaArgs args;
    std::string event;
  };
  // The expected text is the event's name and then its payload as a list, with numbers bare and
  // texts quoted. A null Java text stays null, so onRegisterError gives RegistError [null]. The
  // proxies are made while the table is built, so they all exist before the first call.
  const std::vector<Case> cases = {
      {VLMHelper::GetRegistCallBack(), "onRegisterSuccess", {object}, "RegistSuc []"},
      {VLMHelper::GetRegistCallBack(), "onRegisterFail", {"name taken"}, "RegistFail [\"name taken\"]"},
      {VLMHelper::GetRegistCallBack(), "onRegisterError", {JavaText{}}, "RegistError [null]"},
      {VLMHelper::GetLoginCallBack(), "onLoginFail", {2, "wrong password"}, "LoginFail [2, \"wrong password\"]"},
      {VLMHelper::GetLoginCallBack(), "onLoginError", {3, "network"}, "LoginError [3, \"network\"]"},
      {VLMHelper::GetLoginCallBack(), "onLoginViewClose", {}, "LoginViewClose []"},
      {VLMHelper::GetIDCardCallBack(), "onBindIDCardSuccess", {object}, "BindIDCardSuc []"},
      {VLMHelper::GetIDCardCallBack(), "onBindIDCardFail", {"bad id"}, "BindIDCardFail [\"bad id\"]"},
      {VLMHelper::GetIDCardCallBack(), "onBindIDCardViewClose", {}, "BindIDCardViewClose []"},
      {VLMHelper::GetPhoneBonudCallBack(), "onBindPhoneSuccess", {object}, "BindPhoneSuc []"},
      {VLMHelper::GetPhoneBonudCallBack(), "onBindPhoneFail", {"busy"}, "BindPhoneFail [\"busy\"]"},
      {VLMHelper::GetPhoneBonudCallBack(), "onBindPhoneViewClose", {}, "BindPhoneViewClose []"},
      {VLMHelper::GetPayCallBack(), "onPayFail", {4, "declined"}, "PayFail [4, \"declined\"]"},
      {VLMHelper::GetPayCallBack(), "onPayViewClose", {}, "PayViewClose []"},
  };
  for (const Case& c : cases) {
    // Checked before the queue, so that a failure inside the listener shows up as its own text and
    // not merely as a lacking event.
    EXPECT_EQ(Call(c.proxy, c.method, c.args), "ok") << c.method;
    // Comparing with a list of one also proves that the callback queued nothing else. It works row
    // after row because reading the events empties the queue.
    EXPECT_EQ(Events(), (std::vector<std::string>{c.event})) << c.method;
  }
  for (const char* line : {">>>>> VLMLoginCallback", ">>>>> VLMIDCardCallback", ">>>>> onLoginViewClose",
                           ">>>>> onBindIDCardFail", ">>>>> onLoginFail"})
    EXPECT_TRUE(Logged(line)) << line;
}

// Follows one login result from the Java object, through the queue, to the record a script would
// receive.
TEST_F(AccountSdk, ALoginSuccessCarriesItsRecord) {
  EXPECT_EQ(Call(VLMHelper::GetLoginCallBack(), "onLoginSuccess", {1, LoginResult("t-1", "m-2", "me@example", 1)}), "ok");
  // Takes the raw event, because the text form from Events() shows a record merely as "object" and
  // hides its fields.
  auto event = SDKBridge::DequeueEvent();
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->name, VLMEvent::LoginSuc);
  // Stops the test here if the count is wrong, since the lines below index both values.
  ASSERT_EQ(event->parames.size(), 2u);
  EXPECT_EQ(event->parames[0], Platform::ScriptValue(1));
  auto info = Platform::ScriptHostObjectAs<LoginInfo>(event->parames[1].Get<Platform::ScriptHostObject>());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->ticket, "t-1");
  EXPECT_EQ(info->mirvId, "m-2");
  EXPECT_EQ(info->inputUserId, "me@example");
  EXPECT_EQ(info->RealNameStatus, 1);
  // The session key is not among the four values the Java result is built from, so it keeps its
  // default.
  EXPECT_EQ(info->autoLoginSessionKey, "");
  EXPECT_TRUE(Logged("retInt1"));
  EXPECT_TRUE(Logged(">>>>>>>>>>>>>>> login 1 m-2"));
}

// A result that cannot be read in full must not swallow the login: the script still gets the
// success event, and the log tells why the record is incomplete.
TEST_F(AccountSdk, AnUnreadableLoginResultStillQueuesTheSuccessWithABlankRecord) {
  // Filled with put instead of the factory, so that one value can be left out.
  auto partial = std::make_shared<JavaObject>("com.velmora.vlmsdk.VLMLoginResult");
  partial->Call("put", {"ticket", "t"});
  partial->Call("put", {"mirvId", "m"});
  partial->Call("put", {"inputUserId", "typed"});  // no RealNameStatus
  // The answer is "ok" although reading fails, so the failure stays on the native side and does
  // not travel back into the SDK's thread.
  EXPECT_EQ(Call(VLMHelper::GetLoginCallBack(), "onLoginSuccess", {7, partial}), "ok");
  auto event = SDKBridge::DequeueEvent();
  ASSERT_NE(event, nullptr);
  auto info = Platform::ScriptHostObjectAs<LoginInfo>(event->parames.at(1).Get<Platform::ScriptHostObject>());
  // The ticket was present in the Java object and is blank all the same, while inputUserId
  // survives. A failed read therefore leaves a partly filled record, and which fields are kept
  // depends on the order of the reads.
  EXPECT_EQ(info->ticket, "");
  EXPECT_EQ(info->mirvId, "");
  EXPECT_EQ(info->inputUserId, "typed");
  EXPECT_EQ(info->RealNameStatus, 0);
  // Expects one marker line and one line with the reason, each logged exactly once.
  EXPECT_EQ(m_log.Count(Platform::LogLevel::Error, ">>>>>>>>>>>>>>>>>>>>>> loginInfoError"), 1);
  EXPECT_EQ(m_log.Count(Platform::LogLevel::Error, "No value for RealNameStatus"), 1);
}

TEST_F(AccountSdk, APaySuccessCarriesItsRecordAndAFailedReadKeepsWhatWasRead) {
  // The second value is a null Java text. It arrives as nullopt, not as an empty string, so a
  // script can tell an absent order id from a blank one.
  auto result = std::make_shared<JavaObject>("com.velmora.vlmsdk.VLMPayResult", JavaArgs{"o-1", JavaText{}});
  EXPECT_EQ(Call(VLMHelper::GetPayCallBack(), "onPaySuccess", {2, result}), "ok");
  auto event = SDKBridge::DequeueEvent();
  auto pay = Platform::ScriptHostObjectAs<PayInfo>(event->parames.at(1).Get<Platform::ScriptHostObject>());
  ASSERT_NE(pay, nullptr);
  EXPECT_EQ(pay->orderId, "o-1");
  EXPECT_EQ(pay->appOrderId, std::nullopt);
  PayInfo broken;
  // Calls SetUp directly with an object of the wrong class. Nothing is thrown: the failure is
  // logged and the order id stays unset.
  broken.SetUp(std::make_shared<JavaObject>("java.lang.Object"));  // no getOrderId
  EXPECT_EQ(broken.orderId, std::nullopt);
  EXPECT_EQ(m_log.Count(Platform::LogLevel::Error, "getOrderId"), 1);
}

TEST_F(AccountSdk, TwoProxiesCalledOnTwoThreadsAtOnceBothArriveOnce) {
  // Both proxies are created before the threads start, so the calls alone run at the same time.
  auto login = VLMHelper::GetLoginCallBack();
  auto pay = VLMHelper::GetPayCallBack();
  std::thread a([&] { EXPECT_EQ(Call(login, "onLoginViewClose"), "ok"); });
  std::thread b([&] { EXPECT_EQ(Call(pay, "onPayViewClose"), "ok"); });
  // Both threads must finish before the queue is read. They also hold references to the local
  // proxies, so they may not outlive this function.
  a.join();
  b.join();
  std::vector<std::string> events = Events();
  // Either thread may come first, so the events are sorted to make the comparison independent of
  // arrival order.
  std::sort(events.begin(), events.end());
  EXPECT_EQ(events, (std::vector<std::string>{"LoginViewClose []", "PayViewClose []"}));
}

// Runs the whole round trip: login is called on the Java SDK with a proxy as its listener, and the
// answer comes back as a queued event.
TEST_F(AccountSdk, TheAccountSdkAnswersTheScriptsOwnCallsThroughTheProxies) {
  auto vlm = Class("com.velmora.vlmsdk.VLMSdk")->CallStatic<std::shared_ptr<JavaObject>>("getInstance");
  auto activity = Class("gamehost.engine.GamePlayer")->GetStatic<std::shared_ptr<JavaObject>>("currentActivity");
  vlm->Call("login", {activity, VLMHelper::GetLoginCallBack()});
  EXPECT_EQ(Events(), (std::vector<std::string>{"LoginSuc [1, object]"}));
  // The journal shows that the proxy itself reached Java as the second argument and that login ran
  // on the calling thread.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"VLMSdk.login(PlayerActivitySelf, VLMLoginCallback) @main"}));
}

}  // namespace
