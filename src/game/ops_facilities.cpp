// Runner access to the facilities: collectors and planets, the four factory kinds, power plants.
#include <string>

#include "game/game.h"
#include "game/op_helpers.h"
#include "game/operations.h"
#include "rules/factory_kinds.h"

namespace game {

namespace {

// The factory controller: each operation of a kind under the kind's word, and the formula list.
void AddMachiningOperations(Operations& ops) {
  using Kind = facilities::FactoryKind;
  using facilities::Machining;
  // Every row of kFactoryKinds yields the same eight operations, so a kind added to that table
  // gets its full set here without another edit.
  for (const core::FactoryKindInfo& info : core::kFactoryKinds) {
    const std::string w = info.name;
    // The handlers run long after this loop has ended, so they capture this local copy of the kind
    // by value and not the loop's info reference.
    const Kind kind = info.kind;
    // Machining.<prefix><kind word><suffix>(n) runs fn(kind, n); view rows take slots only.
    auto byKind = [&](const std::string& prefix, const char* suffix,
                      void (Machining::*fn)(Kind, int), RangeOf range = nullptr) {
      // The name is prefix, kind word and suffix joined: "Set" and "Formula" around a word W give
      // Machining.SetWFormula. Everything is captured by value because byKind's parameters are
      // gone once it returns. A null range sends the parsed int straight on; otherwise range(c.s)
      // is worked out at each call and an ID outside it raises ArgError before fn runs.
      ops.Add("Machining." + prefix + w + suffix, [kind, fn, range](OpCall& c) {
        (c.s.machining.*fn)(kind, range ? c.Id(0, range(c.s)) : c.Int(0));
        return Json();
      });
    };
    // These four leave range at its null default, so the number goes through c.Int and reaches the
    // controller as typed, not held to the facility slots.
    byKind("Set", "Formula", &Machining::SetFormula);
    byKind("", "FormulaIsSet", &Machining::FormulaIsSet);
    byKind("", "LvUp", &Machining::LvUp);
    byKind("", "LvUpAuto", &Machining::LvUpAuto);
    // ShowMenu takes the kind alone, which does not fit byKind's (Kind, int) signature, so it is
    // registered by hand. Here the kind word sits between "Show" and "Menu".
    ops.Add("Machining.Show" + w + "Menu", [kind](OpCall& c) {
      c.s.machining.ShowMenu(kind);
      return Json();
    });
    // SlotIds reads BuildMax when the operation is called, so the limit follows the running game.
    // With BuildMax at 5, slots 1 to 5 pass, while 0 and 6 end in an ArgError before a view row is
    // touched.
    byKind("ShowOne", "", &Machining::ShowOne, SlotIds);
    byKind("ShowOne", "Rate", &Machining::ShowOneRate, SlotIds);
    byKind("Build", "", &Machining::BuildRow, SlotIds);
  }
  // The result is a bare array, so scripts depend on the position of each value: refining,
  // machining, computer, field. Machining.OcLv keeps the same order.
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
  // Void1 stores a member pointer and looks the controller up in c.s at each call, so the
  // registered operation holds no reference to a particular screen.
  Void1(ops, "Machining.退还材料", &GameScreen::machining, &Machining::退还材料);
  Void1(ops, "Machining.ShowOneFormula", &GameScreen::machining, &Machining::ShowOneFormula);
  Void1(ops, "Machining.冶炼配方翻页", &GameScreen::machining, &Machining::冶炼配方翻页);
  Void1(ops, "Machining.SetNewFormula", &GameScreen::machining, &Machining::SetNewFormula);
  Void1(ops, "Machining.BuildFormula", &GameScreen::machining, &Machining::BuildFormula);
  Void0(ops, "Machining.ShowFormulaMenu", &GameScreen::machining, &Machining::ShowFormulaMenu);
  Void0(ops, "Machining.翻页重置", &GameScreen::machining, &Machining::翻页重置);
  Void0(ops, "Machining.BuildAllFormula", &GameScreen::machining, &Machining::BuildAllFormula);
  Void0(ops, "Machining.BuildAllRefining", &GameScreen::machining, &Machining::BuildAllRefining);
}

// Collectors, the planet list and the raw choice.
void AddPlanetOperations(Operations& ops) {
  using facilities::Planet;
  Void1(ops, "Planet.RawSelectOpen", &GameScreen::planet, &Planet::RawSelectOpen);
  Void1(ops, "Planet.PlanetIsSelect", &GameScreen::planet, &Planet::PlanetIsSelect);
  Void1(ops, "Planet.RawIsSelect", &GameScreen::planet, &Planet::RawIsSelect);
  Void1(ops, "Planet.CollectLvUp", &GameScreen::planet, &Planet::CollectLvUp);
  Void1(ops, "Planet.CollectLvUpAuto", &GameScreen::planet, &Planet::CollectLvUpAuto);
  // The extra SlotIds argument picks the Void1 overload that checks the ID; the calls above use
  // the one that only parses an int.
  Void1(ops, "Planet.ShowOneCollect", &GameScreen::planet, &Planet::ShowOneCollect, SlotIds);
  Void0(ops, "Planet.ShowPlanetList", &GameScreen::planet, &Planet::ShowPlanetList);
  Void0(ops, "Planet.BuildAllPlanet", &GameScreen::planet, &Planet::BuildAllPlanet);
  Void0(ops, "Planet.ShowRawList", &GameScreen::planet, &Planet::ShowRawList);
  Void0(ops, "Planet.RawStop", &GameScreen::planet, &Planet::RawStop);
  Void0(ops, "Planet.ShowCollectList", &GameScreen::planet, &Planet::ShowCollectList);
  Void0(ops, "Planet.BuildAllCollect", &GameScreen::planet, &Planet::BuildAllCollect);
  // Void1 passes a single int, so this three-argument call needs its own handler. Script arguments
  // map by position to ShowOneRaw's parameters.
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
    // Elements 1 to 4 are listed and element 0 is left out, so position 0 of the JSON array holds
    // RLock[1].
    j["RLock"] = Json::array({p.RLock[1], p.RLock[2], p.RLock[3], p.RLock[4]});
    j["OcLv"] = p.OcLv;
    return j;
  });
}

