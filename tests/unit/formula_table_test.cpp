/*
 * Checks how a formula id and a GameData together yield a row of inputs, output and work, and
 * whether the formula is on offer. Owned sciences open formulas and switch rows to larger batches,
 * landmark 19 lowers the work of two formulas, and the records at 80 and 81 raise the work of the
 * crystals. Tests build a state, look rows up by id and compare them with literals or with the
 * rows of a fresh record. The last ones cover FormulaRowIs and FormulaInputsOf, on which cached
 * rows depend and which have to notice whatever moves a row.
 */
#include "tables/formula_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using core::GameData;
using facilities::FactoryKind;
using facilities::FormulaRow;
using facilities::配方已解锁;
using facilities::配方数据;

// AllFormulaIds walks this list, so a kind left out of it would drop out of every test that loops
// over the ids. None is absent because it has no formulas.
constexpr FactoryKind kKinds[] = {FactoryKind::Refining, FactoryKind::Machining,
                                  FactoryKind::Computing, FactoryKind::Ranch};

// Collects the ids kind by kind, with both ends of each range included: 23 + 22 + 11 + 12 = 68
// ids. FamiliesCoverTheirIdRanges compares the size with kFormulaCount, so a gap here does not go
// unnoticed.
std::vector<int> AllFormulaIds() {
  std::vector<int> ids;
  for (FactoryKind k : kKinds) {
    for (int id = facilities::FirstFormulaId(k); id <= facilities::LastFormulaId(k); ++id) {
      ids.push_back(id);
    }
  }
  return ids;
}

// Sets the three trees that open formulas and switch batch stages, and keeps their lengths.
// ScienceBit, ScienceYabou, BuildLv and RecordMax stay at their defaults, so tests that need the
// landmark or the crystal records set them afterwards.
GameData AllSciencesAt(int level) {
  GameData d;
  for (auto* a : {&d.ScienceSi, &d.ScienceSi1, &d.ScienceHuman}) {
    for (auto& v : *a) v = level;
  }
  return d;
}

// Catalogue names of the items formulas make, by item ID.
const std::map<int, std::string_view> kItemNames = {
    {1001, "玻璃"},     {1002, "铜块"},     {1003, "铁块"},     {1004, "混凝土"},
    {1005, "硅块"},     {1006, "铅块"},     {1007, "银块"},     {1008, "火药"},
    {1009, "金块"},     {1010, "塑料"},     {1011, "钢"},       {1012, "钛块"},
    {1013, "石墨烯"},   {1014, "锆合金"},   {1015, "催化剂"},   {1016, "金刚石"},
    {1017, "铝合金"},   {1018, "砷化镓"},   {1019, "锂化物"},   {1020, "强酸"},
    {1021, "铂族金属"}, {1022, "超导体"},   {2001, "光伏板"},   {2002, "线缆"},
    {2003, "零件"},     {2004, "基板"},     {2005, "发动机"},   {2006, "电池"},
    {2007, "燃气"},     {2008, "透镜"},     {2009, "芯片"},     {2010, "燃油"},
    {2011, "推进器"},   {2012, "传感器"},   {2013, "浓缩铀"},   {2014, "结构框架"},
    {2015, "冷却剂"},   {2016, "激光器"},   {2017, "混合燃料"}, {2018, "子机"},
    {2019, "固体电池"}, {2020, "高温容器"}, {2021, "通信模块"}, {2022, "聚变燃料"},
    {3001, "磁盘"},     {3002, "光盘"},     {3003, "硬盘"},     {3004, "内存条"},
    {3005, "处理器"},   {3006, "闪存"},     {3007, "显示核心"}, {3080, "宇宙结晶"},
    {3081, "探索结晶"}, {4001, "食物"},     {4002, "日用品"},   {4003, "教学器"},
    {4004, "氨"},       {4005, "作业服"},   {4006, "乙醇"},     {4007, "药品"},
    {4008, "饰品"},     {4009, "氯气"},     {4010, "碱液"},     {4011, "运兽车"},
    {4012, "交流器"},
};

// Wider than the ranges in OutputFitsKind: ids 1 to 13 may go into a formula, but no factory kind
// delivers them.
bool IsItemId(int id) {
  return (id >= 1 && id <= 13) || (id >= 1001 && id <= 1022) || (id >= 2001 && id <= 2022) ||
         (id >= 3001 && id <= 3007) || id == 3080 || id == 3081 || (id >= 4001 && id <= 4012);
}

