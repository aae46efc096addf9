// Runner access to the game core: the state record and the main controller.
#include "game/game.h"
#include "game/operations.h"

namespace game {

void RegisterCoreOperations(Operations& ops) {
  ops.Add("GameData.ResetVariables", [](OpCall& c) {
    c.s.data.ResetVariables();
    return Json();
  });
  auto simple = [&ops](const std::string& name, void (core::Main::*fn)()) {
    ops.Add("Main." + name, [fn](OpCall& c) {
      (c.s.main.*fn)();
      return Json();
    });
  };
  simple("NewGame", &core::Main::NewGame);
  simple("ContinueGame", &core::Main::ContinueGame);
  simple("MenuUnlock", &core::Main::MenuUnlock);
  simple("刷新显示", &core::Main::刷新显示);
  simple("DateCheck", &core::Main::DateCheck);
  simple("AutoSave", &core::Main::AutoSave);
  simple("TimeCheckLeave", &core::Main::TimeCheckLeave);
  simple("TimeShiKe", &core::Main::TimeShiKe);
  simple("处理旧问题", &core::Main::处理旧问题);
  ops.Add("Main.SelectMenu", [](OpCall& c) {
    c.s.main.SelectMenu(c.Int(0));
    return Json();
  });
  ops.Add("Main.OpenTab", [](OpCall& c) { return Json(c.s.main.OpenTab()); });
}

}  // namespace game
