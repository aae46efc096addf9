// The central controller: clock and ticks, new game and continue, the tab bar, and the derived
// figures of the running game (rates, power, land, bits) that the rate computation writes.
//
// [SECTION] References and views
// [SECTION] Derived figures
// [SECTION] Clock
// [SECTION] Operations
#pragma once
#include <array>
#include <cstdint>

#include "kit/main_port.h"
#include "platform/platform.h"
#include "presentation/help.h"
#include "presentation/set.h"
#include "presentation/story.h"
#include "rules/main_figures.h"
#include "rules/stat_history.h"
#include "scene/scene.h"
#include "scene/ui_table.h"
#include "state/game_data.h"

namespace core {

class Item;
}  // namespace core
namespace facilities {
class Planet;
class Machining;
class Electric;
class Exe;
class Build;
}  // namespace facilities
namespace services {
class ADbuff;
class Save;
}  // namespace services
namespace progression {
class Science;
class SpaceTime;
class Truth;
class MainShip;
}  // namespace progression
namespace core {

using ui::kNoNode;
using ui::NodeId;

// The controllers Main calls, bound when the game screen is assembled.
struct MainControllers {
  Item& item;
  facilities::Planet& planet;
  facilities::Machining& machining;
  facilities::Electric& electric;
  services::Save& save;
  progression::SpaceTime& spaceTime;
  progression::Science& science;
  progression::Truth& truth;
  progression::MainShip& mainShip;
  facilities::Exe& exe;
  facilities::Build& build;
  services::ADbuff& adBuff;
};

class Main final : public MainPort {
 public:
  Main(GameData& data, ui::Scene& scene, platform::Platform& platform, ui::Help& help,
       ui::Story& story, ui::Set& set, ui::UI& uiTable, const MainControllers& controllers);

  // [SECTION] References and views
  GameData& gameData;
  ui::Help& useHelp;
  ui::Story& useStory;
  ui::Set& useSet;
  ui::UI& useUI;
  Item& useItem;
  facilities::Planet& usePlanet;
  facilities::Machining& useMachining;
  facilities::Electric& useElectric;
  services::Save& useSave;
  progression::SpaceTime& useSpaceTime;
  progression::Science& useScience;
  progression::Truth& useTruth;
  progression::MainShip& useMainShip;
  facilities::Exe& useExe;
  facilities::Build& useBuild;
  services::ADbuff& useADbuff;

  // Power label colours of the shortage states.
  static constexpr ui::Color kPowerYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  static constexpr ui::Color kPowerRed{1.0f, 0.0f, 0.0f, 1.0f};

  NodeId ElectricData = kNoNode, LandData = kNoNode;
  std::array<NodeId, kTabCount> MainMenu{}, MenuSelectButton{};
  // Controls that the tab unlocking reveals in other areas of the screen.
  NodeId HeaderYabouBit = kNoNode, HeaderHuman = kNoNode, ScienceTreeButton0 = kNoNode,
         ScienceTreeButton2 = kNoNode, ReStartButton = kNoNode, AutoButton = kNoNode;

  // [SECTION] Clock
  float TimeCheck1 = 0, TimeCheck2 = 0;  // seconds toward the next second-event and tick
  // Clock plausibility: frame seconds in the current window, wall second at its start and at
  // the latest second-event.
  float SpeedCheck = 0;
  int64_t now = 0, Time1 = 0, Time2 = 0;
  int AutoSaveCount = 0;
  int64_t TickCount = 0;  // ticks run since the screen was built
  // The charts' last hour, sampled at every second-event (not per tick, so time-away batches and
  // the boost's double ticks add none). Lives with the screen: an import's reload starts it anew.
  StatHistory History;

  bool 不继承数据 = false;