// The item range a factory kind delivers into.
bool OutputFitsKind(FactoryKind k, int out) {
  // None leaves the switch and ends in false, so a row whose id belongs to no kind fails the check
  // whatever its output is.
  switch (k) {
    case FactoryKind::Refining:
      return out >= 1001 && out <= 1022;
    case FactoryKind::Machining:
      return out >= 2001 && out <= 2022;
    case FactoryKind::Computing:
      return (out >= 3001 && out <= 3007) || out == 3080 || out == 3081;
    case FactoryKind::Ranch:
      return out >= 4001 && out <= 4012;
    case FactoryKind::None:
      break;
  }
  return false;
}

// Checks the rules that hold for a row in any state, without knowing its exact numbers. The
// expectations are non-fatal, so one bad row reports all its faults at once and the caller goes on
// to the next id.
void ExpectWellFormed(const FormulaRow& r, int id) {
  SCOPED_TRACE(testing::Message() << "formula " << id);
  const FactoryKind k = facilities::FormulaKindOf(id);
  EXPECT_NE(k, FactoryKind::None);
  EXPECT_FALSE(r.Name.empty());
  EXPECT_NE(r.Name, "未命名");
  EXPECT_TRUE(OutputFitsKind(k, r.OutID)) << r.OutID;
  EXPECT_GE(r.OutNum, 1);
  EXPECT_GE(r.Electric, 1);
  EXPECT_GT(r.Hard, 0);
  const std::pair<int, double> in[] = {
      {r.In1ID, r.In1Num}, {r.In2ID, r.In2Num}, {r.In3ID, r.In3Num}};
  EXPECT_NE(in[0].first, 0) << "every formula takes something";
  // Once an empty slot has been seen, a filled one after it is an error: items A, 0, C fail at C.
  // An empty slot must also have the amount 0.
  bool seenEmpty = false;
  for (const auto& [item, num] : in) {
    if (item == 0) {
      EXPECT_EQ(num, 0);
      seenEmpty = true;
    } else {
      EXPECT_FALSE(seenEmpty) << "inputs fill the slots from the first";
      EXPECT_TRUE(IsItemId(item)) << item;
      EXPECT_GT(num, 0);
      EXPECT_NE(item, r.OutID);
    }
  }
}

TEST(FormulaTable, FamiliesCoverTheirIdRanges) {
  EXPECT_EQ(facilities::FirstFormulaId(FactoryKind::Refining), 1);
  EXPECT_EQ(facilities::LastFormulaId(FactoryKind::Refining), 23);
  EXPECT_EQ(facilities::FirstFormulaId(FactoryKind::Machining), 1001);
  EXPECT_EQ(facilities::LastFormulaId(FactoryKind::Machining), 1022);
  EXPECT_EQ(facilities::FirstFormulaId(FactoryKind::Computing), 2001);
  EXPECT_EQ(facilities::LastFormulaId(FactoryKind::Computing), 2011);
  EXPECT_EQ(facilities::FirstFormulaId(FactoryKind::Ranch), 3001);
  EXPECT_EQ(facilities::LastFormulaId(FactoryKind::Ranch), 3012);
  EXPECT_EQ(AllFormulaIds().size(), static_cast<size_t>(facilities::kFormulaCount));

  // Tests both ends of each range and the ids just outside them, so a bound that is off by one
  // shows up as a wrong kind.
  const std::pair<int, FactoryKind> kBoundaries[] = {
      {0, FactoryKind::None},         {1, FactoryKind::Refining}, {23, FactoryKind::Refining},
      {24, FactoryKind::None},        {1000, FactoryKind::None},  {1001, FactoryKind::Machining},
      {1022, FactoryKind::Machining}, {1023, FactoryKind::None},  {2001, FactoryKind::Computing},
      {2011, FactoryKind::Computing}, {2012, FactoryKind::None},  {3001, FactoryKind::Ranch},
      {3012, FactoryKind::Ranch},     {3013, FactoryKind::None},  {-1, FactoryKind::None},
  };
  for (const auto& [id, kind] : kBoundaries) {
    EXPECT_EQ(facilities::FormulaKindOf(id), kind) << id;
  }
}

// Every row, in the base state and with every batch stage of the table switched on.
TEST(FormulaTable, EveryRowIsWellFormed) {
  const GameData fresh;
  // With every science owned, a formula that has two stages shows the later one, because stage 3
  // wins over stage 2.
  const GameData advanced = AllSciencesAt(1);
  for (int id : AllFormulaIds()) {
    ExpectWellFormed(配方数据(fresh, id), id);
    ExpectWellFormed(配方数据(advanced, id), id);
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(facilities::FormulaBase(id), nullptr) << id;
    EXPECT_EQ(facilities::FormulaBase(id)->ID, id);
  }
}

