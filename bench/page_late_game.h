// The late game the page's frame benchmark plays (web/tests/frame.bench.mjs, lateGameScript):
// made by the runner's lines, saved, imported into a fresh install and continued, with the
// refining tab open and the screen mirrored once, as the page has it when it starts timing. As in
// the page, the auto-save's text and write wait for a task after the frame (RunDeferred).
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "game/drain_text.h"
#include "game/script_runner.h"
#include "platform/md5.h"

namespace bench {

inline std::vector<std::string> PageLateGameScript() {
  std::vector<std::string> lines = {"new",
                                    "click NewGameButton",
                                    "click SkipButton",
                                    "set Round 2",
                                    "set GameStage 17",
                                    "set Yabou 50000",
                                    "set Bit 900000000"};
  for (const char* stock : {"Raw", "Material", "Item", "Record", "Human"}) {
    for (int i = 0; i <= 99; ++i)
      lines.push_back("set " + std::string(stock) + "[" + std::to_string(i) + "] 1e15");
  }
  lines.push_back("call Main.MenuUnlock");
  for (const auto [from, to] : {std::pair{1, 140}, {1000, 1064}, {8000, 8012}, {9000, 9026}}) {
    for (int id = from; id <= to; ++id)
      lines.push_back("call Science.ScienceLvUp " + std::to_string(id));
  }
  auto set = [&lines](const std::string& field, int i, int v) {
    lines.push_back("set " + field + "[" + std::to_string(i) + "] " + std::to_string(v));
  };
  for (int i = 1; i <= 10; ++i) {
    set("CollectLv", i, 30);
    set("CollectTG", i, (i - 1) % 15 * 10 + 11 + (i - 1) % 4);
    for (const char* lv : {"RefiningLv", "MachiningLv", "ComputerLv", "FieldLv"}) set(lv, i, 25);
    set("RefiningTG", i, 1 + (i - 1) % 23);
    set("MachiningTG", i, 1001 + (i - 1) % 22);
    set("ComputerTG", i, 2001 + (i - 1) % 11);
    set("FieldTG", i, 3001 + (i - 1) % 12);
    set("ElectricLv", i, 10);
    set("ElectricTG", i, 2 + (i - 1) % 5);
  }
  lines.push_back("tick 1");
  lines.push_back("call Save.SaveGame");
  return lines;
}

struct PageLateGame {
  platform::Md5Digest digest;
  game::RunnerPlatform rp{digest};
  game::ScriptRunner runner{rp.platform, &rp.clock};
  std::string drained;  // the latest drain, its buffer reused as the page's binding does

  PageLateGame() {
    rp.tasks.SetDeferring(true);
    for (const std::string& line : PageLateGameScript()) Run(line);
    const std::string save = Run("savetext");
    for (const std::string& line :
         {std::string("new"), "loadtext " + save, std::string("continue")}) {
      Run(line);
    }
    auto shown = [this](const char* name) {
      const ui::Scene& s = runner.game().Screen().scene;
      return s.Shown(s.Find(name));
    };
    while (shown("StoryPanel")) Run(shown("NextButton") ? "click NextButton" : "click EndButton");
    if (shown("HelpPanel")) Run("click HelpClose");
    Run("click MenuSelectButton2");
    game::DrainText(runner.game().Screen().scene, true, drained);
    for (int i = 0; i < 120; ++i) {  // two ticks: the rows hold figures from a tick
      Frame();
      RunDeferred();
    }
  }

  // One frame of the page: the engine frame, then the drain.
  void Frame(double seconds = 1.0 / 60) {
    rp.clock.AdvanceSeconds(seconds);
    runner.game().Frame(static_cast<float>(seconds));
    game::DrainText(runner.game().Screen().scene, false, drained);
  }
  // The work the frames left for after the paint (an auto-save's text and write).
  void RunDeferred() { rp.tasks.RunDeferred(); }

 private:
  std::string Run(const std::string& line) {
    std::string out = runner.RunLine(line);
    if (out.find("\"error\"") != std::string::npos) throw std::runtime_error(line + ": " + out);
    return out;
  }
};

}  // namespace bench
