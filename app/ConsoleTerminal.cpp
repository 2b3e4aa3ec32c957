#include "app/ConsoleTerminal.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "devtools/QXConsole.h"
#include "platform/engine/Exception.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/script/ScriptEnv.h"
#include "startup/JsEntry.h"

namespace GameHost {

using QX::Game::Tool::QXConsole;
using QX::Game::Tool::QXConsolePanel;
using QX::Game::Tool::QXConsoleTextType;

ConsoleTerminal::ConsoleTerminal(Platform::Engine& engine, int inputFd) : m_engine(engine) {
  m_hook = engine.AddPhaseHook(Platform::FramePhase::Update, [this] { OnFrame(); });
  if (inputFd < 0) return;
  m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (m_wakeFd >= 0) m_reader = std::thread(&ConsoleTerminal::ReadInput, this, inputFd);
}

ConsoleTerminal::~ConsoleTerminal() {
  m_engine.RemovePhaseHook(m_hook);
  if (m_wakeFd >= 0) {
    const uint64_t one = 1;
    while (::write(m_wakeFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
  }
  if (m_reader.joinable()) m_reader.join();
  if (m_wakeFd >= 0) ::close(m_wakeFd);
}

void ConsoleTerminal::ReadInput(int fd) {
  std::string pending;
  char buffer[4096];
  while (true) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // end of input: the game goes on
    pending.append(buffer, static_cast<size_t>(n));
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
      std::string line = pending.substr(0, nl);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      m_lines.push_back(std::move(line));
    }
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!pending.empty()) m_lines.push_back(pending);
}

void ConsoleTerminal::OnFrame() {
  // Open one when the main script host has an environment and no console is there.
  if (!m_console) {
    m_console = Platform::GameObject::FindObjectOfType<QXConsole>();
    JsEntry* entry = m_console ? nullptr : Platform::GameObject::FindObjectOfType<JsEntry>();
    if (entry && entry != m_openedFor.Get() && entry->jsEnv && !entry->jsEnv->IsDisposed()) {
      m_openedFor = entry;
      QXConsole::Init(entry->jsEnv);
      m_console = Platform::GameObject::FindObjectOfType<QXConsole>();
      Platform::Log::Info("[gamehost] --console: the developer console is open");
    }
    m_printed = 0;
    return;  // typing starts after the console's first frame (its help and the log come first)
  }
  QXConsole* console = m_console.Get();
  QXConsolePanel* panel = console ? console->m_Panel.Get() : nullptr;
  if (!panel) return;
  // Typed lines, as the input field submits them (an error of one is logged as the frame loop does).
  std::deque<std::string> lines;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    lines.swap(m_lines);
  }
  auto print = [&] {
    if (panel->m_Datas.size() < m_printed) m_printed = 0;  // cleared
    for (; m_printed < panel->m_Datas.size(); ++m_printed) {
      const auto& d = panel->m_Datas[m_printed];
      if (d.Type == QXConsoleTextType::Output && d.LineCount == 2) continue;  // a copy of a log entry
      std::fprintf(stdout, "%s %s\n", d.Type == QXConsoleTextType::Input ? ">" : "<", d.Text.c_str());
    }
    std::fflush(stdout);
  };
  while (!lines.empty() && m_console) {
    const std::string line = std::move(lines.front());
    lines.pop_front();
    try {
      if (Platform::InputField* field = panel->m_InputField.Get()) {
        field->SetText(line);
        panel->OnInputSend();
      } else {
        console->OnPanelInput(line);
      }
    } catch (...) {
      Platform::LogCaughtException(std::current_exception(), "[gamehost] --console: " + line);
    }
    if (m_console) print();
  }
  if (!lines.empty()) {  // the console went (a restart): the rest waits for the next one
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.insert(m_lines.begin(), lines.begin(), lines.end());
  }
  if (m_console) print();
}

}  // namespace GameHost
