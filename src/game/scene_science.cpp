// The science tab: tree selector, the three tree panels with one cell per science, and the detail
// panel of one science.
#include <string>

#include "game/game.h"
#include "game/scene_builder.h"
#include "tables/science_table.h"

namespace game {

using ui::NodeId;
using ui::NodeKind;

namespace {

// One cell per science first..last in a tree's container: the button with its frame and level
// label, all named after the science.
void AddCells(SceneBuilder& b, NodeId container, int first, int last) {
  for (int id = first; id <= last; ++id) {
    const std::string name = b.s.science.CellName(id);
    NodeId cell = b.Add(NodeKind::kButton, container, name, "science-cell",
                        std::string(progression::科学数据文本(b.s.data, id).name));
    b.Add(NodeKind::kImage, cell, name, "frame");
    b.Add(NodeKind::kLabel, cell, name + "Lv", "level");
  }
}

// The 硅基 tree: the first run's list, the list shown from the second run on, and the chips that
// scroll to either end.
void BuildSiTree(SceneBuilder& b, NodeId tab) {
  progression::Science& science = b.s.science;
  science.硅基科技树 = b.Add(NodeKind::kScrollView, tab, "硅基科技树", "tree");
  b.sc.SetValue(science.硅基科技树, 1);  // scrolled to the top
  science.硅基Top = b.Hidden(b.Button(
      science.硅基科技树, "硅基Top", "回到顶部", [&science] { science.硅基ScrollToTop(); },
      "chip"));
  science.硅基科学列表 =
      b.Add(NodeKind::kContainer, science.硅基科技树, "硅基科学列表", "science-grid");
  AddCells(b, science.硅基科学列表, 1, 27);
  science.硅基科学列表2 =
      b.Hidden(b.Add(NodeKind::kContainer, science.硅基科技树, "硅基科学列表2", "science-grid"));
  AddCells(b, science.硅基科学列表2, 28, progression::ScienceMax);
  science.硅基Bottom = b.Hidden(b.Button(
      science.硅基科技树, "硅基Bottom", "前往底部", [&science] { science.硅基ScrollToBottom(); },
      "chip"));
}

// The Yabou tree with the Bit tree below it, then the 二足兽 tree.
void BuildOtherTrees(SceneBuilder& b, NodeId tab) {
  progression::Science& science = b.s.science;
  science.野望科技树 = b.Hidden(b.Add(NodeKind::kScrollView, tab, "野望科技树", "tree"));
  b.Add(NodeKind::kLabel, science.野望科技树, "野望标题", "section", "野望");
  science.野望科学列表 =
      b.Add(NodeKind::kContainer, science.野望科技树, "野望科学列表", "science-grid");
  AddCells(b, science.野望科学列表, 9000, progression::YabouMax);
  b.Add(NodeKind::kLabel, science.野望科技树, "位元标题", "section", "位元");
  science.位元科学列表 =
      b.Add(NodeKind::kContainer, science.野望科技树, "位元科学列表", "science-grid");
  AddCells(b, science.位元科学列表, 8000, progression::BitMax);

  science.二足兽科技树 = b.Hidden(b.Add(NodeKind::kScrollView, tab, "二足兽科技树", "tree"));
  science.二足兽科学列表 =
      b.Add(NodeKind::kContainer, science.二足兽科技树, "二足兽科学列表", "science-grid");
  AddCells(b, science.二足兽科学列表, 1000, progression::HumanScienceMax);
}

// The detail panel of one science.
void BuildSciencePanel(SceneBuilder& b) {
  ui::Scene& sc = b.sc;
  progression::Science& science = b.s.science;
  NodeId box = b.Popup("SciencePanel", "science-detail");
  science.SciencePanel = sc.Get(box).parent;
  science.ScLvUp.title = b.Add(NodeKind::kLabel, box, "ScienceTitle", "title");
  science.ScLvUp.description = b.Add(NodeKind::kLabel, box, "ScienceDesc", "rich description");
  b.CostLines(box, "ScienceCosts", "", science.ScLvUp.costs);
  science.ScLvUp.status = b.Add(NodeKind::kLabel, box, "ScienceStatus", "status");
  NodeId actions = b.Add(NodeKind::kContainer, box, "ScienceActions", "actions");
  science.ScLvUp.button =
      b.Add(NodeKind::kButton, actions, "ScienceLvUpButton", "button primary", "研发");
  b.Button(actions, "SciencePanelClose", "关闭",
           [&sc, &science] { sc.SetVisible(science.SciencePanel, false); });
}

}  // namespace

void BuildScienceViews(SceneBuilder& b) {
  GameScreen& s = b.s;
  ui::Scene& sc = b.sc;
  progression::Science& science = s.science;
  const NodeId tab = s.main.MainMenu[core::kTabScience];

  for (int i = 0; i < 3; ++i) {
    const NodeId button = sc.Find(tab, "ScienceTreeButton" + std::to_string(i));
    science.ScienceTreeButton[static_cast<size_t>(i)] = button;
    sc.AddListener(button, ui::EventKind::kClick,
                   [&science, i](const ui::Event&) { science.SeletScienceTree(i); });
  }
  science.ReStartButton = s.main.ReStartButton;
  BuildSiTree(b, tab);
  BuildOtherTrees(b, tab);
  BuildSciencePanel(b);
}

}  // namespace game
