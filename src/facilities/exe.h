// Programs (程序): caps bought with Bit, running levels set within the free memory, the memory
// accounting, and the program tab with its detail panel.
//
// [SECTION] State and views
// [SECTION] Operations
// [SECTION] Views
#pragma once
#include <array>

#include "kit/controller_context.h"
#include "kit/detail_panel.h"
#include "kit/main_port.h"
#include "kit/price_widgets.h"
#include "presentation/help.h"
#include "presentation/item.h"
#include "scene/scene.h"
#include "scene/ui_table.h"
#include "state/game_data.h"
#include "tables/program_table.h"

namespace facilities {

class Exe {
 public:
  Exe(const core::ControllerContext& c, core::Item& item)
      : gameData(c.data),
        useMain(c.main),
        useHelp(c.help),
        useUI(c.ui),
        useItem(item),
        scene_(c.scene),
        prices_(c) {}

  // [SECTION] State and views
  core::GameData& gameData;
  core::MainPort& useMain;
  ui::Help& useHelp;
  ui::UI& useUI;
  core::Item& useItem;

  // Memory each program takes at its running level, as of the last drawing of its row.
  std::array<int, kProgramCount> ExeMemory{};
  int MemoryMax = 5;  // capacity, recomputed when the tab is drawn
  int UseMemory = 0;
  int MemoryFree = 0;  // MemoryMax − UseMemory; negative when a contributor fell

  // One program row; its title button opens the detail panel.
  struct RowViews {
    ui::NodeId row = ui::kNoNode;
    ui::NodeId level = ui::kNoNode, memory = ui::kNoNode, nextMemory = ui::kNoNode,
               title = ui::kNoNode;
  };
  std::array<RowViews, kProgramCount> ExeGrid{};
  // Detail panel; its status line says when the cap is at its maximum.
  core::DetailPanel ExeLvUp{};
  ui::NodeId ExeLvUpPanel = ui::kNoNode, MemoryTxt = ui::kNoNode, BitTxt = ui::kNoNode;
  // Row template and the list container it is copied into.
  ui::NodeId ExeTemplate = ui::kNoNode, 程序列表 = ui::kNoNode;

  // [SECTION] Operations
  // Whether the next cap level of ID can be paid (true at price 0: see DoExeLvUp).
  bool ScienceCostOK(int ID) const;
  // Buys one cap level; a step without a price is never bought.
  void DoExeLvUp(int ID);
  // Type 1 raises the running level by one within the free memory, Type 0 lowers it.
  void ExeLvSet(int ID, int Type);
  // Rollback: running levels and their memory to 0; caps stay.
  void ExeReset();

  // [SECTION] Views
  // Shows the available rows, then recomputes the capacity and the memory in use.
  void ShowExeMenu();
  void ShowOneExe(int ID);
  // Creates the rows once, hidden (start-up).
  void BuildAllExe();
  void BuildExe(int ID);
  void ExeInfOpen(int ID);
  // The tab's Bit label: stock and income per tick (the production step writes it).
  void ShowBitTxt();

  // After a rollback's reset: hides and clears the views of what the reset took away.
  void OnRollback();

 private:
  static bool InTable(int ID) { return ID >= 0 && ID < kProgramCount; }

  ui::Scene& scene_;
  core::PriceWidgets prices_;
};

}  // namespace facilities
