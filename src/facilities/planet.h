// Collectors: the target panel with its planet and raw lists, target choice and stop, level-ups by
// the player and by the automation, and the collector list.
#pragma once
#include <array>

#include "kit/controller_context.h"
#include "kit/level_up_head.h"
#include "kit/main_port.h"
#include "kit/price_widgets.h"
#include "presentation/help.h"
#include "presentation/story.h"
#include "scene/scene.h"
#include "scene/ui_table.h"
#include "state/game_data.h"

namespace facilities {

class Planet {
 public:
  Planet(const core::ControllerContext& c, ui::Story& story)
      : gameData(c.data),
        useMain(c.main),
        useHelp(c.help),
        useUI(c.ui),
        useStory(story),
        scene_(c.scene),
        prices_(c) {}

  core::GameData& gameData;
  core::MainPort& useMain;
  ui::Help& useHelp;
  ui::UI& useUI;
  ui::Story& useStory;

  int SelectPlanet = 0, SelectRaw = 0, SelectCollect = 0;
  std::array<int, 5> RLock{};  // per shown raw slot: 0 free, 1 needs a science, 2 taken
  int OcLv = 0;
  bool PlanetIsBuild = false;

  // One collector row of the list.
  struct CollectRow {
    ui::NodeId row = ui::kNoNode;
    ui::NodeId planetIcon = ui::kNoNode, rawIcon = ui::kNoNode, number = ui::kNoNode,
               level = ui::kNoNode, rate = ui::kNoNode, power = ui::kNoNode,
               overclock = ui::kNoNode;
  };
  std::array<CollectRow, 26> CollectGrid{};
  // One planet cell of the target panel.
  struct PlanetCell {
    ui::NodeId row = ui::kNoNode, name = ui::kNoNode, power = ui::kNoNode;
  };
  std::array<PlanetCell, 20> PlanetGrid{};
  // One raw slot 1..4 of the chosen planet (its row's image is the raw icon).
  struct RawCell {
    ui::NodeId row = ui::kNoNode, name = ui::kNoNode, power = ui::kNoNode, efficiency = ui::kNoNode;
  };
  std::array<RawCell, 5> RawGrid{};
  ui::NodeId RawSelectMenu = ui::kNoNode;
  // The target panel's head: the collector, its level and its level-up button.
  LevelUpHead CollectLvUpButton{};
  ui::NodeId CollectTemplate = ui::kNoNode, PlanetTemplate = ui::kNoNode, 采集列表 = ui::kNoNode,
             星球列表 = ui::kNoNode, 原料列表 = ui::kNoNode;

  // Opens the target panel for a collector.
  void RawSelectOpen(int collector);
  void ShowPlanetList();
  void BuildAllPlanet();
  void PlanetIsSelect(int ID);
  void ShowRawList();
  void ShowOneRaw(int k, int raw, int efficiency);
  void RawIsSelect(int k);
  void RawStop();
  void CollectLvUp(int ID);
  void CollectLvUpAuto(int ID);
  void ShowCollectList();
  void ShowOneCollect(int ID);
  void BuildAllCollect();

  // After a rollback's reset: hides and clears the views of what the reset took away.
  void OnRollback();

 private:
  ui::Scene& scene_;
  core::PriceWidgets prices_;
};

}  // namespace facilities
