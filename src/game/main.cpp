#include "game/main.h"

#include <cstdint>
#include <string>

#include "facilities/build.h"
#include "facilities/electric.h"
#include "facilities/exe.h"
#include "facilities/machining.h"
#include "facilities/planet.h"
#include "presentation/item.h"
#include "progression/main_ship.h"
#include "progression/science.h"
#include "progression/space_time.h"
#include "progression/truth.h"
#include "rules/factory_kinds.h"
#include "rules/old_save_repair.h"
#include "rules/production_step.h"
#include "rules/rate_computation.h"
#include "scene/style_class.h"
#include "services/ad_buff.h"
#include "services/save.h"

namespace core {

Main::Main(GameData& data, ui::Scene& scene, platform::Platform& platform, ui::Help& help,
           ui::Story& story, ui::Set& set, ui::UI& uiTable, const MainControllers& c)
    : gameData(data),
      useHelp(help),
      useStory(story),
      useSet(set),
      useUI(uiTable),
      useItem(c.item),
      usePlanet(c.planet),
      useMachining(c.machining),
      useElectric(c.electric),
      useSave(c.save),
      useSpaceTime(c.spaceTime),
      useScience(c.science),
      useTruth(c.truth),
      useMainShip(c.mainShip),
      useExe(c.exe),
      useBuild(c.build),
      useADbuff(c.adBuff),
      scene_(scene),
      platform_(platform) {}

void Main::Start() {
  RawMax = 13;
  BuildMax = 25;
  useItem.BuildAllIcon();
  usePlanet.BuildAllCollect();
  usePlanet.BuildAllPlanet();
  useMachining.BuildAllRefining();
  useElectric.BuildAllGetElectric();
  useElectric.BuildModeGrid();
  useExe.BuildAllExe();
  useBuild.BuildAllBuild();
  useScience.BuildAllScienceGrid();
  // The caches hold the table's values from the start, so a new game sees them too.
  useScience.AllScienceMaxSet();
  useTruth.BuildAllTruth();
  MainIsBuild = true;
}

void Main::RollbackViews() {
  // The reset empties the stocks: a chart across it would show a cliff and a rate of minus
  // everything, so the history starts again with the new run.
  History.Clear();
  useExe.OnRollback();
  usePlanet.OnRollback();
  useMachining.OnRollback();
  useElectric.OnRollback();
  useBuild.OnRollback();
  useScience.OnRollback();
  useItem.OnRollback();
}

void Main::Frame(float deltaSeconds) {
  if (scene_.Visible(StartMenu)) return;
  TimeCheck1 += deltaSeconds;
  TimeCheck2 += deltaSeconds;
  SpeedCheck += deltaSeconds;
  frameSinceEvent_ += deltaSeconds;
  const float interval = gameData.ADBuff < 1 ? 1.0f : 0.5f;
  if (TimeCheck1 >= 1.0f) {
    TimeCheck1 = 0;
    // A saved clock at the top of its range stays there instead of wrapping.
    for (int64_t* played : {&gameData.PlayTime, &gameData.RoundTime}) {
      if (*played < INT64_MAX) *played += 1;
    }
    TimeCheckLeave();
    AutoSave();
    ClockPlausibilityCheck();
    History.Sample(gameData, *this);
    useItem.ShowCharts();
    useMainShip.ShowCharts();
  }
  if (TimeCheck2 >= interval) {
    TimeCheck2 = 0;
    TimeShiKe();
  }
}

void Main::TimeShiKe() {
  if (gameData.ADBuff >= 1) gameData.ADBuff -= 1;
  ++TickCount;
  Grow0(1);
  if (gameData.ScienceYabou[24] >= 1) useScience.ScienceAuto();
}

bool Main::FastForwarding() const { return useSpaceTime.IsLeave; }

void Main::GrowSet() {
  if (FastForwarding()) useSpaceTime.LeaveCount += 1;
  ComputeProductionRates(gameData, *this);
  ComputePowerLandBits(gameData, *this);
  scene_.SetText(ElectricData,
                 "电力 " + std::to_string(ElectricPower) + " / " + std::to_string(ElectricMax));
  const int shortage = PowerShortage(*this);
  scene_.SetColor(ElectricData, shortage == 0   ? ui::Color{}
                                : shortage == 1 ? kPowerYellow
                                                : kPowerRed);
  // The same state by name, for renderers that say it in words.
  ui::SetStyleClass(scene_, ElectricData, "halved", shortage == 1);
  ui::SetStyleClass(scene_, ElectricData, "stopped", shortage >= 2);
  scene_.SetText(LandData, "用地 " + std::to_string(Land) + " / " + std::to_string(LandMax));
  if (!FastForwarding()) {
    刷新显示();
    // The counters are otherwise drawn by the production step, which a power shutdown skips:
    // a game continued in a shutdown would show no stocks to plan the way out with.
    useItem.ShowRawNum();
  }
  platform_.log.Write("数据刷新");
}

void Main::Grow0(int /*times*/) {
  if (GrowNeedSet) {
    GrowSet();
    GrowNeedSet = false;
  }
  if (电力停产) return;
  RunProduction(gameData, *this, FastForwarding());
  if (FastForwarding()) {
    History.BreakRate();  // a batch's gain is no second's rate
    return;
  }
  if (scene_.Visible(MainMenu[kTabExe])) useExe.ShowBitTxt();
  useItem.ShowRawNum();
  if (scene_.Shown(useScience.硅基科技树)) useScience.ShowScienceMenu();
  RedrawOpenRates();
  if (gameData.ScienceYabou[13] >= 1) useMainShip.AutoLvUpAll();
}

// The per-slot rate rows of the open factory tab and the fuel gauges of the power tab.
void Main::RedrawOpenRates() {
  const int tab = OpenTab();
  for (const FactoryKindInfo& info : kFactoryKinds) {
    if (info.tab != tab) continue;
    for (int i = 1; i <= BuildMax; ++i) {
      if ((gameData.*info.lv)[i] >= 1 && (gameData.*info.tg)[i] >= 1) {
        useMachining.ShowOneRate(info.kind, i);
      }
    }
  }
  if (tab == kTabElectric) {
    for (int i = 1; i <= BuildMax; ++i) {
      if (gameData.ElectricLv[i] >= 1 && gameData.ElectricTG[i] >= 2)
        useElectric.ShowOneElectricCost(i);
    }
  }
}

void Main::TimeCheckLeave() {
  now = platform::SecondsFromTicks(platform_.clock.LocalTicks());
  if (gameData.LeaveTime < now) gameData.LeaveTime = now;
}

void Main::AutoSave() {
  if (gameData.GameStage < 2) return;
  AutoSaveCount += 1;
  if (AutoSaveCount > 4) {
    useSave.SaveGame();
    AutoSaveCount = 0;
  }
}

// A sped-up device clock shows as the wall clock running steadily faster than the frames the
// engine delivers. A suspended or slow device never looks like that: suspension is one jump
// between two second-events (the window restarts without a verdict), and slow frames only make
// the frame clock and the wall clock advance together. So: windows of at least 60 frame-seconds,
// without jumps, in which the wall clock ran more than 25 % (plus 3 s of rounding) ahead.
void Main::ClockPlausibilityCheck() {
  const float event_frames = frameSinceEvent_;
  frameSinceEvent_ = 0;
  auto restart = [this] {
    Time1 = now;
    Time2 = now;
    SpeedCheck = 0;
  };
  if (Time1 == 0) {
    restart();
    return;
  }
  const int64_t step = now - Time2;
  Time2 = now;
  if (step < 0 || static_cast<double>(step) > static_cast<double>(event_frames) + 5.0) {
    restart();
    return;
  }
  if (SpeedCheck < 60.0f) return;
  const double wall = static_cast<double>(now - Time1);
  if (wall > static_cast<double>(SpeedCheck) * 1.25 + 3.0) {
    platform_.log.Write("clock check: wall clock advanced " + std::to_string(now - Time1) +
                        " s during " + std::to_string(static_cast<int>(SpeedCheck)) +
                        " s of frames");
    if (!ClockSuspect) useHelp.GetHelp("检测到设备时钟走速异常，请校准系统时间");
    ClockSuspect = true;
  }
  restart();
}

void Main::DateCheck() {
  const std::string today = platform::ShortDateText(platform::LocalToday(platform_.clock));
  if (gameData.DateYMD.empty()) {
    gameData.DateYMD = today;
    return;
  }
  auto stored = platform::ParseShortDate(gameData.DateYMD);
  // An unreadable date counts as an earlier day.
  if (!stored || *stored < platform::LocalToday(platform_.clock)) {
    gameData.DateYMD = today;
    gameData.ADTimes = 0;
  }
}

void Main::NewGame() {
  scene_.SetVisible(StartMenu, false);
  scene_.SetVisible(useHelp.helpPanel, false);
  for (int slot : {1, 2}) {
    gameData.CollectLv[slot] = 1;
    gameData.RefiningLv[slot] = 1;
    gameData.MachiningLv[slot] = 1;
  }
  gameData.shape.Changed();
  if (gameData.DateYMD.empty()) {
    gameData.DateYMD = platform::ShortDateText(platform::LocalToday(platform_.clock));
  }
  // The formula panel needs its entries before it first opens.
  useMachining.BuildAllFormula();
  GrowSet();
  useStory.Teach1(0);
}

void Main::处理旧问题() {
  if (!RepairOldSave(gameData)) 不继承数据 = true;
}

void Main::ContinueGame() {
  // A damaged save without a good backup leaves the start panel up with New Game and import.
  if (useSave.LoadGame() == services::Save::LoadResult::kDamaged) return;
  useSet.ScreenSleep();  // the loaded record brings its own keep-awake setting
  处理旧问题();
  useMachining.BuildAllFormula();
  if (不继承数据) return;
  scene_.SetVisible(StartMenu, false);
  DateCheck();
  useSpaceTime.LeaveBonus();
  if (gameData.ADAllow) scene_.SetVisible(useADbuff.ADStart, true);
  GrowSet();
  useScience.AllScienceMaxSet();
  if (gameData.GameStage > 10) useExe.ShowExeMenu();
  MenuUnlock();
}

void Main::MenuUnlock() {
  const GameData& d = gameData;
  auto show = [this](NodeId id) {
    if (id != kNoNode) scene_.SetVisible(id, true);
  };
  if (d.GameStage >= 2) show(MenuSelectButton[kTabRefining]);
  if (d.GameStage >= 3) show(MenuSelectButton[kTabMachining]);
  if (d.GameStage >= 4) show(MenuSelectButton[kTabScience]);
  if (d.GameStage >= 6) show(MenuSelectButton[kTabElectric]);
  if (d.GameStage >= 7) show(MenuSelectButton[kTabComputer]);
  if (d.Round > 1 || d.ScienceSi[27] >= 1) {
    show(HeaderYabouBit);
    show(ScienceTreeButton0);
  }
  if (d.ScienceSi[27] >= 1) show(ReStartButton);
  if (d.GameStage >= 11) show(MenuSelectButton[kTabExe]);
  if (d.GameStage >= 12) show(MenuSelectButton[kTabBuild]);
  if (d.GameStage >= 13) {
    show(MenuSelectButton[kTabField]);
    show(ScienceTreeButton2);
    show(HeaderHuman);
  }
  if (d.GameStage >= 14) show(MenuSelectButton[kTabTruth]);
  if (d.ScienceYabou[13] >= 1) show(AutoButton);
}

void Main::SelectMenu(int ID) {
  if (ID < 0 || ID >= kTabCount) return;
  scene_.SetVisible(usePlanet.RawSelectMenu, false);
  scene_.SetVisible(useMachining.FormulaMenu, false);
  scene_.SetVisible(useExe.ExeLvUpPanel, false);
  scene_.SetVisible(useBuild.BuildLvUpPanel, false);
  scene_.SetVisible(useBuild.BuildLvDownPanel, false);
  for (int i = 0; i < kTabCount; ++i) scene_.SetVisible(MainMenu[static_cast<size_t>(i)], false);
  scene_.SetVisible(MainMenu[static_cast<size_t>(ID)], true);
  刷新显示();
}

int Main::OpenTab() const {
  for (int i = 0; i < kTabCount; ++i) {
    if (scene_.Visible(MainMenu[static_cast<size_t>(i)])) return i;
  }
  return -1;
}

void Main::刷新显示() {
  const int tab = OpenTab();
  if (tab == kTabMainShip) {
    const int page = useMainShip.ShownPage();
    if (page == progression::MainShip::kPageData) useMainShip.ShowData();
    if (page == progression::MainShip::kPageAuto) useMainShip.ShowAutoSetMenu();
  }
  if (tab == kTabMainShip && useSpaceTime.PageShown()) {
    useSpaceTime.ShowLeaveMenu();
  }
  if (tab == kTabCollect) usePlanet.ShowCollectList();
  if (tab == kTabRefining) useMachining.ShowRefiningMenu();
  if (tab == kTabMachining) useMachining.ShowMachiningMenu();
  if (tab == kTabComputer) useMachining.ShowComputerMenu();
  if (tab == kTabField) useMachining.ShowFieldMenu();
  if (tab == kTabScience) useScience.RefreshShownTree();
  if (tab == kTabElectric) useElectric.ShowGetElectricMenu();
  if (tab == kTabExe) useExe.ShowExeMenu();
  if (tab == kTabBuild) useBuild.ShowBuildMenu();
  if (tab == kTabTruth) useTruth.ShowTruthMenu();
}

}  // namespace core
