/*
 * Takes over the log output when constructed and gives it back when destroyed. The installed
 * callback and the query methods share one mutex, so a test can look at the lines while other
 * threads still log.
 */
#pragma once
// Test helper: collects every log line (any thread) while it lives.
#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"

namespace GameApp::Engine::Network::Testing {

class LogCapture {
 public:
  LogCapture() {
    Platform::Log::SetOutput([this](Platform::LogLevel level, std::string_view line) {
      std::lock_guard<std::mutex> lock(m_Lock);
      // The line arrives as a view, so its text is copied to outlast the call.
      m_Lines.push_back({level, std::string(line)});
    });
  }
  ~LogCapture() { Platform::Log::ResetOutput(); }

  std::vector<std::string> Lines() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<std::string> out;
    for (auto& l : m_Lines) out.push_back(l.text);
    return out;
  }
  // Lines that start with `prefix`.
  int Count(std::string_view prefix) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    // rfind from position 0 can match only at the start, so an empty prefix counts every line.
    return static_cast<int>(
        std::count_if(m_Lines.begin(), m_Lines.end(), [&](const Line& l) { return l.text.rfind(prefix, 0) == 0; }));
  }
  // The whole line must equal the text; the level is not compared.
  bool Has(std::string_view text) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return std::any_of(m_Lines.begin(), m_Lines.end(), [&](const Line& l) { return l.text == text; });
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Lines.clear();
  }

 private:
  struct Line {
    Platform::LogLevel level;
    std::string text;
  };
  mutable std::mutex m_Lock;
  std::vector<Line> m_Lines;
};

}  // namespace GameApp::Engine::Network::Testing
