#include "platform/engine/Device.h"

#include <sys/utsname.h>

#include <random>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Package.h"
#include "platform/engine/Random.h"

namespace Platform {

DeviceState::DeviceState(int width, int height)
    : m_width(width), m_height(height), m_os(DescribeHostOperatingSystem()) {}

void DeviceState::SetResolution(int width, int height, bool fullScreen) {
  if (width <= 0 || height <= 0) {
    Log::Error("[Screen] SetResolution ignored: " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  m_fullScreen = fullScreen;
  if (width == m_width && height == m_height) return;
  m_width = width;
  m_height = height;
  m_sizeChanged.Raise(width, height);
}

void DeviceState::OpenURL(std::string url) {
  Log::Info("[Application] OpenURL: " + url);
  m_openedUrls.push_back(std::move(url));
}

std::string DescribeHostOperatingSystem() {
  struct utsname u {};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

int Screen::Width() { return CurrentEngine().GetDevice().ScreenWidth(); }
int Screen::Height() { return CurrentEngine().GetDevice().ScreenHeight(); }
float Screen::Dpi() { return CurrentEngine().GetDevice().Dpi(); }
void Screen::SetResolution(int width, int height, bool fullScreen) {
  CurrentEngine().GetDevice().SetResolution(width, height, fullScreen);
}
int Screen::GetSleepTimeout() { return CurrentEngine().GetDevice().SleepTimeoutValue(); }
void Screen::SetSleepTimeout(int value) { CurrentEngine().GetDevice().SetSleepTimeout(value); }

std::string Application::PersistentDataPath() { return CurrentEngine().GetDataPath().string(); }
std::string Application::StreamingAssetsPath() {
  Package* p = CurrentEngine().GetPackage();
  return p ? p->StreamingAssetsPath() : std::string();
}
RuntimePlatform Application::Platform() { return CurrentEngine().GetDevice().Platform(); }
NetworkReachability Application::InternetReachability() { return CurrentEngine().GetDevice().Reachability(); }
void Application::OpenURL(std::string url) { CurrentEngine().GetDevice().OpenURL(std::move(url)); }
void Application::Quit() { CurrentEngine().RequestQuit(); }
bool Application::IsQuitRequested() { return CurrentEngine().IsQuitRequested(); }

std::string SystemInfo::OperatingSystem() { return CurrentEngine().GetDevice().OperatingSystem(); }

std::string Clipboard::GetText() { return CurrentEngine().GetDevice().ClipboardText(); }
void Clipboard::SetText(std::string text) { CurrentEngine().GetDevice().SetClipboardText(std::move(text)); }

void Random::InitState(uint32_t seed) { CurrentEngine().GetRandom().seed(seed); }
int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(CurrentEngine().GetRandom());
}
float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
  return minInclusive + (maxInclusive - minInclusive) * Value();
}
float Random::Value() {
  // 24 random bits give every float of [0, 1] on a uniform grid, both ends included.
  uint32_t bits = CurrentEngine().GetRandom()() >> 8;
  return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

}  // namespace Platform
