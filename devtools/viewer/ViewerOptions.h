#pragma once
// The command line of `mirror-viewer`, the screen mirror's viewer program. Thread-compatible plain
// data and pure functions.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace QX::Game::Tool {

struct ViewerOptions {
  std::string bind = "0.0.0.0";  // every IPv4 address: the developers' LAN
  int port = 12100;               // 0: any free port (the first line of the output names it)
  enum class Output { Auto, Window, Png } output = Output::Auto;
  std::filesystem::path pngFolder = "mirror-frames";
  std::optional<int64_t> frames;  // stop after this many frames shown
  bool help = false;
};

struct ViewerParseResult {
  ViewerOptions options;
  std::string error;  // one line; empty on success
  bool Ok() const { return error.empty(); }
};

// Parses the arguments after the program name; values follow the option or an '='.
ViewerParseResult ParseViewerOptions(const std::vector<std::string>& args);

std::string ViewerUsageText();

}  // namespace QX::Game::Tool
