// The prestige views: the truth tab (the grid of twenty truths by kind, the EX list and its row
// template) and the rollback panel with its statistics and confirmation.
#include <array>
#include <string>

#include "game/game.h"
#include "game/scene_builder.h"

namespace game {

using ui::NodeId;
using ui::NodeKind;

namespace {

// A buy button with its level label, crystal icon and cost label.
NodeId BuyButton(SceneBuilder& b, NodeId parent) {
  NodeId button = b.Add(NodeKind::kButton, parent, "按钮", "button price");
  b.Add(NodeKind::kLabel, button, "Lv", "level");
  b.Add(NodeKind::kImage, button, "结晶", "icon");
  b.Add(NodeKind::kLabel, button, "Cost", "num");
  return button;
}

}  // namespace

void BuildTruthViews(SceneBuilder& b) {
  GameScreen& s = b.s;
  ui::Scene& sc = b.sc;
  progression::Truth& truth = s.truth;
  const NodeId tab = s.main.MainMenu[core::kTabTruth];

  b.Button(
      tab, "ShowTypeButton", "显示/隐藏升级", [&truth] { truth.ShowTypeChange(); },
      "button subtle");
  // Help buttons carry their text's name: SwitchHelp looks it up by the control pressed.
  b.Button(
      tab, "真理说明", "?", [&s] { s.help.SwitchHelp(""); }, "button help");
  truth.真理列表 = b.Add(NodeKind::kContainer, tab, "真理列表", "truth-grid");
  constexpr std::array<const char*, progression::kTruthKinds> kKinds = {"采集", "冶炼", "加工",
                                                                        "演算", "牧场"};
  constexpr std::array<const char*, progression::kTruthRows> kRows = {"硅基", "二足兽", "野望",
                                                                      "程序"};
  for (const char* kind : kKinds) {
    NodeId column =
        b.Add(NodeKind::kContainer, truth.真理列表, std::string(kind) + "真理", "truth-kind");
    b.Add(NodeKind::kLabel, column, "标题", "section", kind);
    for (const char* row : kRows) {
      const std::string name = std::string(row) + kind;
      // The row's own text is the factor it feeds; a tap on it does nothing.
      NodeId r = b.Add(NodeKind::kButton, column, name, "row truth");
      sc.SetInteractable(r, false);
      b.Add(NodeKind::kLabel, r, "名字", "name", name);
      BuyButton(b, r);
    }
  }

  b.Add(NodeKind::kLabel, tab, "真理EX标题", "section", "真理EX");
  truth.真理EX列表 = b.Add(NodeKind::kContainer, tab, "真理EX列表", "list truth-ex");
  NodeId ex = b.Add(NodeKind::kButton, sc.Templates(), "真理EX模板", "row truth-ex");
  b.Add(NodeKind::kLabel, ex, "名字", "name");
  BuyButton(b, ex);
  truth.真理EX模板Perfab = ex;
}

void BuildReStartViews(SceneBuilder& b) {
  GameScreen& s = b.s;
  ui::Scene& sc = b.sc;
  progression::ReStart& reStart = s.reStart;

  if (s.main.ReStartButton != ui::kNoNode) {
    sc.AddListener(s.main.ReStartButton, ui::EventKind::kClick,
                   [&reStart](const ui::Event&) { reStart.ShowReStartMenu(); });
  }
  NodeId box = b.Popup("ReStartMenu", "restart");
  reStart.ReStartMenu = sc.Get(box).parent;
  b.Add(NodeKind::kLabel, box, "ReStartTitle", "title", "回滚");
  reStart.数据统计 = b.Add(NodeKind::kLabel, box, "数据统计", "rich statistics");
  NodeId gain = b.Add(NodeKind::kContainer, box, "ReStartGain", "gain");
  b.Add(NodeKind::kImage, gain, "YabouIcon", "icon");
  sc.SetSprite(sc.Find(gain, "YabouIcon"), s.ui.YabouImg);
  reStart.YabouNum = b.Add(NodeKind::kLabel, gain, "YabouNum", "num yabou");
  b.Button(
      gain, "野望计算公式", "?", [&s] { s.help.SwitchHelp(""); }, "button help");
  b.Add(NodeKind::kLabel, box, "ReStartInf", "rich",
        "回滚会重置资源、设施、硅基科技、二足兽科技和地标，并获得野望。\n"
        "野望科技、位元科技、位元、真理、结晶库存、程序上限和自动化设置会保留。");

  NodeId actions = b.Add(NodeKind::kContainer, box, "ReStartActions", "actions");
  // The reset is two presses away: the panel's button opens the confirmation.
  b.Button(
      actions, "ReStartAsk", "回滚", [&sc, &reStart] { sc.SetVisible(reStart.ReStartOK, true); },
      "button danger");
  b.Button(actions, "ReStartClose", "关闭", [&sc, &reStart] {
    sc.SetVisible(reStart.ReStartOK, false);
    sc.SetVisible(reStart.ReStartMenu, false);
  });

  reStart.ReStartOK = b.Hidden(b.Add(NodeKind::kContainer, box, "ReStartOK", "confirm"));
  b.Add(NodeKind::kLabel, reStart.ReStartOK, "ReStartOKTxt", "rich", "确定要回滚吗？");
  b.Button(
      reStart.ReStartOK, "ReStartYes", "确定回滚", [&reStart] { reStart.DoReStart(); },
      "button danger");
  b.Button(reStart.ReStartOK, "ReStartNo", "取消",
           [&sc, &reStart] { sc.SetVisible(reStart.ReStartOK, false); });
}

}  // namespace game