// The formula name is the catalogue name of its output, except for the quartz route to silicon.
TEST(FormulaTable, NamesFollowTheItemCatalogue) {
  const GameData d;
  for (int id : AllFormulaIds()) {
    const FormulaRow r = 配方数据(d, id);
    // Fatal, because at() below throws for an id the map does not hold.
    ASSERT_TRUE(kItemNames.count(r.OutID)) << id;
    // Formula 10 has a name of its own and is checked after the loop, where its output must equal
    // that of formula 5.
    if (id == 10) continue;
    EXPECT_EQ(r.Name, kItemNames.at(r.OutID)) << id;
  }
  const FormulaRow quartz = 配方数据(d, 10);
  EXPECT_EQ(quartz.Name, "硅块（石英）");
  EXPECT_EQ(quartz.OutID, 配方数据(d, 5).OutID);

  // Two pairs share name and output.
  EXPECT_EQ(配方数据(d, 2007).Name, 配方数据(d, 2008).Name);
  EXPECT_EQ(配方数据(d, 2007).OutID, 3080);
  EXPECT_EQ(配方数据(d, 2008).OutID, 3080);
  EXPECT_EQ(配方数据(d, 2010).Name, 配方数据(d, 2011).Name);
  EXPECT_EQ(配方数据(d, 2011).OutID, 3081);
}

