// The Java interop helpers through the JVM: the activity, posted calls and their saved results, the
// synchronous access functions, the API level and the native alert dialog.
#include <gtest/gtest.h>

#include <thread>

#include "platform/java/JavaError.h"
#include "sdk/AndriodBriddgeExtends.h"
#include "sdk/AndroidBridge.h"
#include "sdk/AndroidInstanceCaller.h"
#include "sdk/MainThreadCallback.h"
#include "sdk/Tools.h"
#include "sdk/testing/SdkTestSupport.h"

namespace QXGame::Union {
// Empties the cached activity under the bridge's own mutex, so that the next GetActivity does a
// full lookup and logs it again.
struct AndroidBridgeTestAccess {
  static void Forget() {
    std::lock_guard<std::mutex> lock(AndroidBridge::s_mutex);
    AndroidBridge::m_activity = nullptr;
  }
};
}  // namespace QXGame::Union

namespace {

using namespace SdkTesting;
using namespace QXGame::Union;

class AndroidInterop : public SdkJvmTest {
 protected:
  std::shared_ptr<JavaObject> Sdk() { return Class("com.dravosdk.DravoSdk")->CallStatic<std::shared_ptr<JavaObject>>("getInstance"); }
  // Each call makes a new caller with empty result maps, so a test that saves and then reads must
  // keep one caller for both.
  std::shared_ptr<AndroidInstanceCaller> Caller() { return std::make_shared<AndroidInstanceCaller>(Sdk()); }
  // Sets what getChannelID and isBindIDCard give from now on. A null channel becomes a Java none,
  // which differs from the empty text "".
  void Answers(const char* channel, const char* adCode, bool bound) {
    Sdk()->Call("setAnswers", {JavaText(channel ? std::optional<std::string>(channel) : std::nullopt), adCode, bound});
  }
};

TEST_F(AndroidInterop, TheActivityIsLookedUpOnceThenCached) {
  // The cache is static and may already be filled by an earlier test in the same process; the two
  // log lines expected below appear only on a real lookup.
  AndroidBridgeTestAccess::Forget();
  auto first = AndroidBridge::GetActivity();
  auto second = AndroidBridge::GetActivity();
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->ToString(), "PlayerActivitySelf");
  // The whole log is compared: two lines for two calls show that the second call came from the
  // cache.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"[AndroidBridge] player class: gamehost.engine.GamePlayer",
                                                  "[AndroidBridge] current activity: PlayerActivitySelf"}));
  EXPECT_EQ(AndroidBridge::GetApplicationContext(first)->ToString(), "Application");
  // Concurrent first looks-ups from two threads see one activity.
  AndroidBridgeTestAccess::Forget();
  std::shared_ptr<JavaObject> fromOther;
  // Whichever thread takes the lock second must find the first one's object in the cache, so both
  // pointers are equal in either order.
  std::thread other([&] { fromOther = AndroidBridge::GetActivity(); });
  auto fromMain = AndroidBridge::GetActivity();
  other.join();
  EXPECT_EQ(fromMain, fromOther);
}

TEST_F(AndroidInterop, PostedCallsRunOnTheUiThreadInOrderAndKeepTheirCallerAlive) {
  {
    // This is the only reference the test holds. After the block, the caller lives on only through
    // the closures that have not run yet.
    auto caller = Caller();
    caller->Call("setUrl", {"https://a.example/"});
    caller->Call("eventLogin", {});
    caller->Call("setUrl", {"https://b.example/"});
  }  // the script lets go at once
  EXPECT_EQ(Journal(), (std::vector<std::string>{"DravoSdk.setUrl(\"https://a.example/\") @ui",
                                                 "DravoSdk.eventLogin() @ui",
                                                 "DravoSdk.setUrl(\"https://b.example/\") @ui"}));
  EXPECT_TRUE(Logged("[DravoSDK] runnable call method: setUrl"));
}

