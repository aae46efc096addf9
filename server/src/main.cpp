// idleship-server: the game's web service and its admin command.
#include <malloc.h>
#include <signal.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "admin.h"
#include "http_frontend.h"
#include "server_options.h"

int main(int argc, char** argv) {
  using namespace idleship::server;
  // Before any thread starts: stop signals are taken by one waiting thread, and a peer that
  // hangs up must not kill the process.
  const sigset_t stop_signals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  // Requests allocate on one thread and free on another (the loop, the writer). glibc then keeps
  // giving the top of each thread's heap back with madvise, and every madvise flushes the TLB of
  // every core running the process: at 25k writes a second that was a third of the time. Keeping
  // up to 256 MiB of freed memory per heap costs nothing while the process serves.
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);

  CommandLine line;
  try {
    line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "idleship-server: %s\n(see idleship-server --help)\n", error.what());
    return 2;
  }
  switch (line.mode) {
    case Mode::kHelp:
      std::fputs(UsageText(), stdout);
      return 0;
    case Mode::kAdmin:
      return RunAdmin(line.admin);
    case Mode::kServe:
      break;
  }
  return RunServe(line.serve);
}
