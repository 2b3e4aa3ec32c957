#pragma once
// Child processes for the end-to-end tests: start a program with arguments (and environment
// additions), read its merged standard output and error line by line, wait for it with a deadline,
// stop it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace e2e {

class ChildProcess {
 public:
  // `env`: "NAME=VALUE" entries set for the child over this process's environment.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& env = {}) {
    // Built before the fork: the child only calls async-signal-safe functions.
    std::vector<std::string> environment = env;
    for (char** e = environ; *e; ++e) {
      std::string entry(*e);
      std::string name = entry.substr(0, entry.find('='));
      bool replaced = false;
      for (const auto& v : env) replaced |= v.substr(0, v.find('=')) == name;
      if (!replaced) environment.push_back(std::move(entry));
    }
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    m_pid = ::fork();
    if (m_pid < 0) throw std::runtime_error("fork failed");
    if (m_pid == 0) {
      ::dup2(fds[1], 1);
      ::dup2(fds[1], 2);
      ::execve(program.c_str(), argv.data(), envp.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    m_out = fds[0];
  }
  ~ChildProcess() {
    Kill();
    if (m_out >= 0) ::close(m_out);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next whole line, or nullopt at the end of the output or when the deadline passes.
  std::optional<std::string> ReadLine(std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
    auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
      size_t nl = m_buffer.find('\n');
      if (nl != std::string::npos) {
        std::string line = m_buffer.substr(0, nl);
        m_buffer.erase(0, nl + 1);
        m_lines.push_back(line);
        return line;
      }
      if (m_eof) {
        if (m_buffer.empty()) return std::nullopt;
        std::string line = std::move(m_buffer);
        m_buffer.clear();
        m_lines.push_back(line);
        return line;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{m_out, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buf[4096];
      ssize_t n = ::read(m_out, buf, sizeof(buf));
      if (n <= 0)
        m_eof = true;
      else
        m_buffer.append(buf, static_cast<size_t>(n));
    }
  }
  // Reads lines until one contains `text`; false at the end or the deadline.
  bool WaitForLine(const std::string& text, std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
    auto end = std::chrono::steady_clock::now() + deadline;
    while (auto line =
               ReadLine(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())))
      if (line->find(text) != std::string::npos) return true;
    return false;
  }
  // Reads to the end of the output and waits for the exit; the exit status, or -1 after the deadline
  // (the child is then killed).
  int Wait(std::chrono::milliseconds deadline = std::chrono::seconds(60)) {
    auto end = std::chrono::steady_clock::now() + deadline;
    while (ReadLine(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()))) {
    }
    if (!m_eof) {
      Kill();
      return -1;
    }
    return Reap();
  }
  // Asks the child to stop (SIGTERM) and collects its output and status.
  int Stop(std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
    if (m_pid > 0) ::kill(m_pid, SIGTERM);
    return Wait(deadline);
  }
  void Kill() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGKILL);
      Reap();
    }
  }
  // Every line read so far.
  const std::vector<std::string>& Lines() const { return m_lines; }

 private:
  int Reap() {
    if (m_pid <= 0) return m_status;
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return m_status;
  }
  pid_t m_pid = -1;
  int m_out = -1;
  std::string m_buffer;
  bool m_eof = false;
  int m_status = -1;
  std::vector<std::string> m_lines;
};

}  // namespace e2e
