/*
 * Sells permanent crystal upgrades and draws them: a grid of four rows for each of five production
 * kinds, and a separate EX list. BuildAllTruth must run first, since it finds or creates the
 * nodes, keeps their handles and attaches the click handlers; rows without a handle are skipped
 * when drawing. A buy click reaches TruthLvUp or TruthExLvUp, which prices the level from the
 * record, takes the crystals, raises the level, sets GrowNeedSet and redraws through
 * ShowTruthMenu. Levels and crystals live in the record alone, so each redraw reads them afresh.
 */
#include "progression/truth.h"

#include <string>

#include "rules/factory_kinds.h"
#include "scene/show_num.h"
#include "tables/item_catalog.h"

namespace progression {
namespace {

// Kind words of the grid row names, X = 1..5.
constexpr std::array<std::string_view, kTruthKinds> kKindWords = {"采集", "冶炼", "加工", "演算",
                                                                  "牧场"};
// Row name prefixes by Y.
constexpr std::array<std::string_view, kTruthRows> kRowWords = {"硅基", "二足兽", "野望", "程序"};

// The partial factor row Y of kind X feeds: factor 1, factor 3, factor 2, factor Exe by Y.
double core::MainFigures::*FactorOf(int X, int Y) {
  const core::KindFigures& f = *core::TruthKindFigures(X);
  // The row number is not the factor number: Y = 1 gives b3 and Y = 2 gives b2. The order follows
  // 二足兽 and 野望 in kRowWords, so the two lists must change together.
  switch (Y) {
    case 0:
      return f.b1;
    case 1:
      return f.b3;
    case 2:
      return f.b2;
    default:
      return f.bexe;
  }
}
// Collection is the one grid kind that is no factory, hence the 1. A new factory kind stops the
// build here until the grid's size, and with it kKindWords and GridOf, is extended.
static_assert(kTruthKinds == 1 + facilities::kFactoryKindCount);

// X counts from 1 and Y from 0, so (1, 0) is the first cell and (0, 0) is refused.
bool ValidCell(int X, int Y) { return X >= 1 && X <= kTruthKinds && Y >= 0 && Y < kTruthRows; }
bool ValidEx(int ID) { return ID >= 0 && ID < kTruthExCount; }

using ui::Str;

}  // namespace

// [SECTION] Levels and prices of a record

namespace {

// The level array of kind X in a record, const or not.
template <class Data>
auto* LevelsOf(Data& d, int X) {
  const core::KindFigures* f = core::TruthKindFigures(X);
  return f ? &(d.*f->truth) : nullptr;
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
  // The zero cost in this fallback makes TruthLvUp refuse the purchase. The size test covers a
  // record whose level array is shorter than the grid.
  if (!levels || Y < 0 || Y >= kTruthRows || static_cast<size_t>(Y) >= levels->size()) {
    return {1, 0, kCosmicCrystal};
  }
  return GridTruthPrice((*levels)[static_cast<size_t>(Y)]);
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
  // A cost of 0 means there is nothing to buy. A stock equal to the cost is enough, and every test
  // comes before the first write, so a refused click leaves the record unchanged.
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
      // The row word comes first, then the kind: X = 1, Y = 0 looks for "硅基采集". The scene's node
      // names must match this exactly.
      const std::string name = std::string(kRowWords[static_cast<size_t>(Y)]) +
                               std::string(kKindWords[static_cast<size_t>(X - 1)]);
      const ui::NodeId row = scene_.Find(真理列表, name);
      if (row == ui::kNoNode) continue;
      GridRow& g = grid[static_cast<size_t>(Y)];
      g.row = row;
      const ui::NodeId button = scene_.Find(row, "按钮");
      // The row handle is already stored at this point, so a row without a button still shows its
      // factor.
      if (button == ui::kNoNode) continue;
      // X and Y are captured by value because the loop moves on, while this is captured as a
      // pointer, so the controller must outlive the listener.
      scene_.AddListener(button, ui::EventKind::kClick,
                         [this, X, Y](const ui::Event&) { TruthLvUp(X, Y); });
      g.buy = {button, scene_.Find(button, "Lv"), scene_.Find(button, "结晶"),
               scene_.Find(button, "Cost")};
    }
  }
  for (int ID = 0; ID <= TruthExMax && ID < kTruthExCount; ++ID) BuildOneTruthEx(ID);
}

