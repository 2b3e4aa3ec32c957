/*
 * Turns gamehost's argument list into an AppOptions value, holds the help text, and works out the
 * folders to use when no path was given. ParseAppOptions goes through the arguments once, checks
 * values with the small parsers in the unnamed namespace, and stops at the first bad one with a
 * message in ParseResult::error. It does not call the two Default functions: an omitted path stays
 * empty in the result, and looking at the environment or the disk for a replacement is a separate
 * call.
 */
#include "app/AppOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "platform/engine/BuildSettings.h"
#include "platform/engine/CommandLine.h"

namespace GameHost {
namespace {

namespace fs = std::filesystem;

bool ParseInt(const std::string& text, int64_t& out) { return Platform::ParseWholeNumber(text, out); }

// The end pointer check makes the whole text count: "1.5" passes, "1.5s" and " 1.5" do not.
// from_chars accepts "nan" and "inf", so isfinite has to refuse them here; a caller's test such as
// s < 0 is false for NaN and would let it through.
bool ParseNumber(const std::string& text, double& out) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(out);
}

// "WxH" with both sides whole numbers from 1 to 16384.
bool ParseResolution(const std::string& text, Resolution& out) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int64_t w = 0, h = 0;
  if (!ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h)) return false;
  // The range is checked while the numbers are still 64 bits wide, so the casts to int cannot
  // change them. out is written only after both sides pass, so a refused text leaves the caller's
  // resolution as it was.
  if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
  out = {static_cast<int>(w), static_cast<int>(h)};
  return true;
}

}  // namespace

// A repeated option replaces its earlier value, except --classpath, which appends. After an error
// the options read so far are still in the result, so check Ok() before using them.
ParseResult ParseAppOptions(const std::vector<std::string>& args) {
  ParseResult result;
  AppOptions& o = result.options;
  auto fail = [&](std::string why) {
    result.error = std::move(why);
    return result;
  };
  Platform::CommandLineArgs cursor(args);
  while (cursor.Next()) {
    const std::string& arg = cursor.Name();
    const bool inlineValue = cursor.HasInlineValue();
    auto value = [&](std::string& out) { return cursor.Value(out); };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      if (inlineValue) return fail("--help takes no value");
      // Parsing goes on after --help, so "--help --bogus" is still refused.
      o.help = true;
    } else if (arg == "--package") {
      // The value has to be fetched before v is tested. "--package=" is refused because an empty
      // path in AppOptions means that no package was given.
      if (!value(v) || v.empty()) return fail("--package needs a path");
      o.package = v;
    } else if (arg == "--data") {
      if (!value(v) || v.empty()) return fail("--data needs a folder");
      o.data = v;
    } else if (arg == "--frames") {
      int64_t n = 0;
      if (!value(v) || !ParseInt(v, n) || n < 0) return fail("--frames needs a whole number of frames, 0 or more");
      o.frames = n;
    } else if (arg == "--seconds") {
      double s = 0;
      if (!value(v) || !ParseNumber(v, s) || s < 0) return fail("--seconds needs a number of seconds, 0 or more");
      o.seconds = s;
    } else if (arg == "--fps") {
      double f = 0;
      if (!value(v) || !ParseNumber(v, f) || f <= 0 || f > 1000)
        return fail("--fps needs a rate above 0, at most 1000");
      o.fps = f;
    } else if (arg == "--consent") {
      if (!value(v) || (v != "accept" && v != "decline")) return fail("--consent needs accept or decline");
      o.consent = v == "accept" ? ConsentChoice::Accept : ConsentChoice::Decline;
    } else if (arg == "--debug-port") {
      int64_t p = 0;
      // Checked before the cast to 16 bits, which would turn 70000 into 4464.
      if (!value(v) || !ParseInt(v, p) || p < 1 || p > 65535) return fail("--debug-port needs a port from 1 to 65535");
      o.debugPort = static_cast<uint16_t>(p);
    } else if (arg == "--debug-wait") {
      if (!value(v)) return fail("--debug-wait needs seconds, off or forever");
      // kind starts as Seconds, so the number branch sets only the seconds; the two words leave
      // seconds at 0.
      DebugWait w;
      if (v == "off") {
        w.kind = DebugWait::Kind::Off;
      } else if (v == "forever") {
        w.kind = DebugWait::Kind::Forever;
      } else if (double s = 0; ParseNumber(v, s) && s >= 0) {
        // "--debug-wait 0" stays a wait of kind Seconds here. ToStartupOptions later raises it to
        // 1, because 0 would mean no limit there.
        w.seconds = s;
      } else {
        return fail("--debug-wait needs seconds, off or forever");
      }
      o.debugWait = w;
    } else if (arg == "--resolution") {
      if (!value(v) || !ParseResolution(v, o.resolution))
        return fail("--resolution needs WIDTHxHEIGHT in pixels, each from 1 to 16384");
    } else if (arg == "--console") {
      if (inlineValue) return fail("--console takes no value");
      o.console = true;
    } else if (arg == "--classpath") {
      if (!value(v) || v.empty()) return fail("--classpath needs a path (entries separated by ':')");
      // When no ':' is left, min turns npos into the text's length, so the last entry is cut like
      // the others. For "a.jar::b" start is 0, 6 and 7: the empty entry at 6 is skipped, and after
      // "b" start becomes 9, past the length of 8, which ends the loop.
      for (size_t start = 0; start <= v.size();) {
        const size_t colon = std::min(v.find(':', start), v.size());
        if (colon > start) o.classPath.push_back(v.substr(start, colon - start));
        start = colon + 1;
      }
    } else {
      return fail("unknown argument '" + cursor.Raw() + "'");
    }
  }
  // Tests whether each option was given, not its value, so "--frames 0 --seconds 0" is refused
  // too. Standing after the loop, it works for either order of the two.
  if (o.frames && o.seconds) return fail("--frames and --seconds cannot be used together");
  return result;
}