TEST(FormulaTable, UnknownIdsGiveTheDefaultRow) {
  const GameData fresh;
  // Owns everything that alters a known row: the sciences, landmark 19 and both crystal records.
  // None of it may leak into the row of an unknown id.
  GameData everything = AllSciencesAt(5);
  everything.BuildLv[19] = 1;
  everything.RecordMax[80] = 500;
  everything.RecordMax[81] = 500;
  for (int id : {0, 24, 1000, 1023, 2012, 3013, -1, 99, 4001, 9999, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(id);
    // The two addresses differ in constness, and a braced list needs a single element type, hence
    // the cast.
    for (const GameData* d : {&fresh, static_cast<const GameData*>(&everything)}) {
      const FormulaRow r = 配方数据(*d, id);
      EXPECT_EQ(r.Name, "未命名");
      EXPECT_EQ(r.OutNum, 1);
      EXPECT_EQ(r.In1ID, 0);
      EXPECT_EQ(r.In2ID, 0);
      EXPECT_EQ(r.In3ID, 0);
      EXPECT_EQ(r.In1Num + r.In2Num + r.In3Num, 0);
      EXPECT_EQ(r.OutID, 0);
      EXPECT_EQ(r.Electric, 0);
      EXPECT_EQ(r.Hard, 0);
      EXPECT_FALSE(配方已解锁(*d, id));
    }
    EXPECT_EQ(facilities::FormulaBase(id), nullptr);
    EXPECT_EQ(facilities::FormulaKindOf(id), FactoryKind::None);
  }
}

// Rows checked field by field; they exercise every column and the unusual inputs.
TEST(FormulaTable, SelectedBaseRows) {
  // Rows pair with kIds by position: the third one, steel, belongs to id 12. The zeros after a
  // formula's last input are its empty slots.
  const FormulaRow kRows[] = {
      {"玻璃", 1, 100, 0, 0, 0, 0, 1001, 1, 1, 100},
      {"混凝土", 1, 200, 3, 200, 0, 0, 1004, 1, 1, 300},
      {"钢", 1003, 5, 6, 1000, 0, 0, 1011, 1, 2, 2000},
      {"铝合金", 12, 5000, 1012, 1, 4010, 1, 1017, 1, 5, 20000},
      {"超导体", 1012, 5, 1018, 1, 2015, 1, 1022, 1, 7, 50000},
      {"光伏板", 1001, 5, 1002, 1, 1003, 1, 2001, 1, 1, 300},
      {"浓缩铀", 10, 1500, 1014, 1, 1006, 1, 2013, 1, 3, 3000},
      {"聚变燃料", 10, 10000, 1022, 1, 2020, 1, 2022, 1, 7, 60000},
      {"宇宙结晶", 4003, 3, 4005, 3, 4007, 3, 3080, 1, 5, 10000},
      {"探索结晶", 3080, 20, 0, 0, 0, 0, 3081, 1, 8, 50000},
      {"氨", 5, 3000, 3, 1000, 0, 0, 4004, 1, 3, 3000},
      {"交流器", 4003, 1, 2021, 1, 0, 0, 4012, 1, 6, 60000},
  };
  const int kIds[] = {1, 4, 12, 18, 23, 1001, 1013, 1022, 2008, 2011, 3004, 3012};
  // A row or id added to only one of the lists stops the build here; otherwise the loop would read
  // past the end or skip the extra row.
  static_assert(std::size(kRows) == std::size(kIds));
  const GameData d;
  for (size_t i = 0; i < std::size(kIds); ++i) {
    EXPECT_EQ(配方数据(d, kIds[i]), kRows[i]) << kIds[i];
  }
}

TEST(FormulaOffer, FreshRecordOffersOnlyTheStartingFormulas) {
  const GameData d;
  std::set<int> offered;
  for (int id : AllFormulaIds()) {
    if (配方已解锁(d, id)) offered.insert(id);
  }
  // Comparing whole sets catches both a starting formula that is missing and one that is offered
  // too early.
  EXPECT_EQ(offered, (std::set<int>{1, 2, 3, 1001, 1002, 1003, 2001}));

  const GameData all = AllSciencesAt(1);
  for (int id : AllFormulaIds()) EXPECT_TRUE(配方已解锁(all, id)) << id;
}

// Each locked formula is opened by exactly one science, anywhere in the three trees.
TEST(FormulaOffer, EachFormulaHasOneOpeningScience) {
  // Tries every entry of the three trees on its own and counts those that open the formula. A
  // second opener, or none at all, makes the count differ from 1.
  for (int id : AllFormulaIds()) {
    // A starting formula is open whatever the sciences are, so each entry tried would count as an
    // opener.
    if (配方已解锁(GameData{}, id)) continue;
    int openers = 0;
    GameData d;
    for (auto member : {&GameData::ScienceSi, &GameData::ScienceSi1, &GameData::ScienceHuman}) {
      for (auto& level : d.*member) {
        level = 1;
        if (配方已解锁(d, id)) ++openers;
        // Reset before the next entry is tried; if it stayed owned, every later entry would seem
        // to open the formula too.
        level = 0;
      }
    }
    EXPECT_EQ(openers, 1) << id;
  }
}

// The member pointer names the tree and index the entry in it, so one table can mix sciences from
// all three trees.
struct OfferCase {
  int id;
  std::vector<int32_t> GameData::*tree;
  int index;
};

// Tests each opener from both sides: owning it alone is enough, and owning all the others without
// it is not.
TEST(FormulaOffer, OpeningSciences) {
  const OfferCase kCases[] = {
      {4, &GameData::ScienceSi, 9},        {5, &GameData::ScienceSi, 9},
      {10, &GameData::ScienceSi, 32},      {17, &GameData::ScienceSi, 95},
      {18, &GameData::ScienceSi1, 8},      {23, &GameData::ScienceSi1, 35},
      {1007, &GameData::ScienceSi, 16},    {1016, &GameData::ScienceSi, 96},
      {1017, &GameData::ScienceSi1, 1},    {1022, &GameData::ScienceSi1, 36},
      {2002, &GameData::ScienceSi, 18},    {2007, &GameData::ScienceSi, 93},
      {2008, &GameData::ScienceSi, 93},    {2011, &GameData::ScienceSi1, 15},
      {3001, &GameData::ScienceSi, 76},    {3002, &GameData::ScienceSi, 76},
      {3003, &GameData::ScienceHuman, 6},  {3009, &GameData::ScienceHuman, 30},
      {3010, &GameData::ScienceHuman, 31}, {3012, &GameData::ScienceHuman, 50},
  };
  for (const OfferCase& c : kCases) {
    SCOPED_TRACE(c.id);
    GameData d;
    EXPECT_FALSE(配方已解锁(d, c.id));
    (d.*c.tree)[static_cast<size_t>(c.index)] = 7;  // any level from 1 up
    EXPECT_TRUE(配方已解锁(d, c.id));
    GameData others = AllSciencesAt(1);
    (others.*c.tree)[static_cast<size_t>(c.index)] = 0;
    EXPECT_FALSE(配方已解锁(others, c.id));
  }
}

// One science level to apply to a fresh record before the lookup.
struct Setting {
  std::vector<int32_t> GameData::*tree;
  int index;
  int level;
};

// Holds only what a stage may change: the three amounts, the output count and the work. The item
// ids, name and electric value are compared with the base row instead.
struct StageCase {
  const char* what;
  int id;
  std::vector<Setting> set;
  double in1, in2, in3;
  int outNum;
  double hard;
};

TEST(FormulaStages, RowsForOwnedSciences) {
  const auto Si = &GameData::ScienceSi;
  const auto Si1 = &GameData::ScienceSi1;
  const auto Hu = &GameData::ScienceHuman;
  // A batch costs less per piece. Glass takes 100 for 1 in the base state, 1000 for 12 in stage 2
  // (about 83 each) and 10000 for 140 in stage 3 (about 71 each). Stage 3 does not require stage
  // 2, and the same index in another tree is a different science.
  const StageCase kCases[] = {
      {"base", 1, {}, 100, 0, 0, 1, 100},
      {"stage 2 at a level above 1", 1, {{Si, 55, 3}}, 1000, 0, 0, 12, 1000},
      {"stage 3 without stage 2", 1, {{Si1, 17, 1}}, 10000, 0, 0, 140, 10000},
      {"stage 3 wins over stage 2", 1, {{Si, 55, 4}, {Si1, 17, 1}}, 10000, 0, 0, 140, 10000},
      {"same index, other tree", 1, {{Si1, 55, 1}, {Hu, 55, 1}}, 100, 0, 0, 1, 100},
      {"two-input stage 2", 4, {{Hu, 13, 1}}, 2000, 2000, 0, 12, 3000},
      {"two-input stage 3", 4, {{Hu, 13, 1}, {Hu, 51, 1}}, 20000, 20000, 0, 140, 30000},
      {"Si 13 is not Human 13", 4, {{Si, 13, 1}}, 200, 200, 0, 1, 300},
      {"stage 3 of lead", 6, {{Hu, 61, 2}}, 50000, 0, 0, 140, 50000},
      {"silver", 7, {{Hu, 14, 1}}, 10000, 0, 0, 12, 10000},
      {"quartz stage 2", 10, {{Si, 55, 1}}, 4000, 0, 0, 15, 2000},
      {"quartz stage 3", 10, {{Si1, 17, 1}}, 40000, 0, 0, 180, 20000},
      {"steel keeps its iron ratio", 12, {{Hu, 46, 1}}, 50, 10000, 0, 12, 20000},
      {"diamond", 17, {{Hu, 62, 1}}, 50000, 10, 0, 12, 100000},
      {"three-input stage", 1001, {{Si, 58, 1}}, 50, 10, 10, 12, 3000},
      {"cable stage 3", 1002, {{Hu, 48, 1}}, 500, 0, 0, 140, 50000},
      {"engine stage 2 gives 6", 1005, {{Si, 58, 1}}, 12, 12, 0, 6, 5000},
      {"engine stage 3", 1005, {{Si, 58, 1}, {Hu, 53, 1}}, 200, 200, 0, 140, 100000},
      {"gas gives 10 for 7000", 1007, {{Si, 68, 1}}, 10000, 10, 0, 10, 7000},
      {"oil gives 10 for 7000", 1010, {{Si1, 1, 1}}, 5000, 10, 0, 10, 7000},
      {"uranium keeps one lead", 1013, {{Hu, 57, 1}}, 15000, 10, 1, 12, 30000},
      {"disks", 2001, {{Si1, 19, 1}}, 20, 50, 0, 12, 20000},
      {"hard disks", 2003, {{Hu, 54, 1}}, 10, 10, 50, 12, 30000},
      {"daily goods", 3002, {{Hu, 33, 1}}, 20, 10, 0, 12, 20000},
      {"teaching devices by the same science", 3003, {{Hu, 33, 1}}, 10, 10, 0, 12, 60000},
      {"ethanol takes 50 food", 3006, {{Hu, 60, 1}}, 50, 0, 0, 12, 60000},
  };
  for (const StageCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.id << ": " << c.what);
    GameData d;
    for (const Setting& s : c.set) (d.*s.tree)[static_cast<size_t>(s.index)] = s.level;
    // Looked up from an untouched record, so the fields that must not move are checked without
    // listing them in each case.
    const FormulaRow base = 配方数据(GameData{}, c.id);
    const FormulaRow r = 配方数据(d, c.id);
    EXPECT_EQ(r.In1Num, c.in1);
    EXPECT_EQ(r.In2Num, c.in2);
    EXPECT_EQ(r.In3Num, c.in3);
    EXPECT_EQ(r.OutNum, c.outNum);
    EXPECT_EQ(r.Hard, c.hard);
    EXPECT_EQ(r.Name, base.Name);
    EXPECT_EQ(r.In1ID, base.In1ID);
    EXPECT_EQ(r.In2ID, base.In2ID);
    EXPECT_EQ(r.In3ID, base.In3ID);
    EXPECT_EQ(r.OutID, base.OutID);
    EXPECT_EQ(r.Electric, base.Electric);
  }
}