void Truth::BuildOneTruthEx(int ID) {
  if (!ValidEx(ID) || 真理EX模板Perfab == ui::kNoNode) return;
  const TruthExText text = 真理EX数据文本(ID);
  tempT = scene_.Instantiate(真理EX模板Perfab, 真理EX列表, std::string(text.name));
  // New rows start hidden; ShowOneTruthEx reveals them once the stage is reached.
  scene_.SetVisible(tempT, false);
  ExRow& g = TruthExGrid[static_cast<size_t>(ID)];
  g.row = tempT;
  scene_.AddListener(tempT, ui::EventKind::kClick, [this, ID](const ui::Event&) { TruthExEf(ID); });
  g.name = scene_.Find(tempT, "名字");
  scene_.SetText(g.name, text.name);
  g.buy.button = scene_.Find(tempT, "按钮");
  scene_.AddListener(g.buy.button, ui::EventKind::kClick,
                     [this, ID](const ui::Event&) { TruthExLvUp(ID); });
  // Here only the level label sits under the button; the crystal and the cost hang from the row
  // itself, unlike in the grid.
  g.buy.level = scene_.Find(tempT, "按钮/Lv");
  g.buy.crystal = scene_.Find(tempT, "结晶");
  g.buy.cost = scene_.Find(tempT, "Cost");
}

void Truth::ShowTruthMenu() {
  for (int X = 1; X <= kTruthKinds; ++X) {
    for (int Y = 0; Y < kTruthRows; ++Y) ShowOneTruth(X, Y);
  }
  for (int X = 1; X <= kTruthKinds; ++X) {
    const Grid& grid = *GridOf(X);
    for (int Y = 0; Y < kTruthRows; ++Y) {
      const ui::NodeId row = grid[static_cast<size_t>(Y)].row;
      if (row == ui::kNoNode) continue;
      // The label takes the computed factor from useMain and not the level, so it moves only when
      // that figure does. A factor of 1.5 is printed from 150.
      const double factor = useMain.*FactorOf(X, Y);
      scene_.SetText(row, ui::PlainNumber(factor * 100) + "%");
    }
  }
  // Stage 15 reveals EX rows 0 to 4, and stage 16 adds 5 and 6.
  if (gameData.GameStage > 14) {
    for (int ID = 0; ID <= 4; ++ID) ShowOneTruthEx(ID);
  }
  if (gameData.GameStage > 15) {
    for (int ID = 5; ID <= 6; ++ID) ShowOneTruthEx(ID);
  }
}

void Truth::ShowPrice(const BuyButton& b, double price, int record) {
  if (price <= 0) {
    scene_.SetColor(b.button, useUI.ButtonGreen);
    scene_.SetSprite(b.crystal, useUI.None);
    scene_.SetText(b.cost, "");
    return;
  }
  scene_.SetSprite(b.crystal, useUI.RecordImg[static_cast<size_t>(record)]);
  scene_.SetText(b.cost, ui::PlainNumber(price));
  const double* stock = CrystalStock(gameData, record);
  // This is the same comparison the purchase makes, so a price equal to the stock is white. A
  // missing stock counts as unaffordable.
  scene_.SetColor(b.button, stock && price <= *stock ? useUI.ButtonWhite : useUI.ButtonRed);
}

void Truth::ShowOneTruth(int X, int Y) {
  if (!ValidCell(X, Y)) return;
  const GridRow& g = (*GridOf(X))[static_cast<size_t>(Y)];
  if (g.buy.button == ui::kNoNode) return;
  const TruthPrice p = TruthCost(X, Y);
  scene_.SetText(g.buy.level, "Lv " + Str(p.level));
  ShowPrice(g.buy, p.cost, p.record);
}

void Truth::ShowOneTruthEx(int ID) {
  if (!ValidEx(ID)) return;
  const ExRow& g = TruthExGrid[static_cast<size_t>(ID)];
  if (g.row == ui::kNoNode) return;
  scene_.SetVisible(g.row, true);
  const int level = static_cast<size_t>(ID) < gameData.TruthEx.size()
                        ? gameData.TruthEx[static_cast<size_t>(ID)]
                        : 0;
  scene_.SetText(g.buy.level, "Lv " + Str(level));
  const TruthExPrice p = 真理EX升级数据(gameData, ID);
  ShowPrice(g.buy, p.cost, p.record);
}

void Truth::ShowTypeChange() {
  // Only the buttons are toggled: the rows keep showing their factors, and ShowTruthMenu leaves
  // button visibility alone, so the choice survives a redraw.
  ShowType = !ShowType;
  for (int X = 1; X <= kTruthKinds; ++X) {
    for (const GridRow& g : *GridOf(X)) {
      if (g.buy.button != ui::kNoNode) scene_.SetVisible(g.buy.button, ShowType);
    }
  }
}

}  // namespace progression
