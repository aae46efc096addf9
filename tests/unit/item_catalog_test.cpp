/*
 * Tests the item lookups against a hand-written catalogue of names, power and unlock rules.
 * Catalogue() is the shared expectation: several tests loop over it, turn its rules into GameData
 * records with Set and compare what the lookups answer. A catalogued ID carries its category in
 * the thousands and the index within that category in the rest, so 2005 is index 5 of the items.
 * Separate lists of literals cover the gaps between ranges, the stock lookups and records with
 * shortened arrays.
 */
#include "tables/item_catalog.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace core {
namespace {

// What an expected unlock rule sets.
enum class Lever { kSi, kSi1, kHuman, kRound, kGameStage };

// One threshold: the level picked by lever and index must reach at_least. Round and GameStage are
// single values, so Set ignores index for them and the table writes 0.
struct Need {
  Lever lever;
  int index;
  int at_least;
};

// Unlocked when any need holds; neither always nor any need means never.
struct Rule {
  // Takes the braces of a table row, so {{Lever::kSi, 22, 1}, {Lever::kSi, 26, 2}} becomes two
  // needs, of which one is enough.
  Rule(std::initializer_list<Need> needs) : any(needs) {}
  explicit Rule(bool is_always) : always(is_always) {}
  bool always = false;
  std::vector<Need> any;
};
const Rule kAlways(true);
const Rule kNever(false);

struct ItemCase {
  int id;
  std::string_view name;
  int power;
  Rule rule;
};

// Every catalogued item: ID, name, extra collector power, unlocked when.
const std::vector<ItemCase>& Catalogue() {
  // Built on the first call, which the tests make after kAlways and kNever are initialised. Rows
  // must stay in ascending ID order, because the table order test and the walk over IDs compare
  // whole vectors with it.
  static const std::vector<ItemCase> cases = {
      {1, "砂石", 1, kAlways},
      {2, "沉积岩", 1, kAlways},
      {3, "水", 2, {{Lever::kSi, 8, 1}}},
      {4, "硫矿", 2, {{Lever::kSi, 13, 1}}},
      {5, "氢气", 2, {{Lever::kSi, 16, 1}}},
      {6, "碳素", 2, {{Lever::kSi, 22, 1}, {Lever::kSi, 26, 2}}},
      {7, "石英矿", 2, {{Lever::kSi, 28, 1}, {Lever::kSi, 26, 2}}},
      {8, "金红石", 3, {{Lever::kSi, 50, 1}}},
      {9, "甲烷", 3, {{Lever::kSi, 62, 1}, {Lever::kSi, 26, 3}}},
      {10, "放射岩", 3, {{Lever::kSi, 70, 1}}},
      {11, "稀土矿", 3, {{Lever::kSi, 81, 1}}},
      {12, "铝土矿", 4, {{Lever::kSi1, 7, 1}}},
      {13, "陨铁", 4, {{Lever::kSi1, 6, 3}, {Lever::kSi1, 26, 1}}},
      {1001, "玻璃", 0, kAlways},
      {1002, "铜块", 0, kAlways},
      {1003, "铁块", 0, kAlways},
      {1004, "混凝土", 0, {{Lever::kSi, 9, 1}}},
      {1005, "硅块", 0, {{Lever::kSi, 9, 1}}},
      {1006, "铅块", 0, {{Lever::kSi, 14, 1}}},
      {1007, "银块", 0, {{Lever::kSi, 14, 1}}},
      {1008, "火药", 0, {{Lever::kSi, 23, 1}}},
      {1009, "金块", 0, {{Lever::kSi, 32, 1}}},
      {1010, "塑料", 0, {{Lever::kSi, 37, 1}}},
      {1011, "钢", 0, {{Lever::kSi, 42, 1}}},
      {1012, "钛块", 0, {{Lever::kSi, 51, 1}}},
      {1013, "石墨烯", 0, {{Lever::kSi, 63, 1}}},
      {1014, "锆合金", 0, {{Lever::kSi, 71, 1}}},
      {1015, "催化剂", 0, {{Lever::kSi, 82, 1}}},
      {1016, "金刚石", 0, {{Lever::kSi, 95, 1}}},
      {1017, "铝合金", 0, {{Lever::kSi1, 8, 1}}},
      {1018, "砷化镓", 0, {{Lever::kSi1, 11, 1}}},
      {1019, "锂化物", 0, {{Lever::kSi1, 22, 1}}},
      {1020, "强酸", 0, {{Lever::kSi1, 27, 1}}},
      {1021, "铂族金属", 0, {{Lever::kSi1, 28, 1}}},
      {1022, "超导体", 0, kNever},
      {2001, "光伏板", 0, kAlways},
      {2002, "线缆", 0, kAlways},
      {2003, "零件", 0, kAlways},
      {2004, "基板", 0, {{Lever::kSi, 10, 1}}},
      {2005, "发动机", 0, {{Lever::kSi, 10, 1}}},
      {2006, "电池", 0, {{Lever::kSi, 15, 1}}},
      {2007, "燃气", 0, {{Lever::kSi, 16, 1}}},
      {2008, "透镜", 0, {{Lever::kSi, 24, 1}}},
      {2009, "芯片", 0, {{Lever::kSi, 33, 1}}},
      {2010, "燃油", 0, {{Lever::kSi, 38, 1}}},
      {2011, "推进器", 0, {{Lever::kSi, 52, 1}}},
      {2012, "传感器", 0, {{Lever::kSi, 64, 1}}},
      {2013, "浓缩铀", 0, {{Lever::kSi, 72, 1}}},
      {2014, "结构框架", 0, {{Lever::kSi, 83, 1}}},
      {2015, "冷却剂", 0, {{Lever::kSi, 88, 1}}},
      {2016, "激光器", 0, {{Lever::kSi, 96, 1}}},
      {2017, "混合燃料", 0, {{Lever::kSi1, 1, 1}}},
      {2018, "子机", 0, {{Lever::kSi1, 12, 1}}},
      {2019, "固体电池", 0, {{Lever::kSi1, 23, 1}}},
      {2020, "高温容器", 0, {{Lever::kSi1, 29, 1}}},
      {2021, "通信模块", 0, {{Lever::kSi1, 32, 1}}},
      {2022, "聚变燃料", 0, kNever},
      {3001, "磁盘", 0, {{Lever::kRound, 0, 2}, {Lever::kSi, 11, 1}}},
      {3002, "光盘", 0, {{Lever::kSi, 18, 1}}},
      {3003, "硬盘", 0, {{Lever::kSi, 25, 1}}},
      {3004, "内存条", 0, {{Lever::kSi, 40, 1}}},
      {3005, "处理器", 0, {{Lever::kSi, 65, 1}}},
      {3006, "闪存", 0, {{Lever::kSi, 84, 1}}},
      {3007, "显示核心", 0, {{Lever::kSi1, 13, 1}}},
      {3080, "宇宙结晶", 0, {{Lever::kGameStage, 0, 14}}},
      {3081, "探索结晶", 0, {{Lever::kGameStage, 0, 16}}},
      {4001, "食物", 0, {{Lever::kSi, 76, 1}}},
      {4002, "日用品", 0, {{Lever::kSi, 76, 1}}},
      {4003, "教学器", 0, {{Lever::kHuman, 6, 1}}},
      {4004, "氨", 0, {{Lever::kHuman, 9, 1}}},
      {4005, "作业服", 0, {{Lever::kHuman, 12, 1}}},
      {4006, "乙醇", 0, {{Lever::kHuman, 15, 1}}},
      {4007, "药品", 0, {{Lever::kHuman, 20, 1}}},
      {4008, "饰品", 0, {{Lever::kHuman, 25, 1}}},
      {4009, "氯气", 0, {{Lever::kHuman, 30, 1}}},
      {4010, "碱液", 0, {{Lever::kHuman, 31, 1}}},
      {4011, "运兽车", 0, {{Lever::kHuman, 40, 1}}},
      {4012, "交流器", 0, {{Lever::kHuman, 50, 1}}},
  };
  return cases;
}

// Overwrites the level a need looks at. The unlock test relies on this to lower a level in an
// advanced record as well as to raise one in a fresh record.
void Set(GameData& d, const Need& need, int value) {
  switch (need.lever) {
    case Lever::kSi:
      d.ScienceSi[need.index] = value;
      break;
    case Lever::kSi1:
      d.ScienceSi1[need.index] = value;
      break;
    case Lever::kHuman:
      d.ScienceHuman[need.index] = value;
      break;
    case Lever::kRound:
      d.Round = value;
      break;
    case Lever::kGameStage:
      d.GameStage = value;
      break;
  }
}

// A record where every science is high, the round is late and the story is finished.
GameData Advanced() {
  GameData d;
  for (auto* levels :
       {&d.ScienceSi, &d.ScienceSi1, &d.ScienceHuman, &d.ScienceBit, &d.ScienceYabou}) {
    // 50 is far above the highest science threshold in the catalogue, which is 3; the round and
    // stage set below likewise exceed their highest thresholds, 2 and 16.
    for (auto& level : *levels) level = 50;
  }
  d.Round = 100;
  d.GameStage = 17;
  return d;
}

// Strips the category offset and asks the function of that category, so 3080 becomes
// RecordName(80). It expects catalogued IDs: 14 to 999 would reach MaterialName as a negative
// index.
std::string_view NameInCategory(int id) {
  if (id <= 13) return RawName(id);
  if (id < 2000) return MaterialName(id - 1000);
  if (id < 3000) return ItemName(id - 2000);
  if (id < 4000) return RecordName(id - 3000);
  return HumanName(id - 4000);
}

TEST(ItemCatalog, EveryItemHasItsNameAndPower) {
  for (const ItemCase& c : Catalogue()) {
    SCOPED_TRACE(c.id);
    // RawName takes the full ID of any category, not just raw materials, and must agree with the
    // category's own function.
    EXPECT_EQ(RawName(c.id), c.name);
    EXPECT_EQ(NameInCategory(c.id), c.name);
    EXPECT_EQ(RawUseE(c.id), c.power);
  }
}

TEST(ItemCatalog, TablesListTheItemsInCatalogueOrder) {
  std::vector<int> ids;
  for (const RawRow& row : RawTable()) ids.push_back(row.ID);
  for (auto table : {MaterialTable(), ItemTable(), RecordTable(), HumanTable()}) {
    for (const CatalogRow& row : table) ids.push_back(row.ID);
  }
  std::vector<int> expected;
  for (const ItemCase& c : Catalogue()) expected.push_back(c.id);
  EXPECT_EQ(ids, expected);
}

TEST(ItemCatalog, EveryItemUnlocksExactlyByItsRule) {
  for (const ItemCase& c : Catalogue()) {
    SCOPED_TRACE(c.id);
    // A fresh record opens just the items marked always. Round already starts at 1, still short of
    // the 2 that would open 3001.
    EXPECT_EQ(解锁判定(GameData{}, c.id), c.rule.always);
    if (c.rule.always) continue;
    // Nothing but the rule's own levels opens the item: everything else high, these just short.
    GameData others = Advanced();
    // For item 6 this writes ScienceSi[22] = 0 and ScienceSi[26] = 1 while the other sciences stay
    // at 50. An item without needs, such as 1022, faces the fully advanced record and must still
    // be locked.
    for (const Need& need : c.rule.any) Set(others, need, need.at_least - 1);
    EXPECT_FALSE(解锁判定(others, c.id));
    for (const Need& need : c.rule.any) {
      // Each need is tried alone on a fresh record, so it must open the item without help from the
      // others. Item 9 stays locked at ScienceSi[26] = 2 and opens at 3, which pins the comparison
      // as "at least".
      GameData d;
      Set(d, need, need.at_least - 1);
      EXPECT_FALSE(解锁判定(d, c.id)) << "just below " << need.at_least;
      Set(d, need, need.at_least);
      EXPECT_TRUE(解锁判定(d, c.id)) << "at " << need.at_least;
    }
  }
}

// Walks every ID the game could name: only catalogued IDs have a name, a power or an unlock.
TEST(ItemCatalog, IdsOutsideTheTablesAreUnknown) {
  std::vector<int> named;
  std::vector<int> unlocked;
  std::vector<int> powered;
  const GameData d = Advanced();
  // The range starts below zero and runs past 9999, so it crosses the gaps between categories and
  // the IDs 9998 and 9999, which have a category but no name.
  for (int id = -100; id <= 10100; ++id) {
    if (RawName(id) != kUndefinedName) named.push_back(id);
    if (解锁判定(d, id)) unlocked.push_back(id);
    if (RawUseE(id) != 0) powered.push_back(id);
  }
  std::vector<int> all;
  std::vector<int> can_unlock;
  for (const ItemCase& c : Catalogue()) {
    all.push_back(c.id);
    // 1022 and 2022 have names but the rule kNever, so they go into all and not into can_unlock.
    if (c.rule.always || !c.rule.any.empty()) can_unlock.push_back(c.id);
  }
  EXPECT_EQ(named, all);
  EXPECT_EQ(unlocked, can_unlock);
  EXPECT_EQ(powered, std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

TEST(ItemCatalog, NameFunctionsOutsideTheirRange) {
  struct Case {
    int index;
    std::string_view material, item, record, human;
  };
  // The index has no category offset here. Materials and items end at 22 and humans at 12, while
  // records run from 1 to 7 and again at 80 and 81; the rows sit on both sides of those edges.
  const Case cases[] = {
      {0, "未定义", "未定义", "未定义", "未定义"},
      {-1, "未定义", "未定义", "未定义", "未定义"},
      {1, "玻璃", "光伏板", "磁盘", "食物"},
      {7, "银块", "燃气", "显示核心", "药品"},
      {8, "火药", "透镜", "未定义", "饰品"},
      {12, "钛块", "传感器", "未定义", "交流器"},
      {13, "石墨烯", "浓缩铀", "未定义", "未定义"},
      {22, "超导体", "聚变燃料", "未定义", "未定义"},
      {23, "未定义", "未定义", "未定义", "未定义"},
      {79, "未定义", "未定义", "未定义", "未定义"},
      {80, "未定义", "未定义", "宇宙结晶", "未定义"},
      {81, "未定义", "未定义", "探索结晶", "未定义"},
      {82, "未定义", "未定义", "未定义", "未定义"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(MaterialName(c.index), c.material);
    EXPECT_EQ(ItemName(c.index), c.item);
    EXPECT_EQ(RecordName(c.index), c.record);
    EXPECT_EQ(HumanName(c.index), c.human);
  }
}

TEST(ItemCatalog, RawNameCoversEveryCategory) {
  const std::pair<int, std::string_view> cases[] = {
      {1003, "铁块"},   {3080, "宇宙结晶"}, {5000, "未定义"}, {0, "未定义"},
      {14, "未定义"},   {1000, "未定义"},   {2000, "未定义"}, {4012, "交流器"},
      {4013, "未定义"}, {9998, "未定义"},   {9999, "未定义"}, {3008, "未定义"},
  };
  for (const auto& [id, name] : cases) EXPECT_EQ(RawName(id), name) << id;
}

TEST(ItemCatalog, CategoryOfFollowsTheStockRanges) {
  // A range is wider than the catalogue: 99 counts as raw although it has no name. Indexes 0 and
  // 100 belong to no category, and 9998 and 9999 are single IDs with a category each.
  const std::pair<int, ItemCategory> cases[] = {
      {0, ItemCategory::kNone},        {1, ItemCategory::kRaw},
      {99, ItemCategory::kRaw},        {100, ItemCategory::kNone},
      {1000, ItemCategory::kNone},     {1001, ItemCategory::kMaterial},
      {1099, ItemCategory::kMaterial}, {1100, ItemCategory::kNone},
      {2001, ItemCategory::kItem},     {3081, ItemCategory::kRecord},
      {4099, ItemCategory::kHuman},    {4100, ItemCategory::kNone},
      {9998, ItemCategory::kBit},      {9999, ItemCategory::kYabou},
      {-1, ItemCategory::kNone},       {10000, ItemCategory::kNone},
  };
  for (const auto& [id, category] : cases) EXPECT_EQ(CategoryOf(id), category) << id;
}

TEST(ItemCatalog, HaveItemNumFloorsTheStockOfEachCategory) {
  GameData d;
  d.Raw[1] = 99.9;
  d.Raw[99] = 3.5;
  d.Material[3] = 12.75;
  d.Material[0] = 50;  // index 0 is no item
  d.Material[99] = 8.2;
  d.Item[22] = 0.99;
  d.Record[80] = 4.5;
  d.Human[11] = 2.0;
  // Flooring goes towards minus infinity: -0.5 reads as -1, where cutting off the fraction would
  // give 0.
  d.Raw[5] = -0.5;
  d.Yabou = 7;
  d.Bit = 123456789012;
  const std::pair<int, double> cases[] = {
      {1, 99},
      {99, 3},
      {1003, 12},
      {1000, 0},
      {1099, 8},
      {2022, 0},
      {3080, 4},
      {4011, 2},
      {5, -1},
      {9999, 7},
      {9998, 123456789012.0},
      {100, 0},
      {0, 0},
      {9997, 0},
      {5000, 0},
  };
  for (const auto& [id, have] : cases) EXPECT_EQ(HaveItemNum(d, id), have) << id;
}

TEST(ItemCatalog, StockPtrPointsAtTheStockOfTheId) {
  GameData d;
  EXPECT_EQ(StockPtr(d, 7), &d.Raw[7]);
  EXPECT_EQ(StockPtr(d, 1022), &d.Material[22]);
  EXPECT_EQ(StockPtr(d, 2005), &d.Item[5]);
  EXPECT_EQ(StockPtr(d, 3081), &d.Record[81]);
  EXPECT_EQ(StockPtr(d, 4012), &d.Human[12]);
  const GameData& cd = d;
  EXPECT_EQ(StockPtr(cd, 3001), &d.Record[1]);
  // 9998 and 9999 have amounts that HaveItemNum can read but get no pointer, so callers must
  // expect null for them as well as for the gaps.
  for (int id : {0, 100, 1000, 2000, 3000, 4000, 4100, 9998, 9999, -3}) {
    EXPECT_EQ(StockPtr(d, id), nullptr) << id;
  }
}

// An imported save may carry shorter arrays; lookups beyond them read nothing.
TEST(ItemCatalog, ShortArraysFromAnImportReadAsZero) {
  GameData d;
  // Ten elements mean indexes 0 to 9, so 1009 reads the last one and 1010 is the first beyond the
  // end. A science level that lies beyond its array counts as not reached.
  d.Material.assign(10, 5.0);
  d.ScienceSi.assign(20, 1);
  EXPECT_EQ(HaveItemNum(d, 1009), 5);
  EXPECT_EQ(HaveItemNum(d, 1010), 0);
  EXPECT_EQ(StockPtr(d, 1010), nullptr);
  EXPECT_TRUE(解锁判定(d, 1004));   // ScienceSi[9]
  EXPECT_FALSE(解锁判定(d, 1012));  // ScienceSi[51], beyond the array
}

}  // namespace
}  // namespace core
