/*
 * Builds the screen's node tree and hands the ids of nodes that change later to the controllers on
 * GameScreen. SceneBuilder supplies the node helpers, and the local Builder derives from it, so
 * its own panels and the area builders work on one screen and scene. BuildScene calls them in an
 * order that matters: Tabs fills s.main.MainMenu, under which later builders hang their views, and
 * some builders look up nodes by names that earlier ones gave. After that, listeners drive the
 * tree by calling controller methods.
 */
#include "game/scene_builder.h"

#include <array>
#include <string>

#include "game/game.h"

namespace game {

using ui::EventKind;
using ui::NodeId;
using ui::NodeKind;

// Both members are references, so the screen must outlive the builder. The builder itself may be a
// short-lived local, because listeners capture the screen or the scene and not the builder.
SceneBuilder::SceneBuilder(GameScreen& screen) : s(screen), sc(screen.scene) {}

NodeId SceneBuilder::Add(NodeKind kind, NodeId parent, std::string name, std::string style,
                         const std::string& text) {
  NodeId id = sc.Create(kind, parent, std::move(name), std::move(style));
  if (!text.empty()) sc.SetText(id, text);
  return id;
}

NodeId SceneBuilder::Button(NodeId parent, std::string name, const std::string& text,
                            std::function<void()> fn, std::string style) {
  NodeId id = Add(NodeKind::kButton, parent, std::move(name), std::move(style), text);
  // The wrapper drops the event and owns fn, so anything fn holds by reference has to live as long
  // as the listener.
  sc.AddListener(id, EventKind::kClick, [fn = std::move(fn)](const ui::Event&) { fn(); });
  return id;
}

NodeId SceneBuilder::Hidden(NodeId id) {
  sc.SetVisible(id, false);
  return id;
}

NodeId SceneBuilder::Popup(const std::string& name, const std::string& style) {
  NodeId p = Hidden(Add(NodeKind::kPanel, sc.Root(), name, "popup"));
  // The mask is added before the box, which keeps it behind the box's content. Popup("StoryMenu",
  // "list") gives the panel StoryMenu with the children StoryMenuMask and StoryMenuBox, the latter
  // styled "popup-box list".
  Button(
      p, name + "Mask", "", [&s = s, p] { s.set.MenuClose(p); }, "mask");
  return Add(NodeKind::kContainer, p, name + "Box", "popup-box " + style);
}

void SceneBuilder::CostLines(NodeId box, const std::string& costsName, const std::string& prefix,
                             std::span<NodeId, 6> views) {
  NodeId costs = Add(NodeKind::kContainer, box, costsName, "costs");
  for (size_t k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    NodeId line = Add(NodeKind::kContainer, costs, prefix + "Cost" + n, "cost-line");
    // Names count from 1 and slots from 0: the second line (k = 1) fills views[2] with the icon
    // and views[3] with the amount, and k = 2 ends at views[5], the last slot of the span.
    views[2 * k] = Add(NodeKind::kImage, line, prefix + "CostIcon" + n, "icon");
    views[2 * k + 1] = Add(NodeKind::kLabel, line, prefix + "CostNum" + n, "num");
  }
}

namespace {

// Indexed by tab number, so the order must follow core's tab constants. Raising kTabCount without
// adding a title still compiles but leaves a null pointer, which can't be turned into the
// std::string that Tabs passes on.
constexpr std::array<const char*, core::kTabCount> kTabTitles = {
    "主舰", "采集", "冶炼", "加工", "科研", "演算", "电厂", "程序", "地标", "牧场", "真理"};

struct Builder : SceneBuilder {
  using SceneBuilder::SceneBuilder;

  void StartPanel() {
    NodeId p = Add(NodeKind::kPanel, sc.Root(), "StartMenu", "start-panel");
    s.main.StartMenu = p;
    Add(NodeKind::kLabel, p, "GameTitle", "title", "Idleship · 星舰计划");
    // [&s = this->s] binds the screen itself. Capturing this instead would leave the listener
    // pointing at the Builder, a local of BuildScene that is gone once the scene is built.
    Button(
        p, "NewGameButton", "新游戏", [&s = this->s] { s.main.NewGame(); }, "button primary");
    Button(
        p, "ContinueButton", "继续游戏", [&s = this->s] { s.main.ContinueGame(); },
        "button primary");
  }

