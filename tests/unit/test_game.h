// A whole game over deterministic fakes, driven like the script runner drives it.
#pragma once
#include <string>

#include "game/script_runner.h"
#include "native_platform.h"

namespace testing_support {

struct TestGame {
  native::OpenSslDigest digest;
  game::RunnerPlatform rp{digest};
  game::ScriptRunner runner{rp.platform, &rp.clock};

  game::GameScreen& s() { return runner.game().Screen(); }
  core::GameData& d() { return runner.game().Data(); }
  core::Main& main() { return s().main; }
  std::string Run(const std::string& line) { return runner.RunLine(line); }
  // Runs several lines and returns their outputs joined by line breaks.
  std::string Script(const std::string& lines) {
    std::string out, line;
    for (char c : lines + "\n") {
      if (c != '\n') {
        line.push_back(c);
        continue;
      }
      std::string r = runner.RunLine(line);
      if (!r.empty()) out += r + "\n";
      line.clear();
    }
    return out;
  }
};

}  // namespace testing_support
