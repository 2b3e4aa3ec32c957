/*
 * Gives script tests modules served from a map, a recorder for log output, and JavaScript checks
 * whose failures become test failures. RunJs evaluates code in an environment and reports a
 * ScriptError to GoogleTest; running kPrelude through it first defines `eq` and `throws` for later
 * code.
 */
#pragma once
// Shared pieces of the script layer's tests: an in-memory module loader, log capture, and a JS
// assertion prelude.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/script/ScriptEnv.h"

namespace ScriptTest {

class MemoryLoader : public Platform::ModuleLoader {
 public:
  std::map<std::string, std::string> files;
  std::string debugPrefix = "/mem/";
  int reads = 0;
  int probes = 0;

  bool FileExists(const std::string& path) override {
    // Counts misses too, whereas `reads` grows only when a file is found.
    ++probes;
    return files.count(path) != 0;
  }
  std::string ReadFile(const std::string& path, std::string& debugPath) override {
    auto it = files.find(path);
    if (it == files.end()) throw std::runtime_error("no such file: " + path);
    ++reads;
    // With the default prefix, "a.js" is reported as "/mem/a.js".
    debugPath = debugPrefix + path;
    return it->second;
  }
};

// Collects log lines while alive.
class LogCapture {
 public:
  struct Line {
    Platform::LogLevel level;
    std::string text;
  };
  LogCapture() {
    // The callback holds `this`, so the object must stay in place until its destructor resets the
    // output. Keep one capture alive at a time, as the output is shared.
    Platform::Log::SetOutput([this](Platform::LogLevel level, std::string_view line) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_lines.push_back({level, std::string(line)});
    });
  }
  ~LogCapture() { Platform::Log::ResetOutput(); }
  std::vector<Line> Lines() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy, so Count and Has can search without the lock while other threads log.
    return m_lines;
  }
  int Count(Platform::LogLevel level, const std::string& part) {
    int n = 0;
    // Counts matching lines, not occurrences: a line containing `part` twice adds 1.
    for (auto& l : Lines())
      if (l.level == level && l.text.find(part) != std::string::npos) ++n;
    return n;
  }
  bool Has(const std::string& part) {
    for (auto& l : Lines())
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
  }

 private:
  std::mutex m_mutex;
  std::vector<Line> m_lines;
};

// eq(actual, expected, what) and throws(fn, /pattern/) for JS-driven tests.
inline const char* kPrelude = R"JS(
globalThis.eq = (actual, expected, what) => {
  const same = actual === expected || (Number.isNaN(actual) && Number.isNaN(expected));
  if (!same) throw new Error((what || 'value') + ': expected ' + String(expected) + ', got ' + String(actual));
};
globalThis.throws = (fn, pattern, what) => {
  try { fn(); } catch (e) {
    if (pattern && !pattern.test(String(e && e.message))) throw new Error((what || 'error') + ': wrong error: ' + String(e && e.message));
    return e;
  }
  throw new Error((what || 'call') + ' did not throw');
};
)JS";

// Runs JS; a script failure fails the test with its message and stack.
inline void RunJs(Platform::ScriptEnv& env, const std::string& code, const std::string& chunk = "test") {
  try {
    env.Eval(code, chunk);
  } catch (const Platform::ScriptError& e) {
    // Records a failure without stopping, so the test carries on after RunJs.
    ADD_FAILURE() << e.Message() << "\n" << e.Stack();
  }
}

}  // namespace ScriptTest
