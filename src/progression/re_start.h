// Rollback (回滚): the statistics panel that prices the current run in Yabou (rules/yabou_price),
// and the reset that ends the run, pays the Yabou and starts the next round with the starting
// facilities.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "kit/controller_context.h"
#include "kit/main_port.h"
#include "presentation/help.h"
#include "rules/yabou_price.h"
#include "scene/scene.h"
#include "scene/ui_table.h"
#include "state/game_data.h"

namespace progression {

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
  // Runs first in the reset (the save history takes its copy of the run there).
  std::function<void()> BeforeReStart;

  // The rollback button: prices the run, fills the panel and shows it.
  void ShowReStartMenu();
  // The confirmation: resets the run and pays GetYabou.
  void DoReStart();

 private:
  ui::Scene& scene_;
};

}  // namespace progression
