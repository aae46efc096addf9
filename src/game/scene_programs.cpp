// The program and landmark tabs: their lists with row templates, the program detail panel, the
// landmark detail panel and the demolition confirmation.
#include <string>

#include "game/game.h"
#include "game/scene_builder.h"

namespace game {
namespace {

using ui::NodeId;
using ui::NodeKind;

// Needs the program tab's node already stored in MainMenu. The new ids go into exe, and the parent
// must be added before its children because Add takes the parent's id.
void Programs(SceneBuilder& b) {
  GameScreen& s = b.s;
  ui::Scene& sc = b.sc;
  facilities::Exe& exe = s.exe;
  const NodeId tab = s.main.MainMenu[core::kTabExe];

  NodeId status = b.Add(NodeKind::kContainer, tab, "程序状态", "panel-head");
  b.Add(NodeKind::kLabel, status, "内存标签", "name", "内存");
  exe.MemoryTxt = b.Add(NodeKind::kLabel, status, "MemoryTxt", "memory");
  b.Add(NodeKind::kLabel, status, "位元标签", "name", "位元");
  exe.BitTxt = b.Add(NodeKind::kLabel, status, "BitTxt", "currency bit");
  exe.程序列表 = b.Add(NodeKind::kScrollView, tab, "程序列表", "list");

  // The row is built under the scene's templates, not in the list, and only its root id is kept.
  // Its parts can be reached only by name from there, so renaming one breaks any lookup that uses
  // the name.
  NodeId row = b.Add(NodeKind::kContainer, sc.Templates(), "ProgramRow", "row program");
  NodeId title = b.Add(NodeKind::kButton, row, "标题", "button row-title");
  b.Add(NodeKind::kLabel, title, "名字", "name");
  b.Add(NodeKind::kButton, row, "-", "button chip hold", "-");
  b.Add(NodeKind::kLabel, row, "等级", "level");
  b.Add(NodeKind::kButton, row, "+", "button chip hold", "+");
  b.Add(NodeKind::kLabel, row, "占用内存", "memory");
  b.Add(NodeKind::kLabel, row, "下级内存", "memory next");
  exe.ExeTemplate = row;

  NodeId box = b.Popup("ExeLvUpPanel", "program-detail");
  // Popup returns the inner box that takes the content. Its parent is the node stored here,
  // because showing or hiding the pop-up works on that one.
  exe.ExeLvUpPanel = sc.Get(box).parent;
  exe.ExeLvUp.title = b.Add(NodeKind::kLabel, box, "ExeTitle", "title");
  exe.ExeLvUp.description = b.Add(NodeKind::kLabel, box, "ExeDesc", "rich description");
  b.CostLines(box, "ExeCosts", "Exe", exe.ExeLvUp.costs);
  exe.ExeLvUp.status = b.Add(NodeKind::kLabel, box, "ExeMaxLv", "status");
  NodeId actions = b.Add(NodeKind::kContainer, box, "ExeActions", "actions");
  exe.ExeLvUp.button = b.Add(NodeKind::kButton, actions, "ExeLvUpButton", "button primary", "升级");
  // sc and exe are references, so the handler refers to the scene and the controller themselves,
  // not to locals of this function. It stays valid after Programs returns for as long as those two
  // objects live.
  b.Button(actions, "ExeLvUpClose", "关闭",
           [&sc, &exe] { sc.SetVisible(exe.ExeLvUpPanel, false); });
}

void Landmarks(SceneBuilder& b) {
  GameScreen& s = b.s;
  ui::Scene& sc = b.sc;
  facilities::Build& build = s.build;
  const NodeId tab = s.main.MainMenu[core::kTabBuild];
  build.地标列表 = b.Add(NodeKind::kScrollView, tab, "地标列表", "list");

  NodeId row = b.Add(NodeKind::kContainer, sc.Templates(), "LandmarkRow", "row landmark");
  NodeId title = b.Add(NodeKind::kButton, row, "标题", "button row-title");
  b.Add(NodeKind::kLabel, title, "名字", "name");
  b.Add(NodeKind::kLabel, row, "等级", "level");
  b.Add(NodeKind::kLabel, row, "占地", "land");
  b.Add(NodeKind::kLabel, row, "耗电", "power");
  build.BuildTemplate = row;

  NodeId box = b.Popup("BuildLvUpPanel", "landmark-detail");
  build.BuildLvUpPanel = sc.Get(box).parent;
  build.BuildLvUp.title = b.Add(NodeKind::kLabel, box, "BuildTitle", "title");
  build.BuildLvUp.description = b.Add(NodeKind::kLabel, box, "BuildDesc", "rich description");
  b.CostLines(box, "BuildCosts", "Build", build.BuildLvUp.costs);
  build.BuildLvUp.status = b.Add(NodeKind::kLabel, box, "BuildStatus", "status");
  NodeId actions = b.Add(NodeKind::kContainer, box, "BuildActions", "actions");
  build.BuildLvUp.button =
      b.Add(NodeKind::kButton, actions, "BuildLvUpButton", "button primary", "建造");
  // The button starts hidden and only opens the confirmation. BuildLvDownPanel gets its id further
  // down, which works because the handler reads the field when pressed, not when it is created.
  build.BuildLvUp.demolish = b.Hidden(b.Button(
      actions, "BuildLvDownButton", "拆除",
      [&sc, &build] { sc.SetVisible(build.BuildLvDownPanel, true); }, "button danger"));
  b.Button(actions, "BuildLvUpClose", "关闭",
           [&sc, &build] { sc.SetVisible(build.BuildLvUpPanel, false); });

  NodeId down = b.Popup("BuildLvDownPanel", "confirm");
  build.BuildLvDownPanel = sc.Get(down).parent;
  b.Add(NodeKind::kLabel, down, "BuildLvDownTxt", "rich",
        "拆除这个地标的一级？拆除不返还任何材料。");
  NodeId confirm = b.Add(NodeKind::kContainer, down, "BuildLvDownActions", "actions");
  // This handler only runs the demolition and hides neither panel itself; cancelling below hides
  // the confirmation alone and leaves the detail panel open.
  b.Button(
      confirm, "BuildLvDownConfirm", "确认拆除", [&build] { build.DoBuildLvDown(); },
      "button danger");
  b.Button(confirm, "BuildLvDownCancel", "取消",
           [&sc, &build] { sc.SetVisible(build.BuildLvDownPanel, false); });
}

}  // namespace

// Both tabs must exist in MainMenu before this runs, since each helper hangs its list under its
// own tab node.
void BuildProgramViews(SceneBuilder& b) {
  Programs(b);
  Landmarks(b);
}

}  // namespace game
