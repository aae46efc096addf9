/*
 * Plays the game through a script runner with a fixed greedy policy and reports how long each
 * round takes to reach the rollback science. Simulate parses the arguments, then alternates Play,
 * which runs until that science is researched or the round's hours are used up, with Rollback,
 * which ends the round. At each step Decide reads the live game data and issues script commands,
 * and the clock then advances by kDecisionTicks. Unexpected replies collect in errors without
 * stopping play. Each recorded hour goes to timeline and to onHour, through which Simulate writes
 * the table and CSV rows.
 */
#include "simulator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <utility>

#include "rules/factory_kinds.h"
#include "rules/rate_computation.h"
#include "tables/factory_prices.h"
#include "tables/formula_table.h"
#include "tables/item_catalog.h"
#include "tables/planet_table.h"
#include "tables/science_table.h"

namespace sim {

using core::GameData;

// The goal is tested before each decision and once more after the last step, so a goal reached
// exactly at the limit still counts. False means the limit came first.
bool GreedyPlayer::Play(int64_t limit, const std::function<bool(const GameData&)>& done) {
  while (ticks < limit) {
    if (done(d())) return true;
    Decide();
    Expect("tick " + std::to_string(kDecisionTicks), "");
    ticks += kDecisionTicks;
    if (ticks % 3600 == 0) Record();
  }
  return done(d());
}

// The gain is read while the menu is open, before the two clicks that confirm the restart.
int64_t GreedyPlayer::Rollback() {
  Call("ReStart.ShowReStartMenu");
  const int64_t gain = s().reStart.GetYabou;
  Expect("click ReStartAsk", "");
  Expect("click ReStartYes", "");
  return gain;
}

void GreedyPlayer::Start() {
  Expect("newgame", "");
  Expect("click SkipButton", "");
}

// These accessors ask the runner afresh at each use, so a value read after a command is the state
// that command left.
GameData& GreedyPlayer::d() { return runner_.game().Data(); }
game::GameScreen& GreedyPlayer::s() { return runner_.game().Screen(); }
core::Main& GreedyPlayer::m() { return s().main; }

// For commands whose reply may vary: only a reply containing "error" is kept, together with the
// line that caused it. Play goes on either way, and Simulate reports the list at the end.
void GreedyPlayer::Call(const std::string& op) {
  const std::string line = "call " + op;
  const std::string out = runner_.RunLine(line);
  if (out.find("error") != std::string::npos) errors.push_back(line + ": " + out);
}

// Stricter than Call: the reply must equal the expected text exactly.
void GreedyPlayer::Expect(const std::string& line, const std::string& out) {
  const std::string got = runner_.RunLine(line);
  if (got != out) errors.push_back(line + ": " + got);
}

double GreedyPlayer::Stock(int id) { return core::HaveItemNum(d(), id); }

void GreedyPlayer::Record() {
  auto sum = [](const core::DoubleArray& a) {
    double s = 0;
    // Each stock is rounded down before adding, so two items at 0.9 count as 0, not 1.8.
    for (double v : a) s += std::floor(v);
    return s;
  };
  int sciences = 0;
  for (int v : d().ScienceSi) sciences += v;
  for (int v : d().ScienceSi1) sciences += v;
  // The values are matched to the fields of Hour by position, so the two orders must change
  // together.
  const Hour h{ticks / 3600,      d().Round,     d().GameStage,  sciences,
               lastScience,       d().Yabou,     d().Bit,        sum(d().Raw),
               sum(d().Material), sum(d().Item), sum(d().Record)};
  timeline.push_back(h);
  if (onHour) onHour(h);
}

bool GreedyPlayer::Researchable(int id) {
  const progression::ScienceRow r = progression::科学数据(d(), id);
  return r.Unlocked && r.CostNum1 > 0;
}

// Buys the first affordable science in list order, then searches again from the start, because a
// purchase changes the stock and may change what is unlocked. The 40 passes bound the loop even if
// a purchase fails and the science stays affordable.
void GreedyPlayer::Research() {
  std::vector<int> ids;
  for (int id = 1; id <= progression::ScienceMax; ++id) ids.push_back(id);
  // The 9000 and 8000 ranges join from the second round on, behind the ordinary sciences, so they
  // are bought only when none of those is affordable.
  if (d().Round >= 2) {
    for (int id = 9000; id <= progression::YabouMax; ++id) ids.push_back(id);
    for (int id = 8000; id <= progression::BitMax; ++id) ids.push_back(id);
  }
  for (int guard = 0; guard < 40; ++guard) {
    bool bought = false;
    for (int id : ids) {
      if (!Researchable(id) || !s().science.ScienceCostOK(id)) continue;
      Call("Science.ScienceLvUp " + std::to_string(id));
      if (id < 1000) lastScience = id;
      bought = true;
      break;
    }
    if (!bought) break;
  }
}

// The formula that makes an item fastest, among those offered; 0 for none.
int GreedyPlayer::BestFormula(int item) {
  int best = 0;
  double rate = 0;
  for (facilities::FactoryKind k :
       {facilities::FactoryKind::Refining, facilities::FactoryKind::Machining,
        facilities::FactoryKind::Computing, facilities::FactoryKind::Ranch}) {
    for (int f = facilities::FirstFormulaId(k); f <= facilities::LastFormulaId(k); ++f) {
      if (!facilities::配方已解锁(d(), f)) continue;
      const facilities::FormulaRow row = facilities::配方数据(d(), f);
      if (row.OutID != item || row.Hard <= 0) continue;
      // Output per unit of Hard: 2 items at Hard 10 give 0.2 and beat 1 item at Hard 8, which
      // gives 0.125. On a tie the formula met first stays. A formula with no output never wins, so
      // callers may divide by the OutNum of the result.
      const double r = row.OutNum / row.Hard;
      if (r > rate) best = f, rate = r;
    }
  }
  return best;
}

// What the researchable sciences lack, expanded through the formulas down to raw materials.
std::map<int, double> GreedyPlayer::Deficits() {
  std::map<int, double> need, deficit;
  for (int id = 1; id <= progression::ScienceMax; ++id) {
    if (!Researchable(id)) continue;
    const progression::ScienceRow r = progression::科学数据(d(), id);
    if (r.CostID1 > 0) need[r.CostID1] += r.CostNum1;
    if (r.CostID2 > 0) need[r.CostID2] += r.CostNum2;
  }
  // Higher IDs are made from lower ones, so one pass from the top reaches the raw materials.
  for (auto it = need.rbegin(); it != need.rend(); ++it) {
    // Every demand on this item came from a science or from a higher ID already visited, so the
    // sum is complete and the stock is subtracted just once.
    const int id = it->first;
    const double want = it->second - Stock(id);
    if (want <= 0) continue;
    deficit[id] = want;
    if (id < 1000) continue;
    const int f = BestFormula(id);
    if (f == 0) continue;
    const facilities::FormulaRow row = facilities::配方数据(d(), f);
    // Only whole cycles can be run: a lack of 25 at 10 per cycle takes 3 cycles, and an input of 4
    // per cycle then adds 12 to its own need.
    const double cycles = std::ceil(want / row.OutNum);
    const std::pair<int, double> inputs[] = {
        {row.In1ID, row.In1Num}, {row.In2ID, row.In2Num}, {row.In3ID, row.In3Num}};
    for (auto [in, num] : inputs) {
      // Inserting into the map while walking it backwards is fine, as map iterators stay valid.
      // The new key must be below id, though, or the walk would already have passed it.
      if (in > 0 && in < id) need[in] += cycles * num;
    }
  }
  return deficit;
}

// A formula whose every input covers one cycle now: one that waits only holds land and power.
bool GreedyPlayer::Runnable(const facilities::FormulaRow& row) {
  const std::pair<int, double> inputs[] = {
      {row.In1ID, row.In1Num}, {row.In2ID, row.In2Num}, {row.In3ID, row.In3Num}};
  for (auto [in, num] : inputs) {
    if (in > 0 && Stock(in) < num) return false;
  }
  // A formula without a first input is not counted as runnable, even though the loop found nothing
  // missing.
  return row.In1ID > 0;
}

// The first command picks the slot and the second gives it the formula, so they must stay together
// in this order. Callers pass formula 0 to idle the slot. The words follow the order of
// core::kFactoryKinds, whose index k is.
void GreedyPlayer::SetFormula(int k, int slot, int formula) {
  static const char* kWords[4] = {"Refining", "Machining", "Computer", "Field"};
  Call(std::string("Machining.Set") + kWords[k] + "Formula " + std::to_string(slot));
  Call(std::string("Machining.") + kWords[k] + "FormulaIsSet " + std::to_string(formula));
}
void GreedyPlayer::LevelUp(int k, int slot) {
  static const char* kWords[4] = {"Refining", "Machining", "Computer", "Field"};
  Call(std::string("Machining.") + kWords[k] + "LvUp " + std::to_string(slot));
}
bool GreedyPlayer::Short() { return core::PowerShortage(m()) != 0; }
int GreedyPlayer::FreeLand() { return m().LandMax - m().Land; }

// Gives mode 1 to owned plants that have none. Free land is read again for every slot, so the loop
// stops starting plants as soon as the land is used up.
void GreedyPlayer::Plants() {
  for (int i = 1; i <= 25; ++i) {
    if (d().ElectricLv[i] < 1 || d().ElectricTG[i] != 0 || FreeLand() <= 0) continue;
    Call("Electric.SetElectricMode " + std::to_string(i));
    Call("Electric.ElectricModeIsSet 1");
  }
}

// Works in three steps: list the runnable formulas whose output is short, share the available
// slots among them by work, then move slots to match. Slots already on a wanted formula are left
// untouched, so their work is not interrupted.
void GreedyPlayer::Factories(const std::map<int, double>& deficit) {
  struct Pick {
    int kind, formula;
    double work;
  };
  std::vector<Pick> candidates;
  int slots[4] = {};
  for (int k = 0; k < 4; ++k) {
    const core::FactoryKindInfo& info = core::kFactoryKinds[static_cast<size_t>(k)];
    for (int i = 1; i <= 25; ++i) slots[k] += (d().*info.lv)[static_cast<size_t>(i)] >= 1;
    for (int f = facilities::FirstFormulaId(info.kind); f <= facilities::LastFormulaId(info.kind);
         ++f) {
      if (!facilities::配方已解锁(d(), f)) continue;
      const facilities::FormulaRow row = facilities::配方数据(d(), f);
      auto it = deficit.find(row.OutID);
      if (it == deficit.end() || row.OutNum <= 0 || !Runnable(row)) continue;
      // Work is the cycles needed times the Hard of one cycle: a lack of 30 at 2 per cycle and
      // Hard 5 gives 75.
      candidates.push_back({k, f, it->second / row.OutNum * row.Hard});
    }
  }
  // Land for factories: what they hold now plus what is free.
  int held = 0;
  for (const core::FactoryKindInfo& info : core::kFactoryKinds) {
    for (int i = 1; i <= 25; ++i) {
      held += (d().*info.lv)[static_cast<size_t>(i)] >= 1 &&
              (d().*info.tg)[static_cast<size_t>(i)] >= 1;
    }
  }
  const int budget = held + FreeLand();
  std::map<std::pair<int, int>, int> desired;
  int taken[4] = {};
  // Hands out one factory at a time to the formula with the most work per factory, counting the
  // one about to be added. With work 90 and 40 and three factories, the first gets one (90), then
  // a second (45 against 40), and the other formula gets the third (40 against 30).
  for (int n = 0; n < budget; ++n) {
    const Pick* best = nullptr;
    double score = 0;
    for (const Pick& p : candidates) {
      if (taken[p.kind] >= slots[p.kind]) continue;
      const double s = p.work / (1 + desired[{p.kind, p.formula}]);
      if (s > score) best = &p, score = s;
    }
    if (!best) break;
    desired[{best->kind, best->formula}] += 1;
    taken[best->kind] += 1;
  }
  // Slots already on a desired formula keep it; the others take what is left, land permitting.
  std::vector<std::pair<int, int>> loose;  // (kind, slot) not on a desired formula
  for (int k = 0; k < 4; ++k) {
    const core::FactoryKindInfo& info = core::kFactoryKinds[static_cast<size_t>(k)];
    for (int i = 1; i <= 25; ++i) {
      if ((d().*info.lv)[static_cast<size_t>(i)] < 1) continue;
      // Looking up a formula nobody wants adds an entry with count 0, which the loop below skips.
      int& left = desired[{k, (d().*info.tg)[static_cast<size_t>(i)]}];
      if ((d().*info.tg)[static_cast<size_t>(i)] >= 1 && left > 0) {
        --left;
      } else {
        loose.push_back({k, i});
      }
    }
  }
  // The map is ordered by kind and then formula, so when land or power runs out the lower kinds
  // have been served first.
  for (auto& [key, count] : desired) {
    while (count > 0) {
      // clang 14 cannot capture a structured binding: the kind goes in by value.
      const auto slot = std::find_if(loose.begin(), loose.end(),
                                     [kind = key.first](const auto& l) { return l.first == kind; });
      if (slot == loose.end()) break;
      // Kind and slot number are copied here because the erase below invalidates the iterator.
      const auto [k, i] = *slot;
      const core::FactoryKindInfo& info = core::kFactoryKinds[static_cast<size_t>(k)];
      if ((d().*info.tg)[static_cast<size_t>(i)] == 0 && FreeLand() <= 0) {
        // Free a slot that makes nothing wanted; it stays loose, now idle.
        const auto spare = std::find_if(loose.begin(), loose.end(), [&](const auto& l) {
          const core::FactoryKindInfo& o = core::kFactoryKinds[static_cast<size_t>(l.first)];
          return (d().*o.tg)[static_cast<size_t>(l.second)] >= 1;
        });
        if (spare == loose.end()) break;
        SetFormula(spare->first, spare->second, 0);
        // Tries the same formula again with the freed land. Each retry idles one more loose slot,
        // and the search ends once no loose slot is working.
        continue;
      }
      loose.erase(slot);
      SetFormula(k, i, key.second);
      --count;
      // The factory that caused the shortage is idled again and the whole pass ends, leaving the
      // remaining wishes for a later decision.
      if (Short()) {
        SetFormula(k, i, 0);
        return;
      }
    }
  }
}

// Facilities that make nothing wanted give their power and land back: collectors on raw
// materials in stock, factories waiting on a formula whose output is not short or whose inputs
// are missing.
void GreedyPlayer::Release(const std::map<int, double>& deficit) {
  for (int i = 1; i <= 25; ++i) {
    if (d().CollectLv[i] < 1 || d().CollectTG[i] <= 0) continue;
    if (deficit.count(facilities::DecodeTarget(d(), d().CollectTG[i]).Raw)) continue;
    Call("Planet.RawSelectOpen " + std::to_string(i));
    Call("Planet.RawStop");
  }
  for (int k = 0; k < 4; ++k) {
    const core::FactoryKindInfo& info = core::kFactoryKinds[static_cast<size_t>(k)];
    for (int i = 1; i <= 25; ++i) {
      const int f = (d().*info.tg)[static_cast<size_t>(i)];
      // A slot with progress on its current cycle is left alone, so the inputs of a started cycle
      // are not given up.
      if ((d().*info.lv)[static_cast<size_t>(i)] < 1 || f < 1 ||
          (d().*info.progress)[static_cast<size_t>(i)] != 0) {
        continue;
      }
      const facilities::FormulaRow row = facilities::配方数据(d(), f);
      if (!deficit.count(row.OutID) || !Runnable(row)) SetFormula(k, i, 0);
    }
  }
}

// Assigns each owned collector to the site whose raw is most wanted, sharing collectors between
// raws by counting how many each one already has.
void GreedyPlayer::Collectors(const std::map<int, double>& deficit) {
  struct Site {
    int planet, slot, raw, efficiency;
  };
  std::vector<Site> sites;
  for (int p = 1; p <= facilities::kPlanetCount; ++p) {
    if (!facilities::PlanetListed(d(), p)) continue;
    const facilities::PlanetRow row = facilities::星球数据(d(), p);
    for (int k = 1; k <= 4; ++k) {
      const int raw = facilities::SlotRaw(row, k);
      if (raw > 0 && !facilities::RawNeedsScience(d(), raw)) {
        sites.push_back({p, k, raw, facilities::SlotEfficiency(row, k)});
      }
    }
  }
  auto taken = [&](const Site& s) {
    for (int i = 1; i <= 25; ++i) {
      // A target is stored as planet times 10 plus slot, so planet 3, slot 2 is 32. The live
      // targets are read, so a site given away earlier in this loop is seen as taken.
      if (d().CollectTG[i] == s.planet * 10 + s.slot) return true;
    }
    return false;
  };
  std::map<int, int> on;  // collectors per raw
  for (int i = 1; i <= 25; ++i) {
    if (d().CollectLv[i] >= 1 && d().CollectTG[i] > 0) {
      on[facilities::DecodeTarget(d(), d().CollectTG[i]).Raw] += 1;
    }
  }
  bool powerLeft = true;
  for (int i = 1; i <= 25; ++i) {
    // After a shortage no idle collector is started, but working ones may still move to a better
    // site.
    if (d().CollectLv[i] < 1 || (!powerLeft && d().CollectTG[i] == 0)) continue;
    const int current =
        d().CollectTG[i] > 0 ? facilities::DecodeTarget(d(), d().CollectTG[i]).Raw : 0;
    // The most wanted raw per collector on it, if it beats the current one.
    const Site* best = nullptr;
    // The collector itself is included in on[current], so the divisor is at least 1. An idle
    // collector starts at -1, below any site's score.
    double score = current > 0 && deficit.count(current) ? deficit.at(current) / on[current]
                                                         : (current > 0 ? 0 : -1);
    for (const Site& s : sites) {
      if (taken(s) || s.raw == current) continue;
      auto it = deficit.find(s.raw);
      const double want = it == deficit.end() ? 0 : it->second;
      const double sc = want / (1 + on[s.raw]) * s.efficiency / 100.0;
      // A working collector moves only for more than 1.5 times its score, which keeps it from
      // switching back and forth over small changes. With 300 lacking and 3 collectors it scores
      // 100; a raw lacking 400 with 1 collector at efficiency 80 scores 400 / 2 * 0.8 = 160 and
      // wins. An idle one takes even a site scoring 0.
      if (sc > score * 1.5 || (current == 0 && sc >= score)) best = &s, score = sc;
    }
    if (!best) continue;
    if (current > 0) on[current] -= 1;
    // The collector is chosen first, since the planet, slot and stop commands carry no collector
    // number.
    Call("Planet.RawSelectOpen " + std::to_string(i));
    Call("Planet.PlanetIsSelect " + std::to_string(best->planet));
    Call("Planet.RawIsSelect " + std::to_string(best->slot));
    on[best->raw] += 1;
    if (Short()) {
      Call("Planet.RawSelectOpen " + std::to_string(i));
      Call("Planet.RawStop");
      on[best->raw] -= 1;
      powerLeft = false;
    }
  }
}

void GreedyPlayer::LevelUps(const std::map<int, double>& deficit) {
  // A level-up may use only items the sciences do not lack. The stock is read anew for each slot,
  // so earlier level-ups in the same pass are accounted for.
  auto spare = [&](int item, double num) {
    return num > 0 && !deficit.count(item) && Stock(item) >= num;
  };
  for (int i = 1; i <= 25; ++i) {
    const int lv = d().CollectLv[i];
    if (lv >= 1 &&
        spare(facilities::CollectLvUpCostItem(d(), lv), facilities::CollectLvUpCostNum(d(), lv))) {
      Call("Planet.CollectLvUp " + std::to_string(i));
    }
  }
  for (int k = 0; k < 4; ++k) {
    const core::FactoryKindInfo& info = core::kFactoryKinds[static_cast<size_t>(k)];
    for (int i = 1; i <= 25; ++i) {
      const int lv = (d().*info.lv)[static_cast<size_t>(i)];
      if (lv < 1) continue;
      const facilities::LvUpPrice p = facilities::FactoryLvUpCost(info.kind, d(), lv);
      if (spare(p.Item, p.Num)) LevelUp(k, i);
    }
  }
}

// The order matters: research spends stock first, so the deficits describe what is still missing.
// Plants come before the consumers of power, and Release frees land and power before collectors
// and factories are assigned. Level-ups come last.
void GreedyPlayer::Decide() {
  Research();
  const std::map<int, double> deficit = Deficits();
  Plants();
  Release(deficit);
  Collectors(deficit);
  Factories(deficit);
  LevelUps(deficit);
}

// Simulate passes this to Play as the goal of a round; one level is enough.
bool RollbackResearched(const GameData& d) { return d.ScienceSi[27] >= 1; }

// [SECTION] The timeline as a table and as CSV: one row per column, so both always agree.

namespace {

// Exactly one of whole and amount must be set, because Cell calls amount whenever whole is null.
struct Column {
  const char* title;  // table header
  const char* csv;    // CSV header
  int width;
  int64_t (*whole)(const GreedyPlayer::Hour&);  // set for counts
  double (*amount)(const GreedyPlayer::Hour&);  // set for stock sums
};

using H = GreedyPlayer::Hour;
// A lambda converts to these function pointers only if its return type matches exactly, which is
// why the int fields spell out int64_t. A new column needs just a row here.
const Column kColumns[] = {
    {"hour", "hour", 5, [](const H& h) { return h.hour; }, nullptr},
    {"round", "round", 5, [](const H& h) -> int64_t { return h.round; }, nullptr},
    {"stage", "stage", 5, [](const H& h) -> int64_t { return h.stage; }, nullptr},
    {"Si levels", "si_levels", 9, [](const H& h) -> int64_t { return h.sciences; }, nullptr},
    {"last Si", "last_science", 7, [](const H& h) -> int64_t { return h.lastScience; }, nullptr},
    {"Yabou", "yabou", 7, [](const H& h) { return h.yabou; }, nullptr},
    {"Bit", "bit", 7, [](const H& h) { return h.bit; }, nullptr},
    {"raw", "raw", 9, nullptr, [](const H& h) { return h.raw; }},
    {"material", "material", 9, nullptr, [](const H& h) { return h.material; }},
    {"item", "item", 9, nullptr, [](const H& h) { return h.item; }},
    {"record", "record", 9, nullptr, [](const H& h) { return h.record; }},
};

std::string Cell(const Column& c, const H& h, bool csv) {
  // Room for the longest values: 20 characters for a 64-bit integer and 24 for a double with 17
  // digits.
  char cell[40];
  if (c.whole) {
    std::snprintf(cell, sizeof cell, "%*lld", csv ? 0 : c.width,
                  static_cast<long long>(c.whole(h)));
  } else {
    // CSV keeps every digit; the table three, enough to read a trend.
    if (csv) {
      // Seventeen significant digits let a reader get the identical double back, while the table
      // shows 1234567 as 1.23e+06.
      std::snprintf(cell, sizeof cell, "%.17g", c.amount(h));
    } else {
      std::snprintf(cell, sizeof cell, "%*.3g", c.width, c.amount(h));
    }
  }
  return cell;
}

}  // namespace

// Uses the same widths and two-space gap as TableRow, so the titles stand above their values.
std::string GreedyPlayer::TableHeader() {
  std::string line;
  char cell[40];
  for (const Column& c : kColumns) {
    std::snprintf(cell, sizeof cell, "%*s", c.width, c.title);
    line += (line.empty() ? "" : "  ") + std::string(cell);
  }
  return line;
}

std::string GreedyPlayer::TableRow(const Hour& h) {
  std::string line;
  for (const Column& c : kColumns) line += (line.empty() ? "" : "  ") + Cell(c, h, false);
  return line;
}

std::string GreedyPlayer::CsvHeader() {
  std::string line;
  for (const Column& c : kColumns) line += (line.empty() ? "" : ",") + std::string(c.csv);
  return line;
}

std::string GreedyPlayer::CsvRow(const Hour& h) {
  std::string line;
  for (const Column& c : kColumns) line += (line.empty() ? "" : ",") + Cell(c, h, true);
  return line;
}

// [SECTION] The tool

namespace {

constexpr const char* kUsage = "usage: idleship simulate [--hours N] [--rounds N] [--csv FILE]\n";

struct Options {
  int64_t hours = 200;  // per round: a round that takes longer ends the run
  int64_t rounds = 2;
  std::string csv;
};

// A whole number in [1, max], the whole argument; false otherwise.
bool WholeNumber(const std::string& text, int64_t max, int64_t& value) {
  const char* end = text.data() + text.size();
  // from_chars accepts no leading space or plus sign and reports overflow. Comparing ptr with the
  // end rejects trailing text such as "12h". The value may already be overwritten when the
  // function returns false.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && value >= 1 && value <= max;
}

// The options, or an error message in `error`.
bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  struct Limit {
    const char* name;
    int64_t max;
    int64_t Options::*field;
  };
  // Bounds keep the tick count far from overflow and a typo from running for days.
  const Limit limits[] = {{"--hours", 100000, &Options::hours},
                          {"--rounds", 1000, &Options::rounds}};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Checked before any ++i below, so reading the value stays inside the list. A last argument
    // that is no known option falls through to the "unknown argument" message instead.
    if (i + 1 >= args.size() && (a == "--hours" || a == "--rounds" || a == "--csv")) {
      error = a + " needs a value";
      return false;
    }
    if (a == "--csv") {
      o.csv = args[++i];
      if (o.csv.empty()) {
        error = "--csv needs a file name";
        return false;
      }
      continue;
    }
    const Limit* l = std::find_if(std::begin(limits), std::end(limits),
                                  [&](const Limit& x) { return a == x.name; });
    if (l == std::end(limits)) {
      error = "unknown argument " + a;
      return false;
    }
    // Steps over the value so the loop does not take it for an option. When an option is repeated,
    // the last value holds.
    const std::string& v = args[++i];
    if (!WholeNumber(v, l->max, o.*l->field)) {
      error = a + " needs a whole number from 1 to " + std::to_string(l->max) + ", not " + v;
      return false;
    }
  }
  return true;
}

}  // namespace

