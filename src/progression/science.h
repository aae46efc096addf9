// Research: costs checked and paid, levels raised with their immediate effects (new facilities,
// formula rows, programs, story milestones), the automatic research, the max-level caches, and the
// three tree panels with the detail panel.
//
// [SECTION] State and views
// [SECTION] Research
// [SECTION] Views
#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "facilities/machining.h"
#include "kit/controller_context.h"
#include "kit/detail_panel.h"
#include "kit/main_port.h"
#include "kit/price_widgets.h"
#include "presentation/help.h"
#include "presentation/item.h"
#include "presentation/story.h"
#include "scene/scene.h"
#include "scene/ui_table.h"
#include "state/game_data.h"

namespace progression {

class Science {
 public:
  Science(const core::ControllerContext& c, facilities::Machining& machining, core::Item& item,
          ui::Story& story)
      : gameData(c.data),
        useMain(c.main),
        useMachining(machining),
        useHelp(c.help),
        useUI(c.ui),
        useItem(item),
        useStory(story),
        scene_(c.scene),
        prices_(c) {}

  // [SECTION] State and views
  core::GameData& gameData;
  core::MainPort& useMain;
  facilities::Machining& useMachining;
  ui::Help& useHelp;
  ui::UI& useUI;
  core::Item& useItem;
  ui::Story& useStory;

  ui::NodeId SciencePanel = ui::kNoNode, 硅基科技树 = ui::kNoNode, 野望科技树 = ui::kNoNode,
             二足兽科技树 = ui::kNoNode;
  ui::NodeId 硅基科学列表 = ui::kNoNode, 硅基科学列表2 = ui::kNoNode, 野望科学列表 = ui::kNoNode,
             位元科学列表 = ui::kNoNode, 二足兽科学列表 = ui::kNoNode;
  ui::NodeId ReStartButton = ui::kNoNode, 硅基Top = ui::kNoNode, 硅基Bottom = ui::kNoNode;
  // Detail panel; its status line says why research is not offered.
  core::DetailPanel ScLvUp{};
  // Tree selectors: 0 Yabou and Bit, 1 硅基, 2 二足兽.
  std::array<ui::NodeId, 3> ScienceTreeButton{};

  // One science of a tree: the button, its frame image and its level label.
  struct Cell {
    ui::NodeId button = ui::kNoNode, frame = ui::kNoNode, level = ui::kNoNode;
  };
  std::vector<Cell> ScienceGridSi = std::vector<Cell>(200);
  std::vector<Cell> ScienceGridHuman = std::vector<Cell>(100);
  std::vector<Cell> ScienceGridBit = std::vector<Cell>(20);
  std::vector<Cell> ScienceGridYabou = std::vector<Cell>(30);
  std::array<int, 200> SiMaxLv{};
  std::array<int, 100> HumanMaxLv{};
  std::array<int, 20> BitMaxLv{};
  std::array<int, 30> YabouMaxLv{};

  // [SECTION] Research
  bool ScienceCostOK(int ID) const;
  void ScienceLvUp(int ID);
  void ScienceAuto();
  bool 可升级(int i) const;
  void AllScienceMaxSet();
  void SiMaxSet(int ID);
  void HumanMaxSet(int ID);
  void BitMaxSet(int ID);
  void YabouMaxSet(int ID);
  void 解锁新采集器();
  void 解锁新冶炼厂();
  void 解锁新加工厂();
  void 解锁新演算室();
  void 解锁新牧场();
  void 解锁新电厂();

  // [SECTION] Views
  void BuildAllScienceGrid();
  void BuildOneScienceGrid(int ID);
  void SeletScienceTree(int ID);
  void ShowScienceMenu();
  void ShowHumanScienceMenu();
  void ShowYabouScienceMenu();
  void ShowOneScience(int ID);
  void SciencePanelOpen(int ID);
  void 硅基ScrollToTop();
  void 硅基ScrollToBottom();
  // Starts moving a scroll view to a normalised vertical position over 0.5 s.
  void ScrollTo(float x, float y, ui::NodeId TG);
  void SwitchScience(std::string_view Name);
  // Per frame: advances a running scroll.
  void Update(float deltaSeconds);
  // Redraws whichever tree panel is shown.
  void RefreshShownTree();
  // The name of the cell of a science: its ID followed by its name.
  std::string CellName(int ID) const;

  // After a rollback's reset: hides and clears the views of what the reset took away.
  void OnRollback();

 private:
  // What the new level n of science ID brings at once: facilities, programs, formula rows, story.
  void ApplyResearchEffects(int ID, int n);
  // Cell and cache of an ID, or nullptr outside the trees.
  Cell* CellOf(int ID);
  int CachedMax(int ID, bool& inTree) const;
  // The stock covers every cost line of the next level with `reserve` to spare.
  bool CostMet(int ID, double reserve) const;
  void UnlockIn(core::IntArray& levels, int value);

  ui::Scene& scene_;
  core::PriceWidgets prices_;
  bool batching_ = false;  // inside ScienceAuto: research skips its own tree redraw
  struct Scroll {
    ui::NodeId view = ui::kNoNode;
    float start = 0, target = 0, elapsed = 0;
  } scroll_;
};

}  // namespace progression
