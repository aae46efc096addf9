// idleship: the script runner (`idleship run [file]`), the terminal game (`idleship play`) and the
// progression simulator (`idleship simulate`).
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "game/script_runner.h"
#include "native_platform.h"
#include "simulator.h"
#include "terminal_host.h"

namespace {

int Usage() {
  std::cerr << "usage: idleship run [script]   run a script (standard input without a file)\n"
               "       idleship play           play in the terminal\n"
               "       idleship ops            list the operations the runner knows\n"
               "       idleship simulate [--hours N] [--rounds N] [--csv FILE]\n"
               "                               a greedy player's hourly timeline\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before the first input or output. From here iostreams and C stdio are buffered
  // separately, so mixing printf with std::cout could put output out of order.
  std::ios::sync_with_stdio(false);
  if (argc < 2) return Usage();
  const std::string cmd = argv[1];
  if (cmd == "play") return native::PlayInTerminal();
  // Each object is built on the one before, and locals are destroyed in reverse, so digest and rp
  // outlive the runner made in whichever branch runs.
  native::OpenSslDigest digest;
  game::RunnerPlatform rp(digest);
  if (cmd == "ops") {
    game::ScriptRunner runner(rp.platform, &rp.clock);
    for (const auto& name : runner.operations().Names()) std::cout << name << "\n";
    return 0;
  }
  if (cmd == "simulate") {
    game::ScriptRunner runner(rp.platform, &rp.clock);
    // Skips the program name and the command: "simulate --hours 5" passes {"--hours", "5"}. argc
    // is at least 2 here, so without options the list is empty.
    return sim::Simulate(std::vector<std::string>(argv + 2, argv + argc), runner, std::cout,
                         std::cerr);
  }
  if (cmd != "run") return Usage();
  game::ScriptRunner runner(rp.platform, &rp.clock);
  if (argc >= 3) {
    std::ifstream in(argv[2]);
    if (!in) {
      std::cerr << "cannot open " << argv[2] << "\n";
      return 1;
    }
    runner.Run(in, std::cout);
  } else {
    runner.Run(std::cin, std::cout);
  }
  return 0;
}