// Only the two debugger defaults come from BuildSettings. The others, such as 60 and 1080x1920,
// are written out here and must change together with AppOptions.
std::string UsageText() {
  const std::string port = std::to_string(BuildSettings::DefaultDebugPort);
  const std::string wait = std::to_string(BuildSettings::DefaultDebugWaitSeconds);
  return "usage: gamehost [--package PATH] [--data DIR] [--frames N | --seconds S] [--fps F]\n"
         "                [--consent accept|decline] [--debug-port P] [--debug-wait S|off|forever]\n"
         "                [--resolution WxH] [--classpath PATH] [--console] [--help]\n"
         "\n"
         "  --package PATH   the application package: a .zip or a folder with res/ and assets/\n"
         "                   (default: the sample package, examples/package)\n"
         "  --data DIR       the persistent data folder (default: $XDG_DATA_HOME/gamehost, else\n"
         "                   ~/.local/share/gamehost)\n"
         "  --frames N       stop after N frames (default: no limit)\n"
         "  --seconds S      stop after S seconds of real time (default: no limit, run until the game quits)\n"
         "  --fps F          frames per second (default: 60)\n"
         "  --consent C      click the consent scene's accept or decline button on the first frame\n"
         "                   (default: none, the consent scene waits for the user)\n"
         "  --debug-port P   the main script host's debugger port (default: " + port + ")\n"
         "  --debug-wait W   how long start-up waits for a debugger: seconds, off or forever\n"
         "                   (default: " + wait + ")\n"
         "  --resolution WxH the headless screen's size in pixels (default: 1080x1920)\n"
         "  --classpath PATH Java classes standing in for the phone's (the Android classes and SDKs the\n"
         "                   SDK bridge calls), entries separated by ':'; the host's own jar is always on\n"
         "                   the class path (default: none)\n"
         "  --console        open the developer console once the main scripts run, type the lines of\n"
         "                   standard input into it and print its answers (\"help\" lists its commands)\n"
         "                   (default: off, the game decides whether to open one)\n"
         "  --help           show this text\n"
         "\n"
         "Exit status: 0 on a normal end, non-zero with a one-line reason as the last line otherwise\n"
         "(2 for a bad command line, 1 for anything else, also when start-up stopped on an error).\n";
}

std::filesystem::path DefaultDataPath() {
  // An empty or relative XDG_DATA_HOME counts as unset, and the search moves on to HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "gamehost";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/gamehost";
  return fs::path("gamehost-data");
}

std::filesystem::path DefaultPackagePath(const std::filesystem::path& executable) {
  std::error_code ec;
  // Symlinks are resolved first, so the search starts beside the real binary. The error_code
  // overloads report a failure without throwing; an unreadable candidate then counts as absent.
  fs::path dir = fs::weakly_canonical(executable, ec).parent_path();
  // Tries the executable's folder and at most five folders above it. The root is its own parent,
  // which is what the check inside the loop uses to stop early.
  for (int up = 0; up < 6 && !dir.empty(); ++up) {
    fs::path candidate = dir / "examples" / "package";
    if (fs::is_directory(candidate, ec)) return candidate;
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
#ifdef GH_SOURCE_DIR
  fs::path source = fs::path(GH_SOURCE_DIR) / "examples" / "package";
  if (fs::is_directory(source, ec)) return source;
#endif
  return {};
}

}  // namespace GameHost
