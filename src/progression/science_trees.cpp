/*
 * Draws the science trees and the detail panel of one science, and animates the 硅基 tree's
 * scrolling. Building the grid finds each cell's scene nodes by name and stores them by science
 * ID; until that has run, drawing skips the cell. A click on a cell opens the detail panel, whose
 * button calls the research callback handed to the constructor. After research, the derived class
 * calls back into the protected methods to redraw what changed. Levels, prices and unlock state
 * are read afresh from the game data on each draw, while the maximum in a cell label comes from
 * the cached arrays.
 */
#include "progression/science_trees.h"

#include <algorithm>
#include <string>

#include "rules/production_step.h"
#include "scene/show_num.h"
#include "tables/science_table.h"

namespace progression {

using ui::Str;

// [SECTION] Trees

ScienceTrees::Cell* ScienceTrees::CellOf(int ID) {
  // Each tree's ID range maps to an index by subtracting its base, so 1005 is slot 5 of the human
  // grid. The 硅基 tree has base 0 and starts at ID 1, leaving slot 0 unused.
  if (ID >= 1 && ID <= 199) return &ScienceGridSi[static_cast<size_t>(ID)];
  if (ID >= 1000 && ID < 1100) return &ScienceGridHuman[static_cast<size_t>(ID - 1000)];
  if (ID >= 8000 && ID < 8020) return &ScienceGridBit[static_cast<size_t>(ID - 8000)];
  if (ID >= 9000 && ID < 9030) return &ScienceGridYabou[static_cast<size_t>(ID - 9000)];
  return nullptr;
}

// inTree separates an ID outside the trees from one whose cached maximum is 0, since both return
// 0.
int ScienceTrees::CachedMax(int ID, bool& inTree) const {
  inTree = true;
  if (ID >= 1 && ID <= 199) return SiMaxLv[static_cast<size_t>(ID)];
  if (ID >= 1000 && ID < 1100) return HumanMaxLv[static_cast<size_t>(ID - 1000)];
  if (ID >= 8000 && ID < 8020) return BitMaxLv[static_cast<size_t>(ID - 8000)];
  if (ID >= 9000 && ID < 9030) return YabouMaxLv[static_cast<size_t>(ID - 9000)];
  inTree = false;
  return 0;
}

std::string ScienceTrees::CellName(int ID) const {
  return Str(ID) + std::string(科学数据文本(gameData, ID).name);
}

void ScienceTrees::BuildOneScienceGrid(int ID) {
  ui::NodeId container = ui::kNoNode;
  if (ID >= 1 && ID <= 27) {
    container = 硅基科学列表;
  } else if (ID >= 28 && ID <= 198) {
    container = 硅基科学列表2;
  } else if (ID >= 1000 && ID <= 1098) {
    container = 二足兽科学列表;
  } else if (ID >= 8000 && ID <= 8019) {
    container = 位元科学列表;
  } else if (ID >= 9000 && ID <= 9029) {
    container = 野望科学列表;
  }
  Cell* cell = CellOf(ID);
  if (container == ui::kNoNode || !cell) return;
  const std::string name = CellName(ID);
  // The scene must name the button exactly ID plus science name, its frame child the same, and its
  // label child that name plus "Lv"; a missing button leaves the cell empty.
  const ui::NodeId button = scene_.Find(container, name);
  if (button == ui::kNoNode) return;
  *cell = {button, scene_.Find(button, name), scene_.Find(button, name + "Lv")};
  scene_.AddListener(button, ui::EventKind::kClick,
                     [this, ID](const ui::Event&) { SciencePanelOpen(ID); });
}

void ScienceTrees::BuildAllScienceGrid() {
  for (int id = 1; id <= ScienceMax; ++id) BuildOneScienceGrid(id);
  for (int id = 1000; id <= HumanScienceMax; ++id) BuildOneScienceGrid(id);
  for (int id = 8000; id <= BitMax; ++id) BuildOneScienceGrid(id);
  for (int id = 9000; id <= YabouMax; ++id) BuildOneScienceGrid(id);
}

void ScienceTrees::SeletScienceTree(int ID) {
  if (ID < 0 || ID > 2) return;
  scene_.SetVisible(野望科技树, ID == 0);
  scene_.SetVisible(硅基科技树, ID == 1);
  scene_.SetVisible(二足兽科技树, ID == 2);
  if (ID == 0) ShowYabouScienceMenu();
  if (ID == 1) ShowScienceMenu();
  if (ID == 2) ShowHumanScienceMenu();
}

void ScienceTrees::ShowScienceMenu() {
  for (int id = 1; id <= 27; ++id) ShowOneScience(id);
  // Before round 2 only sciences 1 to 27 are drawn, and the second list stays hidden.
  if (gameData.Round < 2) {
    scene_.SetVisible(硅基科学列表2, false);
    return;
  }
  scene_.SetVisible(硅基科学列表2, true);
  scene_.SetVisible(硅基Top, true);
  scene_.SetVisible(硅基Bottom, true);
  for (int id = 28; id <= ScienceMax; ++id) ShowOneScience(id);
}

void ScienceTrees::ShowHumanScienceMenu() {
  for (int id = 1000; id <= HumanScienceMax; ++id) ShowOneScience(id);
}

void ScienceTrees::ShowYabouScienceMenu() {
  for (int id = 8000; id <= BitMax; ++id) ShowOneScience(id);
  for (int id = 9000; id <= YabouMax; ++id) ShowOneScience(id);
}

void ScienceTrees::RefreshShownTree() {
  if (scene_.Visible(硅基科技树)) ShowScienceMenu();
  if (scene_.Visible(二足兽科技树)) ShowHumanScienceMenu();
  if (scene_.Visible(野望科技树)) ShowYabouScienceMenu();
}

void ScienceTrees::ShowResearched(int ID, bool redrawTree) {
  if (redrawTree) {
    if (ID >= 1 && ID <= ScienceMax) {
      ShowScienceMenu();
    } else if (ID >= 1000 && ID <= HumanScienceMax) {
      ShowHumanScienceMenu();
    } else {
      ShowYabouScienceMenu();
    }
  }
  // Reopening the panel refreshes its level and price for the level just gained, and switches it
  // to this ID if it showed another science.
  if (scene_.Visible(SciencePanel)) SciencePanelOpen(ID);
}

void ScienceTrees::ShowAfterPass(bool si, bool human) {
  // A tree that is not shown can be skipped, because SeletScienceTree redraws a tree when it is
  // selected.
  if (si && scene_.Shown(硅基科技树)) ShowScienceMenu();
  if (human && scene_.Shown(二足兽科技树)) ShowHumanScienceMenu();
}

void ScienceTrees::ShowOneScience(int ID) {
  Cell* cell = CellOf(ID);
  if (!cell || cell->button == ui::kNoNode) return;
  const ScienceRow r = 科学数据(gameData, ID);
  const int level = ScienceLevel(gameData, ID);
  const auto [button, frame, label] = *cell;
  // The first matching case wins: a locked science is grey even when its price is covered, and a
  // zero first cost gives green before the stock is looked at.
  if (!r.Unlocked) {
    scene_.SetColor(button, useUI.ImgGrey);
    scene_.SetSprite(frame, useUI.ScGridGrey);
  } else if (r.CostNum1 == 0) {
    scene_.SetColor(button, useUI.ButtonWhite);
    scene_.SetSprite(frame, useUI.ScGridGreen);
  } else if (core::PriceCovered(gameData, r.Price())) {
    scene_.SetColor(button, useUI.ButtonWhite);
    scene_.SetSprite(frame, useUI.ScGridBlue);
  } else {
    // With the price not covered, a science already researched keeps its white button and only an
    // unresearched one turns grey.
    scene_.SetColor(button, level > 0 ? useUI.ButtonWhite : useUI.ImgGrey);
    scene_.SetSprite(frame, useUI.ScGridGrey);
  }
  bool inTree = false;
  const int max = CachedMax(ID, inTree);
  scene_.SetText(label, inTree ? "Lv" + Str(level) + "/" + Str(max) : "Lv" + Str(level));
}

// [SECTION] Detail panel

void ScienceTrees::SciencePanelOpen(int ID) {
  scene_.SetVisible(SciencePanel, true);
  const ScienceText text = 科学数据文本(gameData, ID);
  const int level = ScienceLevel(gameData, ID);
  scene_.SetText(ScLvUp.title, std::string(text.name) + " Lv" + Str(level));
  scene_.SetText(ScLvUp.description, text.description);
  const ScienceRow r = 科学数据(gameData, ID);
  const ui::NodeId button = ScLvUp.button;
  prices_.ShowPrice(
      r.Price(), ScLvUp.costs, button, core::PriceCovered(gameData, r.Price()),
      [this, ID] { research_(ID); }, useUI.ButtonWhite, useUI.ButtonRed);
  if (r.CostID1 == 0) {
    scene_.SetText(ScLvUp.status, "已满级");
  } else if (!r.Unlocked) {
    scene_.SetText(ScLvUp.status, "需要前置科技");
    // This must follow ShowPrice, which receives the research callback and colours. ScienceLvUp
    // tests the price but not Unlocked, so removing the listeners is what blocks a locked science
    // here.
    scene_.RemoveAllListeners(button);
    scene_.SetColor(button, useUI.ButtonRed);
  } else {
    scene_.SetText(ScLvUp.status, "");
  }
}

// [SECTION] Scrolling

void ScienceTrees::硅基ScrollToTop() { ScrollTo(0, 1, 硅基科技树); }
void ScienceTrees::硅基ScrollToBottom() { ScrollTo(0, 0, 硅基科技树); }

void ScienceTrees::ScrollTo(float /*x*/, float y, ui::NodeId TG) {
  // Starts from the view's current value, so a call during a running scroll continues from there
  // towards the new target.
  scroll_ = {TG, static_cast<float>(scene_.Value(TG)), y, 0};
}

void ScienceTrees::Update(float deltaSeconds) {
  if (scroll_.view == ui::kNoNode) return;
  // The last step writes the exact target and clears the view, which marks the scroll as idle.
  if (scroll_.elapsed >= 0.5f) {
    scene_.SetValue(scroll_.view, scroll_.target);
    scroll_.view = ui::kNoNode;
    return;
  }
  const float t = std::clamp(scroll_.elapsed / 0.5f, 0.0f, 1.0f);
  // Linear in time: from 0.2 to 1 with 0.25 s elapsed, t is 0.5 and the value 0.6.
  scene_.SetValue(scroll_.view, scroll_.start + (scroll_.target - scroll_.start) * t);
  scroll_.elapsed += deltaSeconds;
}

void ScienceTrees::OnRollback() { scene_.SetVisible(ReStartButton, false); }

}  // namespace progression
