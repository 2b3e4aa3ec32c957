/*
 * Ties the client's lifetime to the Inst slot, passes start and update on to the two network
 * managers, and decides whether the device's OS is new enough for the post-process effect.
 * Reachability and OS text are looked up in a fixed order: the override, then the current engine,
 * then a fallback. The version check reads the OS text, picks iOS or Android, and compares the
 * numbers in it with the required ones from the list.
 */
#include "network/CAppClient.h"

#include <cctype>
#include <chrono>
#include <limits>
#include <stdexcept>

#include "network/net/NetworkMgr_MainThread.h"
#include "network/net/NetworkMgr_NetworkThread.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace GameApp::Engine {
namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// The reference points into the map, so it holds until that entry is erased or the map is gone.
const std::string& RequiredValue(const std::map<std::string, std::string>& map, const std::string& key) {
  auto it = map.find(key);
  if (it == map.end()) throw std::out_of_range("The given key '" + key + "' was not present in the dictionary.");
  return it->second;
}

// A decimal integer with optional surrounding blanks and sign, as the scripts write it.
int ParseInt(const std::string& text) {
  size_t i = 0, n = text.size();
  while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  // Takes one sign at most; in "+-5" the second sign is no digit, so the text is refused below.
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t digitsStart = i;
  long long value = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
    value = value * 10 + (text[i++] - '0');
    // Lets 2147483648 through, because -2147483648 is a valid int. Testing after each digit also
    // keeps value far from overflowing long long on a long run of digits.
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
      throw std::overflow_error("Value was either too large or too small for an Int32.");
  }
  const size_t digitsEnd = i;
  while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  // Refuses text without digits, such as "" or "-", and text with something after the number, such
  // as "29a" or "1 2".
  if (digitsStart == digitsEnd || i != n) throw std::invalid_argument("Input string was not in a correct format.");
  if (negative) value = -value;
  // Catches the one value the loop let through when it has no minus sign: "2147483648" throws
  // here, "-2147483648" doesn't.
  if (value > std::numeric_limits<int>::max())
    throw std::overflow_error("Value was either too large or too small for an Int32.");
  return static_cast<int>(value);
}

}  // namespace

CAppClient::CAppClient() { Inst = this; }

CAppClient::~CAppClient() {
  // A newer client may have taken the slot, and destroying an older one must not clear it.
  if (Inst == this) Inst = nullptr;
}

void CAppClient::Init() { Network::NetworkMgr_NetworkThread::Inst().Start(); }

void CAppClient::Update() { Network::NetworkMgr_MainThread::Inst().Loop(); }

uint64_t CAppClient::ClientTime() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

NetworkReachability CAppClient::CurrentReachability() {
  if (ReachabilitySource) return ReachabilitySource();
  if (Platform::Engine::Current()) return Platform::Application::InternetReachability();
  return NetworkReachability::ReachableViaLocalAreaNetwork;
}

std::string CAppClient::OperatingSystem() {
  if (OperatingSystemSource) return OperatingSystemSource();
  if (Platform::Engine::Current()) return Platform::SystemInfo::OperatingSystem();
  return Platform::DescribeHostOperatingSystem();
}

bool CAppClient::NetworkNotReachable() {
  if (!Inst) throw std::logic_error("CAppClient.NetworkNotReachable: no client has been created");
  // The result is stored as well as returned, so m_LastAvailableNetworkType changes with each
  // call. UsingLocalAreaNetwork stores nothing and needs no client.
  Inst->m_LastAvailableNetworkType = CurrentReachability();
  return Inst->m_LastAvailableNetworkType == NetworkReachability::NotReachable;
}

bool CAppClient::UsingLocalAreaNetwork() {
  return CurrentReachability() == NetworkReachability::ReachableViaLocalAreaNetwork;
}

void CAppClient::DoCheckPostProcessEffectMinOSVersionInfo() {
  // Both flags are cleared before anything can throw or return, so a result from an earlier call
  // can't survive a failed check.
  bPostProcessEffectFitIOSMinOSVersion = false;
  bPostProcessEffectFitAndroidMinOSVersion = false;
  const std::string os = OperatingSystem();
  // iOS is tested first below, so a text that names both systems is handled as iOS.
  const bool isIos = os.find("iPhone") != std::string::npos || os.find("iOS") != std::string::npos;
  const bool isAndroid = os.find("Android") != std::string::npos;
  Platform::Log::Info("#qv DoCheckPostProcessEffectMinOSVersionInfo === 1: " + os + ", " + TrueFalse(isIos) + ", " +
                      TrueFalse(isAndroid));
  if (isIos) {
    const std::string& required = RequiredValue(m_PostProcessEffectOSRequireList, "IOS");
    std::smatch device, want;
    // A requirement without a dot, such as "14", doesn't match and leaves the flag false without
    // an error. The search takes the first match, so "14.5.1" counts as 14 and 5.
    if (!std::regex_search(os, device, iosVersionRegex) || !std::regex_search(required, want, iosVersionRegex)) return;
    const int devMajor = ParseInt(device[1].str()), devMinor = ParseInt(device[2].str());
    const int reqMajor = ParseInt(want[1].str()), reqMinor = ParseInt(want[2].str());
    Platform::Log::Info("#qv DoCheckPostProcessEffectMinOSVersionInfo === 2: " + std::to_string(devMajor) + ", " +
                        std::to_string(devMinor) + ", " + std::to_string(reqMajor) + ", " + std::to_string(reqMinor));
    // The minor number counts just when the majors are equal: 15.0 meets 14.5, while 14.4 doesn't.
    bPostProcessEffectFitIOSMinOSVersion = devMajor > reqMajor || (devMajor == reqMajor && devMinor >= reqMinor);
    Platform::Log::Info(std::string("#qv DoCheckPostProcessEffectMinOSVersionInfo === 3: ") +
                        TrueFalse(bPostProcessEffectFitIOSMinOSVersion));
  } else if (isAndroid) {
    std::smatch device;
    const bool found = std::regex_search(os, device, androidVersionRegex);
    // Read even when the OS text has no API level, so a missing or malformed requirement throws in
    // either case.
    const int reqLevel = ParseInt(RequiredValue(m_PostProcessEffectOSRequireList, "Android"));
    if (found) {
      const int devLevel = ParseInt(device[1].str());
      Platform::Log::Info("#qv DoCheckPostProcessEffectMinOSVersionInfo === 4: " + std::to_string(devLevel) + ", " +
                          std::to_string(reqLevel));
      bPostProcessEffectFitAndroidMinOSVersion = devLevel >= reqLevel;
    }
    Platform::Log::Info(std::string("#qv DoCheckPostProcessEffectMinOSVersionInfo === 5: ") +
                        TrueFalse(bPostProcessEffectFitAndroidMinOSVersion));
  }
}

}  // namespace GameApp::Engine
