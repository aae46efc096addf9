// Runner access to the game core: the state record and the main controller.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/op_helpers.h"
#include "game/operations.h"

namespace game {
namespace {

// A float sample as the decimal of its seven significant digits (0.3, not 0.30000001192092896).
double FloatSample(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(v));
  return std::strtod(text, nullptr);
}

}  // namespace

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
  // ChartSeries <name> [count]: the newest count (1..3600, all by default) samples of a chart
  // series, oldest first; a second without a rate is null.
  ops.Add("Main.ChartSeries", [](OpCall& c) {
    const std::string& name = c.Str(0);
    const auto series = core::StatHistory::Find(name);
    if (!series) {
      throw ArgError("no chart series: " + name +
                     " (ElectricPower, ElectricMax, Land, LandMax, stock:<item ID>, "
                     "rate:<item ID>)");
    }
    const int count = c.args.size() > 1 ? c.Id(1, {1, core::StatHistory::kCapacity})
                                        : core::StatHistory::kCapacity;
    std::vector<float> samples;
    c.s.main.History.Read(*series, count, samples);
    Json values = Json::array();
    for (const float v : samples) {
      values.push_back(std::isnan(v) ? Json(nullptr) : Json(FloatSample(v)));
    }
    Json j;
    j["name"] = name;
    j["label"] = core::StatHistory::Label(name);
    j["values"] = std::move(values);
    return j;
  });
}

}  // namespace game
