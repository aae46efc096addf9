// Truths (真理): permanent upgrades bought with the two crystals. The grid holds four truths per
// production kind, each feeding one partial factor of that kind's multiplier; the EX list holds
// seven truths for main-ship power, land, memory, fuel and the global multiplier. The rate
// computation reads the levels; this controller prices them from the record (the price rules are
// in tables/truth_table), sells and draws them.
//
// [SECTION] Levels and prices of a record
// [SECTION] Controller
#pragma once
#include <array>
#include <string_view>

#include "kit/controller_context.h"
#include "kit/main_port.h"
#include "presentation/help.h"
#include "presentation/item.h"
#include "scene/scene.h"
#include "scene/ui_table.h"
#include "state/game_data.h"
#include "tables/truth_table.h"

namespace progression {

// [SECTION] Levels and prices of a record

// TruthCost(X, Y) over a record: kinds outside 1..5 give (1, 0, 80), rows outside 0..3 too.
TruthPrice TruthCostOf(const core::GameData& d, int X, int Y);
// The level array of grid kind X (1 collection .. 5 ranch), or nullptr.
core::IntArray* TruthLevels(core::GameData& d, int X);
const core::IntArray* TruthLevels(const core::GameData& d, int X);

// [SECTION] Controller

class Truth {
 public:
  Truth(const core::ControllerContext& c, core::Item& item)
      : gameData(c.data),
        useMain(c.main),
        useHelp(c.help),
        useUI(c.ui),
        useItem(item),
        scene_(c.scene) {}

  core::GameData& gameData;
  core::MainPort& useMain;
  ui::Help& useHelp;
  ui::UI& useUI;
  core::Item& useItem;

  // A buy button with its level label, crystal icon and cost label.
  struct BuyButton {
    ui::NodeId button = ui::kNoNode, level = ui::kNoNode, crystal = ui::kNoNode, cost = ui::kNoNode;
  };
  // One grid row Y of a kind: the row, whose text shows the factor it feeds, and its buy button.
  struct GridRow {
    ui::NodeId row = ui::kNoNode;
    BuyButton buy{};
  };
  using Grid = std::array<GridRow, kTruthRows>;
  Grid TruthCollectGrid{};
  Grid TruthRefiningGrid{};
  Grid TruthMachiningGrid{};
  Grid TruthComputerGrid{};
  Grid TruthFieldGrid{};
  // One EX truth: the row (a tap shows its description), its name label and its buy button.
  struct ExRow {
    ui::NodeId row = ui::kNoNode, name = ui::kNoNode;
    BuyButton buy{};
  };
  std::array<ExRow, kTruthExCount> TruthExGrid{};
  ui::NodeId 真理列表 = ui::kNoNode, 真理EX模板Perfab = ui::kNoNode, 真理EX列表 = ui::kNoNode,
             tempT = ui::kNoNode;
  bool ShowType = true;  // the grid's buy buttons are shown
  int TruthExMax = 6;

  // Price, level and crystal of grid truth (X, Y).
  TruthPrice TruthCost(int X, int Y) const { return TruthCostOf(gameData, X, Y); }
  // Buys one level of grid truth (X, Y) with crystals; nothing at the maximum or when short.
  void TruthLvUp(int X, int Y);
  // Buys one level of EX truth ID.
  void TruthExLvUp(int ID);
  // Shows the description of EX truth ID in the pop-up.
  void TruthExEf(int ID);

  // Finds the grid rows and builds the EX rows (once, at start-up).
  void BuildAllTruth();
  void BuildOneTruthEx(int ID);
  // Redraws the grid, the factor labels and the EX rows the stage reveals.
  void ShowTruthMenu();
  void ShowOneTruth(int X, int Y);
  void ShowOneTruthEx(int ID);
  // Shows or hides the grid's buy buttons.
  void ShowTypeChange();

  // The view rows of grid kind X (1..5), or nullptr.
  Grid* GridOf(int X);

 private:
  // Draws a buy button's colour, crystal icon and cost label for a price.
  void ShowPrice(const BuyButton& b, double price, int record);

  ui::Scene& scene_;
};

}  // namespace progression
