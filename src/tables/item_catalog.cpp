/*
 * Turns an item ID into its name, its unlock answer, its extra collector power and its stock.
 * Small constexpr builders pack science, round and stage conditions into rules of two terms, and
 * the table rows carry those rules. An ID is first sorted into a category by its number range; the
 * category base is then subtracted, and the rest picks a table row or a stock slot by position.
 * Since rows are found by position, static_asserts stop the build when the IDs do not line up.
 * State is read from the GameData passed in, and nothing is kept between calls.
 */
#include "tables/item_catalog.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "tables/science_gate.h"

// [SECTION] Rule builders
// [SECTION] Tables
// [SECTION] Lookups

namespace core {
namespace {

// [SECTION] Rule builders

// A science term is a science gate: "science ID is at least N".
constexpr UnlockTerm Science(progression::ScienceGate g) {
  // The gate's two numbers go over unchanged, so TermHolds can rebuild the same gate from Index
  // and AtLeast.
  return {UnlockSource::kScience, g.Science, g.AtLeast};
}
// The default asks for level 1; Si(26, 2) and Si(26, 3) in the raw table ask for higher levels of
// one science.
constexpr UnlockTerm Si(int index, int at_least = 1) {
  return Science(progression::gate::Si(index, at_least));
}
constexpr UnlockTerm Si1(int index, int at_least = 1) {
  return Science(progression::gate::Si1(index, at_least));
}
constexpr UnlockTerm Human(int index) { return Science(progression::gate::Human(index)); }
// TermHolds compares with >=, so a strict "above n" is stored as n + 1: RoundAbove(1) holds from
// Round 2 on.
constexpr UnlockTerm RoundAbove(int n) { return {UnlockSource::kRound, 0, n + 1}; }
// Stored as n + 1 for the same reason: GameStageAbove(13) first holds at GameStage 14.
constexpr UnlockTerm GameStageAbove(int n) { return {UnlockSource::kGameStage, 0, n + 1}; }
// The empty second term stays kUnused, which never holds and so cannot change the result of the
// first.
constexpr UnlockRule Always() { return {{UnlockSource::kAlways, 0, 0}, {}}; }
// Both terms stay kUnused, so UnlockHolds is false in every state.
constexpr UnlockRule Never() { return {}; }
constexpr UnlockRule When(UnlockTerm t) { return {t, {}}; }
constexpr UnlockRule Either(UnlockTerm a, UnlockTerm b) { return {a, b}; }

// [SECTION] Tables

// ID, name, extra collector power, unlocked when.
constexpr std::array<RawRow, kLastRaw> kRawTable = {{
    {.ID = 1, .Name = "砂石", .RawUseE = 1, .Unlock = Always()},
    {.ID = 2, .Name = "沉积岩", .RawUseE = 1, .Unlock = Always()},
    {.ID = 3, .Name = "水", .RawUseE = 2, .Unlock = When(Si(8))},
    {.ID = 4, .Name = "硫矿", .RawUseE = 2, .Unlock = When(Si(13))},
    {.ID = 5, .Name = "氢气", .RawUseE = 2, .Unlock = When(Si(16))},
    {.ID = 6, .Name = "碳素", .RawUseE = 2, .Unlock = Either(Si(22), Si(26, 2))},
    {.ID = 7, .Name = "石英矿", .RawUseE = 2, .Unlock = Either(Si(28), Si(26, 2))},
    {.ID = 8, .Name = "金红石", .RawUseE = 3, .Unlock = When(Si(50))},
    {.ID = 9, .Name = "甲烷", .RawUseE = 3, .Unlock = Either(Si(62), Si(26, 3))},
    {.ID = 10, .Name = "放射岩", .RawUseE = 3, .Unlock = When(Si(70))},
    {.ID = 11, .Name = "稀土矿", .RawUseE = 3, .Unlock = When(Si(81))},
    {.ID = 12, .Name = "铝土矿", .RawUseE = 4, .Unlock = When(Si1(7))},
    {.ID = 13, .Name = "陨铁", .RawUseE = 4, .Unlock = Either(Si1(6, 3), Si1(26))},
}};

// ID, name, unlocked when.
constexpr std::array<CatalogRow, kLastMaterial> kMaterialTable = {{
    {.ID = 1001, .Name = "玻璃", .Unlock = Always()},
    {.ID = 1002, .Name = "铜块", .Unlock = Always()},
    {.ID = 1003, .Name = "铁块", .Unlock = Always()},
    {.ID = 1004, .Name = "混凝土", .Unlock = When(Si(9))},
    {.ID = 1005, .Name = "硅块", .Unlock = When(Si(9))},
    {.ID = 1006, .Name = "铅块", .Unlock = When(Si(14))},
    {.ID = 1007, .Name = "银块", .Unlock = When(Si(14))},
    {.ID = 1008, .Name = "火药", .Unlock = When(Si(23))},
    {.ID = 1009, .Name = "金块", .Unlock = When(Si(32))},
    {.ID = 1010, .Name = "塑料", .Unlock = When(Si(37))},
    {.ID = 1011, .Name = "钢", .Unlock = When(Si(42))},
    {.ID = 1012, .Name = "钛块", .Unlock = When(Si(51))},
    {.ID = 1013, .Name = "石墨烯", .Unlock = When(Si(63))},
    {.ID = 1014, .Name = "锆合金", .Unlock = When(Si(71))},
    {.ID = 1015, .Name = "催化剂", .Unlock = When(Si(82))},
    {.ID = 1016, .Name = "金刚石", .Unlock = When(Si(95))},
    {.ID = 1017, .Name = "铝合金", .Unlock = When(Si1(8))},
    {.ID = 1018, .Name = "砷化镓", .Unlock = When(Si1(11))},
    {.ID = 1019, .Name = "锂化物", .Unlock = When(Si1(22))},
    {.ID = 1020, .Name = "强酸", .Unlock = When(Si1(27))},
    {.ID = 1021, .Name = "铂族金属", .Unlock = When(Si1(28))},
    {.ID = 1022, .Name = "超导体", .Unlock = Never()},
}};

// ID, name, unlocked when.
constexpr std::array<CatalogRow, kLastItem> kItemTable = {{
    {.ID = 2001, .Name = "光伏板", .Unlock = Always()},
    {.ID = 2002, .Name = "线缆", .Unlock = Always()},
    {.ID = 2003, .Name = "零件", .Unlock = Always()},
    {.ID = 2004, .Name = "基板", .Unlock = When(Si(10))},
    {.ID = 2005, .Name = "发动机", .Unlock = When(Si(10))},
    {.ID = 2006, .Name = "电池", .Unlock = When(Si(15))},
    {.ID = 2007, .Name = "燃气", .Unlock = When(Si(16))},
    {.ID = 2008, .Name = "透镜", .Unlock = When(Si(24))},
    {.ID = 2009, .Name = "芯片", .Unlock = When(Si(33))},
    {.ID = 2010, .Name = "燃油", .Unlock = When(Si(38))},
    {.ID = 2011, .Name = "推进器", .Unlock = When(Si(52))},
    {.ID = 2012, .Name = "传感器", .Unlock = When(Si(64))},
    {.ID = 2013, .Name = "浓缩铀", .Unlock = When(Si(72))},
    {.ID = 2014, .Name = "结构框架", .Unlock = When(Si(83))},
    {.ID = 2015, .Name = "冷却剂", .Unlock = When(Si(88))},
    {.ID = 2016, .Name = "激光器", .Unlock = When(Si(96))},
    {.ID = 2017, .Name = "混合燃料", .Unlock = When(Si1(1))},
    {.ID = 2018, .Name = "子机", .Unlock = When(Si1(12))},
    {.ID = 2019, .Name = "固体电池", .Unlock = When(Si1(23))},
    {.ID = 2020, .Name = "高温容器", .Unlock = When(Si1(29))},
    {.ID = 2021, .Name = "通信模块", .Unlock = When(Si1(32))},
    {.ID = 2022, .Name = "聚变燃料", .Unlock = Never()},
}};

// ID, name, unlocked when. Records 1..7, then the two crystals.
constexpr std::array<CatalogRow, 9> kRecordTable = {{
    {.ID = 3001, .Name = "磁盘", .Unlock = Either(RoundAbove(1), Si(11))},
    {.ID = 3002, .Name = "光盘", .Unlock = When(Si(18))},
    {.ID = 3003, .Name = "硬盘", .Unlock = When(Si(25))},
    {.ID = 3004, .Name = "内存条", .Unlock = When(Si(40))},
    {.ID = 3005, .Name = "处理器", .Unlock = When(Si(65))},
    {.ID = 3006, .Name = "闪存", .Unlock = When(Si(84))},
    {.ID = 3007, .Name = "显示核心", .Unlock = When(Si1(13))},
    {.ID = 3080, .Name = "宇宙结晶", .Unlock = When(GameStageAbove(13))},
    {.ID = 3081, .Name = "探索结晶", .Unlock = When(GameStageAbove(15))},
}};

// ID, name, unlocked when. 食物 and 日用品 have no science of their own: they are listed once
// the ranch itself is opened (ScienceSi[76], 二足兽养殖), as each later good is listed with the
// science that opens it.
constexpr std::array<CatalogRow, kLastHuman> kHumanTable = {{
    {.ID = 4001, .Name = "食物", .Unlock = When(Si(76))},
    {.ID = 4002, .Name = "日用品", .Unlock = When(Si(76))},
    {.ID = 4003, .Name = "教学器", .Unlock = When(Human(6))},
    {.ID = 4004, .Name = "氨", .Unlock = When(Human(9))},
    {.ID = 4005, .Name = "作业服", .Unlock = When(Human(12))},
    {.ID = 4006, .Name = "乙醇", .Unlock = When(Human(15))},
    {.ID = 4007, .Name = "药品", .Unlock = When(Human(20))},
    {.ID = 4008, .Name = "饰品", .Unlock = When(Human(25))},
    {.ID = 4009, .Name = "氯气", .Unlock = When(Human(30))},
    {.ID = 4010, .Name = "碱液", .Unlock = When(Human(31))},
    {.ID = 4011, .Name = "运兽车", .Unlock = When(Human(40))},
    {.ID = 4012, .Name = "交流器", .Unlock = When(Human(50))},
}};

// Rows are looked up by position, so every table must run base + 1, base + 2, ... without gaps
// (the record table up to its seventh row).
template <class Row, std::size_t N>
constexpr bool Consecutive(const std::array<Row, N>& table, int first_id, std::size_t count) {
  // The count is separate from N so that the record table can be checked for its first seven rows
  // only, before the jump to 3080.
  for (std::size_t i = 0; i < count; ++i) {
    if (table[i].ID != first_id + static_cast<int>(i)) return false;
  }
  return true;
}

// A row inserted without renumbering the rest fails here instead of shifting every later name and
// rule by one.
static_assert(Consecutive(kRawTable, 1, kRawTable.size()));
static_assert(Consecutive(kMaterialTable, 1001, kMaterialTable.size()));
static_assert(Consecutive(kItemTable, 2001, kItemTable.size()));
static_assert(Consecutive(kRecordTable, 3001, 7));
// RecordRow hard-codes positions 7 and 8 for the crystals, so their places are pinned one by one;
// 3000 + 81 also ties the last row to kLastRecord.
static_assert(kRecordTable[7].ID == 3080 && kRecordTable[8].ID == kRecordBase + kLastRecord);

// The named items are the table's rows of those names.
constexpr bool NamedItem(int id, std::string_view name) {
  // The range test comes first so that the index stays inside the table: 2005 gives 2005 - 2000 -
  // 1 = 4, the fifth row.
  return id > kItemBase && id <= kItemBase + kLastItem &&
         kItemTable[static_cast<std::size_t>(id - kItemBase - 1)].Name == name;
}
// Ties the ID constants of the header to the table, so that renumbering one side alone does not
// compile.
static_assert(NamedItem(item::k线缆, "线缆") && NamedItem(item::k发动机, "发动机") &&
              NamedItem(item::k推进器, "推进器") && NamedItem(item::k子机, "子机"));
static_assert(NamedItem(item::k燃气, "燃气") && NamedItem(item::k燃油, "燃油") &&
              NamedItem(item::k浓缩铀, "浓缩铀") && NamedItem(item::k混合燃料, "混合燃料") &&
              NamedItem(item::k聚变燃料, "聚变燃料"));
static_assert(Consecutive(kHumanTable, 4001, kHumanTable.size()));

// Index 7 of the record table holds record 80, index 8 record 81.
constexpr int kRecordsBeforeCrystals = 7;

// Index matters only to kScience; the round and stage sources compare one field of the state. The
// switch has no default, which lets a compiler warn about an unhandled source, and a value outside
// the enum counts as not holding.
bool TermHolds(const GameData& d, const UnlockTerm& t) {
  switch (t.Source) {
    case UnlockSource::kUnused:
      return false;
    case UnlockSource::kAlways:
      return true;
    case UnlockSource::kScience:
      return progression::Holds(d, {t.Index, t.AtLeast});
    case UnlockSource::kRound:
      return d.Round >= t.AtLeast;
    case UnlockSource::kGameStage:
      return d.GameStage >= t.AtLeast;
  }
  return false;
}

// The row of a contiguous table at 1-based index k, or nullptr.
template <class Row, std::size_t N>
const Row* RowAt(const std::array<Row, N>& table, int k) {
  // The check is made on the signed value before the cast; a zero or negative k would otherwise
  // become a huge index. For a table of 22 rows, k = 22 is the last hit, at position 21.
  return k >= 1 && k <= static_cast<int>(N) ? &table[static_cast<std::size_t>(k - 1)] : nullptr;
}

// Here k is the stock index, not the row position: 80 sits at position 7. Indexes 8 to 79 have no
// row, although CategoryOf accepts their IDs as records.
const CatalogRow* RecordRow(int k) {
  if (k >= 1 && k <= kRecordsBeforeCrystals) return &kRecordTable[static_cast<std::size_t>(k - 1)];
  if (k == 80) return &kRecordTable[7];
  if (k == 81) return &kRecordTable[8];
  return nullptr;
}

// The table row of an item ID, or nullptr when the ID is not catalogued.
const UnlockRule* RuleOf(int id) {
  // Raw IDs have no base to subtract. IDs 14 to 99 miss here, reach the default case below and end
  // without a rule.
  if (const RawRow* raw = RowAt(kRawTable, id)) return &raw->Unlock;
  const CatalogRow* row = nullptr;
  switch (CategoryOf(id)) {
    case ItemCategory::kMaterial:
      row = RowAt(kMaterialTable, id - kMaterialBase);
      break;
    case ItemCategory::kItem:
      row = RowAt(kItemTable, id - kItemBase);
      break;
    case ItemCategory::kRecord:
      row = RecordRow(id - kRecordBase);
      break;
    case ItemCategory::kHuman:
      row = RowAt(kHumanTable, id - kHumanBase);
      break;
    default:
      break;
  }
  // The rule lives in a constant table, so the pointer stays valid for the whole run.
  return row ? &row->Unlock : nullptr;
}

// The names view string literals, so a caller may keep the returned view.
std::string_view NameOr(const CatalogRow* row) { return row ? row->Name : kUndefinedName; }

}  // namespace

// Gives a pointer to member instead of an address, so one reference serves both const and mutable
// GameData. The index is not checked against the array's size here; StockPtr does that. As each
// range starts one above its base, slot 0 is never referred to.
StockRef StockRefOf(int id) {
  switch (CategoryOf(id)) {
    case ItemCategory::kRaw:
      return {&GameData::Raw, id};
    case ItemCategory::kMaterial:
      return {&GameData::Material, id - kMaterialBase};
    case ItemCategory::kItem:
      return {&GameData::Item, id - kItemBase};
    case ItemCategory::kRecord:
      return {&GameData::Record, id - kRecordBase};
    case ItemCategory::kHuman:
      return {&GameData::Human, id - kHumanBase};
    default:
      // A null Array, which StockPtr turns into nullptr; Bit, Yabou and unknown IDs end here.
      return {};
  }
}

namespace {

// Shared body of the two public StockPtr overloads: the return type follows the constness of d, so
// a const state yields a pointer that cannot be written through.
template <class Data>
auto StockOf(Data& d, int id) -> decltype(d.Raw.data()) {
  return StockPtr(d, StockRefOf(id));
}

}  // namespace

// [SECTION] Lookups

ItemCategory CategoryOf(int id) {
  // The bases themselves (1000, 2000 and so on) belong to no category. A range is wider than its
  // table: 1050 is still kMaterial and may read a stock slot, yet has no name or rule.
  if (id >= 1 && id <= 99) return ItemCategory::kRaw;
  if (id >= 1001 && id <= 1099) return ItemCategory::kMaterial;
  if (id >= 2001 && id <= 2099) return ItemCategory::kItem;
  if (id >= 3001 && id <= 3099) return ItemCategory::kRecord;
  if (id >= 4001 && id <= 4099) return ItemCategory::kHuman;
  if (id == kBitId) return ItemCategory::kBit;
  if (id == kYabouId) return ItemCategory::kYabou;
  return ItemCategory::kNone;
}

std::span<const RawRow> RawTable() { return kRawTable; }
std::span<const CatalogRow> MaterialTable() { return kMaterialTable; }
std::span<const CatalogRow> ItemTable() { return kItemTable; }
std::span<const CatalogRow> RecordTable() { return kRecordTable; }
std::span<const CatalogRow> HumanTable() { return kHumanTable; }

bool UnlockHolds(const GameData& d, const UnlockRule& rule) {
  // Either term is enough: 碳素 is unlocked by science 22 at level 1 or by science 26 at level 2.
  return TermHolds(d, rule.First) || TermHolds(d, rule.Second);
}

std::string_view RawName(int id) {
  // Despite the name this serves all categories: 2005 becomes ItemName(5), 发动机. A bare base such
  // as 1000 passes its range test but gives index 0, which has no row and so the undefined name.
  if (const RawRow* row = RowAt(kRawTable, id)) return row->Name;
  if (id >= 1000 && id <= 1099) return MaterialName(id - kMaterialBase);
  if (id >= 2000 && id <= 2099) return ItemName(id - kItemBase);
  if (id >= 3000 && id <= 3099) return RecordName(id - kRecordBase);
  if (id >= 4000 && id <= 4099) return HumanName(id - kHumanBase);
  return kUndefinedName;
}

// These four take the index within the category, not the ID: MaterialName(4) is 混凝土, while
// MaterialName(1004) is undefined.
std::string_view MaterialName(int index) { return NameOr(RowAt(kMaterialTable, index)); }
std::string_view ItemName(int index) { return NameOr(RowAt(kItemTable, index)); }
std::string_view RecordName(int index) { return NameOr(RecordRow(index)); }
std::string_view HumanName(int index) { return NameOr(RowAt(kHumanTable, index)); }

int RawUseE(int id) {
  const RawRow* row = RowAt(kRawTable, id);
  return row ? row->RawUseE : 0;
}

bool 解锁判定(const GameData& d, int id) {
  const UnlockRule* rule = RuleOf(id);
  // The null test must come first, since IDs outside the tables have no rule to evaluate.
  return rule != nullptr && UnlockHolds(d, *rule);
}

double HaveItemNum(const GameData& d, int id) {
  // Bit and Yabou have to be answered before StockPtr is asked, because it gives nullptr for them
  // and they would count as 0.
  if (id == kBitId) return static_cast<double>(d.Bit);
  if (id == kYabouId) return static_cast<double>(d.Yabou);
  const double* stock = StockPtr(d, id);
  // A stock of 49.9 counts as 49 and does not pay for 50. A missing slot counts as 0.
  return stock ? std::floor(*stock) : 0.0;
}

bool PriceLineMet(const GameData& d, const ItemPrice& p, int k, double reserve) {
  // k is used as an index unchecked, so callers must keep it within 0 to 2.
  const int item = p.Item[static_cast<std::size_t>(k)];
  // An empty line passes only in second or third place, which is why a price without a first item
  // is never covered.
  if (item == 0) return k > 0;
  // With an amount of 50 and a reserve of 10 the rounded stock must reach 60. A negative item ID
  // fails.
  return item > 0 && HaveItemNum(d, item) >= p.Amount[static_cast<std::size_t>(k)] + reserve;
}

bool PriceCovered(const GameData& d, const ItemPrice& p, double reserve) {
  // The full reserve is asked of each filled line, not shared out among them.
  return PriceLineMet(d, p, 0, reserve) && PriceLineMet(d, p, 1, reserve) &&
         PriceLineMet(d, p, 2, reserve);
}

// The pointer leads into the array of d itself, so writing through it changes the stock.
double* StockPtr(GameData& d, int id) { return StockOf(d, id); }
const double* StockPtr(const GameData& d, int id) { return StockOf(d, id); }

}  // namespace core
