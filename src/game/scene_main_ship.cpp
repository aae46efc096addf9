// The main ship tab: the page switcher, the five pages, the statistics page, the time page
// (time-energy gauge, its label, the fast-forward button) with the busy label of a fast-forward,
// and the automation page.
#include <array>
#include <string>

#include "game/game.h"
#include "game/scene_builder.h"

namespace game {

using ui::NodeId;
using ui::NodeKind;

namespace {

// The automation page: one row per facility kind with its target level, reserve and count, and
// the rows of the science automation.
void AutomationPage(SceneBuilder& b, NodeId page) {
  GameScreen& s = b.s;
  ui::Scene& sc = b.sc;
  progression::MainShip& ship = s.mainShip;
  b.Add(NodeKind::kLabel, page, "AutoTitle", "title", "自动化");
  b.Add(NodeKind::kLabel, page, "AutoInf", "rich",
        "每时刻自动升级编号1至设施数量的设施，直到目标等级；支付后库存需不少于保留数量。");
  // Wraps caption and input in one cell and returns the input's id, the node that gets the
  // listener.
  auto field = [&](NodeId row, const std::string& name, const char* caption) {
    NodeId cell = b.Add(NodeKind::kContainer, row, name + "格", "field");
    b.Add(NodeKind::kLabel, cell, name + "名", "caption", caption);
    return b.Add(NodeKind::kInputField, cell, name, "input number");
  };
  struct RowName {
    const char* name;
    const char* title;
  };
  constexpr std::array<RowName, 5> kRows = {{{"采集器自动", "采集器"},
                                             {"冶炼厂自动", "冶炼厂"},
                                             {"加工厂自动", "加工厂"},
                                             {"演算室自动", "演算室"},
                                             {"牧场自动", "牧场"}}};
  constexpr std::array<const char*, 3> kCaptions = {"目标等级", "保留数量", "设施数量"};
  for (size_t k = 0; k < kRows.size(); ++k) {
    NodeId row = b.Add(NodeKind::kContainer, page, kRows[k].name, "auto-row");
    b.Add(NodeKind::kLabel, row, std::string(kRows[k].name) + "标题", "row-title", kRows[k].title);
    for (size_t j = 0; j < kCaptions.size(); ++j) {
      // Numbers the inputs row by row, 0 to 14: the reserve of 加工厂 (k = 2, j = 1) is 3 * 2 + 1 =
      // 7, which serves as the name AutoSet7, the slot in ship.AutoSet and the argument of
      // AutoSetChange. Reordering rows or captions therefore changes what an id means.
      const int id = static_cast<int>(3 * k + j);
      NodeId f = field(row, "AutoSet" + std::to_string(id), kCaptions[j]);
      ship.AutoSet[static_cast<size_t>(id)] = f;
      sc.AddListener(f, ui::EventKind::kEndEdit,
                     [&ship, id](const ui::Event&) { ship.AutoSetChange(id); });
    }
    // Row 4 is 牧场, the one facility row that starts hidden. The index is tied to the order of
    // kRows.
    if (k == 4) ship.牧场自动 = b.Hidden(row);
  }
  auto scienceField = [&](NodeId row, int id, const char* caption) {
    NodeId f = field(row, "AutoSetSc" + std::to_string(id), caption);
    // Ids run on across the two science rows: 0 and 1 belong to 硅基科技, 2 to 二足兽科技.
    ship.AutoSetSc[static_cast<size_t>(id)] = f;
    sc.AddListener(f, ui::EventKind::kEndEdit,
                   [&ship, id](const ui::Event&) { ship.AutoSetChangeSc(id); });
  };
  ship.硅基科技自动 = b.Hidden(b.Add(NodeKind::kContainer, page, "硅基科技自动", "auto-row"));
  b.Add(NodeKind::kLabel, ship.硅基科技自动, "硅基科技自动标题", "row-title", "硅基科技");
  scienceField(ship.硅基科技自动, 0, "保留数量");
  scienceField(ship.硅基科技自动, 1, "最高编号");
  ship.二足兽科技自动 = b.Hidden(b.Add(NodeKind::kContainer, page, "二足兽科技自动", "auto-row"));
  b.Add(NodeKind::kLabel, ship.二足兽科技自动, "二足兽科技自动标题", "row-title", "二足兽科技");
  scienceField(ship.二足兽科技自动, 2, "参数");
}

}  // namespace

void BuildMainShipViews(SceneBuilder& b) {
  GameScreen& s = b.s;
  ui::Scene& sc = b.sc;
  progression::MainShip& ship = s.mainShip;
  progression::SpaceTime& spaceTime = s.spaceTime;
  const NodeId tab = s.main.MainMenu[core::kTabMainShip];

  // Switching pages redraws the page that is now shown.
  auto select = [&s](int page) {
    s.mainShip.SelectMenu(page);
    s.main.刷新显示();
  };
  NodeId bar = b.Add(NodeKind::kContainer, tab, "MainShipPages", "page-switch");
  // Indexed by page number. Slot 2 is empty because BuildOnlineViews adds the account button with
  // its own caption; the automation page has no button in this bar and is opened through
  // AutoButton.
  constexpr std::array<const char*, progression::MainShip::kPages> kTitles = {"数据", "时空", "",
                                                                              "资本", "自动化"};
  for (int i : {progression::MainShip::kPageData, progression::MainShip::kPageTime,
                progression::MainShip::kPageAD}) {
    NodeId button = b.Button(bar, "MainShipButton" + std::to_string(i),
                             kTitles[static_cast<size_t>(i)], [select, i] { select(i); });
    // The advertising page comes with the rewarded-video boosts.
    if (i == progression::MainShip::kPageAD) b.Hidden(button);
  }
  // The same node under a second handle: Tabs created it without a listener. The guard below skips
  // the wiring if there is no such button.
  ship.AutoSetMenuButton = s.main.AutoButton;
  if (ship.AutoSetMenuButton != ui::kNoNode) {
    sc.AddListener(ship.AutoSetMenuButton, ui::EventKind::kClick,
                   [select](const ui::Event&) { select(progression::MainShip::kPageAuto); });
  }
  for (int i = 0; i < progression::MainShip::kPages; ++i) {
    // Pages 2 and 3 are created but get no content here: BuildOnlineViews fills them through
    // MainShipMenu, so it has to run afterwards.
    NodeId page = b.Add(NodeKind::kPanel, tab, "MainShipMenu" + std::to_string(i), "page");
    ship.MainShipMenu[static_cast<size_t>(i)] = page;
    if (i != progression::MainShip::kPageData) b.Hidden(page);
  }
  const NodeId data = ship.MainShipMenu[progression::MainShip::kPageData];
  ship.DataTxt = b.Add(NodeKind::kLabel, data, "DataTxt", "rich");
  // Power and land over the last hour, each with its limit.
  ship.PowerChart = b.Add(NodeKind::kContainer, data, "PowerChart", "chart");
  // The options list carries the names of the chart's two series, the value first and its limit
  // second.
  sc.SetOptions(ship.PowerChart, {"ElectricPower", "ElectricMax"});
  ship.LandChart = b.Add(NodeKind::kContainer, data, "LandChart", "chart");
  sc.SetOptions(ship.LandChart, {"Land", "LandMax"});
  // A pointer to the live history and not a copy, so later samples are seen; s.main keeps
  // ownership.
  ship.useHistory = &s.main.History;
  AutomationPage(b, ship.MainShipMenu[progression::MainShip::kPageAuto]);

  NodeId time = ship.MainShipMenu[progression::MainShip::kPageTime];
  b.Add(NodeKind::kLabel, time, "TimeTitle", "title", "超时空能量");
  // The gauge shows LeaveBuff in ticks; its range is the bank's cap of 24 hours.
  spaceTime.TimeSlider = b.Add(NodeKind::kProgressBar, time, "TimeSlider", "gauge max-86400");
  spaceTime.TimeSliderTxt = b.Add(NodeKind::kLabel, time, "TimeSliderTxt", "gauge-label");
  b.Add(NodeKind::kLabel, time, "TimeInf", "rich",
        "离开游戏超过30分钟的部分会转换成超时空能量，存储上限为24小时。\n"
        "每次快进消耗0.5小时超时空能量，立即进行1800时刻的生产。");
  b.Button(
      time, "FastForwardButton", "快进0.5小时", [&spaceTime] { spaceTime.FastForward(); },
      "button primary");

  // Attached to the root and not to the time page, so it can be seen whichever page or tab is
  // open.
  spaceTime.LeaveingTxt =
      b.Hidden(b.Add(NodeKind::kLabel, sc.Root(), "LeaveingTxt", "busy", "时间快进中……"));
}

}  // namespace game