// With every science owned exactly the formulas that have a batch stage change, and only in
// their amounts, output count and work.
TEST(FormulaStages, StagesChangeOnlyAmountsOfTheirFormulas) {
  // These are 41 of the 68 formulas; a formula that gains or loses a batch stage has to be added
  // or removed here.
  const std::set<int> kStaged = {1,    2,    3,    4,    5,    6,    7,    8,    9,    10,   11,
                                 12,   13,   14,   15,   16,   17,   1001, 1002, 1003, 1004, 1005,
                                 1006, 1007, 1008, 1009, 1010, 1012, 1013, 1014, 2001, 2002, 2003,
                                 2004, 2005, 3001, 3002, 3003, 3004, 3005, 3006};
  const GameData fresh;
  const GameData all = AllSciencesAt(1);
  for (int id : AllFormulaIds()) {
    SCOPED_TRACE(id);
    const FormulaRow base = 配方数据(fresh, id);
    const FormulaRow staged = 配方数据(all, id);
    // Works in both directions: a listed formula has to change, and an unlisted one has to stay
    // exactly as it was.
    EXPECT_EQ(staged != base, kStaged.count(id) == 1);
    EXPECT_EQ(staged.Name, base.Name);
    EXPECT_EQ(staged.In1ID, base.In1ID);
    EXPECT_EQ(staged.In2ID, base.In2ID);
    EXPECT_EQ(staged.In3ID, base.In3ID);
    EXPECT_EQ(staged.OutID, base.OutID);
    EXPECT_EQ(staged.Electric, base.Electric);
    // Not strictly greater, since the loop also covers formulas without a stage, whose rows stay
    // equal.
    EXPECT_GE(staged.OutNum, base.OutNum);
    EXPECT_GE(staged.Hard, base.Hard);
  }
}

