/*
 * Explains what produces and consumes one item. Explain walks collectors, factory slots, power
 * plants and the Bit income, and appends a row for each contribution, with its rate, the factors
 * behind its figure and the inputs it lacks. Nothing is simulated: the figures come ready from
 * MainFigures, while the factors are listed again here, so a change to the rate rules has to be
 * repeated in this code. GlobalLimits runs last because it gathers the limits of the finished
 * rows. FactorProduct multiplies a row's factors back together, and ItemIdByName and
 * ExplainableItem settle which item IDs can be asked about.
 */
#include "rules/explain.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "rules/factory_kinds.h"
#include "rules/number_text.h"
#include "rules/production_plan.h"
#include "rules/production_stats.h"
#include "rules/rate_computation.h"
#include "tables/formula_table.h"
#include "tables/item_catalog.h"
#include "tables/planet_table.h"

namespace core {
namespace {

// What the player calls each factory kind and its multiplier, in the order of kFactoryKinds.
struct KindWords {
  const char* facility;
  const char* multiplier;
};
// The size follows kFactoryKinds by itself, but a kind added there without a pair here would leave
// null pointers, which the string building below cannot take.
constexpr std::array<KindWords, kFactoryKinds.size()> kKindWords{{
    {"冶炼厂", "冶练倍率"},
    {"加工厂", "加工倍率"},
    {"演算室", "演算倍率"},
    {"牧场", "牧场倍率"},
}};

// The hydrogen a cycle's by-product adds (the production step's amounts).
constexpr int kRawHydrogen = 5;
constexpr double kGrapheneHydrogen = 2000, kGrapheneHydrogenHuman56 = 20000;
constexpr double kElectrolysisHydrogen = 2500;

std::string Number(double v) {
  char buf[32];
  ShortestRoundTrip(v, buf);
  return buf;
}

std::string Where(const char* facility, int slot) {
  // The inner sum makes a std::string first; facility + " " alone would add two pointers and not
  // compile.
  return facility + (" " + std::to_string(slot));
}

// The four partial factors and the global multiplier, in the order the kind's multiplier is
// their product; the truth view names the partial factors 硅基, 野望, 二足兽, 程序.
ExplainFactor KindMultiplier(const MainFigures& m, const KindFigures& f, const char* name) {
  // The value is the multiplier already computed, and the five entries are its breakdown.
  // FactorProduct reads the value alone, so the parts are not counted twice.
  return {name,
          m.*f.multiplier,
          false,
          {{"硅基加成", m.*f.b1, false, {}},
           {"野望加成", m.*f.b2, false, {}},
           {"二足兽加成", m.*f.b3, false, {}},
           {"程序加成", m.*f.bexe, false, {}},
           {"全局倍率", m.全局倍率, false, {}}}};
}

// The overclock multiplier O of the rate computation.
double OverclockFactor(const GameData& d) { return 2 + 0.1 * d.ScienceBit[12]; }

ExplainLimit InputLimit(int id, double stock) {
  return {"input", "缺少输入：" + std::string(RawName(id)) + "（库存 " + Number(stock) + "）", id,
          stock};
}

// Each input of the formula that the stocks cannot pay for one cycle.
void MissingInputs(const GameData& d, const facilities::FormulaRow& f, ExplainSlot& s) {
  const std::array<std::pair<int, double>, 3> inputs{
      {{f.In1ID, f.In1Num}, {f.In2ID, f.In2Num}, {f.In3ID, f.In3Num}}};
  for (const auto& [id, num] : inputs) {
    // An ID below 1 marks an input the formula does not use. A stock exactly equal to the need
    // still pays for a cycle, so it is not reported.
    if (id < 1) continue;
    const double have = HaveItemNum(d, id);
    if (have < num) s.limits.push_back(InputLimit(id, have));
  }
}

void Collectors(const GameData& d, const MainFigures& m, int item, Explanation& e) {
  if (item < 1 || item > m.RawMax) return;
  // Overclocking goes to the lowest slots first: a count of 3 covers slots 1 to 3, which is why it
  // is compared with i below.
  const int overclock = CollectOverclockCount(d);
  for (int i = 1; i <= m.BuildMax; ++i) {
    // Only these slots add to the raw's growth (the rate computation's own test).
    if (d.CollectLv[i] < 1 || d.CollectTG[i] <= 0) continue;
    const facilities::CollectTarget t = facilities::DecodeTarget(d, d.CollectTG[i]);
    if (t.Raw != item) continue;
    ExplainSlot s;
    s.kind = "Collect";
    s.where =
        Where("采集器", i) + "（" + std::string(facilities::星球数据(d, t.Planet).Name) + "）";
    s.slot = i;
    s.figure = s.perTick = m.CollectGrow[i];
    s.factors.push_back(KindMultiplier(m, kCollectFigures, "采集倍率"));
    // Level 1 gives the flat 5, not 5.5; the half point per level counts from level 2, which gives
    // 6.
    s.factors.push_back({"等级", d.CollectLv[i] < 2 ? 5.0 : 5.0 + 0.5 * d.CollectLv[i], false, {}});
    if (overclock >= i) s.factors.push_back({"超频", OverclockFactor(d), false, {}});
    // The division is done in float and then widened, so an efficiency of 30 gives about
    // 0.30000001 and not the double 0.3.
    s.factors.push_back(
        {"星球效率", static_cast<double>(static_cast<float>(t.Efficiency) / 100.0f), false, {}});
    if (t.Raw >= 9) s.factors.push_back({"高级原料减半", 0.5, false, {}});
    if (PowerShortage(m) == 1) s.factors.push_back({"电力减半", 0.5, false, {}});
    e.slots.push_back(std::move(s));
  }
}

// A factory slot that makes the item, uses it, or both (one row each).
void FactorySlot(const GameData& d, const MainFigures& m, std::size_t kind, int i, int item,
                 Explanation& e) {
  const FactoryKindInfo& k = kFactoryKinds[kind];
  const int fid = (d.*k.tg)[i];
  if ((d.*k.lv)[i] < 1 || fid < 1) return;
  const facilities::FormulaRow f = facilities::配方数据(d, fid);
  const double w = (m.*k.work)[i];
  double use = 0;
  // Work divided by Hard is the number of cycles per tick: work 20, Hard 100 and 5 units per cycle
  // use 1 per tick. The three tests are separate so that an item filling two inputs is summed.
  if (f.In1ID == item) use += f.In1Num * w / f.Hard;
  if (f.In2ID == item) use += f.In2Num * w / f.Hard;
  if (f.In3ID == item) use += f.In3Num * w / f.Hard;
  const bool makes = f.OutID == item;
  const bool uses = f.In1ID == item || f.In2ID == item || f.In3ID == item;
  const ByProduct by = ByProductOf(k.kind, fid);
  double byProduct = 0;
  // Hydrogen from graphene needs program 10 to run at exactly level 1, and ScienceHuman[56] then
  // raises the amount from 2000 to 20000 per cycle.
  if (item == kRawHydrogen && by == ByProduct::Graphene && d.ExeLvUse[10] == 1) {
    byProduct = d.ScienceHuman[56] >= 1 ? kGrapheneHydrogenHuman56 : kGrapheneHydrogen;
  } else if (item == kRawHydrogen && by == ByProduct::Electrolysis && d.BuildLv[19] >= 1) {
    byProduct = kElectrolysisHydrogen;
  }
  if (!makes && !uses && byProduct == 0) return;

  const auto& words = kKindWords[kind];
  ExplainSlot s;
  s.kind = k.name;
  s.where = Where(words.facility, i) + "（" + std::string(f.Name) + "）";
  s.slot = i;
  s.formula = fid;
  s.figure = w;
  s.hard = (m.*k.hard)[i];
  const int level = (d.*k.lv)[i];
  s.factors.push_back(KindMultiplier(m, k.figures, words.multiplier));
  // As with collectors, level 1 adds nothing: it gives 10, while level 2 gives 12.
  s.factors.push_back({"等级", level < 2 ? 10.0 : level + 10.0, false, {}});
  if (OverclockCount(d, k.program, k.overclockTier) >= i) {
    s.factors.push_back({"超频", OverclockFactor(d), false, {}});
  }
  // The rounding belongs after the last factor before the power cut, which is the overclock if the
  // slot has one and the level otherwise. The flag is therefore set on whichever was pushed last.
  s.factors.back().floorAfter = true;
  if (PowerShortage(m) == 1) s.factors.push_back({"电力减半", 0.5, true, {}});
  // The limits must be filled in before add copies s, so that every row of this slot carries them.
  MissingInputs(d, f, s);

  const double hard = f.Hard > 0 ? f.Hard : 0;
  // One slot can yield up to three rows, for its output, its by-product and its use of the item,
  // so each call works on its own copy of s.
  const auto add = [&](bool rowMakes, double perTick, const char* suffix) {
    ExplainSlot r = s;
    r.makes = rowMakes;
    // A Hard of 0 would have made the division infinite or NaN; such a row reports 0 instead.
    r.perTick = hard > 0 ? perTick : 0;
    if (suffix != nullptr) {
      r.byProduct = true;
      r.where += suffix;
    }
    e.slots.push_back(std::move(r));
  };
  if (makes) add(true, w * f.OutNum / f.Hard, nullptr);
  if (byProduct > 0) add(true, w * byProduct / f.Hard, " 副产品");
  if (uses) add(false, use, nullptr);
}

void PowerPlants(const GameData& d, const MainFigures& m, int item, Explanation& e) {
  for (int i = 1; i <= m.BuildMax; ++i) {
    const int mode = d.ElectricTG[i];
    if (d.ElectricLv[i] < 1 || mode < 2 || mode > 6 || PlantFuelItem(mode) != item) continue;
    ExplainSlot s;
    s.kind = "Electric";
    s.where = Where("电厂", i);
    s.slot = i;
    s.makes = false;
    s.formula = mode;
    // One unit is loaded at FuelMax and replaced when its counter falls below 0.
    s.figure = m.FuelMax;
    // The counter runs from FuelMax down through 0, so one unit lasts FuelMax + 1 ticks: a FuelMax
    // of 99 burns 0.01 per tick.
    s.perTick = 1.0 / (m.FuelMax + 1.0);
    s.factors.push_back({"燃料时长", static_cast<double>(m.FuelMax), false, {}});
    // Out of fuel with none in stock: the plant gives the solar output until a unit comes.
    if (d.ElectricProgress[i] < 0 && HaveItemNum(d, item) < 1) {
      s.limits.push_back(InputLimit(item, HaveItemNum(d, item)));
    }
    e.slots.push_back(std::move(s));
  }
}

void Bits(const MainFigures& m, int item, Explanation& e) {
  if (item != kBitId || m.BitGrow < 1) return;
  ExplainSlot s;
  s.kind = "Bit";
  s.where = "位元产量";
  s.figure = s.perTick = m.BitGrow;
  s.factors.push_back({"位元产量", static_cast<double>(m.BitGrow), false, {}});
  e.slots.push_back(std::move(s));
}

void GlobalLimits(const GameData& d, const MainFigures& m, const MemoryBudget& memory,
                  Explanation& e) {
  for (const ExplainSlot& s : e.slots) {
    for (const ExplainLimit& l : s.limits) {
      // The text holds the item's name and stock, so several slots short of the same input share a
      // single line.
      const bool seen = std::any_of(e.limits.begin(), e.limits.end(),
                                    [&](const ExplainLimit& x) { return x.text == l.text; });
      if (!seen) e.limits.push_back(l);
    }
  }
  // The full stop is tested first, so at most one power line appears. Power, land and memory
  // limits are listed for whatever item is asked about; the Bit cap only for Bit.
  if (m.电力停产) {
    e.limits.push_back({"power", "电力不足：停产", 0, 0});
  } else if (PowerShortage(m) == 1) {
    e.limits.push_back({"power", "电力不足：产量减半", 0, 0});
  }
  if (m.Land >= m.LandMax) e.limits.push_back({"land", "用地已满", 0, 0});
  // At the cap the production step cuts every Bit income back.
  if (e.item == kBitId && m.BitMax > 0 && d.Bit >= m.BitMax) {
    e.limits.push_back({"bit", "位元已达上限", 0, 0});
  }
  // No program can run a level higher.
  if (memory.max > 0 && memory.used >= memory.max) {
    e.limits.push_back({"memory", "内存已满", 0, 0});
  }
}

}  // namespace

bool ExplainableItem(int id) {
  if (id == kBitId || id == kYabouId) return true;
  return id >= 1 && RawName(id) != kUndefinedName;
}

int ItemIdByName(const std::string& name) {
  if (name == "位元") return kBitId;
  if (name == "野望") return kYabouId;
  for (const auto& [base, last] :
       std::array<std::pair<int, int>, 5>{{{0, kLastRaw},
                                           {kMaterialBase, kLastMaterial},
                                           {kItemBase, kLastItem},
                                           {kRecordBase, kLastRecord},
                                           {kHumanBase, kLastHuman}}}) {
    for (int i = 1; i <= last; ++i) {
      // The second test keeps the catalogue's placeholder for undefined items from matching when
      // it is itself passed as the name. The first match in range order wins, and 0 means not
      // found.
      if (RawName(base + i) == name && ExplainableItem(base + i)) return base + i;
    }
  }
  return 0;
}

Explanation Explain(const GameData& d, const MainFigures& m, int item, const MemoryBudget& memory) {
  Explanation e;
  e.item = item;
  e.name = item == kBitId ? "位元" : item == kYabouId ? "野望" : std::string(RawName(item));
  e.stock = HaveItemNum(d, item);
  // Bit takes its output straight from BitGrow, the same figure the row added by Bits shows.
  e.output = item == kBitId ? m.BitGrow : 计算产量(d, m, item);
  e.use = 计算消耗(d, m, item);
  Collectors(d, m, item, e);
  // Slot by slot, the kinds in production order, as the statistics count them.
  for (std::size_t k = 0; k < kFactoryKinds.size(); ++k) {
    // Slots count from 1, and BuildMax is included.
    for (int i = 1; i <= m.BuildMax; ++i) FactorySlot(d, m, k, i, item, e);
  }
  PowerPlants(d, m, item, e);
  Bits(m, item, e);
  GlobalLimits(d, m, memory, e);
  return e;
}

double FactorProduct(const std::vector<ExplainFactor>& factors) {
  double v = 1;
  for (const ExplainFactor& f : factors) {
    v *= f.value;
    // Rounding happens in list order: 1.3 × 12 is 15.6 and becomes 15, then the power cut gives
    // 7.5 and becomes 7. An empty list returns 1.
    if (f.floorAfter) v = std::floor(v);
  }
  return v;
}

}  // namespace core
