#pragma once
// gamehost --console: opens the developer console in the main script environment as soon as the main
// script host has one (unless the game opened a console itself), types the lines read from standard
// input into it, and prints the lines the console writes to standard output ("> " the typed line,
// "< " the console's answer; the copies of captured log entries are left out, as the log prints those
// already). Main thread, except the reader of standard input, which only queues lines.
#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

class JsEntry;
namespace QX::Game::Tool {
class QXConsole;
}

namespace GameHost {

class ConsoleTerminal {
 public:
  // `inputFd`: where typed lines come from (standard input); -1 reads nothing.
  ConsoleTerminal(Platform::Engine& engine, int inputFd = 0);
  ~ConsoleTerminal();  // stops the reader (it never blocks the exit) and removes the frame hook
  ConsoleTerminal(const ConsoleTerminal&) = delete;
  ConsoleTerminal& operator=(const ConsoleTerminal&) = delete;

 private:
  void ReadInput(int fd);
  void OnFrame();

  Platform::Engine& m_engine;
  int64_t m_hook = 0;
  int m_wakeFd = -1;
  std::thread m_reader;
  std::mutex m_mutex;
  std::deque<std::string> m_lines;  // read, not yet typed
  Platform::Handle<QX::Game::Tool::QXConsole> m_console;
  Platform::Handle<JsEntry> m_openedFor;  // the script host whose environment got the console
  size_t m_printed = 0;                   // lines of the console's list already printed
};

}  // namespace GameHost