TEST(FormulaStages, LandmarkLowersChlorineAndLyeWork) {
  for (int id : {3009, 3010}) {
    SCOPED_TRACE(id);
    GameData d;
    const FormulaRow before = 配方数据(d, id);
    EXPECT_EQ(before.Hard, 30000);
    // The neighbours of index 19 are built first, so a lookup that is off by one would lower the
    // work too early.
    d.BuildLv[18] = 1;
    d.BuildLv[20] = 1;
    EXPECT_EQ(配方数据(d, id).Hard, 30000) << "only landmark 19 counts";
    // Levels 1 and 3 must give the same work: it matters that the landmark is built, not how high
    // it is.
    for (int lv : {1, 3}) {
      d.BuildLv[19] = lv;
      FormulaRow after = 配方数据(d, id);
      EXPECT_EQ(after.Hard, 10000);
      // Putting the old work back lets one whole-row comparison show that nothing else changed.
      after.Hard = before.Hard;
      EXPECT_EQ(after, before) << "inputs and output stay";
    }
  }
  // The other side of the rule: with landmark 19 alone, the rest of the formulas keep their fresh
  // rows.
  GameData d;
  d.BuildLv[19] = 1;
  for (int id : AllFormulaIds()) {
    if (id == 3009 || id == 3010) continue;
    EXPECT_EQ(配方数据(d, id), 配方数据(GameData{}, id)) << id;
  }
}

// made80 and made81 go into RecordMax at those indexes; hard is the work expected for the formula.
struct CrystalCase {
  int id;
  double made80;
  double made81;
  double hard;
};

TEST(FormulaStages, CrystalWorkGrowsPerHundredMade) {
  // The work is the base times one plus the full hundreds made: 1234 gives 12 + 1 = 13, so 130000
  // from a base of 10000, while 99.5 still counts as none. Formulas 2007 and 2008 follow record
  // 80, 2010 and 2011 record 81; the cases with 5000 and 7000 fill the wrong record and must leave
  // the work at its base.
  const CrystalCase kCases[] = {
      {2007, 0, 0, 10000},    {2007, 99.5, 0, 10000},  {2007, 100, 0, 20000},
      {2007, 250, 0, 30000},  {2007, 1234, 0, 130000}, {2008, 100, 0, 20000},
      {2008, 0, 5000, 10000}, {2010, 0, 0, 50000},     {2010, 0, 99, 50000},
      {2010, 0, 100, 100000}, {2011, 0, 250, 150000},  {2011, 7000, 0, 50000},
  };
  for (const CrystalCase& c : kCases) {
    GameData d;
    d.RecordMax[80] = c.made80;
    d.RecordMax[81] = c.made81;
    EXPECT_EQ(配方数据(d, c.id).Hard, c.hard) << c.id << " " << c.made80 << " " << c.made81;
  }
  GameData d;
  // Ten full hundreds in both records would multiply the crystal work by 11, yet no other formula
  // may react.
  d.RecordMax[80] = 1000;
  d.RecordMax[81] = 1000;
  for (int id : AllFormulaIds()) {
    if (id == 2007 || id == 2008 || id == 2010 || id == 2011) continue;
    EXPECT_EQ(配方数据(d, id), 配方数据(GameData{}, id)) << id;
  }
}

