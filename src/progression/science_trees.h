// The science tab's views: the three tree panels with one cell per science, the detail panel of
// one science, and the 硅基 tree's scroll animation. Research itself (costs, levels, effects) is
// Science's, which builds on these views (science.h).
//
// [SECTION] Views and caches
// [SECTION] Trees
// [SECTION] Detail panel
// [SECTION] Scrolling
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/controller_context.h"
#include "kit/detail_panel.h"
#include "kit/price_widgets.h"
#include "scene/scene.h"
#include "scene/ui_table.h"
#include "state/game_data.h"

namespace progression {

class ScienceTrees {
 public:
  // research: what the detail panel's button does for a science ID.
  ScienceTrees(const core::ControllerContext& c, std::function<void(int)> research)
      : gameData(c.data),
        useUI(c.ui),
        scene_(c.scene),
        prices_(c),
        research_(std::move(research)) {}

  // [SECTION] Views and caches
  core::GameData& gameData;
  ui::UI& useUI;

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
  // Max levels by tree index, filled from the science table by Science's *MaxSet; the cell labels
  // and the automatic research read them.
  std::array<int, 200> SiMaxLv{};
  std::array<int, 100> HumanMaxLv{};
  std::array<int, 20> BitMaxLv{};
  std::array<int, 30> YabouMaxLv{};

  // [SECTION] Trees
  void BuildAllScienceGrid();
  void BuildOneScienceGrid(int ID);
  void SeletScienceTree(int ID);
  void ShowScienceMenu();
  void ShowHumanScienceMenu();
  void ShowYabouScienceMenu();
  void ShowOneScience(int ID);
  // Redraws whichever tree panel is shown.
  void RefreshShownTree();
  // The name of the cell of a science: its ID followed by its name.
  std::string CellName(int ID) const;

  // [SECTION] Detail panel
  void SciencePanelOpen(int ID);

  // [SECTION] Scrolling
  void 硅基ScrollToTop();
  void 硅基ScrollToBottom();
  // Starts moving a scroll view to a normalised vertical position over 0.5 s.
  void ScrollTo(float x, float y, ui::NodeId TG);
  // Per frame: advances a running scroll.
  void Update(float deltaSeconds);

  // After a rollback's reset: hides what the reset took away.
  void OnRollback();

 protected:
  // After science ID gained a level: its tree (unless a batch redraws later) and the open panel.
  void ShowResearched(int ID, bool redrawTree);
  // After an automatic pass: the shown trees that it raised a science of.
  void ShowAfterPass(bool si, bool human);
  bool PanelOpen() const { return scene_.Visible(SciencePanel); }

  ui::Scene& scene_;

 private:
  // Cell and cache of an ID, or nullptr outside the trees.
  Cell* CellOf(int ID);
  int CachedMax(int ID, bool& inTree) const;

  core::PriceWidgets prices_;
  std::function<void(int)> research_;
  struct Scroll {
    ui::NodeId view = ui::kNoNode;
    float start = 0, target = 0, elapsed = 0;
  } scroll_;
};

}  // namespace progression
