#pragma once
// Test support for the start-up components: an engine on a stepped clock with a folder package and a
// persistent data folder in a fresh temporary folder, and the log captured line by line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Package.h"
#include "startup/StartupStatus.h"

namespace startup_testing {

namespace fs = std::filesystem;

inline fs::path MakeTempDir(const std::string& tag) {
  std::random_device rd;
  fs::path dir = fs::temp_directory_path() / ("gh_startup_" + tag + "_" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(dir);
  return dir;
}

inline void WriteFile(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    m_packageDir = m_root / "package";
    m_dataDir = m_root / "data";
    fs::create_directories(m_packageDir / "res");
    fs::create_directories(m_packageDir / "assets");
    fs::create_directories(m_dataDir);
    Startup::StartupStatus::Reset();
    Platform::Log::SetOutput([this](Platform::LogLevel level, std::string_view line) {
      m_log.push_back(std::string(Platform::LogLevelName(level)) + ": " + std::string(line));
    });
  }
  void TearDown() override {
    m_engine.reset();
    Startup::StartupStatus::Reset();
    Platform::Log::ResetOutput();
    std::error_code ec;
    fs::remove_all(m_root, ec);
  }

  // Starts the engine on the package folder (or `package`, a zip) as it is now.
  Platform::Engine& StartEngine(const fs::path& package = {}) {
    Platform::EngineOptions options;
    options.clock = m_clock;
    options.package = Platform::Package::Open(package.empty() ? m_packageDir : package);
    options.dataPath = m_dataDir;
    options.randomSeed = 7;
    m_engine = std::make_unique<Platform::Engine>(std::move(options));
    return *m_engine;
  }
  void Step(double seconds = 1.0 / 60) { m_engine->StepFrame(seconds); }
  void Steps(int n, double seconds = 1.0 / 60) {
    for (int i = 0; i < n; ++i) Step(seconds);
  }
  // Log lines (level: text) containing `text`.
  std::vector<std::string> LogWith(const std::string& text) const {
    std::vector<std::string> out;
    for (const auto& line : m_log)
      if (line.find(text) != std::string::npos) out.push_back(line);
    return out;
  }

  fs::path m_root, m_packageDir, m_dataDir;
  std::shared_ptr<Platform::SteppedClock> m_clock = std::make_shared<Platform::SteppedClock>();
  std::unique_ptr<Platform::Engine> m_engine;
  std::vector<std::string> m_log;
};

}  // namespace startup_testing
