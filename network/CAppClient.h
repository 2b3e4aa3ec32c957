#pragma once
// Main thread only: the application client; except IsRunning (an atomic flag the network thread reads at
// the top of every pass of its loop). The process-wide slots live in network/net/CAppClientState.h, so
// the layers below read them without including this file.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <regex>
#include <string>

#include "network/net/CAppClientState.h"
#include "platform/engine/Device.h"

namespace GameApp::Engine {

namespace RPC {
class RPCConnection;
struct CGas2GacOC_Test_Ping;
}  // namespace RPC

// The engine's network reachability.
using NetworkReachability = Platform::NetworkReachability;

// Inst, IsRunning, GasConn and RegisterServerCommand come from CAppClientState.
class CAppClient : public CAppClientState {
 public:

  inline static uint64_t m_LastSyncServerTime = 0;
  inline static uint16_t m_uPingValue = 66;
  inline static uint32_t PingCmdGlobalId = 0;
  inline static uint64_t PingCmdClientTime = 0;
  static constexpr const char* iosVersionPattern = R"((\d+)\.(\d+))";
  static constexpr const char* androidVersionPattern = R"(API-(\d+))";
  inline static const std::regex iosVersionRegex{iosVersionPattern};
  inline static const std::regex androidVersionRegex{androidVersionPattern};

  // Overrides of the engine's answers (tests). Unset, the reachability and the OS text are read from the
  // current engine's device (Platform::Application::InternetReachability, Platform::SystemInfo::
  // OperatingSystem); without an engine the network counts as reachable through a local area network and
  // the OS text describes this machine (Platform::DescribeHostOperatingSystem).
  inline static std::function<NetworkReachability()> ReachabilitySource;
  inline static std::function<std::string()> OperatingSystemSource;

  NetworkReachability m_LastAvailableNetworkType = NetworkReachability::NotReachable;
  // Minimum versions: "IOS" -> "major.minor", "Android" -> API level in decimal.
  std::map<std::string, std::string> m_PostProcessEffectOSRequireList;
  bool bPostProcessEffectFitIOSMinOSVersion = false;
  bool bPostProcessEffectFitAndroidMinOSVersion = false;

  // Becomes Inst.
  CAppClient();
  ~CAppClient();
  CAppClient(const CAppClient&) = delete;
  CAppClient& operator=(const CAppClient&) = delete;

  // Starts the network thread (NetworkMgr_NetworkThread::Start).
  void Init();
  // Runs the commands the network thread queued for the main thread (NetworkMgr_MainThread::Loop).
  void Update();

  // Whole milliseconds since 1970-01-01 00:00 UTC by the device clock.
  static uint64_t ClientTime();
  static uint16_t GetPingValue() { return m_uPingValue; }
  static uint64_t GetLastSyncServerTime() { return m_LastSyncServerTime; }
  // Stores the current reachability into Inst; true when the network is not reachable. Throws
  // std::logic_error when no client exists.
  static bool NetworkNotReachable();
  static bool UsingLocalAreaNetwork();
  static void OnServerCommand(const RPC::CGas2GacOC_Test_Ping&) {}

  // Checks the device's OS version against m_PostProcessEffectOSRequireList and sets the two flags.
  // Throws (flags false) for a missing "IOS" key on iOS, or a missing or non-numeric "Android" value on
  // Android.
  void DoCheckPostProcessEffectMinOSVersionInfo();

 private:
  static NetworkReachability CurrentReachability();
  static std::string OperatingSystem();
};

}  // namespace GameApp::Engine
