#include "devtools/viewer/ViewerOptions.h"

#include <arpa/inet.h>

#include <charconv>

namespace QX::Game::Tool {
namespace {

bool ParseInt(const std::string& text, int64_t& out) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

ViewerParseResult ParseViewerOptions(const std::vector<std::string>& args) {
  ViewerParseResult result;
  ViewerOptions& o = result.options;
  auto fail = [&](std::string why) {
    result.error = std::move(why);
    return result;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inlineValue;
    if (arg.rfind("--", 0) == 0)
      if (size_t eq = arg.find('='); eq != std::string::npos) {
        inlineValue = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    auto value = [&](std::string& out) {
      if (inlineValue) {
        out = *inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      if (inlineValue) return fail("--help takes no value");
      o.help = true;
    } else if (arg == "--port") {
      int64_t p = 0;
      if (!value(v) || !ParseInt(v, p) || p < 0 || p > 65535) return fail("--port needs a port from 0 to 65535");
      o.port = static_cast<int>(p);
    } else if (arg == "--bind") {
      in_addr a{};
      if (!value(v) || inet_pton(AF_INET, v.c_str(), &a) != 1) return fail("--bind needs an IPv4 address");
      o.bind = v;
    } else if (arg == "--window") {
      if (inlineValue) return fail("--window takes no value");
      o.output = ViewerOptions::Output::Window;
    } else if (arg == "--png") {
      if (!value(v) || v.empty()) return fail("--png needs a folder");
      o.output = ViewerOptions::Output::Png;
      o.pngFolder = v;
    } else if (arg == "--frames") {
      int64_t n = 0;
      if (!value(v) || !ParseInt(v, n) || n < 1) return fail("--frames needs a whole number of frames, 1 or more");
      o.frames = n;
    } else {
      return fail("unknown argument '" + args[i] + "' (see --help)");
    }
  }
  return result;
}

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