// Power plants and their modes.
void AddElectricOperations(Operations& ops) {
  using facilities::Electric;
  Void1(ops, "Electric.SetElectricMode", &GameScreen::electric, &Electric::SetElectricMode);
  Void1(ops, "Electric.ElectricModeIsSet", &GameScreen::electric, &Electric::ElectricModeIsSet);
  // The three operations that work on one plant slot carry the range check; the two mode
  // operations above pass their number on as parsed.
  Void1(ops, "Electric.ShowOneGetElectric", &GameScreen::electric, &Electric::ShowOneGetElectric,
        SlotIds);
  Void1(ops, "Electric.ShowOneElectricCost", &GameScreen::electric, &Electric::ShowOneElectricCost,
        SlotIds);
  Void1(ops, "Electric.BuildGetElectric", &GameScreen::electric, &Electric::BuildGetElectric,
        SlotIds);
  Void0(ops, "Electric.ShowModeMenu", &GameScreen::electric, &Electric::ShowModeMenu);
  Void0(ops, "Electric.ShowGetElectricMenu", &GameScreen::electric, &Electric::ShowGetElectricMenu);
  Void0(ops, "Electric.BuildAllGetElectric", &GameScreen::electric, &Electric::BuildAllGetElectric);
  Void0(ops, "Electric.BuildModeGrid", &GameScreen::electric, &Electric::BuildModeGrid);
  // GetElectricNo is read as a field, without a call, so asking for it changes nothing in the
  // controller.
  ops.Add("Electric.GetElectricNo", [](OpCall& c) { return Json(c.s.electric.GetElectricNo); });
}

}  // namespace

void RegisterFacilityOperations(Operations& ops) {
  AddMachiningOperations(ops);
  AddPlanetOperations(ops);
  AddElectricOperations(ops);
}

}  // namespace game