// The row follows the record: a change is seen by the next call.
TEST(FormulaTable, ReadsTheLiveState) {
  GameData d;
  EXPECT_EQ(配方数据(d, 3006).OutNum, 1);
  d.ScienceHuman[60] = 1;
  EXPECT_EQ(配方数据(d, 3006).OutNum, 12);
  // Taking the science away again must bring the base row back, so the lookup may not remember an
  // earlier stage.
  d.ScienceHuman[60] = 0;
  EXPECT_EQ(配方数据(d, 3006).OutNum, 1);
}

// A record whose arrays came back shorter than usual reads the missing entries as 0.
TEST(FormulaTable, ShortArraysReadAsZero) {
  GameData d = AllSciencesAt(1);
  // Ten entries end exactly at index 9, which opens formula 4, and cut off index 14, which formula
  // 6 needs. Index 55 is gone too, but glass still reaches its 140 through ScienceSi1.
  d.ScienceSi.resize(10);
  d.ScienceHuman.clear();
  // Cuts off landmark 19, and the next line cuts off record 80, so the work of 3009 and 2007 falls
  // back to the base values.
  d.BuildLv.resize(5);
  d.RecordMax.resize(50);
  EXPECT_TRUE(配方已解锁(d, 4));   // ScienceSi[9]
  EXPECT_FALSE(配方已解锁(d, 6));  // ScienceSi[14]
  EXPECT_FALSE(配方已解锁(d, 3003));
  EXPECT_EQ(配方数据(d, 1).OutNum, 140);  // ScienceSi1[17] is still there
  EXPECT_EQ(配方数据(d, 3009).Hard, 30000);
  EXPECT_EQ(配方数据(d, 2007).Hard, 10000);
}

}  // namespace

namespace {

// FormulaRowIs lets the rate computation keep a cached row: it must hold for exactly the row
// 配方数据 gives, and fail when any one field differs, in every batch stage.
TEST(FormulaTable, RowIsMatchesTheLookupAndNothingElse) {
  // Starts from all sciences and adds the landmark and 250 crystals, so the work of 3009, 3010,
  // 2007 and 2008 differs from the other two states.
  GameData stage2 = AllSciencesAt(1);
  stage2.BuildLv[19] = 1;  // the electrolysis work
  stage2.RecordMax[80] = 250;
  const std::pair<const char*, GameData> states[] = {
      {"fresh", GameData{}}, {"first stages", AllSciencesAt(1)}, {"landmark and crystals", stage2}};
  // Each change must alter its field for whatever value the row holds: −x − 1 turns 0 into −1, and
  // 2x + 1 turns 0 into 1. The signed zero needs more than ==, because −0.0 == 0.0 is true. The
  // name change keeps the start of the text and drops its last byte, so the length has to be
  // compared as well.
  const std::pair<const char*, void (*)(FormulaRow&)> changes[] = {
      {"In1ID", [](FormulaRow& r) { r.In1ID += 1; }},
      {"In1Num", [](FormulaRow& r) { r.In1Num += 1; }},
      {"In2ID", [](FormulaRow& r) { r.In2ID += 1; }},
      {"In2Num", [](FormulaRow& r) { r.In2Num = -r.In2Num - 1; }},
      {"In3ID", [](FormulaRow& r) { r.In3ID += 1; }},
      {"In3Num", [](FormulaRow& r) { r.In3Num += 0.5; }},
      {"OutID", [](FormulaRow& r) { r.OutID += 1; }},
      {"OutNum", [](FormulaRow& r) { r.OutNum += 1; }},
      {"Electric", [](FormulaRow& r) { r.Electric += 1; }},
      {"Hard", [](FormulaRow& r) { r.Hard = r.Hard * 2 + 1; }},
      {"signed zero", [](FormulaRow& r) { r.In3Num = r.In3Num == 0 ? -0.0 : 0.0; }},
      {"name", [](FormulaRow& r) { r.Name = r.Name.substr(0, r.Name.size() - 1); }},
  };
  std::vector<int> ids = AllFormulaIds();
  // Ids without a formula are included because their default row must match itself just as
  // strictly.
  ids.insert(ids.end(), {0, -1, 24, 1000, 4000, INT_MIN});
  for (const auto& [what, d] : states) {
    for (int id : ids) {
      const FormulaRow row = 配方数据(d, id);
      EXPECT_TRUE(facilities::FormulaRowIs(d, id, row)) << what << " " << id;
      for (const auto& [field, change] : changes) {
        // A new copy for each change keeps exactly one field different at a time.
        FormulaRow other = row;
        change(other);
        EXPECT_FALSE(facilities::FormulaRowIs(d, id, other)) << what << " " << id << " " << field;
      }
    }
  }
  // The same text in another place is another name: the cache compares by identity.
  FormulaRow glass = 配方数据(GameData{}, 1);
  // Must outlive the use of glass below, whose name refers to this buffer and does not own the
  // text.
  std::string copy(glass.Name);
  glass.Name = copy;
  EXPECT_FALSE(facilities::FormulaRowIs(GameData{}, 1, glass));
}

}  // namespace

