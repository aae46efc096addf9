// Landmarks (地标): levels bought within the free land and power, one per rate computation,
// demolition without refund, and the landmark tab with its detail and demolition panels.
//
// [SECTION] State and views
// [SECTION] Operations
// [SECTION] Views
#pragma once
#include <array>

#include "facilities/machining.h"
#include "kit/controller_context.h"
#include "kit/detail_panel.h"
#include "kit/main_port.h"
#include "kit/price_widgets.h"
#include "presentation/help.h"
#include "progression/science.h"
#include "scene/scene.h"
#include "scene/ui_table.h"
#include "state/game_data.h"
#include "tables/landmark_table.h"

namespace facilities {

class Build {
 public:
  Build(const core::ControllerContext& c, Machining& machining, progression::Science& science)
      : gameData(c.data),
        useMain(c.main),
        useHelp(c.help),
        useUI(c.ui),
        useMachining(machining),
        useScience(science),
        scene_(c.scene),
        prices_(c) {}

  // [SECTION] State and views
  core::GameData& gameData;
  core::MainPort& useMain;
  ui::Help& useHelp;
  ui::UI& useUI;
  Machining& useMachining;
  progression::Science& useScience;

  // The landmark whose detail panel was opened last; the demolition acts on it.
  int ShowBuildID = 0;
  // One landmark row; its title button opens the detail panel.
  struct RowViews {
    ui::NodeId row = ui::kNoNode;
    ui::NodeId level = ui::kNoNode, land = ui::kNoNode, power = ui::kNoNode, title = ui::kNoNode;
  };
  std::array<RowViews, kLandmarkCount> BuildGrid{};
  // Detail panel, with the button that opens the demolition panel.
  struct LvUpPanel : core::DetailPanel {
    ui::NodeId demolish = ui::kNoNode;
  };
  LvUpPanel BuildLvUp{};
  ui::NodeId BuildLvUpPanel = ui::kNoNode, BuildLvDownPanel = ui::kNoNode;
  // Row template and the list container it is copied into.
  ui::NodeId BuildTemplate = ui::kNoNode, 地标列表 = ui::kNoNode;

  // [SECTION] Operations
  // Whether the next level of ID can be paid and fits the free land and power.
  bool ScienceCostOK(int ID) const;
  // Buys one level: refused with negative time energy, while locked, unpriced or unaffordable.
  void DoBuildLvUp(int ID);
  // Demolishes one level of the landmark in ShowBuildID; nothing is refunded.
  void DoBuildLvDown();

  // [SECTION] Views
  // The rows of landmarks 0..9 and of every further landmark the sciences list.
  void ShowBuildMenu();
  void ShowOneBuild(int ID);
  // Creates the rows once, hidden, in list order (start-up).
  void BuildAllBuild();
  void BuildOneBuild(int ID);
  void BuildInfOpen(int ID);

  // After a rollback's reset: hides and clears the views of what the reset took away.
  void OnRollback();

 private:
  static bool InTable(int ID) { return ID >= 0 && ID < kLandmarkCount; }
  int FreeLand() const { return useMain.LandMax - useMain.Land; }
  int FreePower() const { return useMain.ElectricMax - useMain.ElectricPower; }

  ui::Scene& scene_;
  core::PriceWidgets prices_;
};

}  // namespace facilities
