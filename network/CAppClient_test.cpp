/*
 * Checks the client's process-wide slots, where reachability and the OS text come from, the start
 * and end of the network thread, and the OS version check. Most version cases feed an OS text
 * through the static override and compare the flags, the log lines or the exception. Because the
 * slots and overrides are static, a test that changes them has to put them back for the next one.
 */
#include "network/CAppClient.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "network/net/NetworkMgr_NetworkThread.h"
#include "network/net/testing/LogCapture.h"
#include "platform/engine/Engine.h"

namespace GameApp::Engine {
namespace {

using Network::Testing::LogCapture;

// Supplies a fresh client with an empty requirement list for each test.
struct OsCheck : ::testing::Test {
  CAppClient client;
  // The override is static and would otherwise outlive the fixture and reach later tests.
  void TearDown() override { CAppClient::OperatingSystemSource = nullptr; }
  void Os(const std::string& text) {
    // Captures the text by value, since the function is called after Os has returned.
    CAppClient::OperatingSystemSource = [text] { return text; };
  }
};

TEST(CAppClientTest, SlotsStartEmptyAndTheLastClientIsInst) {
  // Needs every client of earlier tests to be gone, and IsRunning to be false again.
  EXPECT_EQ(CAppClient::Inst, nullptr);
  EXPECT_FALSE(CAppClient::IsRunning);
  EXPECT_THROW(CAppClient::NetworkNotReachable(), std::logic_error);
  {
    CAppClient first;
    CAppClient second;
    EXPECT_EQ(CAppClient::Inst, &second);
  }
  // Locals are destroyed in reverse order: second clears the slot, then first finds that it isn't
  // Inst and leaves it alone. Inst doesn't fall back to first.
  EXPECT_EQ(CAppClient::Inst, nullptr);
  EXPECT_EQ(CAppClient::GetPingValue(), 66);
  EXPECT_EQ(CAppClient::GetLastSyncServerTime(), 0u);
  // A lower bound in milliseconds; a clock value in seconds would be far too small to pass.
  EXPECT_GT(CAppClient::ClientTime(), 1600000000000ull);
}

TEST(CAppClientTest, ReachabilityAndTheOsTextComeFromTheEnginesDevice) {
  CAppClient client;
  // With no overrides set, having a current engine is what makes the client ask this device.
  Platform::Engine engine;
  Platform::DeviceState& device = engine.GetDevice();
  const struct {
    NetworkReachability reachability;
    bool notReachable, localArea;
  } cases[] = {{NetworkReachability::NotReachable, true, false},
               {NetworkReachability::ReachableViaCarrierDataNetwork, false, false},
               {NetworkReachability::ReachableViaLocalAreaNetwork, false, true}};
  for (const auto& c : cases) {
    device.SetReachability(c.reachability);
    EXPECT_EQ(CAppClient::NetworkNotReachable(), c.notReachable);
    // NetworkNotReachable must also have stored the value in the client, as Inst is this client.
    EXPECT_EQ(client.m_LastAvailableNetworkType, c.reachability);
    EXPECT_EQ(CAppClient::UsingLocalAreaNetwork(), c.localArea);
  }
  // The check has to take 29 from "API-29", not the 10 or the digits in brackets.
  device.SetOperatingSystem("Android OS 10 / API-29 (QKQ1.190910.002)");
  client.m_PostProcessEffectOSRequireList["Android"] = "29";
  client.DoCheckPostProcessEffectMinOSVersionInfo();
  EXPECT_TRUE(client.bPostProcessEffectFitAndroidMinOSVersion);
  // An override wins over the engine (tests).
  CAppClient::ReachabilitySource = [] { return NetworkReachability::NotReachable; };
  // The device now reports a local network while the override reports none, so a true result can
  // come just from the override.
  device.SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_TRUE(CAppClient::NetworkNotReachable());
  CAppClient::ReachabilitySource = nullptr;
}

TEST(CAppClientTest, InitStartsTheNetworkThreadAndTheFlagEndsIt) {
  CAppClient client;
  // Set before Init, because the network thread reads the flag at the top of every pass.
  CAppClient::IsRunning = true;
  client.Init();
  EXPECT_TRUE(Network::NetworkMgr_NetworkThread::Inst().IsThreadRunning());
  client.Update();
  // Lowered before Clear, so that the thread's loop can end; after Clear it must no longer be
  // running.
  CAppClient::IsRunning = false;
  Network::NetworkMgr_NetworkThread::Inst().Clear();
  EXPECT_FALSE(Network::NetworkMgr_NetworkThread::Inst().IsThreadRunning());
}

TEST_F(OsCheck, IosComparesMajorThenMinor) {
  struct Case {
    const char* device;
    const char* required;
    // 15.0 against 14.5 has the smaller minor and 13.9 against 14.0 the larger one, so both fail
    // if minors are compared without regard to the majors. "fourteen" matches no version and gives
    // false without an exception.
    bool fits;
  } cases[] = {{"iOS 14.4", "14.5", false},
               {"iOS 15.0", "14.5", true},
               {"iPhone OS 14.5", "14.5", true},
               {"iOS 13.9", "14.0", false},
               {"iOS 14.4", "fourteen", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    Os(c.device);
    client.m_PostProcessEffectOSRequireList["IOS"] = c.required;
    client.DoCheckPostProcessEffectMinOSVersionInfo();
    EXPECT_EQ(client.bPostProcessEffectFitIOSMinOSVersion, c.fits);
    EXPECT_FALSE(client.bPostProcessEffectFitAndroidMinOSVersion);
  }
}

TEST_F(OsCheck, IosLogsEachStep) {
  LogCapture log;
  Os("iOS 14.4");
  client.m_PostProcessEffectOSRequireList["IOS"] = "14.5";
  client.DoCheckPostProcessEffectMinOSVersionInfo();
  // Compares the whole list, so an extra line or a changed order fails too.
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"#qv DoCheckPostProcessEffectMinOSVersionInfo === 1: iOS 14.4, True, False",
                                      "#qv DoCheckPostProcessEffectMinOSVersionInfo === 2: 14, 4, 14, 5",
                                      "#qv DoCheckPostProcessEffectMinOSVersionInfo === 3: False"}));
}

