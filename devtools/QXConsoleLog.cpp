/*
 * Captures the engine's log messages in a list and passes them on in two independent ways. Each
 * message becomes one entry with its text ready made; passes of OutputLog, run on arrival and
 * every frame, hand matching entries to the output callback, and SaveFile appends entries not yet
 * saved to the log file. Each way has its own index into the list, and Trim shifts both when old
 * entries are dropped. The callback may itself log or change the output, so the pass holds no
 * state across a call that this could spoil.
 */
#include "devtools/QXConsoleLog.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wctype.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/engine/Device.h"
#include "platform/engine/ShareSheet.h"
#include "platform/engine/Time.h"
#include "platform/engine/TextCodec.h"

namespace QX::Game::Tool {
namespace {

namespace fs = std::filesystem;

std::string TrimLineEnds(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n')) --end;
  return text.substr(0, end);
}

std::tm LocalTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

// In UTF-8 every byte of a character beyond ASCII is 0x80 or above, so a byte test is enough.
bool IsAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The filter must not be empty, since its first character is read at once; ContainsIgnoreCase
// answers that case before calling.
bool ContainsAsciiIgnoreCase(const std::string& text, const std::string& filter) {
  if (filter.size() > text.size()) return false;
  // Cannot wrap below zero, because a filter longer than the text has already been turned away.
  const size_t last = text.size() - filter.size();
  const char first = AsciiUpper(filter[0]);
  for (size_t i = 0; i <= last; ++i) {
    if (AsciiUpper(text[i]) != first) continue;
    size_t k = 1;
    while (k < filter.size() && AsciiUpper(text[i + k]) == AsciiUpper(filter[k])) ++k;
    if (k == filter.size()) return true;
  }
  return false;
}

// Unicode simple upper-case mapping through glibc's C.UTF-8 locale (ASCII only if it is missing).
std::u32string Fold(const std::string& text) {
  // Created on the first call and kept for the life of the process, as making a locale for each
  // comparison would be costly.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  // Works on code points, as the mapping needs whole characters. It is one to one, so "ß" does not
  // match "SS".
  std::u32string cps = Platform::Utf8ToCodePoints(text);
  for (char32_t& c : cps) {
    if (c < 0x80)
      c = static_cast<char32_t>(AsciiUpper(static_cast<char>(c)));
    else if (utf8)
      c = static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), utf8));
  }
  return cps;
}

std::system_error FileError(int err, const std::string& what, const std::string& path) {
  return std::system_error(err, std::generic_category(), what + " " + path);
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  // Reached only by a value outside the enumeration, which is then treated as a plain log.
  return "Log";
}

LogType ToLogType(Platform::LogLevel level) {
  switch (level) {
    case Platform::LogLevel::Info: return LogType::Log;
    case Platform::LogLevel::Warning: return LogType::Warning;
    case Platform::LogLevel::Error: return LogType::Error;
    case Platform::LogLevel::Exception: return LogType::Exception;
  }
  return LogType::Log;
}