  void Header() {
    NodeId h = Add(NodeKind::kContainer, sc.Root(), "Header", "header");
    NodeId res = Add(NodeKind::kContainer, h, "HeaderStatus", "header-status");
    s.main.ElectricData = Add(NodeKind::kLabel, res, "ElectricData", "power");
    s.main.LandData = Add(NodeKind::kLabel, res, "LandData", "land");
    NodeId yb = Hidden(Add(NodeKind::kContainer, h, "YabouBit", "currency-group"));
    s.main.HeaderYabouBit = yb;
    s.item.YabouGrid = Add(NodeKind::kLabel, yb, "YabouTxt", "currency yabou");
    s.item.BitGrid = Add(NodeKind::kLabel, yb, "BitGrid", "currency bit");
    s.item.ADbuffGrid = Hidden(Add(NodeKind::kLabel, res, "ADBuffTxt", "boost"));
    s.item.MemoryGrid = Hidden(Add(NodeKind::kLabel, res, "MemoryGrid", "memory"));
    BuildStockViews(*this, h);
    NodeId tools = Add(NodeKind::kContainer, h, "HeaderTools", "header-tools");
    Button(
        tools, "StoryListButton", "剧情",
        [&s = this->s, &sc = this->sc] {
          // StoryMenu is looked up at click time because StoryPanel creates it after Header has
          // run; a lookup made while building the header would not find it.
          sc.SetVisible(sc.Find("StoryMenu"), true);
          s.story.ShowStoryMenu();
        },
        "button icon story");
    Button(
        tools, "SetButton", "设置", [&s = this->s] { s.set.ShowSetMenu(); },
        "button icon settings");
  }

  void Tabs() {
    NodeId body = Add(NodeKind::kContainer, sc.Root(), "MainMenus", "tab-panels");
    for (int i = 0; i < core::kTabCount; ++i) {
      NodeId p = Add(NodeKind::kPanel, body, "MainMenu" + std::to_string(i), "tab-panel");
      Add(NodeKind::kLabel, p, "TabTitle", "tab-title", kTabTitles[static_cast<size_t>(i)]);
      s.main.MainMenu[static_cast<size_t>(i)] = p;
      // One panel is left visible, the collecting tab's, which makes it the tab shown at first.
      if (i != core::kTabCollect) sc.SetVisible(p, false);
    }
    // Controls inside tabs that the tab unlocking reveals.
    NodeId ship = s.main.MainMenu[core::kTabMainShip];
    s.main.ReStartButton = Hidden(Add(NodeKind::kButton, s.main.MainMenu[core::kTabScience],
                                      "ReStartButton", "button", "回滚"));
    // Plain Add, with no click handler yet: BuildMainShipViews attaches the one that opens the
    // automation page through this stored id.
    s.main.AutoButton = Hidden(Add(NodeKind::kButton, ship, "AutoButton", "button", "自动化"));
    NodeId sci = s.main.MainMenu[core::kTabScience];
    NodeId trees = Add(NodeKind::kContainer, sci, "ScienceTrees", "tree-switch");
    s.main.ScienceTreeButton0 =
        Hidden(Add(NodeKind::kButton, trees, "ScienceTreeButton0", "button", "野望"));
    Add(NodeKind::kButton, trees, "ScienceTreeButton1", "button", "硅基");
    s.main.ScienceTreeButton2 =
        Hidden(Add(NodeKind::kButton, trees, "ScienceTreeButton2", "button", "二足兽"));

    NodeId bar = Add(NodeKind::kContainer, sc.Root(), "MenuBar", "tab-bar");
    for (int i = 0; i < core::kTabCount; ++i) {
      NodeId b = Button(
          bar, "MenuSelectButton" + std::to_string(i), kTabTitles[static_cast<size_t>(i)],
          [&s = this->s, i] { s.main.SelectMenu(i); }, "tab-button");
      s.main.MenuSelectButton[static_cast<size_t>(i)] = b;
      if (i != core::kTabMainShip && i != core::kTabCollect) sc.SetVisible(b, false);
    }
  }

  void HelpPanel() {
    NodeId p = Hidden(Add(NodeKind::kPanel, sc.Root(), "HelpPanel", "popup"));
    s.help.helpPanel = p;
    // Tapping outside the message closes it when the player allows that (Set3).
    Button(
        p, "HelpMask", "", [&s = this->s, p] { s.set.MenuClose(p); }, "mask");
    NodeId box = Add(NodeKind::kContainer, p, "HelpBox", "popup-box");
    s.help.helpPanelTxt = Add(NodeKind::kLabel, box, "HelpPanelTxt", "rich");
    BuildAwayReportViews(*this, box);  // under the message it belongs to, closed with it
    Button(box, "HelpClose", "关闭", [&sc = this->sc, p] { sc.SetVisible(p, false); });
  }