  // [SECTION] Operations
  // Engine start-up: limits, then the views built from templates.
  void Start();
  // Engine frame: the clock step.
  void Frame(float deltaSeconds);
  // One tick (时刻).
  void TimeShiKe();
  void TimeCheckLeave();
  void AutoSave();
  // Daily reset of the ad count when the stored date is an earlier day.
  void DateCheck();
  void NewGame();
  void ContinueGame();
  // Old-save repair by the stored version code.
  void 处理旧问题();
  void MenuUnlock() override;
  void SelectMenu(int ID) override;
  void 刷新显示();
  // Recomputes every derived figure now (both halves), then the header labels and the open tab.
  void GrowSet() override;
  // One production step; times is ignored (every caller passes 1).
  void Grow0(int times) override;
  // Redraws the rate rows of the open factory tab and the fuel gauges of the power tab.
  void RedrawOpenRates();
  // True while time away is being paid out in one batch (IsLeave: no redraws then).
  bool FastForwarding() const override;
  // Each controller's OnRollback, in the order the reset leaves the screen.
  void RollbackViews() override;
  // The tab shown now, or -1.
  int OpenTab() const;

 private:
  void ClockPlausibilityCheck();

  ui::Scene& scene_;
  platform::Platform& platform_;
  float frameSinceEvent_ = 0;  // frame seconds since the previous second-event
};

// Visits the derived figures, multipliers, clock state and flags as f(name, field&).
template <class M, class F>
void VisitMainFigures(M& m, F&& f) {
  f("ElectricPower", m.ElectricPower);
  f("ElectricMax", m.ElectricMax);
  f("Land", m.Land);
  f("LandMax", m.LandMax);
  f("ElectricMainShip", m.ElectricMainShip);
  f("RawGrow", m.RawGrow);
  f("CollectGrow", m.CollectGrow);
  f("RefiningHard", m.RefiningHard);
  f("MachiningHard", m.MachiningHard);
  f("ComputerHard", m.ComputerHard);
  f("FieldHard", m.FieldHard);
  f("RefiningWork", m.RefiningWork);
  f("MachiningWork", m.MachiningWork);
  f("ComputerWork", m.ComputerWork);
  f("FieldWork", m.FieldWork);
  f("RawElectric", m.RawElectric);
  f("RefiningElectric", m.RefiningElectric);
  f("MachiningElectric", m.MachiningElectric);
  f("ComputerElectric", m.ComputerElectric);
  f("GetElectric", m.GetElectric);
  f("FieldElectric", m.FieldElectric);
  f("BuildElectric", m.BuildElectric);
  f("ElectricChange", m.ElectricChange);
  f("BitGrow", m.BitGrow);
  f("BitMax", m.BitMax);
  f("FuelMax", m.FuelMax);
  f("采集倍率", m.采集倍率);
  f("冶练倍率", m.冶练倍率);
  f("加工倍率", m.加工倍率);
  f("演算倍率", m.演算倍率);
  f("牧场倍率", m.牧场倍率);
  f("全局倍率", m.全局倍率);
  f("CBuff1", m.CBuff1);
  f("CBuff2", m.CBuff2);
  f("CBuff3", m.CBuff3);
  f("CBuffExe", m.CBuffExe);
  f("RBuff1", m.RBuff1);
  f("RBuff2", m.RBuff2);
  f("RBuff3", m.RBuff3);
  f("RBuffExe", m.RBuffExe);
  f("MBuff1", m.MBuff1);
  f("MBuff2", m.MBuff2);
  f("MBuff3", m.MBuff3);
  f("MBuffExe", m.MBuffExe);
  f("CpBuff1", m.CpBuff1);
  f("CpBuff2", m.CpBuff2);
  f("CpBuff3", m.CpBuff3);
  f("CpBuffExe", m.CpBuffExe);
  f("CfBuff1", m.CfBuff1);
  f("CfBuff2", m.CfBuff2);
  f("CfBuff3", m.CfBuff3);
  f("CfBuffExe", m.CfBuffExe);
  f("RawMax", m.RawMax);
  f("BuildMax", m.BuildMax);
  f("TimeCheck1", m.TimeCheck1);
  f("TimeCheck2", m.TimeCheck2);
  f("SpeedCheck", m.SpeedCheck);
  f("now", m.now);
  f("Time1", m.Time1);
  f("Time2", m.Time2);
  f("AutoSaveCount", m.AutoSaveCount);
  f("TickCount", m.TickCount);
  f("ClockSuspect", m.ClockSuspect);
  f("不继承数据", m.不继承数据);
  f("GrowNeedSet", m.GrowNeedSet);
  f("电力停产", m.电力停产);
  f("MainIsBuild", m.MainIsBuild);
  f("BuildLock", m.BuildLock);
  f("GameReLoad", M::GameReLoad);
}

}  // namespace core
