// A whole game over deterministic fakes, driven like the script runner drives it.
#pragma once
#include <sstream>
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
  // The pop-up message's text, empty while it is closed.
  std::string Popup() {
    return s().scene.Visible(s().help.helpPanel) ? s().scene.Text(s().help.helpPanelTxt) : "";
  }
  std::string& SaveFile() { return rp.files.files[services::Save::kSavePath]; }
  // Runs several lines and returns their outputs joined by line breaks.
  std::string Script(const std::string& lines) {
    std::istringstream in(lines);
    std::ostringstream out;
    runner.Run(in, out);
    return out.str();
  }
};

}  // namespace testing_support
