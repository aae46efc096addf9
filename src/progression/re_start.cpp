#include "progression/re_start.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "scene/show_num.h"
#include "tables/formula_table.h"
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

// Sum of every entry in 32-bit arithmetic that wraps instead of overflowing.
int32_t Sum32(const core::IntArray& a) {
  uint32_t s = 0;
  for (int32_t v : a) s += static_cast<uint32_t>(v);
  return static_cast<int32_t>(s);
}

using ui::Str;

template <class T>
void Fill(std::vector<T>& a, size_t from, size_t to) {
  std::fill(a.begin() + static_cast<std::ptrdiff_t>(std::min(from, a.size())),
            a.begin() + static_cast<std::ptrdiff_t>(std::min(to, a.size())), T{});
}

template <class T>
void Clear(std::vector<T>& a) {
  std::fill(a.begin(), a.end(), T{});
}

}  // namespace

// [SECTION] Yabou of a run

int64_t RecordYabou(double x) {
  const double v = std::floor(std::log(x) / std::log(10.0));
  if (!(v > -1e18)) return 0;  // not a number
  if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(v);
}

RunYabou ComputeRunYabou(const core::GameData& d, const ui::Help& help) {
  RunYabou r;
  std::string& t = r.text;
  int64_t& y = r.yabou;
  t = "数据总产量\n";
  for (int k = 1; k <= 7; ++k) {
    const double x = At(d.RecordMax, k);
    if (x < 1) continue;
    if (x >= 10) y += RecordYabou(x);
    t += std::string(core::RecordName(k)) + " " + help.ShowNum(x) + "\n";
  }

  int32_t s = Add32(Sum32(d.ScienceSi), Sum32(d.ScienceSi1));
  t += "硅基科技 " + Str(s) + "\n";
  if (d.GameStage > 12) {
    const int32_t h = Sum32(d.ScienceHuman);
    t += "二足兽科技 " + Str(h) + "\n";
    s = Add32(s, h);
  }
  if (d.GameStage > 11) {
    const int32_t b = Sum32(d.BuildLv);
    t += "地标 " + Str(b) + "\n";
    s = Add32(s, Add32(b, b));
  }
  y += s / 20;

  int64_t o = 0;
  if (At(d.ScienceSi, 53) > 0) o += 1;
  if (At(d.ScienceSi, 58) >= 2) o += 1;
  o += At(d.BuildLv, 0);
  y += o;
  if (o > 0) t += "其他 +" + Str(o) + "\n";

  if (d.ADRound > 0) {
    const int64_t p = std::min<int64_t>(d.ADRound, 5) * 5;
    const int64_t bonus = p * y / 100;
    y += bonus;
    t += "广告加成 +" + Str(bonus) + "(" + Str(p) + "%)\n";
  }
  if (d.Round == 1) {
    y = 5;
    t += "首次重启固定获得5野望\n";
  }
  if (d.LeaveBuff < 0) {
    y = 0;
    t += "超时空能量低于0，无法获得野望\n";
  }
  if (At(d.ScienceSi, 27) <= 0) y = 0;
  return r;
}

// [SECTION] Controller

void ReStart::ShowReStartMenu() {
  scene_.SetVisible(ReStartMenu, true);
  const RunYabou r = ComputeRunYabou(gameData, useHelp);
  GetYabou = r.yabou;
  scene_.SetText(数据统计, r.text);
  scene_.SetText(YabouNum, "+" + Str(GetYabou));
}

void ReStart::DoReStart() {
  core::GameData& d = gameData;
  d.ADRound = 0;
  d.Round += 1;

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
  GetYabou = 0;

  useMain.RollbackViews();

  // Starting facilities: two of each, one more per level of the spare-equipment sciences, at the
  // level the head-start science gives. Slots beyond the facility count do not exist.
  const int init = StartLevel(d);
  const auto start = [&](core::IntArray& lv, int spare) {
    const int n = std::min({spare + 2, useMain.BuildMax, static_cast<int>(lv.size()) - 1});
    for (int i = 1; i <= n; ++i) lv[static_cast<size_t>(i)] = init;
  };
  start(d.CollectLv, At(d.ScienceYabou, 6));
  start(d.RefiningLv, At(d.ScienceYabou, 7));
  start(d.MachiningLv, At(d.ScienceYabou, 8));

  if (d.Item.size() > 2) d.Item[2] += 20;

  core::MainPort& m = useMain;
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
  m.GrowSet();
}

}  // namespace progression
