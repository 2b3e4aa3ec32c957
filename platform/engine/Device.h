#pragma once
// The device around the application: screen, application state, system information, clipboard.
// Main thread only. Everything a phone would decide is settable, so tests and the desktop shell can
// play any device; nothing here touches the real desktop (OpenURL records and logs, never launches).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"

namespace Platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

// Values of the screen's sleep timeout.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

class DeviceState {
 public:
  DeviceState(int width, int height);

  int ScreenWidth() const { return m_width; }
  int ScreenHeight() const { return m_height; }
  // Takes effect at once; raises ScreenSizeChanged when the size differs.
  void SetResolution(int width, int height, bool fullScreen = true);
  bool FullScreen() const { return m_fullScreen; }
  float Dpi() const { return m_dpi; }
  void SetDpi(float dpi) { m_dpi = dpi; }
  int SleepTimeoutValue() const { return m_sleepTimeout; }
  void SetSleepTimeout(int value) { m_sleepTimeout = value; }
  Event<int, int>& ScreenSizeChanged() { return m_sizeChanged; }

  NetworkReachability Reachability() const { return m_reachability; }
  void SetReachability(NetworkReachability r) { m_reachability = r; }
  const std::string& OperatingSystem() const { return m_os; }
  void SetOperatingSystem(std::string os) { m_os = std::move(os); }
  RuntimePlatform Platform() const { return m_platform; }
  void SetPlatform(RuntimePlatform p) { m_platform = p; }

  // Logs "[Application] OpenURL: <url>" and records the address; no browser is started.
  void OpenURL(std::string url);
  const std::vector<std::string>& OpenedUrls() const { return m_openedUrls; }

  const std::string& ClipboardText() const { return m_clipboard; }
  void SetClipboardText(std::string text) { m_clipboard = std::move(text); }

 private:
  int m_width, m_height;
  bool m_fullScreen = true;
  float m_dpi = 440;
  int m_sleepTimeout = SleepTimeout::SystemSetting;
  Event<int, int> m_sizeChanged;
  NetworkReachability m_reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::string m_os;
  RuntimePlatform m_platform = RuntimePlatform::LinuxPlayer;
  std::vector<std::string> m_openedUrls;
  std::string m_clipboard;
};

// Facades over the current engine's device state.
class Screen {
 public:
  static int Width();
  static int Height();
  static float Dpi();
  static void SetResolution(int width, int height, bool fullScreen = true);
  static int GetSleepTimeout();
  static void SetSleepTimeout(int value);
};

class Application {
 public:
  // The persistent data folder (absolute; empty when the engine has none).
  static std::string PersistentDataPath();
  // The streaming-assets folder: "<folder package>/assets", or "jar:file://<zip path>!/assets" for a
  // zipped package, as on a phone; Package::StreamingAssetPath maps such paths into the package.
  static std::string StreamingAssetsPath();
  static RuntimePlatform Platform();
  static NetworkReachability InternetReachability();
  static void OpenURL(std::string url);
  // Ends the frame loop after the current frame.
  static void Quit();
  static bool IsQuitRequested();
};

class SystemInfo {
 public:
  static std::string OperatingSystem();
};

class Clipboard {
 public:
  static std::string GetText();
  static void SetText(std::string text);
};

// "Linux <release> <machine>" of the machine this runs on.
std::string DescribeHostOperatingSystem();

}  // namespace Platform