TEST_F(AndroidInterop, APostedFailureIsLoggedOnTheUiThreadAndGoesNoFurther) {
  // The argument is a C++ int, which is why the message below names the signature
  // noSuchMethod(int).
  Caller()->Call("noSuchMethod", {1});
  UiSync();
  EXPECT_TRUE(Logged("[DravoSDK] Exception runnable call method: noSuchMethod"));
  EXPECT_TRUE(Logged("[DravoSDK] Exception msg: java.lang.NoSuchMethodError: no method com.dravosdk.DravoSdk.noSuchMethod(int)"))
      << ::testing::PrintToString(LogLines());
  // The 0 is the default handed back at once on this thread, not a converted result. The failed
  // conversion shows up only in the log, once the UI thread has run the call.
  EXPECT_EQ(Caller()->CallTyped<int32_t>("getChannelID", {}), 0);  // a text read as an int: logged
  UiSync();
  // Exactly one: the catch inside the posted closure ends the exception, so the outer catch in
  // Post does not log it a second time.
  EXPECT_EQ(m_log.Count(Platform::LogLevel::Error, "[DravoSDK] Exception runnable call method: getChannelID"), 1);
}

TEST_F(AndroidInterop, SavedTextsSkipEmptyOrNoneResultsAndKeepTheEarlierOne) {
  auto caller = Caller();
  EXPECT_EQ(caller->GetSavedString("getChannelID"), "");
  EXPECT_TRUE(Logged("[DravoSDK]fail to get getChannelID result"));
  struct Step {
    const char* answer;  // what getChannelID gives (null: none)
    const char* saved;   // what GetSavedString then gives
    const char* line;
  };
  // The order matters, since all steps share one caller. "c-1" is saved, must survive the empty
  // and the missing answer, and is then replaced by "c-2".
  const Step steps[] = {
      {"c-1", "c-1", "[DravoSDK]Save Meathd getChannelID Value c-1"},
      {"", "c-1", "[DravoSDK]Save fail Meathd getChannelID Value "},
      {nullptr, "c-1", "[DravoSDK]Save fail Meathd getChannelID Value null"},
      {"c-2", "c-2", "[DravoSDK]Save Meathd getChannelID Value c-2"},
  };
  for (const Step& s : steps) {
    Answers(s.answer, "ad", true);
    caller->CallAndSaveString("getChannelID", {});
    // Nothing waits for a posted call, so without this the read below could still see the previous
    // step's value.
    UiSync();
    EXPECT_EQ(caller->GetSavedString("getChannelID"), s.saved);
    EXPECT_TRUE(Logged(s.line)) << s.line;
  }
  EXPECT_TRUE(Logged("[DravoSDK] Add task to java thread getChannelID"));
}

TEST_F(AndroidInterop, SavedBooleansKeepFalseAsWellAsTrue) {
  auto caller = Caller();
  EXPECT_FALSE(caller->GetSavedBoolean("isBindIDCard"));
  EXPECT_TRUE(LogLines().empty());  // no log line for a missing boolean
  Answers("c", "a", true);
  caller->CallAndSaveBoolean("isBindIDCard", {});
  UiSync();
  EXPECT_TRUE(caller->GetSavedBoolean("isBindIDCard"));
  // Turns the answer from true to false, so the save below has to overwrite a stored true.
  Answers("c", "a", false);
  caller->CallAndString("isBindIDCard", {});
  UiSync();
  EXPECT_FALSE(caller->GetSavedBoolean("isBindIDCard"));
  // Needed beside the value check, because GetSavedBoolean also gives false when nothing is
  // stored; this line shows that false was really saved.
  EXPECT_TRUE(Logged("[DravoSDK]Save Meathd isBindIDCard Value false"));
}

TEST_F(AndroidInterop, TypedPostedCallsGiveTheDefaultUnlessMadeOnTheUiThread) {
  Answers("c", "a", true);
  auto caller = Caller();
  // Java answers true here, yet this thread gets false, because the result belongs to the UI
  // thread and reaches only the log.
  EXPECT_FALSE(AndriodBriddgeExtends::getBool(caller, "isBindIDCard", {}));
  EXPECT_EQ(AndriodBriddgeExtends::getString(caller, "getChannelID", {}), std::nullopt);
  UiSync();
  EXPECT_TRUE(Logged("[DravoSDK]Get Meathd isBindIDCard Value true"));
  EXPECT_TRUE(Logged("[DravoSDK]Get Meathd getChannelID Value c"));
  // Made from the UI thread itself, the post runs at once and its value is returned.
  bool onUi = false;
  JavaText text;
  // The closure writes to locals of this test by reference, so the UiSync below must come before
  // they are read or go out of scope.
  AndroidBridge::RunOnUiThread([&] {
    // The nested post goes through runOnUiThread while already on the UI thread, so the call has
    // finished before getBool returns.
    onUi = AndriodBriddgeExtends::getBool(caller, "isBindIDCard", {});
    text = AndriodBriddgeExtends::getString(caller, "getChannelID", {});
  });
  UiSync();
  EXPECT_TRUE(onUi);
  EXPECT_EQ(text, "c");
}