namespace {

// Compares all 68 rows through SameRow and stops at the first that differs.
bool SameRows(const GameData& a, const GameData& b) {
  for (int id : AllFormulaIds()) {
    if (!facilities::SameRow(配方数据(a, id), 配方数据(b, id))) return false;
  }
  return true;
}

// The rate computation keeps every cached row while the formula inputs stay equal, so any change
// of the state that moves a row must move the inputs; raising a level that is already owned
// moves neither.
TEST(FormulaInputs, EveryChangeThatMovesARowChangesTheInputs) {
  GameData top = AllSciencesAt(1);
  top.BuildLv[19] = 1;
  top.RecordMax[80] = top.RecordMax[81] = 250;
  int rowChanges = 0;
  // Three starting points are needed because a change can be hidden: with stage 3 owned, gaining
  // or losing stage 2 does not move the row.
  for (const GameData& base : {GameData{}, AllSciencesAt(1), top}) {
    const facilities::FormulaInputs before = facilities::FormulaInputsOf(base);
    for (auto tree : {&GameData::ScienceSi, &GameData::ScienceSi1, &GameData::ScienceHuman,
                      &GameData::ScienceBit, &GameData::ScienceYabou, &GameData::BuildLv}) {
      for (size_t i = 0; i < (base.*tree).size(); ++i) {
        const int32_t level = (base.*tree)[i];
        // Flips the ownership and also raises the level by one: an entry at 1 is tried at 0 and 2,
        // while one at 0 is tried at 1 both times.
        for (int32_t to : {level < 1 ? 1 : 0, level + 1}) {
          GameData d = base;
          (d.*tree)[i] = to;
          const bool rowsMoved = !SameRows(base, d);
          rowChanges += rowsMoved;
          // The inputs may differ although no row moved, which merely loses a cached row; the
          // reverse would keep an outdated one. Equality is therefore demanded just for raising an
          // owned level.
          if (rowsMoved) {
            EXPECT_NE(facilities::FormulaInputsOf(d), before) << i << " to " << to;
          } else if (level >= 1 && to > level) {
            EXPECT_EQ(facilities::FormulaInputsOf(d), before) << i << " to " << to;
          }
        }
      }
    }
    for (size_t r : {size_t{80}, size_t{81}}) {
      // Here the inputs must change exactly when a row does. From a base of 250, 251 completes no
      // further hundred and must leave them equal, while 199.5 loses one and must not.
      for (double made : {99.0, 100.0, 199.5, 250.0, 251.0, 1e300}) {
        GameData d = base;
        d.RecordMax[r] = made;
        const bool rowsMoved = !SameRows(base, d);
        rowChanges += rowsMoved;
        EXPECT_EQ(facilities::FormulaInputsOf(d) != before, rowsMoved) << r << " " << made;
      }
    }
  }
  // Guards against an empty pass: if the changes stopped reaching any row, the loops above would
  // prove nothing about the inputs.
  EXPECT_GT(rowChanges, 100) << "the changes reach the stages, the landmark and the crystals";
  // A NaN record never equals itself: its rows are checked every time, never kept by mistake.
  GameData nan;
  nan.RecordMax[80] = std::nan("");
  EXPECT_NE(facilities::FormulaInputsOf(nan), facilities::FormulaInputsOf(nan));
}

}  // namespace
