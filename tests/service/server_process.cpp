/*
 * Runs the server binary as a child process and reads what it prints through pipes. Servers and
 * one-off commands go through the same fork and exec helper. A long-running server counts as
 * started once its port has been read from its first line of output; a one-off command is read
 * until its output ends and is then waited for. After a stop the process id goes back to -1, so
 * stopping again, as the destructor does, sends no second signal.
 */
#include "server_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <stdexcept>

namespace idleship::service_test {
namespace {

// Forks and execs the binary with stdout (and optionally stderr) on pipes.
pid_t Spawn(const std::vector<std::string>& args, int out_pipe[2], int err_pipe[2]) {
  // argv points into these strings, so they must not change once the pointers are taken. Both are
  // built before the fork, which leaves the child little more than plain system calls.
  std::vector<std::string> argv_strings{ServerBinary()};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& arg : argv_strings) argv.push_back(arg.data());
  argv.push_back(nullptr);

  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have died between fork and prctl, and then the death signal would never come;
    // a changed parent id shows that.
    if (getppid() != parent) _exit(127);
    dup2(out_pipe[1], STDOUT_FILENO);
    close(out_pipe[0]);
    close(out_pipe[1]);
    if (err_pipe) {
      dup2(err_pipe[1], STDERR_FILENO);
      close(err_pipe[0]);
      close(err_pipe[1]);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  // As long as this side held a write end open, ReadAll would never see the end of the output.
  close(out_pipe[1]);
  if (err_pipe) close(err_pipe[1]);
  return pid;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(fd);
  return text;
}

// An exit status is passed on as it is; a death by SIGKILL (9) gives 137.
int ExitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

const char* ServerBinary() {
  const char* from_env = std::getenv("IDLESHIP_SERVER_BINARY");
  return from_env && *from_env ? from_env : IDLESHIP_SERVER_BINARY;
}

ServerProcess::ServerProcess(const std::vector<std::string>& args) {
  std::vector<std::string> full = args;
  full.insert(full.end(), {"--host", "127.0.0.1", "--port", "0"});
  int out_pipe[2];
  if (pipe(out_pipe) != 0) throw std::runtime_error("pipe failed");
  pid_ = Spawn(full, out_pipe, nullptr);

  // The first line of standard output names the port.
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (line.find('\n') == std::string::npos) {
    // The time left is worked out anew in each round, so a line that arrives in pieces has 30
    // seconds in all, not per piece.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd fd{.fd = out_pipe[0], .events = POLLIN, .revents = 0};
    if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[256];
    const ssize_t n = read(out_pipe[0], buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<std::size_t>(n));
  }
  close(out_pipe[0]);
  std::smatch match;
  static const std::regex kListening(R"(listening on https?://127\.0\.0\.1:(\d+)/)");
  if (!std::regex_search(line, match, kListening)) {
    // A constructor that throws gets no destructor call, so the child has to be stopped and waited
    // for here.
    const int code = Stop();
    throw std::runtime_error("server did not start (exit " + std::to_string(code) + "): " + line);
  }
  port_ = std::stoi(match[1]);
}

ServerProcess::~ServerProcess() { Stop(); }

int ServerProcess::Stop(int signal) {
  if (pid_ < 0) return -1;
  kill(pid_, signal);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return ExitCode(status);
}

CommandResult RunServerCommand(const std::vector<std::string>& args) {
  int out_pipe[2];
  int err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = Spawn(args, out_pipe, err_pipe);
  CommandResult result;
  result.out = ReadAll(out_pipe[0]);
  result.err = ReadAll(err_pipe[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exit_code = ExitCode(status);
  return result;
}

}  // namespace idleship::service_test