TEST_F(AndroidInterop, ShowPaySendsTheActivityFirstAndThePriceAsAFloat) {
  Caller()->showPay(6.5f, "gems", "u1", "s1", "o1", "a1", "x1");
  // 6.5 has an exact float form, so the journal text carries no rounding; its "f" suffix shows
  // that Java received a float and not a double.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"DravoSdk.showPay(PlayerActivitySelf, 6.5f, \"gems\", \"u1\", \"s1\", "
                                                 "\"o1\", \"a1\", \"x1\") @ui"}));
  EXPECT_TRUE(Logged("[DravoSDK] showPay item: gems price: 6.5"));
}

TEST_F(AndroidInterop, SynchronousAccessFunctionsReturnTheJavaResultOrThrow) {
  using E = AndriodBriddgeExtends;
  Answers("chan", "ad-1", true);
  auto sdk = Sdk();
  EXPECT_EQ(E::getString(sdk, "getChannelID", {}), "chan");
  EXPECT_TRUE(E::getBool(sdk, "isBindIDCard", {}));
  EXPECT_EQ(E::CallStaticObject(sdk, "getInstance", {})->ToString(), sdk->ToString());
  auto version = Class("android.os.Build$VERSION");
  EXPECT_EQ(E::GetStaticInt(version, "SDK_INT"), 33);
  EXPECT_EQ(Tools::GetAndroidSdkVersion(), 33);
  // The complete journal: both instance calls carry @main, so they ran on the calling thread
  // without a post.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"DravoSdk.getChannelID() @main", "DravoSdk.isBindIDCard() @main"}));
  // The same mismatch that the posted call above only logs is thrown to the caller here.
  EXPECT_THROW(E::getInt(sdk, "getChannelID", {}), Platform::Java::JavaException);
  EXPECT_THROW(E::GetStaticString(version, "CODENAME"), Platform::Java::JavaException);
  // A null receiver is refused with a C++ argument error rather than a JavaException.
  EXPECT_THROW(E::getString(std::shared_ptr<JavaObject>(), "x", {}), std::invalid_argument);
}

TEST_F(AndroidInterop, AnAlertShowsItsDialogAndTheClickRunsTheCallbackOnceOnTheMainThread) {
  std::vector<std::thread::id> runs;
  Tools::ShowAlert("标题", "content 😀", [&] { runs.push_back(std::this_thread::get_id()); });
  // Every step is marked @main: ShowAlert builds and shows the dialog on the thread that calls it
  // and does not post to the UI thread.
  EXPECT_EQ(Journal(), (std::vector<std::string>{
                           "AlertDialog.Builder(PlayerActivitySelf) @main",
                           "AlertDialog.Builder.setTitle(\"标题\") @main",
                           "AlertDialog.Builder.setMessage(\"content 😀\") @main",
                           "AlertDialog.Builder.setPositiveButton(\"确认\", OnClickListener) @main",
                           "AlertDialog.Builder.create() @main",
                           "AlertDialog.show(\"标题\", \"content 😀\", \"确认\") @main",
                       }));
  ASSERT_TRUE(Class("android.app.AlertDialog")->CallStatic<bool>("clickPositive"));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"AlertDialog.click(\"确认\") @dialog-click"}));
  EXPECT_TRUE(runs.empty());  // handed to the main thread, not run on the click's thread
  // One engine step runs the callback that the click queued for the main thread.
  m_engine.Step();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], std::this_thread::get_id());
  // A second step would run the callback again if it were still queued; the count must stay at 1.
  m_engine.Step();
  EXPECT_EQ(runs.size(), 1u);

  // The list still holds the first alert's run, so an unchanged size of 1 means this click added
  // nothing.
  Tools::ShowAlert("t", "c", nullptr);  // no callback: the click only closes the dialog
  ASSERT_TRUE(Class("android.app.AlertDialog")->CallStatic<bool>("clickPositive"));
  m_engine.Step();
  EXPECT_EQ(runs.size(), 1u);
}

}  // namespace
