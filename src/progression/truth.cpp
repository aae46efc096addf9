#include "progression/truth.h"

#include <string>

#include "scene/show_num.h"
#include "tables/item_catalog.h"

namespace progression {
namespace {

// [SECTION] Grid prices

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

// [SECTION] EX table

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

// Kind words of the grid row names, X = 1..5.
constexpr std::array<std::string_view, kTruthKinds> kKindWords = {"采集", "冶炼", "加工", "演算",
                                                                  "牧场"};
// Row name prefixes by Y.
constexpr std::array<std::string_view, kTruthRows> kRowWords = {"硅基", "二足兽", "野望", "程序"};

// The partial factors a kind's rows feed, by Y: factor 1, factor 3, factor 2, factor Exe.
using Factor = double core::MainFigures::*;
constexpr std::array<std::array<Factor, kTruthRows>, kTruthKinds> kFactors{{
    {&core::MainFigures::CBuff1, &core::MainFigures::CBuff3, &core::MainFigures::CBuff2,
     &core::MainFigures::CBuffExe},
    {&core::MainFigures::RBuff1, &core::MainFigures::RBuff3, &core::MainFigures::RBuff2,
     &core::MainFigures::RBuffExe},
    {&core::MainFigures::MBuff1, &core::MainFigures::MBuff3, &core::MainFigures::MBuff2,
     &core::MainFigures::MBuffExe},
    {&core::MainFigures::CpBuff1, &core::MainFigures::CpBuff3, &core::MainFigures::CpBuff2,
     &core::MainFigures::CpBuffExe},
    {&core::MainFigures::CfBuff1, &core::MainFigures::CfBuff3, &core::MainFigures::CfBuff2,
     &core::MainFigures::CfBuffExe},
}};

bool ValidCell(int X, int Y) { return X >= 1 && X <= kTruthKinds && Y >= 0 && Y < kTruthRows; }
bool ValidEx(int ID) { return ID >= 0 && ID < kTruthExCount; }

using ui::Str;

}  // namespace

// [SECTION] Prices and texts

TruthPrice GridTruthPrice(int level) {
  if (level >= kTruthMaxLv) return {0, level, kSearchCrystal};
  // Levels below 0 (only a damaged save has them) take the first block and cost nothing.
  const int block = level < 0 ? 0 : level / 10;
  const GridBlock& b = kGridBlocks[static_cast<size_t>(block)];
  return {static_cast<double>(b.PerLv * level + b.Base), level, b.Record};
}

namespace {

// The level array of kind X in a record, const or not.
template <class Data>
auto* LevelsOf(Data& d, int X) {
  decltype(&d.TruthCollect) levels = nullptr;
  switch (X) {
    case 1:
      levels = &d.TruthCollect;
      break;
    case 2:
      levels = &d.TruthRefining;
      break;
    case 3:
      levels = &d.TruthMachining;
      break;
    case 4:
      levels = &d.TruthComputer;
      break;
    case 5:
      levels = &d.TruthField;
      break;
    default:
      break;
  }
  return levels;
}

// The crystal stock a price is paid from, or nullptr when a loaded save's array is too short.
double* CrystalStock(core::GameData& d, int record) {
  return core::StockPtr(d, core::kRecordBase + record);
}

}  // namespace

core::IntArray* TruthLevels(core::GameData& d, int X) { return LevelsOf(d, X); }
const core::IntArray* TruthLevels(const core::GameData& d, int X) { return LevelsOf(d, X); }

TruthPrice TruthCostOf(const core::GameData& d, int X, int Y) {
  const core::IntArray* levels = TruthLevels(d, X);
  if (!levels || Y < 0 || Y >= kTruthRows || static_cast<size_t>(Y) >= levels->size()) {
    return {1, 0, kCosmicCrystal};
  }
  return GridTruthPrice((*levels)[static_cast<size_t>(Y)]);
}

TruthExPrice 真理EX升级数据(const core::GameData& d, int ID) {
  if (!ValidEx(ID) || static_cast<size_t>(ID) >= d.TruthEx.size()) return {kCosmicCrystal, 0};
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
  if (!ValidEx(ID)) return {"未命名", "无描述"};
  const TruthExRow& row = kTruthEx[static_cast<size_t>(ID)];
  return {row.Name, row.Description};
}

// [SECTION] Controller

Truth::Grid* Truth::GridOf(int X) {
  switch (X) {
    case 1:
      return &TruthCollectGrid;
    case 2:
      return &TruthRefiningGrid;
    case 3:
      return &TruthMachiningGrid;
    case 4:
      return &TruthComputerGrid;
    case 5:
      return &TruthFieldGrid;
    default:
      return nullptr;
  }
}

void Truth::TruthLvUp(int X, int Y) {
  if (!ValidCell(X, Y)) return;
  core::IntArray& levels = *TruthLevels(gameData, X);
  if (static_cast<size_t>(Y) >= levels.size()) return;
  const TruthPrice p = TruthCost(X, Y);
  double* stock = CrystalStock(gameData, p.record);
  if (!stock || p.cost <= 0 || p.cost > *stock) return;
  *stock -= p.cost;
  levels[static_cast<size_t>(Y)] += 1;
  useMain.GrowNeedSet = true;
  ShowTruthMenu();
}

void Truth::TruthExLvUp(int ID) {
  if (!ValidEx(ID)) return;
  const TruthExPrice p = 真理EX升级数据(gameData, ID);
  double* stock = CrystalStock(gameData, p.record);
  if (!stock || p.cost <= 0 || p.cost > *stock) return;
  *stock -= p.cost;
  gameData.TruthEx[static_cast<size_t>(ID)] += 1;
  useMain.GrowNeedSet = true;
  ShowTruthMenu();
}

void Truth::TruthExEf(int ID) { useHelp.GetHelp(真理EX数据文本(ID).description); }

void Truth::BuildAllTruth() {
  for (int X = 1; X <= kTruthKinds; ++X) {
    Grid& grid = *GridOf(X);
    for (int Y = 0; Y < kTruthRows; ++Y) {
      const std::string name = std::string(kRowWords[static_cast<size_t>(Y)]) +
                               std::string(kKindWords[static_cast<size_t>(X - 1)]);
      const ui::NodeId row = scene_.Find(真理列表, name);
      if (row == ui::kNoNode) continue;
      GridRow& g = grid[static_cast<size_t>(Y)];
      g[0] = row;
      g[1] = scene_.Find(row, "按钮");
      if (g[1] == ui::kNoNode) continue;
      scene_.AddListener(g[1], ui::EventKind::kClick,
                         [this, X, Y](const ui::Event&) { TruthLvUp(X, Y); });
      g[2] = scene_.Find(g[1], "Lv");
      g[3] = scene_.Find(g[1], "结晶");
      g[4] = scene_.Find(g[1], "Cost");
    }
  }
  for (int ID = 0; ID <= TruthExMax && ID < kTruthExCount; ++ID) BuildOneTruthEx(ID);
}

void Truth::BuildOneTruthEx(int ID) {
  if (!ValidEx(ID) || 真理EX模板Perfab == ui::kNoNode) return;
  const TruthExText text = 真理EX数据文本(ID);
  tempT = scene_.Instantiate(真理EX模板Perfab, 真理EX列表, std::string(text.name));
  scene_.SetVisible(tempT, false);
  ExRow& g = TruthExGrid[static_cast<size_t>(ID)];
  g[0] = tempT;
  scene_.AddListener(tempT, ui::EventKind::kClick, [this, ID](const ui::Event&) { TruthExEf(ID); });
  g[5] = scene_.Find(tempT, "名字");
  scene_.SetText(g[5], text.name);
  g[1] = scene_.Find(tempT, "按钮");
  scene_.AddListener(g[1], ui::EventKind::kClick,
                     [this, ID](const ui::Event&) { TruthExLvUp(ID); });
  g[2] = scene_.Find(tempT, "按钮/Lv");
  g[3] = scene_.Find(tempT, "结晶");
  g[4] = scene_.Find(tempT, "Cost");
}

void Truth::ShowTruthMenu() {
  for (int X = 1; X <= kTruthKinds; ++X) {
    for (int Y = 0; Y < kTruthRows; ++Y) ShowOneTruth(X, Y);
  }
  for (int X = 1; X <= kTruthKinds; ++X) {
    const Grid& grid = *GridOf(X);
    for (int Y = 0; Y < kTruthRows; ++Y) {
      const ui::NodeId row = grid[static_cast<size_t>(Y)][0];
      if (row == ui::kNoNode) continue;
      const double factor = useMain.*kFactors[static_cast<size_t>(X - 1)][static_cast<size_t>(Y)];
      scene_.SetText(row, ui::PlainNumber(factor * 100) + "%");
    }
  }
  if (gameData.GameStage > 14) {
    for (int ID = 0; ID <= 4; ++ID) ShowOneTruthEx(ID);
  }
  if (gameData.GameStage > 15) {
    for (int ID = 5; ID <= 6; ++ID) ShowOneTruthEx(ID);
  }
}

void Truth::ShowPrice(ui::NodeId button, ui::NodeId crystal, ui::NodeId cost, double price,
                      int record) {
  if (price <= 0) {
    scene_.SetColor(button, useUI.ButtonGreen);
    scene_.SetSprite(crystal, useUI.None);
    scene_.SetText(cost, "");
    return;
  }
  scene_.SetSprite(crystal, useUI.RecordImg[static_cast<size_t>(record)]);
  scene_.SetText(cost, ui::PlainNumber(price));
  const double* stock = CrystalStock(gameData, record);
  scene_.SetColor(button, stock && price <= *stock ? useUI.ButtonWhite : useUI.ButtonRed);
}

void Truth::ShowOneTruth(int X, int Y) {
  if (!ValidCell(X, Y)) return;
  const GridRow& g = (*GridOf(X))[static_cast<size_t>(Y)];
  if (g[1] == ui::kNoNode) return;
  const TruthPrice p = TruthCost(X, Y);
  scene_.SetText(g[2], "Lv " + Str(p.level));
  ShowPrice(g[1], g[3], g[4], p.cost, p.record);
}

void Truth::ShowOneTruthEx(int ID) {
  if (!ValidEx(ID)) return;
  const ExRow& g = TruthExGrid[static_cast<size_t>(ID)];
  if (g[0] == ui::kNoNode) return;
  scene_.SetVisible(g[0], true);
  const int level = static_cast<size_t>(ID) < gameData.TruthEx.size()
                        ? gameData.TruthEx[static_cast<size_t>(ID)]
                        : 0;
  scene_.SetText(g[2], "Lv " + Str(level));
  const TruthExPrice p = 真理EX升级数据(gameData, ID);
  ShowPrice(g[1], g[3], g[4], p.cost, p.record);
}

void Truth::ShowTypeChange() {
  ShowType = !ShowType;
  for (int X = 1; X <= kTruthKinds; ++X) {
    for (const GridRow& g : *GridOf(X)) {
      if (g[1] != ui::kNoNode) scene_.SetVisible(g[1], ShowType);
    }
  }
}

}  // namespace progression