TEST_F(OsCheck, AndroidComparesTheApiLevel) {
  LogCapture log;
  Os("Android OS 10 / API-29 (QKQ1)");
  // One level below the device's 29, the same level, and one above: equality is enough.
  for (auto [required, fits] : {std::pair{"28", true}, std::pair{"29", true}, std::pair{"30", false}}) {
    client.m_PostProcessEffectOSRequireList["Android"] = required;
    client.DoCheckPostProcessEffectMinOSVersionInfo();
    EXPECT_EQ(client.bPostProcessEffectFitAndroidMinOSVersion, fits) << required;
  }
  // The log gathers lines from all three passes; this one comes from the last, with 30 required.
  EXPECT_TRUE(log.Has("#qv DoCheckPostProcessEffectMinOSVersionInfo === 4: 29, 30"));
  EXPECT_TRUE(log.Has("#qv DoCheckPostProcessEffectMinOSVersionInfo === 5: False"));
}

TEST_F(OsCheck, AndroidWithoutALevelIsFalseWithoutError) {
  Os("Android OS 10");
  // The requirement is valid, so the missing level in the OS text is the one reason for false.
  client.m_PostProcessEffectOSRequireList["Android"] = "28";
  client.DoCheckPostProcessEffectMinOSVersionInfo();
  EXPECT_FALSE(client.bPostProcessEffectFitAndroidMinOSVersion);
}

TEST_F(OsCheck, MissingOrBadRequirementsAreErrorsAndLeaveTheFlagsFalse) {
  Os("iOS 15.0");
  EXPECT_THROW(client.DoCheckPostProcessEffectMinOSVersionInfo(), std::out_of_range);
  EXPECT_FALSE(client.bPostProcessEffectFitIOSMinOSVersion);
  Os("Android API-29");
  // The list is still empty here, so this is the missing "Android" key; the bad number follows
  // below.
  EXPECT_THROW(client.DoCheckPostProcessEffectMinOSVersionInfo(), std::out_of_range);
  client.m_PostProcessEffectOSRequireList["Android"] = "twenty";
  EXPECT_THROW(client.DoCheckPostProcessEffectMinOSVersionInfo(), std::invalid_argument);
  EXPECT_FALSE(client.bPostProcessEffectFitAndroidMinOSVersion);
}

TEST_F(OsCheck, NeitherSystemWritesOnlyTheFirstLine) {
  LogCapture log;
  Os("Linux 6.1");
  // The requirement list is empty, yet nothing throws, because neither branch looks anything up.
  client.DoCheckPostProcessEffectMinOSVersionInfo();
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"#qv DoCheckPostProcessEffectMinOSVersionInfo === 1: Linux 6.1, False, False"}));
}

}  // namespace
}  // namespace GameApp::Engine
