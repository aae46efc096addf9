/*
 * Sells and demolishes landmark levels and paints their rows and detail panel. BuildAllBuild must
 * run first to create the rows; ShowBuildMenu then reveals and refreshes them, and a click on a
 * title opens BuildInfOpen, whose button leads to DoBuildLvUp. Free land and power are derived
 * from totals in useMain, so a bought or demolished level sets GrowNeedSet to have them
 * recomputed.
 */
#include "facilities/build.h"

#include <algorithm>
#include <string>

#include "kit/list_row.h"
#include "rules/production_step.h"
#include "scene/show_num.h"
#include "tables/item_catalog.h"

namespace facilities {
namespace {

constexpr ui::Color kMet{1, 1, 1, 1};
constexpr ui::Color kUnmet{1, 0, 0, 1};

using ui::Str;

}  // namespace

// [SECTION] Operations

bool Build::ScienceCostOK(int ID) const {
  return LandmarkCostOK(gameData, ID, FreeLand(), FreePower());
}

void Build::DoBuildLvUp(int ID) {
  if (gameData.LeaveBuff < 0) {
    useHelp.GetHelp("超时空能量低于0，无法升级");
    return;
  }
  // Until the rates are recomputed, the land and power totals lack the last purchase, so a second
  // one in between would be checked against stale room.
  if (useMain.BuildLock) return;
  const LandmarkUpgrade s = 地标升级数据(gameData, ID);
  // The affordability rule holds for an unpriced step too; without a price there is no level.
  if (s.Amount1 <= 0 || !ScienceCostOK(ID)) return;
  if (ID < 0 || static_cast<size_t>(ID) >= gameData.BuildLv.size()) return;
  core::PayPrice(gameData, s.Price());
  if (ID < 100) gameData.BuildLv[static_cast<size_t>(ID)] += 1;
  // Reopened after the level has risen, so the panel shows the price of the level that follows.
  BuildInfOpen(ID);
  useMain.BuildLock = true;
  useMain.GrowNeedSet = true;
  ShowBuildMenu();
  switch (ID) {
    case 6:
      useScience.解锁新采集器();
      break;
    case 7:
      useScience.解锁新冶炼厂();
      break;
    case 8:
      useScience.解锁新加工厂();
      break;
    case 9:
      useScience.解锁新演算室();
      break;
    case 15:
      useScience.解锁新牧场();
      break;
    case 17:
      useScience.解锁新电厂();
      break;
    // Production tests this landmark's level for the extra hydrogen of formulas 3009 and 3010, so
    // both are passed on here and again after a demolition.
    case 19:
      useMachining.SetNewFormula(3009);
      useMachining.SetNewFormula(3010);
      break;
    default:
      break;
  }
}

// Works on the landmark last opened in the detail panel, one level per call. LandmarkDemolishable
// is asked before the ID is used as an index.
void Build::DoBuildLvDown() {
  const int b = ShowBuildID;
  if (!LandmarkDemolishable(b)) return;
  int& level = gameData.BuildLv[static_cast<size_t>(b)];
  if (level <= 0) return;
  level -= 1;
  useMain.GrowNeedSet = true;
  scene_.SetVisible(BuildLvDownPanel, false);
  scene_.SetVisible(BuildLvUpPanel, false);
  ShowBuildMenu();
  if (b == 19) {
    useMachining.SetNewFormula(3009);
    useMachining.SetNewFormula(3010);
  }
}

// [SECTION] Views

void Build::ShowBuildMenu() {
  // BuildGrid has kLandmarkCount entries, so a larger BuildMax is cut to the last valid ID.
  const int last = std::min(useUI.BuildMax, kLandmarkCount - 1);
  for (int id = 0; id <= last; ++id) {
    if (id <= 9 || LandmarkVisible(gameData, id)) ShowOneBuild(id);
  }
}

void Build::ShowOneBuild(int ID) {
  if (!InTable(ID)) return;
  const RowViews& row = BuildGrid[static_cast<size_t>(ID)];
  if (row.row == ui::kNoNode) return;
  scene_.SetVisible(row.row, true);
  const LandmarkUpgrade s = 地标升级数据(gameData, ID);
  // An Amount1 of 0 marks the top level, shown green; blue means the next level is affordable and
  // fits the free land and power.
  scene_.SetColor(row.title, s.Amount1 == 0      ? useUI.ButtonGreen
                             : ScienceCostOK(ID) ? useUI.ButtonBlue
                                                 : useUI.ButtonWhite);
  scene_.SetText(row.level,
                 "Lv " + Str(gameData.BuildLv[static_cast<size_t>(ID)]) + " / " + Str(s.Cap));
  scene_.SetText(row.land, Str(LandmarkLandLabel(gameData, ID)));
  scene_.SetText(row.power, Str(useMain.BuildElectric[static_cast<size_t>(ID)]));
}

void Build::BuildAllBuild() {
  for (int id : kLandmarkListOrder) {
    if (id <= useUI.BuildMax) BuildOneBuild(id);
  }
}

void Build::BuildOneBuild(int ID) {
  // Rows are made once; a second call leaves the existing row alone.
  if (!InTable(ID) || BuildGrid[static_cast<size_t>(ID)].row != ui::kNoNode) return;
  const auto [node, title] =
      MakeListRow(scene_, BuildTemplate, 地标列表, 地标数据文本(gameData, ID).Name,
                  [this, ID] { BuildInfOpen(ID); });
  BuildGrid[static_cast<size_t>(ID)] = {node, scene_.Find(node, "等级"), scene_.Find(node, "占地"),
                                        scene_.Find(node, "耗电"), title};
}

void Build::BuildInfOpen(int ID) {
  ShowBuildID = ID;
  scene_.SetVisible(BuildLvUpPanel, true);
  const LandmarkText text = 地标数据文本(gameData, ID);
  const LandmarkUpgrade s = 地标升级数据(gameData, ID);
  const int level =
      ID >= 0 && static_cast<size_t>(ID) < gameData.BuildLv.size() ? gameData.BuildLv[ID] : 0;
  scene_.SetText(BuildLvUp.title, std::string(text.Name) + " Lv" + Str(level) + " / " + Str(s.Cap));
  scene_.SetText(BuildLvUp.description, text.Description);
  // Room is kept apart from the price so that the status line can name it: with 3 land free and 4
  // needed, ShowPrice gets false even when the price is covered.
  const bool room = FreePower() >= s.Power && FreeLand() >= s.Land;
  prices_.ShowPrice(
      s.Price(), BuildLvUp.costs, BuildLvUp.button, core::PriceCovered(gameData, s.Price()) && room,
      [this, ID] { DoBuildLvUp(ID); }, kMet, kUnmet);
  scene_.SetText(BuildLvUp.status, s.Amount1 == 0 ? "已满级" : room ? "" : "电力或用地不足");
  scene_.SetVisible(BuildLvUp.demolish, level >= 1 && LandmarkDemolishable(ID));
}

void Build::OnRollback() {
  // Rows from 10 on: those the sciences reveal, up to the table's last ID.
  const int last = std::min(useUI.BuildMax, kLandmarkCount - 1);
  // Rows 0 to 9 stay, since ShowBuildMenu shows them without asking the sciences.
  for (int i = 10; i <= last; ++i) {
    const ui::NodeId row = BuildGrid[static_cast<size_t>(i)].row;
    scene_.SetVisible(row, false);
  }
}

}  // namespace facilities
