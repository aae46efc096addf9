#include "progression/science.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>

#include "rules/production_step.h"
#include "tables/item_catalog.h"
#include "tables/science_gate.h"
#include "tables/science_table.h"

namespace progression {
namespace {

// Formula rows redrawn when a science is completed for the first time.
struct FormulaRefresh {
  int science;
  std::initializer_list<int> formulas;
};
const FormulaRefresh kFormulaRefresh[] = {
    {55, {1, 5, 10}},
    {117, {1, 5, 10}},
    {56, {2, 3}},
    {118, {2, 3}},
    {57, {1002, 1003, 1004}},
    {58, {1001, 1005}},
    {68, {1007}},
    {119, {2001, 2002}},
    {137, {16}},
    {1013, {4}},
    {1051, {4}},
    {1014, {6, 7}},
    {1061, {6, 7}},
    {1026, {8}},
    {1027, {9}},
    {1028, {1006}},
    {1029, {1008}},
    {1032, {3001}},
    {1033, {3002, 3003}},
    {1034, {11}},
    {1041, {3004}},
    {1046, {12}},
    {1047, {1012}},
    {1048, {1002, 1003}},
    {1049, {1004}},
    {1052, {13}},
    {1053, {1005}},
    {1054, {2003}},
    {1055, {3005}},
    {1056, {14}},
    {1057, {1013}},
    {1058, {15}},
    {1059, {2004}},
    {1060, {3006}},
    {1062, {17}},
    {1063, {1014}},
    {1064, {2005}},
};

// Story milestones in the order they are checked: the science, the stage it needs to be below
// (or at most, when orEqual), the new stage, its tutorial (0 = none) and how many programs from
// program 0 on it makes usable (max level 1).
struct Milestone {
  int science;
  int stage;
  bool orEqual;
  int newStage;
  int tutorial;
  int firstPrograms = 0;
};
constexpr Milestone kMilestones[] = {
    {8, 5, false, 5, 5},       {5, 6, false, 6, 6},     {11, 6, true, 7, 7},
    {17, 7, true, 8, 8},       {27, 8, true, 9, 9},     {9000, 9, true, 10, 10},
    {45, 10, true, 11, 11, 5}, {60, 12, false, 12, 12}, {76, 12, true, 13, 13},
    {93, 13, true, 14, 14},    {100, 14, true, 15, 0},  {115, 15, true, 16, 0},
    {139, 16, true, 17, 0},
};

// The first facilities a science brings with its first level: slots 1..count plus one per level
// of its spare-facility Yabou science, each at the start level.
struct FirstFacilities {
  int science;
  core::IntArray core::GameData::*levels;
  int count;
  int spareScience;
};
const FirstFacilities kFirstFacilities[] = {
    {5, &core::GameData::ElectricLv, 1, 9010},   // 发电厂, 电力备用设备
    {11, &core::GameData::ComputerLv, 1, 9009},  // 演算机构, 演算备用设备
    {76, &core::GameData::FieldLv, 2, 9019},     // 二足兽养殖, 畜牧备用设备
};

// One more facility for each new level from `from` on, while `needs` holds (the spare-facility
// sciences add a facility only once its kind exists).
struct FacilityUnlock {
  int science;
  int from;
  void (Science::*unlock)();
  ScienceGate needs = gate::kAlways;
};
const FacilityUnlock kFacilityUnlocks[] = {
    {5, 2, &Science::解锁新电厂},
    {11, 2, &Science::解锁新演算室},
    {8, 1, &Science::解锁新采集器},
    {19, 1, &Science::解锁新采集器},
    {9006, 1, &Science::解锁新采集器},
    {9, 1, &Science::解锁新冶炼厂},
    {20, 1, &Science::解锁新冶炼厂},
    {9007, 1, &Science::解锁新冶炼厂},
    {10, 1, &Science::解锁新加工厂},
    {21, 1, &Science::解锁新加工厂},
    {9008, 1, &Science::解锁新加工厂},
    {34, 1, &Science::解锁新电厂},
    {1000, 1, &Science::解锁新牧场},
    {9009, 1, &Science::解锁新演算室, gate::Si(11)},
    {9010, 1, &Science::解锁新电厂, gate::Si(5)},
    {9019, 1, &Science::解锁新牧场, gate::Si(76)},
};

// A program a science makes usable (max level 1) at one new level (0: every level), if the
// program's max level is still 0, or 0 or below when orBelow.
struct ProgramOpening {
  int science;
  int level;
  int program;
  bool orBelow = false;
};
constexpr ProgramOpening kProgramOpenings[] = {
    // 氢键回收
    {67, 0, 10, true},
    // 超频程序, one program per level
    {8007, 1, 6},
    {8007, 2, 7},
    {8007, 3, 8},
    {8007, 4, 9},
    {8007, 5, 12},
};

// The parameterless operations a button may name for SwitchScience.
struct Switchable {
  std::string_view name;
  void (Science::*op)();
};
const Switchable kSwitchable[] = {
    {"ShowScienceMenu", &Science::ShowScienceMenu},
    {"ShowHumanScienceMenu", &Science::ShowHumanScienceMenu},
    {"ShowYabouScienceMenu", &Science::ShowYabouScienceMenu},
    {"硅基ScrollToTop", &Science::硅基ScrollToTop},
    {"硅基ScrollToBottom", &Science::硅基ScrollToBottom},
    {"AllScienceMaxSet", &Science::AllScienceMaxSet},
    {"ScienceAuto", &Science::ScienceAuto},
    {"BuildAllScienceGrid", &Science::BuildAllScienceGrid},
    {"解锁新采集器", &Science::解锁新采集器},
    {"解锁新冶炼厂", &Science::解锁新冶炼厂},
    {"解锁新加工厂", &Science::解锁新加工厂},
    {"解锁新演算室", &Science::解锁新演算室},
    {"解锁新牧场", &Science::解锁新牧场},
    {"解锁新电厂", &Science::解锁新电厂},
};

}  // namespace

// [SECTION] Research

bool Science::CostMet(int ID, double reserve) const {
  return core::PriceCovered(gameData, 科学数据(gameData, ID).Price(), reserve);
}

bool Science::ScienceCostOK(int ID) const { return CostMet(ID, 0); }

bool Science::可升级(int i) const { return CostMet(i, gameData.AutoSetScience[0]); }

void Science::ScienceLvUp(int ID) {
  int* level = ScienceLevelPtr(gameData, ID);
  // A saved level at the top of its field cannot rise (a Bit or Yabou science past its maximum
  // still passes the cost test).
  if (!level || *level == std::numeric_limits<int>::max()) return;
  const ScienceRow r = 科学数据(gameData, ID);
  if (!core::PriceCovered(gameData, r.Price())) return;
  core::PayPrice(gameData, r.Price());
  *level += 1;
  const int n = *level;
  // An automatic pass redraws the shown trees once at its end instead.
  ShowResearched(ID, !batching_);
  useMain.GrowNeedSet = true;
  ApplyResearchEffects(ID, n);
  useMain.MenuUnlock();
}

void Science::ApplyResearchEffects(int ID, int n) {
  core::GameData& d = gameData;
  if (n == 1) {
    for (const FirstFacilities& f : kFirstFacilities) {
      if (f.science != ID) continue;
      core::IntArray& levels = d.*f.levels;
      const int64_t last = int64_t{ScienceLevel(d, f.spareScience)} + f.count;
      const int start = StartLevel(d);
      for (size_t i = 1; static_cast<int64_t>(i) <= last && i < 100 && i < levels.size(); ++i)
        levels[i] = start;
      d.shape.Changed();
    }
  }
  for (const FacilityUnlock& u : kFacilityUnlocks) {
    if (u.science == ID && n >= u.from && Holds(d, u.needs)) (this->*u.unlock)();
  }
  for (const ProgramOpening& p : kProgramOpenings) {
    if (p.science != ID || (p.level != 0 && p.level != n)) continue;
    int32_t& max = d.ExeLvMax[static_cast<size_t>(p.program)];
    if (max == 0 || (p.orBelow && max < 0)) max = 1;
  }
  if (n == 1) {
    for (const FormulaRefresh& f : kFormulaRefresh) {
      if (f.science != ID) continue;
      for (int formula : f.formulas) useMachining.SetNewFormula(formula);
    }
  }
  for (const Milestone& m : kMilestones) {
    if (m.science != ID) continue;
    const bool holds = m.orEqual ? d.GameStage <= m.stage : d.GameStage < m.stage;
    if (!holds) continue;
    d.GameStage = m.newStage;
    for (size_t p = 0; p < static_cast<size_t>(m.firstPrograms); ++p) d.ExeLvMax[p] = 1;
    if (m.tutorial > 0) useStory.Teach(m.tutorial, 0);
  }
}

void Science::ScienceAuto() {
  if (useMain.FastForwarding() || PanelOpen()) return;
  // 64-bit bounds: the saved level and the saved setting may be anything their fields hold.
  int64_t x = 20 * int64_t{gameData.ScienceYabou[24]};
  const double limit = gameData.AutoSetScience[1];
  if (limit < static_cast<double>(x))
    x = limit <= -1 ? -1 : static_cast<int64_t>(std::min(limit, 199.0));
  bool si = false, human = false;
  batching_ = true;
  for (int id = 0; id <= x && id <= 199; ++id) {
    const int lv = ScienceLevel(gameData, id);
    if (lv > 0 && lv < SiMaxLv[static_cast<size_t>(id)] && 可升级(id)) {
      ScienceLvUp(id);
      si = true;
    }
  }
  const int64_t y = 20 * int64_t{gameData.ScienceYabou[25]};
  for (int i = 0; i <= y && 1000 + i <= 1099; ++i) {
    const int id = 1000 + i;
    const int lv = ScienceLevel(gameData, id);
    if (lv > 0 && lv < HumanMaxLv[static_cast<size_t>(i)] && 可升级(id)) {
      ScienceLvUp(id);
      human = true;
    }
  }
  batching_ = false;
  ShowAfterPass(si, human);
}

void Science::SiMaxSet(int ID) { SiMaxLv[static_cast<size_t>(ID)] = 科学数据(gameData, ID).MaxLv; }
void Science::HumanMaxSet(int ID) {
  HumanMaxLv[static_cast<size_t>(ID - 1000)] = 科学数据(gameData, ID).MaxLv;
}
void Science::BitMaxSet(int ID) {
  BitMaxLv[static_cast<size_t>(ID - 8000)] = 科学数据(gameData, ID).MaxLv;
}
void Science::YabouMaxSet(int ID) {
  YabouMaxLv[static_cast<size_t>(ID - 9000)] = 科学数据(gameData, ID).MaxLv;
}

void Science::AllScienceMaxSet() {
  for (int id = 1; id <= ScienceMax; ++id) SiMaxSet(id);
  for (int id = 1000; id <= HumanScienceMax; ++id) HumanMaxSet(id);
  for (int id = 8000; id <= BitMax; ++id) BitMaxSet(id);
  for (int id = 9000; id <= YabouMax; ++id) YabouMaxSet(id);
}

void Science::UnlockIn(core::IntArray& levels, int value) {
  for (size_t i = 1; i < 100 && i < levels.size(); ++i) {
    if (levels[i] == 0) {
      levels[i] = value;
      gameData.shape.Changed();
      return;
    }
  }
}

void Science::解锁新采集器() { UnlockIn(gameData.CollectLv, StartLevel(gameData)); }
void Science::解锁新冶炼厂() { UnlockIn(gameData.RefiningLv, StartLevel(gameData)); }
void Science::解锁新加工厂() { UnlockIn(gameData.MachiningLv, StartLevel(gameData)); }
void Science::解锁新演算室() { UnlockIn(gameData.ComputerLv, StartLevel(gameData)); }
void Science::解锁新牧场() { UnlockIn(gameData.FieldLv, StartLevel(gameData)); }
void Science::解锁新电厂() { UnlockIn(gameData.ElectricLv, 1); }

void Science::SwitchScience(std::string_view Name) {
  const std::string name =
      ui::WithoutClone(Name.empty() ? std::string_view(scene_.LastPressedName()) : Name);
  for (const auto& [opName, op] : kSwitchable) {
    if (name == opName) {
      (this->*op)();
      return;
    }
  }
}

}  // namespace progression
