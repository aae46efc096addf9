// The main ship tab: the page switcher, the five pages, and the time page (time-energy gauge,
// its label, the fast-forward button) with the busy label of a fast-forward.
#include <array>
#include <string>

#include "game/game.h"
#include "game/scene_builder.h"

namespace game {

using ui::NodeId;
using ui::NodeKind;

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
  constexpr std::array<const char*, progression::MainShip::kPages> kTitles = {"数据", "时空", "",
                                                                              "资本", "自动化"};
  for (int i : {progression::MainShip::kPageData, progression::MainShip::kPageTime,
                progression::MainShip::kPageAD}) {
    NodeId button = b.Button(bar, "MainShipButton" + std::to_string(i),
                             kTitles[static_cast<size_t>(i)], [select, i] { select(i); });
    // The advertising page comes with the rewarded-video boosts.
    if (i == progression::MainShip::kPageAD) b.Hidden(button);
  }
  ship.AutoSetMenuButton = s.main.AutoButton;
  if (ship.AutoSetMenuButton != ui::kNoNode) {
    sc.AddListener(ship.AutoSetMenuButton, ui::EventKind::kClick,
                   [select](const ui::Event&) { select(progression::MainShip::kPageAuto); });
  }
  for (int i = 0; i < progression::MainShip::kPages; ++i) {
    NodeId page = b.Add(NodeKind::kPanel, tab, "MainShipMenu" + std::to_string(i), "page");
    ship.MainShipMenu[static_cast<size_t>(i)] = page;
    if (i != progression::MainShip::kPageData) b.Hidden(page);
  }
  b.Add(NodeKind::kLabel, ship.MainShipMenu[progression::MainShip::kPageData], "DataTxt", "rich");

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

  spaceTime.LeaveingTxt =
      b.Hidden(b.Add(NodeKind::kLabel, sc.Root(), "LeaveingTxt", "busy", "时间快进中……"));
}

}  // namespace game
