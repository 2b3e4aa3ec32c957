#pragma once
// The command line of `gamehost`. Tests, the demo and users rely on these options: extend them,
// never rename them. Thread-compatible plain data and pure functions.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace GameHost {

enum class ConsentChoice { Accept, Decline };

// --debug-wait: a number of seconds, "off" (no wait) or "forever" (wait without limit).
struct DebugWait {
  enum class Kind { Seconds, Off, Forever };
  Kind kind = Kind::Seconds;
  double seconds = 0;
  bool operator==(const DebugWait&) const = default;
};

// --resolution WxH: the headless screen's size in pixels.
struct Resolution {
  int width = 1080;
  int height = 1920;
  bool operator==(const Resolution&) const = default;
};

struct AppOptions {
  std::filesystem::path package;  // empty: the sample package (DefaultPackagePath)
  std::filesystem::path data;     // empty: the per-user folder (DefaultDataPath)
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  double fps = 60;
  // Kept for the start-up: the consent scene's button on the first frame, the debugger's fields.
  std::optional<ConsentChoice> consent;
  std::optional<uint16_t> debugPort;
  std::optional<DebugWait> debugWait;
  Resolution resolution;  // 1080x1920 unless --resolution says otherwise
  // --classpath: class path entries for the in-process Java VM, after the product's own jar (every
  // --classpath adds its ':'-separated entries).
  std::vector<std::string> classPath;
  // --console: open the developer console in the main script environment and type standard input's
  // lines into it.
  bool console = false;
  bool help = false;
};

struct ParseResult {
  AppOptions options;
  std::string error;  // one line; empty on success
  bool Ok() const { return error.empty(); }
};

// Parses the arguments after the program name. Options take their value as the next argument or
// after '=' ("--fps=30"). --frames and --seconds exclude each other.
ParseResult ParseAppOptions(const std::vector<std::string>& args);

std::string UsageText();

// $XDG_DATA_HOME/gamehost, else $HOME/.local/share/gamehost; "gamehost-data" in the working folder
// when neither is set.
std::filesystem::path DefaultDataPath();

// The sample package: the first "examples/package" found walking up from the executable's folder,
// else the one in the source tree this was built from. Empty when none exists.
std::filesystem::path DefaultPackagePath(const std::filesystem::path& executable);

}  // namespace GameHost
