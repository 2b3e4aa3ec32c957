#pragma once
// Test and benchmark helper: runs the sample game server (gamehost_gameserver) on a free port of
// 127.0.0.1 and stops it with SIGTERM when destroyed. Not part of the product.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>

extern char** environ;

namespace GameServerTesting {

class ServerProcess {
 public:
  // `program` and `table`: the server and its RPC table; `log`: its log file ("/dev/null": none). The
  // server's standard error goes to /dev/null when `quiet`.
  ServerProcess(const char* program, const char* table, int key, const std::string& log, bool quiet = false) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string keyText = std::to_string(key);
    const char* argv[] = {program, "--port", "0", "--key", keyText.c_str(), "--table", table, "--log", log.c_str(),
                          nullptr};
    if (posix_spawn(&m_Pid, program, &actions, nullptr, const_cast<char**>(argv), environ) != 0) m_Pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The first output line is the port.
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
    ::close(out[0]);
    if (!line.empty()) m_Port = static_cast<uint16_t>(std::stoi(line));
  }
  ~ServerProcess() {
    if (m_Pid > 0) {
      ::kill(m_Pid, SIGTERM);
      int status = 0;
      ::waitpid(m_Pid, &status, 0);
    }
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  uint16_t Port() const { return m_Port; }

 private:
  pid_t m_Pid = -1;
  uint16_t m_Port = 0;
};

}  // namespace GameServerTesting
