// The four factory kinds: formula choice with its refund, level-ups by the player and by the
// automation, the factory lists and the formula panel. One implementation for all four kinds,
// driven by a per-kind descriptor; the named operations are thin wrappers.
//
// [SECTION] State and views
// [SECTION] Operations by kind
// [SECTION] Named operations
// [SECTION] Views
#pragma once
#include <array>
#include <vector>

#include "kit/controller_context.h"
#include "kit/formula_view.h"
#include "kit/level_up_head.h"
#include "kit/main_port.h"
#include "kit/price_widgets.h"
#include "presentation/help.h"
#include "presentation/story.h"
#include "scene/scene.h"
#include "scene/ui_table.h"
#include "state/game_data.h"
#include "tables/formula_row.h"

namespace facilities {

class Machining {
 public:
  Machining(const core::ControllerContext& c, ui::Story& story)
      : gameData(c.data),
        useMain(c.main),
        useHelp(c.help),
        useUI(c.ui),
        useStory(story),
        scene_(c.scene),
        prices_(c) {}

  // [SECTION] State and views
  core::GameData& gameData;
  core::MainPort& useMain;
  ui::Help& useHelp;
  ui::UI& useUI;
  ui::Story& useStory;

  int SetRefiningNo = 0, SetMachiningNo = 0, SetComputerNo = 0, SetFieldNo = 0;
  int OcLvR = 0, OcLvM = 0, OcLvC = 0, OcLvF = 0;
  int RefiningPage = 0, MachiningPage = 0;

  // One factory row: [0] row, [1] formula, [2] number, [3] level button, [4] progress bar,
  // [5] progress label, [6] power label, [7] overclock marker.
  struct Row {
    ui::NodeId row = ui::kNoNode;
    Formula formula;
    ui::NodeId number = ui::kNoNode, level = ui::kNoNode, slider = ui::kNoNode,
               progress = ui::kNoNode, power = ui::kNoNode, overclock = ui::kNoNode;
  };
  using Grid = std::array<Row, 26>;
  Grid RefiningGrid{}, MachiningGrid{}, ComputerGrid{}, FieldGrid{};

  // Formula entries by formula ID minus the kind's base.
  struct Entry {
    ui::NodeId entry = ui::kNoNode;
    Formula display;
    ui::NodeId hard = ui::kNoNode;
  };
  std::vector<Entry> FormulaGrid = std::vector<Entry>(30), FormulaGridM = std::vector<Entry>(30),
                     FormulaGridC = std::vector<Entry>(20), FormulaGridF = std::vector<Entry>(20);

  // Level-up section of the panel: the factory, its level and its level-up button.
  LevelUpHead RefiningLvUpButton{};
  ui::NodeId FormulaMenu = ui::kNoNode, 配方翻页 = ui::kNoNode;
  ui::NodeId 冶炼配方 = ui::kNoNode, 加工配方 = ui::kNoNode, 演算配方 = ui::kNoNode,
             牧场配方 = ui::kNoNode;
  ui::NodeId 冶炼配方列表 = ui::kNoNode, 加工配方列表 = ui::kNoNode, 演算配方列表 = ui::kNoNode,
             牧场配方列表 = ui::kNoNode;
  ui::NodeId 冶炼列表 = ui::kNoNode, 加工列表 = ui::kNoNode, 演算列表 = ui::kNoNode,
             牧场列表 = ui::kNoNode;
  // Templates of the factory row and of the formula entry.
  ui::NodeId RowTemplate = ui::kNoNode, EntryTemplate = ui::kNoNode;
  bool FormulaIsBuild = false;

  // [SECTION] Operations by kind
  void SetFormula(FactoryKind k, int n);
  void FormulaIsSet(FactoryKind k, int F);
  void LvUp(FactoryKind k, int n);
  void LvUpAuto(FactoryKind k, int n);
  // Overclocked factories of a kind: program level plus the landmark tiers.
  int OverclockCount(FactoryKind k) const;

  // [SECTION] Named operations
  void SetRefiningFormula(int n) { SetFormula(FactoryKind::Refining, n); }
  void SetMachiningFormula(int n) { SetFormula(FactoryKind::Machining, n); }
  void SetComputerFormula(int n) { SetFormula(FactoryKind::Computing, n); }
  void SetFieldFormula(int n) { SetFormula(FactoryKind::Ranch, n); }
  void RefiningFormulaIsSet(int F) { FormulaIsSet(FactoryKind::Refining, F); }
  void MachiningFormulaIsSet(int F) { FormulaIsSet(FactoryKind::Machining, F); }
  void ComputerFormulaIsSet(int F) { FormulaIsSet(FactoryKind::Computing, F); }
  void FieldFormulaIsSet(int F) { FormulaIsSet(FactoryKind::Ranch, F); }
  void RefiningLvUp(int n) { LvUp(FactoryKind::Refining, n); }
  void MachiningLvUp(int n) { LvUp(FactoryKind::Machining, n); }
  void ComputerLvUp(int n) { LvUp(FactoryKind::Computing, n); }
  void FieldLvUp(int n) { LvUp(FactoryKind::Ranch, n); }
  void RefiningLvUpAuto(int n) { LvUpAuto(FactoryKind::Refining, n); }
  void MachiningLvUpAuto(int n) { LvUpAuto(FactoryKind::Machining, n); }
  void ComputerLvUpAuto(int n) { LvUpAuto(FactoryKind::Computing, n); }
  void FieldLvUpAuto(int n) { LvUpAuto(FactoryKind::Ranch, n); }
  // Gives one cycle of formula ID back to the stocks.
  void 退还材料(int ID);

  // [SECTION] Views
  void ShowMenu(FactoryKind k);
  void ShowOne(FactoryKind k, int ID);
  void ShowOneRate(FactoryKind k, int ID);
  void ShowRefiningMenu() { ShowMenu(FactoryKind::Refining); }
  void ShowMachiningMenu() { ShowMenu(FactoryKind::Machining); }
  void ShowComputerMenu() { ShowMenu(FactoryKind::Computing); }
  void ShowFieldMenu() { ShowMenu(FactoryKind::Ranch); }
  void ShowFormulaMenu();
  void ShowOneFormula(int ID);
  void 冶炼配方翻页(int ID);
  void 翻页重置();
  void SetNewFormula(int ID);
  // The formula's item pictures; with them its amounts (the formula menu's entries).
  void SetFormulaSprites(const Formula& TG, int ID);
  void SetFormulaImg(const Formula& TG, int ID);
  void SetFormulaNum(const Formula& TG, int ID);
  void BuildAllFormula();
  void BuildFormula(int ID);
  void BuildAllRefining();
  void BuildRow(FactoryKind k, int ID);
  // Hides every formula entry (the rollback does this).
  void HideAllFormulas();

  // The kind's row grid, formula entries and selected factory.
  Grid& GridOf(FactoryKind k);
  std::vector<Entry>& EntriesOf(FactoryKind k);
  int& SelectedOf(FactoryKind k);
  int& OcLvOf(FactoryKind k);

  // After a rollback's reset: hides and clears the views of what the reset took away.
  void OnRollback();

 private:
  ui::Scene& scene_;
  core::PriceWidgets prices_;
};

}  // namespace facilities
