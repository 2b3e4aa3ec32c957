#pragma once
// Settings of the build, in one place, for every folder that needs one (the start-up host, the developer
// tools). Header only, with no code behind it. Change a value here and rebuild; nothing reads these at run
// time from elsewhere.
#include <cstdint>
#include <string_view>

namespace BuildSettings {

// Application id of the crash-report service: 10 lower-case hexadecimal digits.
inline constexpr std::string_view CrashReportAppId = "3f9a1c07be";

// Host of the publisher's agreement web server; the consent scene opens
// "https://" + host + path for its agreement links.
inline constexpr std::string_view AgreementHost = "agreement.velmora.example";

// Endpoint of the protocol editor (developer tool) that `WynLorrikClient::GetInstance` connects to:
// an IPv4 address in dotted form and a TCP port.
inline constexpr std::string_view ProtoEditorAddress = "127.0.0.1";
inline constexpr int32_t ProtoEditorPort = 31470;

// The main script host's debugger: the port it listens on (127.0.0.1) and the longest wait for a
// debugger at start-up, in seconds. The defaults of JsEntry's `debugPort` and `waitDebugTime`.
inline constexpr int32_t DefaultDebugPort = 43990;
inline constexpr int32_t DefaultDebugWaitSeconds = 10;

}  // namespace BuildSettings
