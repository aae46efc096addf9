#include "tables/truth_table.h"

namespace progression {
namespace {

// One block of ten grid levels from FromLv: the next level costs PerLv × L + Base of the crystal.
struct GridBlock {
  int FromLv;
  int Record;
  int PerLv;
  int Base;
};

// Columns: FromLv, Record, PerLv, Base. The price climbs by 1..5 per level within each block of
// ten and starts again at 1 with the second crystal.
constexpr std::array<GridBlock, 10> kGridBlocks{{
    {.FromLv = 0, .Record = kCosmicCrystal, .PerLv = 1, .Base = 1},
    {.FromLv = 10, .Record = kCosmicCrystal, .PerLv = 2, .Base = -8},
    {.FromLv = 20, .Record = kCosmicCrystal, .PerLv = 3, .Base = -27},
    {.FromLv = 30, .Record = kCosmicCrystal, .PerLv = 4, .Base = -56},
    {.FromLv = 40, .Record = kCosmicCrystal, .PerLv = 5, .Base = -95},
    {.FromLv = 50, .Record = kSearchCrystal, .PerLv = 1, .Base = -49},
    {.FromLv = 60, .Record = kSearchCrystal, .PerLv = 2, .Base = -108},
    {.FromLv = 70, .Record = kSearchCrystal, .PerLv = 3, .Base = -177},
    {.FromLv = 80, .Record = kSearchCrystal, .PerLv = 4, .Base = -256},
    {.FromLv = 90, .Record = kSearchCrystal, .PerLv = 5, .Base = -345},
}};

constexpr bool BlocksInOrder() {
  for (size_t i = 0; i < kGridBlocks.size(); ++i) {
    if (kGridBlocks[i].FromLv != static_cast<int>(10 * i)) return false;
  }
  return true;
}
static_assert(kGridBlocks.size() == kTruthMaxLv / 10);
static_assert(BlocksInOrder(), "grid blocks start every ten levels, in order");
// The second crystal starts again at a price of 1.
static_assert(kGridBlocks[5].PerLv * 50 + kGridBlocks[5].Base == 1);

// One block of ten EX levels: the next level costs Mult × (L − 10·block + 1) of the crystal;
// Mult 0 means no further level in this block; S17 asks for GameStage 17.
struct ExBlock {
  int Record = kCosmicCrystal;
  double Mult = 0;
  bool S17 = false;
};

struct TruthExRow {
  int ID;
  std::string_view Name;
  std::string_view Description;
  int FirstBlockLevels;  // levels of block 0 that can be bought (the rest of it costs 0)
  std::array<ExBlock, 4> Blocks;
};

constexpr ExBlock Cosmic(double mult) { return {kCosmicCrystal, mult, false}; }
constexpr ExBlock SearchS17(double mult) { return {kSearchCrystal, mult, true}; }

// Columns: ID, Name, Description, FirstBlockLevels, Blocks (levels 0..9, 10..19, 20..29, 30..39).
constexpr std::array<TruthExRow, kTruthExCount> kTruthEx{{
    {.ID = 0,
     .Name = "维度能量",
     .Description = "每级使主舰电力+1（真理升级不会因回滚而重置）",
     .FirstBlockLevels = 10,
     .Blocks = {Cosmic(10), Cosmic(100), SearchS17(100), SearchS17(1000)}},
    {.ID = 1,
     .Name = "维度空间",
     .Description = "用地上限+1（真理升级不会因回滚而重置）",
     .FirstBlockLevels = 10,
     .Blocks = {Cosmic(100), SearchS17(500), {}, {}}},
    {.ID = 2,
     .Name = "维度运算",
     .Description = "内存上限+1（内存变动会在进入程序页面时结算，真理升级不会因回滚而重置）",
     .FirstBlockLevels = 10,
     .Blocks = {Cosmic(100), SearchS17(500), {}, {}}},
    {.ID = 3,
     .Name = "高维空间",
     .Description = "每级使用地上限+5%（数据取整，按百分比提升用地上限的效果数据叠加）",
     .FirstBlockLevels = 5,
     .Blocks = {Cosmic(1000), {}, {}, {}}},
    {.ID = 4,
     .Name = "高维运算",
     .Description = "每级使内存上限+5%（数据取整，按百分比提升内存上限的效果数据叠加，内存变动会在"
                    "进入程序页面时结算）",
     .FirstBlockLevels = 5,
     .Blocks = {Cosmic(1000), {}, {}, {}}},
    {.ID = 5,
     .Name = "维度节能",
     .Description = "每级使电厂燃料的持续时间+1时刻",
     .FirstBlockLevels = 5,
     .Blocks = {Cosmic(1000), {}, {}, {}}},
    {.ID = 6,
     .Name = "全能维度",
     .Description = "每级使全局倍率+1%",
     .FirstBlockLevels = 10,
     .Blocks = {Cosmic(1000), SearchS17(2000), {}, {}}},
}};

constexpr bool ExInOrder() {
  for (size_t i = 0; i < kTruthEx.size(); ++i) {
    if (kTruthEx[i].ID != static_cast<int>(i)) return false;
  }
  return true;
}
static_assert(kTruthEx.size() == kTruthExCount);
static_assert(ExInOrder(), "EX rows are listed by ID");

}  // namespace

TruthPrice GridTruthPrice(int level) {
  if (level >= kTruthMaxLv) return {0, level, kSearchCrystal};
  // Levels below 0 (only a damaged save has them) take the first block and cost nothing.
  const int block = level < 0 ? 0 : level / 10;
  const GridBlock& b = kGridBlocks[static_cast<size_t>(block)];
  return {static_cast<double>(b.PerLv * level + b.Base), level, b.Record};
}

TruthExPrice 真理EX升级数据(const core::GameData& d, int ID) {
  if (ID < 0 || ID >= kTruthExCount || static_cast<size_t>(ID) >= d.TruthEx.size())
    return {kCosmicCrystal, 0};
  const TruthExRow& row = kTruthEx[static_cast<size_t>(ID)];
  const int L = d.TruthEx[static_cast<size_t>(ID)];
  const int block = L < 0 ? 0 : L / 10;
  if (block >= static_cast<int>(row.Blocks.size())) return {kCosmicCrystal, 0};
  if (block == 0 && L >= row.FirstBlockLevels) return {kCosmicCrystal, 0};
  const ExBlock& b = row.Blocks[static_cast<size_t>(block)];
  if (b.Mult <= 0 || (b.S17 && d.GameStage < 17)) return {kCosmicCrystal, 0};
  const double cost = b.Mult * (L - 10 * block + 1);
  // A level below 0 prices at or below 0: nothing to buy.
  if (cost <= 0) return {kCosmicCrystal, 0};
  return {b.Record, cost};
}

TruthExText 真理EX数据文本(int ID) {
  if (ID < 0 || ID >= kTruthExCount) return {"未命名", "无描述"};
  const TruthExRow& row = kTruthEx[static_cast<size_t>(ID)];
  return {row.Name, row.Description};
}

}  // namespace progression
