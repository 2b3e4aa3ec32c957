#pragma once
// The developer console's memory of the engine's log. From its creation until it is destroyed it
// turns every message the log delivers to its message event (main-thread messages only) into one
// entry "[Type] [HH:mm:ss:frame] message", keeps the entries in arrival order, copies them to an
// output callback paced over frames and optionally filtered, and appends them to this run's log file
// "<data folder>/log/yyyy-MM-dd HH-mm-ss.log", which it can also hand to the share sheet.
//
// Main thread only.
//
// Where the behaviour is sounder than a plain list:
// - the list holds at most m_MaxLogCount entries (0: no bound); past it the oldest entries go, and the
//   output and file positions move with the list, so nothing is copied or written twice;
// - a save writes every new entry or none: a failed write truncates the file back to its size before
//   the save and throws, and the next save retries the same entries;
// - an output pass started by a message logged inside the output callback only captures it (the
//   running pass or the next frame's pass hands it on), and an error of the callback raised from the
//   log event is kept away from the code that logged; the per-frame pass lets it reach the frame loop.
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"

namespace QX::Game::Tool {

// The engine's log types, numbered as the engine numbers them.
enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);
LogType ToLogType(Platform::LogLevel level);

class QXConsoleLog : public Platform::Behaviour {
 public:
  class LogData {
   public:
    LogType Type = LogType::Log;
    std::string LogStr;  // header + message without its trailing line breaks
    std::string Stack;   // without trailing line breaks
    std::string Str;     // LogStr, '\n', Stack
  };
  using OutputCallback = std::function<void(const LogData&)>;

  static constexpr int32_t kDefaultMaxLogCount = 100000;

  std::deque<LogData> m_LogList;
  // This run's log file, fixed at creation; empty when the engine has no persistent data folder.
  std::string m_LogFilePath;
  int32_t m_OutputIndex = 0;
  std::string m_OutputFilter;
  int32_t m_OutputFrameCount = 0;
  OutputCallback m_OutputCallback;
  int32_t m_WriteFileIndex = 0;
  // Most entries kept; 0 or less keeps every entry. A lower value takes effect at the next message.
  int32_t m_MaxLogCount = kDefaultMaxLogCount;

  // The log event's handler: captures one entry, then runs an output pass.
  void HandleLog(const std::string& message, const std::string& stack, LogType type);
  // Sets the output and restarts it from the first entry.
  void SetOutput(OutputCallback callback, std::string filter, int32_t frameCount);
  void ClearOutput();
  // One output pass: hands at most m_OutputFrameCount passing entries to the callback; entries that
  // do not pass are skipped without limit.
  void OutputLog();
  // Appends the entries not yet written to the log file and returns its path; absent (nothing
  // written) without a log file path. Throws std::system_error when the folder cannot be made or the
  // file cannot be opened or written; the file and m_WriteFileIndex are then as before the call.
  std::optional<std::string> SaveFile();
  // SaveFile, then offers the file through the share sheet (subject "Log", text the file's name).
  // Returns true; throws what SaveFile throws, or when there is no log file.
  bool ShareLogFile();

  // Whether `text` contains `filter`, ignoring case (Unicode simple case mapping); an empty filter
  // matches everything.
  static bool ContainsIgnoreCase(const std::string& text, const std::string& filter);
  // "yyyy-MM-dd HH-mm-ss.log" of a local time.
  static std::string LogFileName(std::time_t localTime);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Trim();
  bool Passes(const LogData& entry) const;
  const std::string& ClockText();

  int64_t m_HandlerToken = 0;
  bool m_InPass = false;
  std::time_t m_ClockSecond = -1;
  std::string m_ClockText;
};

}  // namespace QX::Game::Tool