int Simulate(const std::vector<std::string>& args, game::ScriptRunner& runner, std::ostream& out,
             std::ostream& err) {
  Options o;
  std::string error;
  if (!ParseOptions(args, o, error)) {
    err << error << "\n" << kUsage;
    return 2;
  }
  // The file is opened first so a bad path fails before hours of play, and rows are written as
  // they come so an interrupted run keeps what it played.
  std::ofstream csv;
  if (!o.csv.empty()) {
    // Opening empties a file that already exists.
    csv.open(o.csv);
    if (!csv) {
      err << "cannot write " << o.csv << "\n";
      return 1;
    }
    csv << GreedyPlayer::CsvHeader() << "\n";
  }

  GreedyPlayer player(runner);
  player.Start();
  out << GreedyPlayer::TableHeader() << "\n";
  player.onHour = [&](const GreedyPlayer::Hour& h) {
    out << GreedyPlayer::TableRow(h) << "\n";
    if (csv.is_open()) csv << GreedyPlayer::CsvRow(h) << "\n";
  };
  int status = 0;
  for (int64_t round = 1; round <= o.rounds; ++round) {
    const int64_t start = player.ticks;
    // Ticks run on across rounds, so the limit is counted from this round's start: with 200 hours,
    // a round starting at tick 500000 may play until 1220000.
    if (!player.Play(start + o.hours * 3600, RollbackResearched)) {
      out << "round " << round << " did not reach 事务回滚 in " << o.hours << " h\n";
      // A round that misses its goal ends the run without a rollback, but errors are still
      // reported and the CSV is still closed below.
      status = 1;
      break;
    }
    const int64_t took = player.ticks - start;
    const int64_t gain = player.Rollback();
    int yabouLevels = 0;
    for (int v : runner.game().Data().ScienceYabou) yabouLevels += v;
    // For example, 9000 ticks print as 2 h 30 min; leftover seconds are dropped, and the exact
    // tick count follows.
    out << "round " << round << " reached 事务回滚 after " << took / 3600 << " h "
        << took % 3600 / 60 << " min (" << took << " ticks) with " << yabouLevels
        << " Yabou science levels; the rollback pays " << gain << " Yabou\n";
  }
  // Runner errors make the exit status 1 even when every round reached its goal, because the
  // timings then rest on commands that did not work as expected.
  if (!player.errors.empty()) {
    for (const std::string& e : player.errors) err << "runner error: " << e << "\n";
    status = 1;
  }
  if (csv.is_open()) {
    // Closing flushes the buffered rows, so a write failure such as a full disk may show only now;
    // the stream is tested after the close for that reason.
    csv.close();
    if (!csv) {
      err << "writing " << o.csv << " failed\n";
      status = 1;
    }
  }
  return status;
}

}  // namespace sim
