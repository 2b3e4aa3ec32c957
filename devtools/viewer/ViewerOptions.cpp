/*
 * Turns the command-line words into a ViewerOptions and holds the help text. ParseViewerOptions
 * walks the arguments once, left to right, and stops at the first bad one with a one-line error.
 * Values are checked during the walk, so the caller gets a port in range and a frame count of at
 * least 1 when one is given.
 */
#include "devtools/viewer/ViewerOptions.h"

#include <arpa/inet.h>

#include <charconv>

#include "platform/engine/CommandLine.h"

namespace QX::Game::Tool {
namespace {

using Platform::ParseWholeNumber;

}  // namespace

ViewerParseResult ParseViewerOptions(const std::vector<std::string>& args) {
  ViewerParseResult result;
  ViewerOptions& o = result.options;
  // Returns a copy of result with the error set. Options read before the bad argument stay filled
  // in, so callers check Ok() first.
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
      // Parsing goes on after --help, so a bad argument behind it still ends in an error.
      o.help = true;
    } else if (arg == "--port") {
      int64_t p = 0;
      if (!value(v) || !ParseWholeNumber(v, p) || p < 0 || p > 65535) return fail("--port needs a port from 0 to 65535");
      o.port = static_cast<int>(p);
    } else if (arg == "--bind") {
      in_addr a{};
      // inet_pton takes dotted decimal only, so a host name such as localhost is refused. The
      // binary address is dropped and the text kept.
      if (!value(v) || inet_pton(AF_INET, v.c_str(), &a) != 1) return fail("--bind needs an IPv4 address");
      o.bind = v;
    } else if (arg == "--window") {
      if (inlineValue) return fail("--window takes no value");
      o.output = ViewerOptions::Output::Window;
    } else if (arg == "--png") {
      if (!value(v) || v.empty()) return fail("--png needs a folder");
      // The last of --window and --png decides: "--png out --window" opens a window and leaves
      // pngFolder at out.
      o.output = ViewerOptions::Output::Png;
      o.pngFolder = v;
    } else if (arg == "--frames") {
      int64_t n = 0;
      if (!value(v) || !ParseWholeNumber(v, n) || n < 1) return fail("--frames needs a whole number of frames, 1 or more");
      o.frames = n;
    } else {
      return fail("unknown argument '" + cursor.Raw() + "' (see --help)");
    }
  }
  return result;
}

// The defaults named here repeat the initial values in ViewerOptions, so change both together.
std::string ViewerUsageText() {
  return "usage: mirror-viewer [--port P] [--bind ADDRESS] [--window | --png DIR] [--frames N] [--help]\n"
         "\n"
         "Shows the screen a game mirrors with the console command \"connect ADDRESS:PORT\".\n"
         "\n"
         "  --port P         the TCP port to listen on (default 12100; 0: any free port)\n"
         "  --bind ADDRESS   the IPv4 address to listen on (default 0.0.0.0: every address)\n"
         "  --window         show the frames in a desktop window (default when a display exists)\n"
         "  --png DIR        write each frame shown as DIR/frame-NNNNNN.png (default without a display,\n"
         "                   into mirror-frames)\n"
         "  --frames N       stop after N frames shown\n"
         "  --help           show this text\n"
         "\n"
         "The first line of the output names the address and port listened on. Senders are accepted one\n"
         "after another. Exit status: 0 on a normal end, non-zero with a one-line reason otherwise.\n";
}

}  // namespace QX::Game::Tool
