// Power plants: the plant list, the mode panel and the mode choice.
#pragma once
#include <array>

#include "kit/controller_context.h"
#include "kit/main_port.h"
#include "platform/dev_log.h"
#include "presentation/help.h"
#include "scene/scene.h"
#include "scene/ui_table.h"
#include "state/game_data.h"

namespace facilities {

class Electric {
 public:
  explicit Electric(const core::ControllerContext& c)
      : gameData(c.data),
        useMain(c.main),
        useHelp(c.help),
        useUI(c.ui),
        scene_(c.scene),
        log_(c.platform.log) {}

  core::GameData& gameData;
  core::MainPort& useMain;
  ui::Help& useHelp;
  ui::UI& useUI;

  int GetElectricNo = 0;
  // One plant row of the list (its level label is never written).
  struct PlantRow {
    ui::NodeId row = ui::kNoNode;
    ui::NodeId mode = ui::kNoNode, number = ui::kNoNode, level = ui::kNoNode, output = ui::kNoNode,
               consumption = ui::kNoNode, fuel = ui::kNoNode, modeIcon = ui::kNoNode,
               fuelIcon = ui::kNoNode;
  };
  std::array<PlantRow, 26> GetElectricGrid{};
  // One mode 0..6 of the mode panel; mode 0 (stop) has no output label.
  struct ModeButton {
    ui::NodeId button = ui::kNoNode, output = ui::kNoNode;
  };
  std::array<ModeButton, 7> ElectricModeGrid{};
  ui::NodeId ElectricModeMenu = ui::kNoNode, PlantTemplate = ui::kNoNode, 电厂列表 = ui::kNoNode,
             模式列表 = ui::kNoNode;

  // Whether the mode's button is offered.
  bool ModeUnlocked(int mode) const;

  void SetElectricMode(int GEID);
  void ShowModeMenu();
  void ElectricModeIsSet(int ID);
  void ShowGetElectricMenu();
  void ShowOneGetElectric(int ID);
  void ShowOneElectricCost(int ID);
  void BuildAllGetElectric();
  void BuildGetElectric(int ID);
  void BuildModeGrid();

  // After a rollback's reset: hides and clears the views of what the reset took away.
  void OnRollback();

 private:
  ui::Scene& scene_;
  platform::DevLog& log_;
};

}  // namespace facilities