// Zero-padded fields from year down to second make the names sort by time.
std::string QXConsoleLog::LogFileName(std::time_t localTime) {
  std::tm tm = LocalTime(localTime);
  char name[40];
  std::snprintf(name, sizeof name, "%04d-%02d-%02d %02d-%02d-%02d.log", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return name;
}

bool QXConsoleLog::ContainsIgnoreCase(const std::string& text, const std::string& filter) {
  if (filter.empty()) return true;
  // Plain ASCII on both sides is compared in place; otherwise both texts are converted, which
  // allocates for every entry tested.
  if (IsAscii(filter) && IsAscii(text)) return ContainsAsciiIgnoreCase(text, filter);
  return Fold(text).find(Fold(filter)) != std::u32string::npos;
}

// The file name is fixed once here, so all saves of this component append to the same file.
// Without a data folder the path stays empty and SaveFile returns nothing.
void QXConsoleLog::Awake() {
  const std::string data = Platform::Application::PersistentDataPath();
  if (!data.empty())
    m_LogFilePath = (fs::path(data) / "log" / LogFileName(std::time(nullptr))).string();
  // The handler holds a handle, not `this`, so a message that arrives after the component is gone
  // is ignored.
  m_HandlerToken = Platform::Log::AddMessageHandler(
      [handle = Platform::Handle<QXConsoleLog>(this)](Platform::LogLevel level, const std::string& message,
                                                      const std::string& stack) {
        if (QXConsoleLog* self = handle.Get()) self->HandleLog(message, stack, ToLogType(level));
      });
}

void QXConsoleLog::OnDestroy() {
  Platform::Log::RemoveMessageHandler(m_HandlerToken);
  m_HandlerToken = 0;
  m_OutputCallback = nullptr;
}

// Works off a backlog: each pass hands over at most m_OutputFrameCount entries, and the rest
// follow in later frames.
void QXConsoleLog::Update() { OutputLog(); }

// Formats the time once per second, however many messages arrive. The returned reference shows the
// new text after a later call, so copy it if it must last.
const std::string& QXConsoleLog::ClockText() {
  const std::time_t now = std::time(nullptr);
  if (now != m_ClockSecond) {
    std::tm tm = LocalTime(now);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    m_ClockText = text;
    m_ClockSecond = now;
  }
  return m_ClockText;
}

// A warning in frame 481 gives LogStr "[Warning] [12:30:05:481] text"; Str adds a line break and
// the stack, and is what the filter and the file use.
void QXConsoleLog::HandleLog(const std::string& message, const std::string& stack, LogType type) {
  LogData& entry = m_LogList.emplace_back();
  entry.Type = type;
  const std::string frame = std::to_string(Platform::Time::FrameCount());
  const char* name = LogTypeName(type);
  const std::string& clock = ClockText();
  size_t end = message.size();
  while (end > 0 && (message[end - 1] == '\r' || message[end - 1] == '\n')) --end;
  // The fixed brackets, blanks and colon take 7 characters, so the 8 covers them without a second
  // allocation.
  entry.LogStr.reserve(std::char_traits<char>::length(name) + clock.size() + frame.size() + end + 8);
  entry.LogStr.append("[").append(name).append("] [").append(clock).append(":").append(frame).append("] ");
  entry.LogStr.append(message, 0, end);
  entry.Stack = TrimLineEnds(stack);
  entry.Str.reserve(entry.LogStr.size() + 1 + entry.Stack.size());
  entry.Str.append(entry.LogStr).append("\n").append(entry.Stack);
  Trim();
  if (m_InPass) return;  // logged from inside the output callback: the running pass goes on
  try {
    OutputLog();
  } catch (...) {
    // Raised from the log event: the caller of the log must not see it. The next frame's pass
    // raises it again where the frame loop logs it.
  }
}

// A limit of zero or below means no limit. Both indices move down with the list to stay on the
// same entry: with a limit of 100 and 101 entries, index 40 becomes 39. An index at 0 stays there,
// and the dropped entry is then skipped by that way.
void QXConsoleLog::Trim() {
  if (m_MaxLogCount <= 0) return;
  while (m_LogList.size() > static_cast<size_t>(m_MaxLogCount)) {
    m_LogList.pop_front();
    if (m_OutputIndex > 0) --m_OutputIndex;
    if (m_WriteFileIndex > 0) --m_WriteFileIndex;
  }
}

void QXConsoleLog::SetOutput(OutputCallback callback, std::string filter, int32_t frameCount) {
  m_OutputCallback = std::move(callback);
  m_OutputFilter = std::move(filter);
  m_OutputFrameCount = frameCount;
  // Starts again at the oldest entry still held, so a new callback also receives what was logged
  // before it was set.
  m_OutputIndex = 0;
}

// Capturing goes on without a callback; the entries wait in the list, subject to its limit.
void QXConsoleLog::ClearOutput() { m_OutputCallback = nullptr; }

// Str includes the type name and the stack, so the filter "warning" finds every warning whatever
// its text.
bool QXConsoleLog::Passes(const LogData& entry) const { return ContainsIgnoreCase(entry.Str, m_OutputFilter); }

void QXConsoleLog::OutputLog() {
  if (!m_OutputCallback || m_OutputFrameCount <= 0) return;
  if (m_OutputIndex < 0) m_OutputIndex = 0;
  if (static_cast<size_t>(m_OutputIndex) >= m_LogList.size()) return;
  // Restores the flag even when the callback throws; otherwise HandleLog would take a pass to be
  // running from then on. The old value is kept so that a nested pass does not clear the flag of
  // the outer one.
  struct PassGuard {
    bool& flag;
    bool was;
    ~PassGuard() { flag = was; }
  } guard{m_InPass, m_InPass};
  m_InPass = true;
  int32_t handed = 0;
  // The callback may log (appending entries), set or clear the output: read everything afresh.
  while (m_OutputCallback && handed < m_OutputFrameCount && m_OutputIndex >= 0 &&
         static_cast<size_t>(m_OutputIndex) < m_LogList.size()) {
    const LogData& candidate = m_LogList[static_cast<size_t>(m_OutputIndex)];
    // Advanced before the callback runs: an entry whose callback throws is not handed over again,
    // and an index that SetOutput resets inside the callback is not overwritten.
    ++m_OutputIndex;
    if (!Passes(candidate)) continue;
    // Only matching entries count against the limit, so one pass may look through many that do not
    // match.
    ++handed;
    const LogData entry = candidate;  // the callback may trim the list under it
    // A copy, because the callback may call SetOutput or ClearOutput, which would destroy the
    // function object while it runs.
    OutputCallback callback = m_OutputCallback;
    callback(entry);
  }
}

// Appends the entries from m_WriteFileIndex on: with 50 entries and index 30 it writes 30 to 49
// and sets the index to 50. Returns nothing when there is no path, and throws std::system_error
// when a file step fails.
std::optional<std::string> QXConsoleLog::SaveFile() {
  const fs::path path(m_LogFilePath);
  const fs::path folder = path.parent_path();
  if (m_LogFilePath.empty() || folder.empty()) return std::nullopt;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw std::system_error(ec, "cannot create the log folder " + folder.string());

  const size_t end = m_LogList.size();
  const size_t from = std::min(static_cast<size_t>(std::max(m_WriteFileIndex, 0)), end);
  std::string text;
  for (size_t i = from; i < end; ++i) text.append(m_LogList[i].Str).append("\n");

  const int fd = ::open(m_LogFilePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) throw FileError(errno, "cannot open the log file", m_LogFilePath);
  // The size before the append is the point to cut back to if writing fails halfway.
  struct stat before {};
  if (::fstat(fd, &before) != 0) {
    // Saved first, because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    throw FileError(err, "cannot read the size of the log file", m_LogFilePath);
  }
  int err = 0;
  // write may take only part of the text, so the loop continues from what was done. An interrupted
  // call is repeated; a result of 0 counts as an I/O error, or the loop might not end.
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (err != 0 && ::ftruncate(fd, before.st_size) != 0) {
    // The file keeps a partial append; the next save still writes the same entries again.
  }
  // Some write errors show up only at close; an earlier error is kept, as it is the cause.
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) throw FileError(err, "cannot write the log file", m_LogFilePath);
  // Moved only after success, so a failed save leaves its entries to be written by the next one.
  m_WriteFileIndex = static_cast<int32_t>(end);
  return m_LogFilePath;
}

// Saves first, so the shared file holds the entries up to this moment; a failed save throws and
// nothing is shared.
bool QXConsoleLog::ShareLogFile() {
  std::optional<std::string> file = SaveFile();
  if (!file) throw std::runtime_error("[QXConsoleLog] no log file to share: the engine has no persistent data folder");
  Platform::ShareSheet::Share({.file = *file, .subject = "Log", .text = fs::path(*file).filename().string(), .mimeType = {}});
  return true;
}

}  // namespace QX::Game::Tool
