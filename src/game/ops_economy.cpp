// Runner access to the economy rules: catalogue, formula and planet tables, prices, rates and the
// production step.
#include "game/game.h"
#include "game/op_helpers.h"
#include "game/operations.h"
#include "rules/explain.h"
#include "rules/production_step.h"
#include "tables/factory_prices.h"
#include "tables/formula_table.h"
#include "tables/item_catalog.h"
#include "tables/planet_table.h"

namespace game {

namespace {

Json FormulaJson(const facilities::FormulaRow& r) {
  Json j;
  j["Name"] = std::string(r.Name);
  j["In1ID"] = r.In1ID;
  j["In1Num"] = r.In1Num;
  j["In2ID"] = r.In2ID;
  j["In2Num"] = r.In2Num;
  j["In3ID"] = r.In3ID;
  j["In3Num"] = r.In3Num;
  j["OutID"] = r.OutID;
  j["OutNum"] = r.OutNum;
  j["Electric"] = r.Electric;
  j["Hard"] = r.Hard;
  return j;
}

Json PlanetJson(const facilities::PlanetRow& r) {
  Json j;
  j["Name"] = std::string(r.Name);
  j["R1"] = r.R1;
  j["R2"] = r.R2;
  j["R3"] = r.R3;
  j["R4"] = r.R4;
  j["B1"] = r.B1;
  j["B2"] = r.B2;
  j["B3"] = r.B3;
  j["B4"] = r.B4;
  j["Electric"] = r.Electric;
  return j;
}

// Calls itself for a factor's parts, so the JSON nests as deep as the explanation does and ends at
// factors without parts. The "floor" and "parts" keys are left out when they don't apply, so a
// reader must take a missing key as false or empty.
Json FactorsJson(const std::vector<core::ExplainFactor>& factors) {
  Json a = Json::array();
  for (const core::ExplainFactor& f : factors) {
    Json j;
    j["name"] = f.name;
    j["value"] = f.value;
    if (f.floorAfter) j["floor"] = true;
    if (!f.parts.empty()) j["parts"] = FactorsJson(f.parts);
    a.push_back(std::move(j));
  }
  return a;
}

Json LimitsJson(const std::vector<core::ExplainLimit>& limits) {
  Json a = Json::array();
  for (const core::ExplainLimit& l : limits) {
    Json j;
    j["kind"] = l.kind;
    j["text"] = l.text;
    // Only an "input" limit carries an item and its stock; for other kinds the two keys are absent
    // rather than zero.
    if (l.kind == "input") {
      j["item"] = l.item;
      j["stock"] = l.stock;
    }
    a.push_back(std::move(j));
  }
  return a;
}

// Limits appear at two levels: those of a single slot inside its entry, and those of the item as a
// whole beside the slot list.
Json ExplanationJson(const core::Explanation& e) {
  Json j;
  j["item"] = e.item;
  j["name"] = e.name;
  j["stock"] = e.stock;
  j["output"] = e.output;
  j["use"] = e.use;
  Json slots = Json::array();
  for (const core::ExplainSlot& s : e.slots) {
    Json r;
    r["kind"] = s.kind;
    r["where"] = s.where;
    r["slot"] = s.slot;
    r["role"] = s.makes ? "make" : "use";
    // Written only when true, like "floor" in the factors.
    if (s.byProduct) r["byProduct"] = true;
    r["formula"] = s.formula;
    r["perTick"] = s.perTick;
    r["figure"] = s.figure;
    r["hard"] = s.hard;
    r["factors"] = FactorsJson(s.factors);
    r["limits"] = LimitsJson(s.limits);
    slots.push_back(std::move(r));
  }
  j["slots"] = std::move(slots);
  j["limits"] = LimitsJson(e.limits);
  return j;
}

// An item by its ID or its name; anything else is a bad argument.
int ExplainedItem(const OpCall& c) {
  const std::string& arg = c.Str(0);
  int64_t id = 0;
  // Text that parses as an integer is taken as an ID and never tried as a name. A half-numeric
  // text such as "12a" can leave 12 in id, but the parse fails and the name lookup overwrites it.
  if (!ParseInt64(arg, id)) id = core::ItemIdByName(arg);
  // The range test has to come before the cast: 4294967297 would narrow to 1 and explain item 1
  // instead of being refused.
  if (id < INT32_MIN || id > INT32_MAX || !core::ExplainableItem(static_cast<int>(id))) {
    throw ArgError("unknown item: " + arg);
  }
  return static_cast<int>(id);
}

using ItemFn = int (*)(const core::GameData&, int);
using NumFn = double (*)(const core::GameData&, int);

// The formula and planet tables and the facilities' prices.
void AddTableOperations(Operations& ops) {
  // The handlers in this function read the state record when they are called, not when they are
  // registered, so a script sees prices and unlocks as they stand at that moment.
  ops.Add("Machining.配方数据",
          [](OpCall& c) { return FormulaJson(facilities::配方数据(c.s.data, c.Int(0))); });
  ops.Add("Machining.配方已解锁",
          [](OpCall& c) { return Json(facilities::配方已解锁(c.s.data, c.Int(0))); });
  // Each row yields two operations, both under the "Machining." prefix: "Refining" gives
  // Machining.RefiningLvUpCostItem and Machining.RefiningLvUpCostNum. The item function returns an
  // int and the number function a double, hence the two pointer types.
  const std::pair<const char*, std::pair<ItemFn, NumFn>> prices[] = {
      {"Refining", {facilities::RefiningLvUpCostItem, facilities::RefiningLvUpCostNum}},
      {"Machining", {facilities::MachiningLvUpCostItem, facilities::MachiningLvUpCostNum}},
      {"Computer", {facilities::ComputerLvUpCostItem, facilities::ComputerLvUpCostNum}},
      {"Field", {facilities::FieldLvUpCostItem, facilities::FieldLvUpCostNum}},
  };
  for (const auto& [kind, fns] : prices) {
    // Copied into plain locals so that the lambdas can capture them by value; the handlers outlive
    // this function and its price array.
    ItemFn item = fns.first;
    NumFn num = fns.second;
    ops.Add(std::string("Machining.") + kind + "LvUpCostItem",
            [item](OpCall& c) { return Json(item(c.s.data, c.Int(0))); });
    ops.Add(std::string("Machining.") + kind + "LvUpCostNum",
            [num](OpCall& c) { return Json(num(c.s.data, c.Int(0))); });
  }
  ops.Add("Planet.星球数据",
          [](OpCall& c) { return PlanetJson(facilities::星球数据(c.s.data, c.Int(0))); });
  ops.Add("Planet.CollectLvUpCostItem",
          [](OpCall& c) { return Json(facilities::CollectLvUpCostItem(c.s.data, c.Int(0))); });
  ops.Add("Planet.CollectLvUpCostNum",
          [](OpCall& c) { return Json(facilities::CollectLvUpCostNum(c.s.data, c.Int(0))); });
}

// The item catalogue and the stock panel.
void AddItemOperations(Operations& ops) {
  // The name lookups and RawUseE need only the ID, while HaveItemNum and 解锁判定 also read the state
  // record.
  ops.Add("Item.RawName", [](OpCall& c) { return Json(std::string(core::RawName(c.Int(0)))); });
  ops.Add("Item.MaterialName",
          [](OpCall& c) { return Json(std::string(core::MaterialName(c.Int(0)))); });
  ops.Add("Item.ItemName", [](OpCall& c) { return Json(std::string(core::ItemName(c.Int(0)))); });
  ops.Add("Item.RecordName",
          [](OpCall& c) { return Json(std::string(core::RecordName(c.Int(0)))); });
  ops.Add("Item.HumanName", [](OpCall& c) { return Json(std::string(core::HumanName(c.Int(0)))); });
  ops.Add("Item.HaveItemNum",
          [](OpCall& c) { return Json(core::HaveItemNum(c.s.data, c.Int(0))); });
  ops.Add("Item.解锁判定", [](OpCall& c) { return Json(core::解锁判定(c.s.data, c.Int(0))); });
  ops.Add("Item.RawUseE", [](OpCall& c) { return Json(core::RawUseE(c.Int(0))); });

  // From here on the calls go to the screen's Item controller instead of free functions over the
  // tables.
  ops.Add("Item.GetItemImg", [](OpCall& c) { return Json(c.s.item.GetItemImg(c.Int(0))); });
  ops.Add("Item.计算产量", [](OpCall& c) { return Json(c.s.item.计算产量(c.Int(0))); });
  ops.Add("Item.计算消耗", [](OpCall& c) { return Json(c.s.item.计算消耗(c.Int(0))); });
  Void1(ops, "Item.输出产量", &GameScreen::item, &core::Item::输出产量);
  Void0(ops, "Item.计算产量All", &GameScreen::item, &core::Item::计算产量All);
  Void1(ops, "Item.Build计算产量", &GameScreen::item, &core::Item::Build计算产量);
  Void0(ops, "Item.ShowRawNum", &GameScreen::item, &core::Item::ShowRawNum);
  Void1(ops, "Item.SelectItemType", &GameScreen::item, &core::Item::SelectItemType);
  ops.Add("Item.ItemType", [](OpCall& c) { return Json(c.s.item.ItemType); });
  // Resolves its argument with ExplainedItem, as Item.Explain does, so both accept an ID or a name
  // and refuse the same items. This one leaves the answer to the controller and returns an empty
  // result.
  ops.Add("Item.为什么", [](OpCall& c) {
    c.s.item.为什么(ExplainedItem(c));
    return Json();
  });
  // Returns the explanation as data. It is built from the record, the main controller and the two
  // memory figures of exe as they are at the call.
  ops.Add("Item.Explain", [](OpCall& c) {
    return ExplanationJson(core::Explain(c.s.data, c.s.main, ExplainedItem(c),
                                         {c.s.exe.MemoryMax, c.s.exe.UseMemory}));
  });
}

// The rate computation, the production step and the stock arithmetic.
void AddProductionOperations(Operations& ops) {
  // Grow0 recomputes the derived figures only while GrowNeedSet is raised; this operation forces
  // it at once.
  Void0(ops, "Main.GrowSet", &GameScreen::main, &core::Main::GrowSet);
  // Not registered through Void1 because the argument is optional. Grow0 ignores the count, so
  // passing 5 still runs one step, though text that is no integer is an error. Unlike
  // Main.TimeShiKe, this neither uses up ADBuff nor advances TickCount.
  ops.Add("Main.Grow0", [](OpCall& c) {
    c.s.main.Grow0(c.args.empty() ? 1 : c.Int(0));
    return Json();
  });
  // Takes two arguments, an int and an amount that may be fractional. The function is handed only
  // the state record, so Item.ShowRawNum is the call that brings the stock counters up to date.
  ops.Add("Main.消耗材料", [](OpCall& c) {
    core::消耗材料(c.s.data, c.Int(0), c.Double(1));
    return Json();
  });
  ops.Add("Main.判定材料充足",
          [](OpCall& c) { return Json(core::判定材料充足(c.s.data, c.Int(0))); });
  ops.Add("Main.计算可生产次数",
          [](OpCall& c) { return Json(core::计算可生产次数(c.s.data, c.Int(0))); });
}

}  // namespace

// The groups share no names, so their order is free; a name repeated in a later group would
// replace the earlier handler.
void RegisterEconomyOperations(Operations& ops) {
  AddTableOperations(ops);
  AddItemOperations(ops);
  AddProductionOperations(ops);
}

}  // namespace game
