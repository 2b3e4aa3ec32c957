#pragma once
// Test helpers for the engine's unit tests: a stepped engine, a log capture and a scratch folder.
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Platform::Testing {

// Captures the log's output lines (all threads) and main-thread message events.
class LogCapture {
 public:
  LogCapture() {
    Log::SetOutput([this](LogLevel level, std::string_view line) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_lines.push_back({level, std::string(line)});
    });
    m_token = Log::AddMessageHandler([this](LogLevel level, const std::string& message, const std::string&) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_events.push_back({level, message});
    });
  }
  ~LogCapture() {
    Log::RemoveMessageHandler(m_token);
    Log::ResetOutput();
  }
  struct Line {
    LogLevel level;
    std::string text;
  };
  std::vector<Line> Lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
  }
  std::vector<Line> Events() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
  }
  // Lines at `level` containing `part`.
  int Count(LogLevel level, std::string_view part = {}) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (auto& l : m_lines)
      if (l.level == level && l.text.find(part) != std::string::npos) ++n;
    return n;
  }
  bool Contains(std::string_view part) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& l : m_lines)
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<Line> m_lines;
  std::vector<Line> m_events;
  int64_t m_token = 0;
};

// A fresh folder under the system's temp folder, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    std::random_device rd;
    m_path = std::filesystem::temp_directory_path() / ("gh_engine_test_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(m_path);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// An engine on a stepped clock starting at 0.
struct SteppedEngine {
  explicit SteppedEngine(EngineOptions options = {}) : clock(std::make_shared<SteppedClock>()) {
    options.clock = clock;
    if (!options.randomSeed) options.randomSeed = 1;
    engine = std::make_unique<Engine>(std::move(options));
  }
  void Step(double dt = 0.25) { engine->StepFrame(dt); }
  void Steps(int n, double dt = 0.25) {
    for (int i = 0; i < n; ++i) Step(dt);
  }
  std::shared_ptr<SteppedClock> clock;
  std::unique_ptr<Engine> engine;
};

}  // namespace Platform::Testing
