// The facility tabs: collector list and target panel, factory lists and the formula panel, power
// plant list and mode panel, with their row templates.
#include <array>
#include <string>

#include "game/game.h"
#include "game/scene_builder.h"

namespace game {
namespace {

using ui::NodeId;
using ui::NodeKind;

// The formula display of a row or entry: three inputs and the output, each an icon and a number.
void FormulaDisplay(SceneBuilder& b, NodeId parent, const char* name) {
  NodeId f = b.Add(NodeKind::kContainer, parent, name, "formula");
  // The names derive from the slot: L1 gives the cell L1格 with the icon L1 and the number L1N.
  // They repeat in each display, so a lookup has to start from the row or entry concerned.
  for (const char* slot : {"L1", "L2", "L3"}) {
    NodeId cell = b.Add(NodeKind::kContainer, f, std::string(slot) + "格", "formula-in");
    b.Add(NodeKind::kImage, cell, slot, "icon");
    b.Add(NodeKind::kLabel, cell, std::string(slot) + "N", "num");
  }
  b.Add(NodeKind::kLabel, f, "箭头", "arrow", "→");
  NodeId out = b.Add(NodeKind::kContainer, f, "R1格", "formula-out");
  b.Add(NodeKind::kImage, out, "R1", "icon");
  b.Add(NodeKind::kLabel, out, "R1N", "num");
}

// A level-up panel head: title, level, and the level-up button with its price icon and amount.
// word names them (<word>Title, <word>Lv, <word>LvUpButton).
facilities::LevelUpHead LevelUpHead(SceneBuilder& b, NodeId box, const std::string& head,
                                    const std::string& word) {
  NodeId h = b.Add(NodeKind::kContainer, box, head, "panel-head");
  NodeId title = b.Add(NodeKind::kLabel, h, word + "Title", "title");
  NodeId level = b.Add(NodeKind::kLabel, h, word + "Lv", "level");
  NodeId up = b.Add(NodeKind::kButton, h, word + "LvUpButton", "button price hold", "升级");
  // Members are initialised left to right inside the braces, so PriceIcon is created before
  // PriceNum. Both are children of the button, whose click handler isn't attached here.
  return {title, level, up, b.Add(NodeKind::kImage, up, "PriceIcon", "icon"),
          b.Add(NodeKind::kLabel, up, "PriceNum", "num")};
}

// The formula panel's list of each factory kind, in kFactoryKindList order: its view and its
// entries' box.
struct FormulaList {
  // Pointers to members, so the table can be constant; they are resolved against the actual
  // Machining with m.*l.list.
  NodeId facilities::Machining::*list;
  NodeId facilities::Machining::*entries;
  const char* name;
  const char* entriesName;
};
constexpr FormulaList kFormulaLists[] = {
    {&facilities::Machining::冶炼配方, &facilities::Machining::冶炼配方列表, "冶炼配方",
     "冶炼配方列表"},
    {&facilities::Machining::加工配方, &facilities::Machining::加工配方列表, "加工配方",
     "加工配方列表"},
    {&facilities::Machining::演算配方, &facilities::Machining::演算配方列表, "演算配方",
     "演算配方列表"},
    {&facilities::Machining::牧场配方, &facilities::Machining::牧场配方列表, "牧场配方",
     "牧场配方列表"},
};
// Guards the number of rows but not their order. ClearFormula pairs row k with
// kFactoryKindList[k], so two swapped rows would still compile and clear the wrong kind.
static_assert(std::size(kFormulaLists) == facilities::kFactoryKindCount);

void Collectors(SceneBuilder& b) {
  GameScreen& s = b.s;
  ui::Scene& sc = b.sc;
  facilities::Planet& planet = s.planet;
  s.planet.采集列表 =
      b.Add(NodeKind::kScrollView, s.main.MainMenu[core::kTabCollect], "采集列表", "list");

  // Built under Templates() and not in the list. Only the root's id is kept, so code that fills a
  // copy has to find the parts by these child names.
  NodeId row = b.Add(NodeKind::kButton, sc.Templates(), "CollectRow", "row collector");
  b.Add(NodeKind::kImage, row, "星球", "icon planet");
  b.Add(NodeKind::kImage, row, "资源", "icon");
  b.Add(NodeKind::kLabel, row, "编号", "row-title");
  b.Add(NodeKind::kLabel, row, "增速", "rate");
  b.Add(NodeKind::kLabel, row, "耗电", "power");
  b.Hidden(b.Add(NodeKind::kLabel, row, "超频", "badge overclock", "超频"));
  // A button inside the row button, so the level can have a click of its own apart from the row's.
  b.Add(NodeKind::kButton, row, "等级", "button level hold");
  planet.CollectTemplate = row;

  NodeId box = b.Popup("RawSelectMenu", "target");
  planet.RawSelectMenu = sc.Get(box).parent;
  // CollectLvUpButton takes the whole LevelUpHead (title, level, button, price icon and amount),
  // not just the button.
  planet.CollectLvUpButton = LevelUpHead(b, box, "CollectHead", "Collect");
  b.Add(NodeKind::kLabel, box, "星球标题", "section", "星球");
  planet.星球列表 = b.Add(NodeKind::kContainer, box, "星球列表", "grid planets");
  b.Add(NodeKind::kLabel, box, "原料标题", "section", "原料");
  planet.原料列表 = b.Add(NodeKind::kContainer, box, "原料列表", "list raws");
  NodeId actions = b.Add(NodeKind::kContainer, box, "RawActions", "actions");
  b.Button(
      actions, "RawStop", "停止采集", [&planet] { planet.RawStop(); }, "button danger");
  // sc and planet refer to the screen's own objects, so the captures stay valid after this
  // function returns. RawSelectMenu is read at click time.
  b.Button(actions, "RawSelectClose", "关闭",
           [&sc, &planet] { sc.SetVisible(planet.RawSelectMenu, false); });

  NodeId p = b.Add(NodeKind::kButton, sc.Templates(), "PlanetRow", "row planet");
  b.Add(NodeKind::kImage, p, "图标", "icon");
  b.Add(NodeKind::kLabel, p, "名字", "name");
  b.Add(NodeKind::kLabel, p, "耗电", "power");
  b.Add(NodeKind::kLabel, p, "倍率", "rate");
  planet.PlanetTemplate = p;
}

void Factories(SceneBuilder& b) {
  GameScreen& s = b.s;
  ui::Scene& sc = b.sc;
  facilities::Machining& m = s.machining;
  m.冶炼列表 =
      b.Add(NodeKind::kScrollView, s.main.MainMenu[core::kTabRefining], "冶炼列表", "list");
  m.加工列表 =
      b.Add(NodeKind::kScrollView, s.main.MainMenu[core::kTabMachining], "加工列表", "list");
  m.演算列表 =
      b.Add(NodeKind::kScrollView, s.main.MainMenu[core::kTabComputer], "演算列表", "list");
  m.牧场列表 = b.Add(NodeKind::kScrollView, s.main.MainMenu[core::kTabField], "牧场列表", "list");

  // One template is shared by the four factory lists, so a change to its children affects every
  // factory kind.
  NodeId row = b.Add(NodeKind::kButton, sc.Templates(), "FactoryRow", "row factory");
  b.Add(NodeKind::kLabel, row, "编号", "row-title");
  FormulaDisplay(b, row, "配方");
  NodeId bar = b.Add(NodeKind::kProgressBar, row, "Slider", "progress");
  b.Add(NodeKind::kLabel, bar, "进度文本", "progress-text");
  b.Add(NodeKind::kLabel, row, "耗电", "power");
  b.Hidden(b.Add(NodeKind::kLabel, row, "超频", "badge overclock", "超频"));
  b.Add(NodeKind::kButton, row, "等级", "button level hold");
  m.RowTemplate = row;

  NodeId box = b.Popup("FormulaMenu", "formula-panel");
  m.FormulaMenu = sc.Get(box).parent;
  m.RefiningLvUpButton = LevelUpHead(b, box, "FormulaHead", "Factory");
  // The pager starts hidden and its buttons call 冶炼配方翻页 alone, so it concerns the refining
  // formulas: 0 goes with 全部 (all), 1 and 2 with the numbered pages.
  NodeId pages = b.Hidden(b.Add(NodeKind::kContainer, box, "配方翻页", "pager"));
  m.配方翻页 = pages;
  b.Button(
      pages, "配方页0", "全部", [&m] { m.冶炼配方翻页(0); }, "chip");
  b.Button(
      pages, "配方页1", "1", [&m] { m.冶炼配方翻页(1); }, "chip");
  b.Button(
      pages, "配方页2", "2", [&m] { m.冶炼配方翻页(2); }, "chip");
  for (const FormulaList& l : kFormulaLists) {
    // m.*l.list means m.*(l.list). The id must be stored before the next line uses it as the
    // parent of the entries. The four lists share one panel and start hidden; showing one picks
    // the factory kind on view.
    m.*l.list = b.Hidden(b.Add(NodeKind::kScrollView, box, l.name, "list formulas"));
    m.*l.entries = b.Add(NodeKind::kContainer, m.*l.list, l.entriesName, "entries");
  }
  NodeId actions = b.Add(NodeKind::kContainer, box, "FormulaActions", "actions");
  b.Button(
      actions, "ClearFormula", "清除配方",
      [&sc, &m] {
        // The visible list tells which factory kind the panel is open for. With 加工配方 showing, k =
        // 1 matches and FormulaIsSet gets kFactoryKindList[1] and 0 for no formula; with no list
        // visible nothing is called.
        for (int k = 0; k < facilities::kFactoryKindCount; ++k) {
          if (sc.Visible(m.*kFormulaLists[k].list))
            m.FormulaIsSet(facilities::kFactoryKindList[k], 0);
        }
      },
      "button danger");
  b.Button(actions, "FormulaClose", "关闭", [&sc, &m] { sc.SetVisible(m.FormulaMenu, false); });

  NodeId entry = b.Add(NodeKind::kButton, sc.Templates(), "FormulaEntry", "row formula-entry");
  b.Add(NodeKind::kLabel, entry, "名字", "name");
  FormulaDisplay(b, entry, "配方模板");
  b.Add(NodeKind::kLabel, entry, "耗电", "power");
  b.Add(NodeKind::kLabel, entry, "工作量", "work");
  m.EntryTemplate = entry;
}

void Plants(SceneBuilder& b) {
  GameScreen& s = b.s;
  ui::Scene& sc = b.sc;
  facilities::Electric& e = s.electric;
  e.电厂列表 =
      b.Add(NodeKind::kScrollView, s.main.MainMenu[core::kTabElectric], "电厂列表", "list");

  NodeId row = b.Add(NodeKind::kButton, sc.Templates(), "PlantRow", "row plant");
  b.Add(NodeKind::kImage, row, "图M", "icon");
  b.Add(NodeKind::kLabel, row, "编号", "row-title");
  b.Add(NodeKind::kLabel, row, "模式", "name");
  b.Hidden(b.Add(NodeKind::kLabel, row, "等级", "level"));
  b.Add(NodeKind::kLabel, row, "发电", "power supply");
  b.Add(NodeKind::kImage, row, "图C", "icon");
  b.Add(NodeKind::kLabel, row, "消耗", "fuel-use");
  b.Add(NodeKind::kLabel, row, "燃料", "fuel");
  e.PlantTemplate = row;

  NodeId box = b.Popup("ElectricModeMenu", "modes");
  e.ElectricModeMenu = sc.Get(box).parent;
  b.Add(NodeKind::kLabel, box, "ModeTitle", "title", "发电模式");
  e.模式列表 = b.Add(NodeKind::kContainer, box, "模式列表", "list modes");
  // Node names and captions, paired by position. They differ at 2 and 3, where the node 火力发电 reads
  // 火力发电（燃气） and 火力发电燃油 reads 火力发电（燃油）. No id is kept per button, so other code has to reach them
  // through 模式列表, and renaming or reordering entries can break that.
  const char* modes[7] = {"停止",       "光伏发电",     "火力发电",  "火力发电燃油",
                          "核裂变发电", "混合动力发电", "核聚变发电"};
  const char* texts[7] = {"停止",       "光伏发电",     "火力发电（燃气）", "火力发电（燃油）",
                          "核裂变发电", "混合动力发电", "核聚变发电"};
  for (int k = 0; k < 7; ++k) {
    NodeId button = b.Add(NodeKind::kButton, e.模式列表, modes[k], "button mode", texts[k]);
    // 停止 (k = 0) is the stopped state and so has no output label.
    if (k >= 1) b.Add(NodeKind::kLabel, button, "发电量", "power supply");
    // 停止 and 光伏发电 are available from the start; modes 2 to 6 stay hidden until something reveals
    // them.
    if (k >= 2) b.Hidden(button);
  }
  b.Button(box, "ModeClose", "关闭", [&sc, &e] { sc.SetVisible(e.ElectricModeMenu, false); });
}

}  // namespace

// The three parts don't use each other's handles, but each hangs its lists under s.main.MainMenu,
// so Tabs must have run before.
void BuildFacilityViews(SceneBuilder& b) {
  Collectors(b);
  Factories(b);
  Plants(b);
}

}  // namespace game
