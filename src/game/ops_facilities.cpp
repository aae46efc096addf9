// Runner access to the facilities: collectors and planets, the four factory kinds, power plants.
#include <string>

#include "game/game.h"
#include "game/operations.h"

namespace game {
namespace {

using facilities::Kind;

template <class C>
void Void(Operations& ops, const std::string& name, C* (*get)(GameScreen&), void (C::*fn)(int)) {
  ops.Add(name, [get, fn](OpCall& c) {
    (get(c.s)->*fn)(c.Int(0));
    return Json();
  });
}

template <class C>
void Void0(Operations& ops, const std::string& name, C* (*get)(GameScreen&), void (C::*fn)()) {
  ops.Add(name, [get, fn](OpCall& c) {
    (get(c.s)->*fn)();
    return Json();
  });
}

facilities::Machining* M(GameScreen& s) { return &s.machining; }
facilities::Planet* P(GameScreen& s) { return &s.planet; }
facilities::Electric* E(GameScreen& s) { return &s.electric; }

}  // namespace

void RegisterFacilityOperations(Operations& ops) {
  using facilities::Machining;
  const char* kinds[4] = {"Refining", "Machining", "Computer", "Field"};
  for (int k = 0; k < 4; ++k) {
    const std::string w = kinds[k];
    const Kind kind = static_cast<Kind>(k);
    ops.Add("Machining.Set" + w + "Formula", [kind](OpCall& c) {
      c.s.machining.SetFormula(kind, c.Int(0));
      return Json();
    });
    ops.Add("Machining." + w + "FormulaIsSet", [kind](OpCall& c) {
      c.s.machining.FormulaIsSet(kind, c.Int(0));
      return Json();
    });
    ops.Add("Machining." + w + "LvUp", [kind](OpCall& c) {
      c.s.machining.LvUp(kind, c.Int(0));
      return Json();
    });
    ops.Add("Machining." + w + "LvUpAuto", [kind](OpCall& c) {
      c.s.machining.LvUpAuto(kind, c.Int(0));
      return Json();
    });
    ops.Add("Machining.Show" + w + "Menu", [kind](OpCall& c) {
      c.s.machining.ShowMenu(kind);
      return Json();
    });
    ops.Add("Machining.ShowOne" + w, [kind](OpCall& c) {
      c.s.machining.ShowOne(kind, c.Int(0));
      return Json();
    });
    ops.Add("Machining.ShowOne" + w + "Rate", [kind](OpCall& c) {
      c.s.machining.ShowOneRate(kind, c.Int(0));
      return Json();
    });
    ops.Add("Machining.Build" + w, [kind](OpCall& c) {
      c.s.machining.BuildRow(kind, c.Int(0));
      return Json();
    });
  }
  ops.Add("Machining.SetNo", [](OpCall& c) {
    auto& m = c.s.machining;
    return Json::array({m.SetRefiningNo, m.SetMachiningNo, m.SetComputerNo, m.SetFieldNo});
  });
  ops.Add("Machining.OcLv", [](OpCall& c) {
    auto& m = c.s.machining;
    return Json::array({m.OcLvR, m.OcLvM, m.OcLvC, m.OcLvF});
  });
  ops.Add("Machining.Page", [](OpCall& c) {
    return Json::array({c.s.machining.RefiningPage, c.s.machining.MachiningPage});
  });
  Void(ops, "Machining.退还材料", M, &Machining::退还材料);
  Void(ops, "Machining.ShowOneFormula", M, &Machining::ShowOneFormula);
  Void(ops, "Machining.冶炼配方翻页", M, &Machining::冶炼配方翻页);
  Void(ops, "Machining.SetNewFormula", M, &Machining::SetNewFormula);
  Void(ops, "Machining.BuildFormula", M, &Machining::BuildFormula);
  Void0(ops, "Machining.ShowFormulaMenu", M, &Machining::ShowFormulaMenu);
  Void0(ops, "Machining.翻页重置", M, &Machining::翻页重置);
  Void0(ops, "Machining.BuildAllFormula", M, &Machining::BuildAllFormula);
  Void0(ops, "Machining.BuildAllRefining", M, &Machining::BuildAllRefining);

  using facilities::Planet;
  Void(ops, "Planet.RawSelectOpen", P, &Planet::RawSelectOpen);
  Void(ops, "Planet.PlanetIsSelect", P, &Planet::PlanetIsSelect);
  Void(ops, "Planet.RawIsSelect", P, &Planet::RawIsSelect);
  Void(ops, "Planet.CollectLvUp", P, &Planet::CollectLvUp);
  Void(ops, "Planet.CollectLvUpAuto", P, &Planet::CollectLvUpAuto);
  Void(ops, "Planet.ShowOneCollect", P, &Planet::ShowOneCollect);
  Void0(ops, "Planet.ShowPlanetList", P, &Planet::ShowPlanetList);
  Void0(ops, "Planet.BuildAllPlanet", P, &Planet::BuildAllPlanet);
  Void0(ops, "Planet.ShowRawList", P, &Planet::ShowRawList);
  Void0(ops, "Planet.RawStop", P, &Planet::RawStop);
  Void0(ops, "Planet.ShowCollectList", P, &Planet::ShowCollectList);
  Void0(ops, "Planet.BuildAllCollect", P, &Planet::BuildAllCollect);
  ops.Add("Planet.ShowOneRaw", [](OpCall& c) {
    c.s.planet.ShowOneRaw(c.Int(0), c.Int(1), c.Int(2));
    return Json();
  });
  ops.Add("Planet.Select", [](OpCall& c) {
    auto& p = c.s.planet;
    Json j;
    j["SelectPlanet"] = p.SelectPlanet;
    j["SelectRaw"] = p.SelectRaw;
    j["SelectCollect"] = p.SelectCollect;
    j["RLock"] = Json::array({p.RLock[1], p.RLock[2], p.RLock[3], p.RLock[4]});
    j["OcLv"] = p.OcLv;
    return j;
  });

  using facilities::Electric;
  Void(ops, "Electric.SetElectricMode", E, &Electric::SetElectricMode);
  Void(ops, "Electric.ElectricModeIsSet", E, &Electric::ElectricModeIsSet);
  Void(ops, "Electric.ShowOneGetElectric", E, &Electric::ShowOneGetElectric);
  Void(ops, "Electric.ShowOneElectricCost", E, &Electric::ShowOneElectricCost);
  Void(ops, "Electric.BuildGetElectric", E, &Electric::BuildGetElectric);
  Void0(ops, "Electric.ShowModeMenu", E, &Electric::ShowModeMenu);
  Void0(ops, "Electric.ShowGetElectricMenu", E, &Electric::ShowGetElectricMenu);
  Void0(ops, "Electric.BuildAllGetElectric", E, &Electric::BuildAllGetElectric);
  Void0(ops, "Electric.BuildModeGrid", E, &Electric::BuildModeGrid);
  ops.Add("Electric.GetElectricNo", [](OpCall& c) { return Json(c.s.electric.GetElectricNo); });
}

}  // namespace game
