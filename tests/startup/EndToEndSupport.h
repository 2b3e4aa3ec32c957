#pragma once
// The end-to-end road: a copy of the sample package (with overrides), a data folder, the sample game
// server on 127.0.0.1 and `gamehost` run against them, its log read back line by line.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "tests/startup/ChildProcess.h"
#include "tests/startup/FreePort.h"

namespace e2e {

namespace fs = std::filesystem;

inline void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class GameServer {
 public:
  GameServer() {
    m_process = std::make_unique<ChildProcess>(
        GH_GAMESERVER, std::vector<std::string>{"--port", "0", "--key", "77", "--table", GH_RPC_TABLE});
    auto line = m_process->ReadLine(std::chrono::seconds(10));
    port = line ? std::stoi(*line) : -1;
  }
  // Stops the server; its log lines (connection events and messages).
  std::vector<std::string> Stop() {
    m_process->Stop();
    std::vector<std::string> lines = m_process->Lines();
    if (!lines.empty()) lines.erase(lines.begin());  // the port line
    return lines;
  }
  int port = -1;

 private:
  std::unique_ptr<ChildProcess> m_process;
};

// One test's folders: the package copy and the persistent data folder.
class Road {
 public:
  explicit Road(const std::string& tag) {
    std::random_device rd;
    root = fs::temp_directory_path() / ("gh_e2e_" + tag + "_" + std::to_string(rd()) + std::to_string(rd()));
    package = root / "package";
    data = root / "data";
    fs::create_directories(root);
    fs::copy(GH_SAMPLE_PACKAGE, package, fs::copy_options::recursive);
    fs::create_directories(data / "res");
    WriteText(data / "res/res_version.txt", "1.0.0.1");
  }
  ~Road() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  void PointAtServer(int port) {
    fs::path config = package / "res/AppConfig.json";
    std::string text = ReadText(config);
    text = std::regex_replace(text, std::regex("127\\.0\\.0\\.1:40123"), "127.0.0.1:" + std::to_string(port));
    WriteText(config, text);
  }
  std::string Scripts() const { return (data / "res/javascript").string(); }

  fs::path root, package, data;
};

struct HostRun {
  int status = -1;
  std::vector<std::string> lines;  // the whole output
  // The log messages in order, without their "level: " prefix.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& l : lines) {
      size_t colon = l.find(": ");
      out.push_back(colon == std::string::npos ? l : l.substr(colon + 2));
    }
    return out;
  }
  bool Has(const std::string& text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
  // Index of the first line containing text at or after `from`, or -1.
  int Find(const std::string& text, int from = 0) const {
    for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  std::string Dump() const {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
};

// Starts gamehost (`env`: "NAME=VALUE" additions to its environment); the caller reads or waits.
inline std::unique_ptr<ChildProcess> StartHost(const Road& road, std::vector<std::string> extra,
                                               const std::vector<std::string>& env = {}) {
  std::vector<std::string> args = {"--package", road.package.string(), "--data", road.data.string(), "--fps", "200"};
  args.insert(args.end(), extra.begin(), extra.end());
  return std::make_unique<ChildProcess>(GH_GAMEHOST, args, env);
}

inline HostRun RunHost(const Road& road, std::vector<std::string> extra,
                       std::chrono::milliseconds deadline = std::chrono::seconds(60)) {
  auto process = StartHost(road, std::move(extra));
  HostRun run;
  run.status = process->Wait(deadline);
  run.lines = process->Lines();
  return run;
}

// Runs gamehost until a line containing `text` appears (or the deadline passes), then stops it, so a
// step that completes asynchronously is waited for instead of being given a frame budget that a busy
// machine may not meet.
inline HostRun RunHostUntil(const Road& road, std::vector<std::string> extra, const std::string& text,
                            std::chrono::milliseconds deadline = std::chrono::seconds(60)) {
  extra.insert(extra.end(), {"--seconds", std::to_string(deadline.count() / 1000 + 5)});
  auto process = StartHost(road, std::move(extra));
  process->WaitForLine(text, deadline);
  HostRun run;
  run.status = process->Stop();
  run.lines = process->Lines();
  return run;
}

}  // namespace e2e
