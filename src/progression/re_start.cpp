/*
 * Previews and carries out a rollback, which trades the current run's progress for Yabou.
 * ShowReStartMenu computes the gain and leaves it in GetYabou; DoReStart pays out that stored
 * figure without computing it again. DoReStart then clears the run, hands out the starting
 * facilities and has the main controller recompute, in an order that matters.
 */
#include "progression/re_start.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "rules/yabou_price.h"
#include "scene/show_num.h"
#include "tables/formula_row.h"
#include "tables/item_catalog.h"
#include "tables/landmark_table.h"
#include "tables/planet_table.h"
#include "tables/program_table.h"
#include "tables/science_table.h"

namespace progression {
namespace {

using core::Add32;
using core::Mul32;

// Reads an entry; 0 past the end of an array that a loaded save made shorter.
using core::At;

using ui::Str;

template <class T>
void Fill(std::vector<T>& a, size_t from, size_t to) {
  // Both ends are clamped to the array's size, so a shorter array is cleared as far as it goes.
  // The end index is exclusive.
  std::fill(a.begin() + static_cast<std::ptrdiff_t>(std::min(from, a.size())),
            a.begin() + static_cast<std::ptrdiff_t>(std::min(to, a.size())), T{});
}

template <class T>
void Clear(std::vector<T>& a) {
  std::fill(a.begin(), a.end(), T{});
}

}  // namespace

// [SECTION] Controller

void ReStart::ShowReStartMenu() {
  scene_.SetVisible(ReStartMenu, true);
  const RunYabou r = ComputeRunYabou(gameData, [this](double x) { return useHelp.ShowNum(x); });
  GetYabou = r.yabou;
  scene_.SetText(数据统计, r.text);
  scene_.SetText(YabouNum, "+" + Str(GetYabou));
}

void ReStart::DoReStart() {
  // The hook runs before anything changes, so it still sees the finished run.
  if (BeforeReStart) BeforeReStart();
  core::GameData& d = gameData;
  d.ADRound = 0;
  d.Round += 1;

  // Clearing zeroes the entries but keeps each array's length.
  for (core::DoubleArray* a :
       {&d.Raw, &d.Material, &d.Item, &d.Human, &d.RecordMax, &d.RefiningProgress,
        &d.MachiningProgress, &d.ComputerProgress, &d.ElectricProgress, &d.FieldProgress}) {
    Clear(*a);
  }
  for (core::IntArray* a :
       {&d.CollectLv, &d.RefiningLv, &d.MachiningLv, &d.ComputerLv, &d.ElectricLv, &d.FieldLv,
        &d.CollectTG, &d.RefiningTG, &d.MachiningTG, &d.ComputerTG, &d.ElectricTG, &d.FieldTG,
        &d.ScienceSi, &d.ScienceSi1, &d.ScienceHuman, &d.BuildLv}) {
    Clear(*a);
  }
  // The crystals (80, 81) keep their stock; their running totals went with RecordMax.
  Fill(d.Record, 0, 80);

  d.RoundTime = 0;
  d.Yabou += GetYabou;
  // Zeroed once paid, so a second call without a new preview adds nothing.
  GetYabou = 0;

  useMain.RollbackViews();

  // Starting facilities: two of each, one more per level of the spare-equipment sciences, at the
  // level the head-start science gives. Slots beyond the facility count do not exist.
  const int init = StartLevel(d);
  const auto start = [&](core::IntArray& lv, int spare) {
    // Slot 0 is not filled, hence size minus 1. A spare level of 3 asks for 5 facilities, but a
    // BuildMax of 4 leaves slots 1 to 4.
    const int n = std::min({spare + 2, useMain.BuildMax, static_cast<int>(lv.size()) - 1});
    for (int i = 1; i <= n; ++i) lv[static_cast<size_t>(i)] = init;
  };
  start(d.CollectLv, At(d.ScienceYabou, 6));
  start(d.RefiningLv, At(d.ScienceYabou, 7));
  start(d.MachiningLv, At(d.ScienceYabou, 8));
  d.shape.Changed();

  // Has to come after the clearing of Item above, which would wipe it out.
  if (d.Item.size() > 2) d.Item[2] += 20;

  core::MainPort& m = useMain;
  // Only RawGrow's length is tested, so the other per-slot arrays must be at least as long.
  for (int i = 1; i <= m.BuildMax && i < static_cast<int>(m.RawGrow.size()); ++i) {
    const size_t s = static_cast<size_t>(i);
    m.RawGrow[s] = m.CollectGrow[s] = 0;
    m.RefiningHard[s] = m.MachiningHard[s] = m.ComputerHard[s] = m.FieldHard[s] = 0;
    m.RefiningWork[s] = m.MachiningWork[s] = m.ComputerWork[s] = m.FieldWork[s] = 0;
    m.RawElectric[s] = m.RefiningElectric[s] = m.MachiningElectric[s] = 0;
    m.ComputerElectric[s] = m.GetElectric[s] = m.FieldElectric[s] = 0;
    m.ElectricChange[s] = false;
  }

  scene_.SetVisible(ReStartMenu, false);
  scene_.SetVisible(ReStartOK, false);
  m.SelectMenu(core::kTabCollect);
  // Comes last, once the starting levels are in place and the old per-slot figures are gone.
  m.GrowSet();
}

}  // namespace progression
