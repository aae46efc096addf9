// Runner access to the game core: the state record and the main controller.
#include "game/game.h"
#include "game/op_helpers.h"
#include "game/operations.h"

namespace game {

void RegisterCoreOperations(Operations& ops) {
  using core::Main;
  ops.Add("GameData.ResetVariables", [](OpCall& c) {
    c.s.data.ResetVariables();
    return Json();
  });
  Void0(ops, "Main.NewGame", &GameScreen::main, &Main::NewGame);
  Void0(ops, "Main.ContinueGame", &GameScreen::main, &Main::ContinueGame);
  Void0(ops, "Main.MenuUnlock", &GameScreen::main, &Main::MenuUnlock);
  Void0(ops, "Main.刷新显示", &GameScreen::main, &Main::刷新显示);
  Void0(ops, "Main.DateCheck", &GameScreen::main, &Main::DateCheck);
  Void0(ops, "Main.AutoSave", &GameScreen::main, &Main::AutoSave);
  Void0(ops, "Main.TimeCheckLeave", &GameScreen::main, &Main::TimeCheckLeave);
  Void0(ops, "Main.TimeShiKe", &GameScreen::main, &Main::TimeShiKe);
  Void0(ops, "Main.处理旧问题", &GameScreen::main, &Main::处理旧问题);
  Void1(ops, "Main.SelectMenu", &GameScreen::main, &Main::SelectMenu);
  ops.Add("Main.OpenTab", [](OpCall& c) { return Json(c.s.main.OpenTab()); });
}

}  // namespace game
