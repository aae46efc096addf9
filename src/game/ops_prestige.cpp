// Runner access to the prestige controllers: truths, the rollback and the main ship.
#include <string>

#include "game/game.h"
#include "game/op_helpers.h"
#include "game/operations.h"

namespace game {

namespace {

void TruthOperations(Operations& ops) {
  using progression::Truth;
  // The price comes back as a positional array: cost, level, record.
  ops.Add("Truth.TruthCost", [](OpCall& c) {
    const progression::TruthPrice p = c.s.truth.TruthCost(c.Int(0), c.Int(1));
    return Json::array({p.cost, p.level, p.record});
  });
  // This is a free function that reads the state record, not a method of the Truth controller. Its
  // array puts record first and cost second, whereas Truth.TruthCost starts with the cost.
  ops.Add("Truth.真理EX升级数据", [](OpCall& c) {
    const progression::TruthExPrice p = progression::真理EX升级数据(c.s.data, c.Int(0));
    return Json::array({p.record, p.cost});
  });
  // The text depends on the ID alone, with no game state passed in. Both parts are turned into
  // std::string so the Json owns its copy.
  ops.Add("Truth.真理EX数据文本", [](OpCall& c) {
    const progression::TruthExText t = progression::真理EX数据文本(c.Int(0));
    return Json::array({std::string(t.name), std::string(t.description)});
  });
  // The two ints go on in the order typed and without a range check here; Void1 can pass only one.
  ops.Add("Truth.TruthLvUp", [](OpCall& c) {
    c.s.truth.TruthLvUp(c.Int(0), c.Int(1));
    return Json();
  });
  ops.Add("Truth.ShowOneTruth", [](OpCall& c) {
    c.s.truth.ShowOneTruth(c.Int(0), c.Int(1));
    return Json();
  });
  ops.Add("Truth.ShowType", [](OpCall& c) { return Json(c.s.truth.ShowType); });
  Void1(ops, "Truth.TruthExLvUp", &GameScreen::truth, &Truth::TruthExLvUp);
  Void1(ops, "Truth.TruthExEf", &GameScreen::truth, &Truth::TruthExEf);
  Void1(ops, "Truth.BuildOneTruthEx", &GameScreen::truth, &Truth::BuildOneTruthEx);
  Void1(ops, "Truth.ShowOneTruthEx", &GameScreen::truth, &Truth::ShowOneTruthEx);
  Void0(ops, "Truth.BuildAllTruth", &GameScreen::truth, &Truth::BuildAllTruth);
  Void0(ops, "Truth.ShowTruthMenu", &GameScreen::truth, &Truth::ShowTruthMenu);
  Void0(ops, "Truth.ShowTypeChange", &GameScreen::truth, &Truth::ShowTypeChange);
}

void ReStartOperations(Operations& ops) {
  using progression::ReStart;
  Void0(ops, "ReStart.ShowReStartMenu", &GameScreen::reStart, &ReStart::ShowReStartMenu);
  Void0(ops, "ReStart.DoReStart", &GameScreen::reStart, &ReStart::DoReStart);
  // Despite its name GetYabou is a field, so this returns the value last stored there and computes
  // nothing.
  ops.Add("ReStart.GetYabou", [](OpCall& c) { return Json(c.s.reStart.GetYabou); });
}

// MainShip.SelectMenu and MainShip.ShownPage come with the time page's operations.
void MainShipOperations(Operations& ops) {
  using progression::MainShip;
  // Both setters take a plain parsed int, as no range is given.
  Void1(ops, "MainShip.AutoSetChange", &GameScreen::mainShip, &MainShip::AutoSetChange);
  Void1(ops, "MainShip.AutoSetChangeSc", &GameScreen::mainShip, &MainShip::AutoSetChangeSc);
  Void0(ops, "MainShip.ShowData", &GameScreen::mainShip, &MainShip::ShowData);
  Void0(ops, "MainShip.ShowAutoSetMenu", &GameScreen::mainShip, &MainShip::ShowAutoSetMenu);
  Void0(ops, "MainShip.AutoLvUpAll", &GameScreen::mainShip, &MainShip::AutoLvUpAll);
}

}  // namespace

// Each group names its operations after its own controller, so these calls can run in any order.
void RegisterPrestigeOperations(Operations& ops) {
  TruthOperations(ops);
  ReStartOperations(ops);
  MainShipOperations(ops);
}

}  // namespace game
