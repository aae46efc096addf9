// Rollback (回滚): the statistics panel that prices the current run in Yabou, and the reset that
// ends the run, pays the Yabou and starts the next round with the starting facilities.
//
// [SECTION] Yabou of a run
// [SECTION] Controller
#pragma once
#include <cstdint>
#include <string>

#include "kit/controller_context.h"
#include "kit/main_port.h"
#include "presentation/help.h"
#include "scene/scene.h"
#include "scene/ui_table.h"
#include "state/game_data.h"

namespace progression {

// [SECTION] Yabou of a run

// The Yabou a run is worth and the statistics text that explains it.
struct RunYabou {
  int64_t yabou = 0;
  std::string text;
};

// ⌊ln(x) ÷ ln(10)⌋ as the rollback counts a record total: natural logarithms divided in double
// precision, so an exact power of ten can come out one lower (1000 gives 2).
int64_t RecordYabou(double x);

// The rollback statistics of the record, as opening the panel computes them; record amounts are
// formatted in the player's number style.
RunYabou ComputeRunYabou(const core::GameData& d, const ui::Help& help);

// [SECTION] Controller

class ReStart {
 public:
  explicit ReStart(const core::ControllerContext& c)
      : gameData(c.data), useMain(c.main), useHelp(c.help), useUI(c.ui), scene_(c.scene) {}

  core::GameData& gameData;
  core::MainPort& useMain;
  ui::Help& useHelp;
  ui::UI& useUI;

  ui::NodeId ReStartMenu = ui::kNoNode, ReStartOK = ui::kNoNode, 数据统计 = ui::kNoNode,
             YabouNum = ui::kNoNode;
  int64_t GetYabou = 0;  // the gain shown when the panel was last opened; the reset pays it

  // The rollback button: prices the run, fills the panel and shows it.
  void ShowReStartMenu();
  // The confirmation: resets the run and pays GetYabou.
  void DoReStart();

 private:
  ui::Scene& scene_;
};

}  // namespace progression
