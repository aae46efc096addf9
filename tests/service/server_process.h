// Runs the real idleship-server binary for the service tests: as a server on an ephemeral
// loopback port, or as a one-off admin command.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <string>
#include <vector>

namespace idleship::service_test {

// Path of the server binary under test.
const char* ServerBinary();

// A started server; stopped with SIGTERM when destroyed. The server also dies with the test
// process, so a crashed test leaves nothing running.
class ServerProcess {
 public:
  // Starts the server with `args` (plus --host 127.0.0.1 --port 0) and waits for its listening
  // line; throws std::runtime_error when it does not come up.
  explicit ServerProcess(const std::vector<std::string>& args);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port() const { return port_; }
  // Sends `signal` (SIGTERM: a clean stop; SIGKILL: a crash) and waits; returns the exit status
  // (128 + signal when killed by one).
  int Stop(int signal = SIGTERM);

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

struct CommandResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs the server binary with `args` to completion.
CommandResult RunServerCommand(const std::vector<std::string>& args);

}  // namespace idleship::service_test
