// The device stand-ins: screen, application, clipboard, keys, random numbers.
#include "platform/engine/Device.h"

#include <gtest/gtest.h>

#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"

namespace Platform {
namespace {

using Testing::LogCapture;
using Testing::SteppedEngine;

// Drives the static facades and the DeviceState they stand for against each other: what one side
// sets, the other must read back.
TEST(DeviceTest, ScreenApplicationAndClipboardAreSettableAndRecorded) {
  LogCapture log;
  SteppedEngine se({.screenWidth = 720, .screenHeight = 1280});
  DeviceState& device = se.engine->GetDevice();
  int changes = 0;
  device.ScreenSizeChanged().Add([&](int, int) { ++changes; });
  EXPECT_EQ(Screen::Width(), 720);
  Screen::SetResolution(360, 640);
  // The same size again must raise nothing, and a width of 0 is dropped, so three calls leave 360
  // x 640 and a change count of 1.
  Screen::SetResolution(360, 640);
  Screen::SetResolution(0, 640);  // ignored
  EXPECT_EQ(Screen::Width(), 360);
  EXPECT_EQ(Screen::Height(), 640);
  EXPECT_EQ(changes, 1);
  Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
  EXPECT_EQ(Screen::GetSleepTimeout(), SleepTimeout::NeverSleep);

  device.SetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);
  device.SetOperatingSystem("Android OS 12 / API-31 (SP1A/1)");
  EXPECT_EQ(SystemInfo::OperatingSystem(), "Android OS 12 / API-31 (SP1A/1)");
  Application::OpenURL("https://example.invalid/pvnta/regService.html");
  EXPECT_EQ(device.OpenedUrls(), std::vector<std::string>{"https://example.invalid/pvnta/regService.html"});
  EXPECT_TRUE(log.Contains("[Application] OpenURL: https://example.invalid/pvnta/regService.html"));
  Clipboard::SetText("copied");
  EXPECT_EQ(Clipboard::GetText(), "copied");
  EXPECT_FALSE(Application::IsQuitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::IsQuitRequested());
}

// Injection only queues a key; the Input phase of the next stepped frame turns it into state, so
// the query before the first Step still sees nothing.
TEST(DeviceTest, InjectedKeysBecomeTheNextFramesKeyState) {
  SteppedEngine se;
  Input::InjectKeyDown(KeyCode::Return);
  EXPECT_FALSE(Input::GetKey(KeyCode::Return));
  se.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
  EXPECT_TRUE(Input::GetKey(KeyCode::Return));
  // GetKeyDown holds for one frame only, while GetKey stays true until the release has been taken
  // in by a frame.
  se.Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
  EXPECT_TRUE(Input::GetKey(KeyCode::Return));
  Input::InjectKeyUp(KeyCode::Return);
  se.Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
  EXPECT_FALSE(Input::GetKey(KeyCode::Return));
  // A press injected between two frames is seen down in one frame and up in the next.
  Input::InjectKeyPress(KeyCode::KeypadEnter);
  se.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::KeypadEnter));
  se.Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::KeypadEnter));
  EXPECT_FALSE(Input::AnyKey());
}

// Reseeding must restart the whole sequence, across integer and float draws alike.
TEST(DeviceTest, RandomNumbersRepeatForTheSameSeed) {
  SteppedEngine se;
  auto draw = [] {
    std::vector<float> v;
    for (int i = 0; i < 20; ++i) {
      // Integers up to 99999 fit a float exactly, so the cast hides no difference between the two
      // runs.
      v.push_back(static_cast<float>(Random::Range(1, 100000)));
      v.push_back(Random::Value());
    }
    return v;
  };
  Random::InitState(1234);
  auto first = draw();
  Random::InitState(1234);
  EXPECT_EQ(draw(), first);
  for (int i = 0; i < 1000; ++i) {
    // The integer overload leaves out its upper bound, so Range(1, 3) gives 1 or 2; the float
    // check accepts both ends.
    int r = Random::Range(1, 3);
    EXPECT_TRUE(r == 1 || r == 2);
    float f = Random::Range(-1.0f, 1.0f);
    EXPECT_TRUE(f >= -1.0f && f <= 1.0f);
  }
  // An empty integer range yields its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
}  // namespace Platform
