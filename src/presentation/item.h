// The stock panel: counters for every item, the category filter, the header currencies, and the
// production statistics pop-ups (the arithmetic is in rules/production_stats).
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "kit/controller_context.h"
#include "presentation/help.h"
#include "rules/explain.h"
#include "rules/main_figures.h"
#include "rules/stat_history.h"
#include "scene/scene.h"
#include "scene/ui_table.h"
#include "state/game_data.h"
#include "tables/item_catalog.h"

namespace core {

class Item {
 public:
  explicit Item(const ControllerContext& c)
      : gameData(c.data), useMain(c.main), useHelp(c.help), useUI(c.ui), scene_(c.scene) {}

  GameData& gameData;
  const MainFigures& useMain;
  ui::Help& useHelp;
  ui::UI& useUI;

  // Catalogue sizes of the counter rows.
  int RawMax = 13, MaterialMax = 22, ItemMax = 22, RecordMax = 7, HumanMax = 11;

  // Counter rows per category: [index][0] the row, [index][1] its "数量" label.
  using Grid = std::vector<std::array<ui::NodeId, 2>>;
  static constexpr std::array<ui::NodeId, 2> kNoRow{ui::kNoNode, ui::kNoNode};
  Grid RawNum = Grid(20, kNoRow), MaterialNum = Grid(30, kNoRow), ItemNum = Grid(30, kNoRow),
       RecordNum = Grid(82, kNoRow), HumanNum = Grid(20, kNoRow);
  ui::NodeId YabouGrid = ui::kNoNode, BitGrid = ui::kNoNode, ADbuffGrid = ui::kNoNode,
             MemoryGrid = ui::kNoNode, HumanItemGrid = ui::kNoNode;
  ui::NodeId 素材图标Perfab = ui::kNoNode, 素材列表 = ui::kNoNode;
  int ItemType = 0;
  // The filter chips, by filter number; the chosen one has the style class `selected`.
  std::array<ui::NodeId, 6> ItemTypeButtons = ui::NoNodes<6>();

  ui::NodeId GrowDataMenu = ui::kNoNode, GrowDataTitle = ui::kNoNode, GrowDataImg = ui::kNoNode,
             GrowDataTxt = ui::kNoNode, GrowDataAllMenu = ui::kNoNode;
  ui::NodeId 产量图标Perfab = ui::kNoNode, 产量列表 = ui::kNoNode;
  // The analysis pop-up's charts of the last hour (style `chart`, their series as options) and the
  // item they show; the history is the main controller's, bound when the views are built.
  ui::NodeId GrowDataStockChart = ui::kNoNode, GrowDataRateChart = ui::kNoNode;
  int GrowDataID = 0;
  const StatHistory* useHistory = nullptr;

  // The sprite of any item ID.
  const std::string& GetItemImg(int ID) const;
  // Creates every counter row, hidden (start-up).
  void BuildAllIcon();
  // Shows the counters of unlocked or stocked items and refreshes them and the header.
  void ShowRawNum();
  // The category filter; -1 hides every row without changing the filter.
  void SelectItemType(int Type);

  // Output per tick of an item by the running facilities, with full inputs.
  double 计算产量(int XID) const;
  // Consumption per tick of an item by the running factories, with full inputs.
  double 计算消耗(int ID) const;
  // Opens the analysis pop-up of one item.
  void 输出产量(int ID);
  // Writes the latest samples into the shown analysis charts (the text hosts without charts show).
  void ShowCharts();
  // Opens the overview of every unlocked item.
  void 计算产量All();
  // Fills one overview row.
  void Build计算产量(int ID);

  // Every counter item ID in counter order: raw, material, item, record (80, 81 last), ranch.
  std::vector<int> CounterIds() const;

  // The 为什么 panel: why an item grows as it does (rules/explain), opened from the analysis
  // pop-up.
  ui::NodeId WhyMenu = ui::kNoNode, WhyTitle = ui::kNoNode, WhyTotals = ui::kNoNode,
             WhyList = ui::kNoNode, WhyLimits = ui::kNoNode, WhyRowPerfab = ui::kNoNode;
  int WhyID = 0;  // the item of the last analysis pop-up
  // The program memory as the program controller counts it; bound when the views are built.
  std::function<MemoryBudget()> useMemory;
  // Opens the 为什么 panel of an item: a row per slot (where, figure per tick, multipliers), then
  // what limits it, in words. An ID the explanation does not cover opens nothing.
  void 为什么(int ID);

  // After a rollback's reset: hides and clears the views of what the reset took away.
  void OnRollback();

 private:
  struct Category {
    Grid* grid;
    int base;
    int number;  // filter number 1..5
    DoubleArray GameData::*stock;
  };
  std::array<Category, 5> Categories();

  ui::Scene& scene_;
  // One overview row per counter item, made once in counter order, refilled on opening.
  std::vector<std::pair<int, ui::NodeId>> overviewRows_;
  // The 为什么 panel's rows, made as the longest explanation so far needs them.
  std::vector<ui::NodeId> whyRows_;
};

}  // namespace core