  void StoryPanel() {
    NodeId p = Hidden(Add(NodeKind::kPanel, sc.Root(), "StoryPanel", "story"));
    s.story.StoryPanel = p;
    s.story.StoryTxt = Add(NodeKind::kLabel, p, "StoryTxt", "rich story-text");
    s.story.NextButton =
        Button(p, "NextButton", "继续", [&s = this->s] { s.story.NextDialogue(); });
    // Players who know the story can close it at any page; it stays in the replay list.
    Button(
        p, "SkipButton", "跳过", [&s = this->s] { s.story.EndDialogue(); }, "button subtle");
    s.story.EndButton = Button(p, "EndButton", "结束", [&s = this->s] { s.story.EndDialogue(); });

    NodeId box = Popup("StoryMenu", "list");
    // Popup returns the content box; its parent is the panel, which has to be hidden so that mask
    // and box go together.
    NodeId list = sc.Get(box).parent;
    Add(NodeKind::kLabel, box, "StoryMenuTitle", "title", "剧情回顾");
    for (int k = 1; k <= 14; ++k) {
      NodeId b = Hidden(Button(box, "Teach" + std::to_string(k), "教程" + std::to_string(k),
                               [&s = this->s] { s.story.SwitchStory(""); }));
      // StoryButton is indexed by the number in the button's name, so Teach1 sits in slot 1, slot
      // 0 isn't written here and the array needs at least 15 entries.
      s.story.StoryButton[static_cast<size_t>(k)] = b;
    }
    Button(box, "StoryMenuClose", "关闭", [&sc = this->sc, list] { sc.SetVisible(list, false); });
  }

  void SetPanel() {
    NodeId p = Hidden(Add(NodeKind::kPanel, sc.Root(), "SetMenu", "popup"));
    s.set.SetMenu = p;
    Button(
        p, "SetMenuMask", "", [&s = this->s, p] { s.set.MenuClose(p); }, "mask");
    // BuildOnlineViews finds this box by the name SetBox to add the advertising setting, so
    // renaming it would silently drop that button.
    NodeId box = Add(NodeKind::kContainer, p, "SetBox", "popup-box form");
    Add(NodeKind::kLabel, box, "SetTitle", "title", "设置");
    s.set.Toggle1 = Add(NodeKind::kToggle, box, "Toggle1", "toggle", "屏幕常亮");
    sc.AddListener(s.set.Toggle1, EventKind::kValueChanged,
                   [&s = this->s](const ui::Event&) { s.set.Set1(); });
    s.set.Dropdown2 = Add(NodeKind::kDropdown, box, "Dropdown2", "dropdown", "数字显示");
    sc.SetOptions(s.set.Dropdown2, {"中文单位（万、亿）", "英文缩写（M、B）", "科学计数（e）"});
    sc.AddListener(s.set.Dropdown2, EventKind::kValueChanged,
                   [&s = this->s](const ui::Event&) { s.set.Set2(); });
    s.set.Toggle3 = Add(NodeKind::kToggle, box, "Toggle3", "toggle", "点击空白处关闭面板");
    sc.AddListener(s.set.Toggle3, EventKind::kValueChanged,
                   [&s = this->s](const ui::Event&) { s.set.Set3(); });
    s.set.VersionTxt = Add(NodeKind::kLabel, box, "VersionTxt", "version");
    Add(NodeKind::kLabel, box, "Attribution", "attribution");
    Button(
        box, "QuitButton", "退出游戏", [&s = this->s] { s.set.OnCloseGame(); }, "button danger");
    Button(box, "SetMenuClose", "关闭", [&sc = this->sc, p] { sc.SetVisible(p, false); });
  }
};

}  // namespace

void BuildScene(GameScreen& s) {
  Builder b(s);
  b.StartPanel();
  b.Header();
  b.Tabs();
  BuildFacilityViews(b);
  BuildScienceViews(b);
  BuildProgramViews(b);
  b.StoryPanel();
  b.SetPanel();
  BuildMainShipViews(b);
  BuildTruthViews(b);
  BuildReStartViews(b);
  // BuildOnlineViews skips the cloud-read wiring when s.save.CloudSaveReadButton is unset, so the
  // save panel has to be built before it.
  BuildSaveViews(b);
  BuildOnlineViews(b);
  BuildCloudCompareViews(b);
  b.HelpPanel();  // last: the message sits above every other panel
}

}  // namespace game
