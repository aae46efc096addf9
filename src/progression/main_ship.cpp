#include "progression/main_ship.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "facilities/machining.h"
#include "facilities/planet.h"
#include "rules/factory_kinds.h"
#include "scene/show_num.h"

namespace progression {
namespace {

using ui::Str;

// "h小时m分s秒" of a number of seconds.
std::string Duration(int64_t seconds) {
  return Str(seconds / 3600) + "小时" + Str(seconds % 3600 / 60) + "分" + Str(seconds % 60) + "秒";
}

// The automation of one facility kind: the AutoSet entry of its count and its level-up.
struct AutoKind {
  int countEntry;
  void (*levelUp)(MainShip& s, int ID);
};

// Columns: count entry, automatic level-up. In the order of the pass.
constexpr AutoKind kAutoKinds[] = {
    {2, [](MainShip& s, int ID) { s.usePlanet.CollectLvUpAuto(ID); }},
    {5, [](MainShip& s, int ID) { s.useMachining.RefiningLvUpAuto(ID); }},
    {8, [](MainShip& s, int ID) { s.useMachining.MachiningLvUpAuto(ID); }},
    {11, [](MainShip& s, int ID) { s.useMachining.ComputerLvUpAuto(ID); }},
    {14, [](MainShip& s, int ID) { s.useMachining.FieldLvUpAuto(ID); }},
};
static_assert(std::size(kAutoKinds) == 5);
static_assert(kAutoKinds[4].countEntry + 1 == MainShip::kAutoFieldsUsed);

// Stores a typed value: invalid, negative or not a number becomes 0; fractions stay.
void Store(core::DoubleArray& a, int i, const std::string& text) {
  if (i < 0 || i >= static_cast<int>(a.size())) return;
  double v = 0;
  if (!ParseAutoSetting(text, v) || !(v >= 0)) v = 0;
  a[static_cast<size_t>(i)] = v + 0.0;  // −0 is stored as 0
}

}  // namespace

bool ParseAutoSetting(const std::string& text, double& out) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  if (b == e) return false;
  const std::string t = text.substr(b, e - b);
  // Decimal notation only: strtod would also read hexadecimal, "inf" and "nan".
  for (char c : t) {
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.' &&
        c != 'e' && c != 'E') {
      return false;
    }
  }
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // An overflow (such as "1e999") is refused like any other invalid input.
  if (end != t.c_str() + t.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

void MainShip::SelectMenu(int ID) {
  if (ID < 0 || ID >= kPages) return;
  for (int i = 0; i < kPages; ++i) {
    const NodeId page = MainShipMenu[static_cast<size_t>(i)];
    if (page != kNoNode) scene_.SetVisible(page, i == ID);
  }
  // Page 3 also draws the advertising statistics once the rewarded-video boosts exist.
}

int MainShip::ShownPage() const {
  for (int i = 0; i < kPages; ++i) {
    const NodeId page = MainShipMenu[static_cast<size_t>(i)];
    if (page != kNoNode && scene_.Visible(page)) return i;
  }
  return -1;
}

void MainShip::ShowData() {
  const core::MainFigures& m = useMain;
  const core::GameData& d = gameData;
  std::string t = "主舰电力 " + Str(m.ElectricMainShip);
  t += "\n采集倍率 " + ui::Decimal3(m.采集倍率);
  t += "\n冶练倍率 " + ui::Decimal3(m.冶练倍率);
  t += "\n加工倍率 " + ui::Decimal3(m.加工倍率);
  t += "\n演算倍率 " + ui::Decimal3(m.演算倍率);
  if (d.GameStage > 12) t += "\n牧场倍率 " + ui::Decimal3(m.牧场倍率);
  if (m.全局倍率 > 1) {
    t += "\n全局倍率 " + ui::Decimal3(m.全局倍率) + "\n（以上数据已计算全局倍率加成）";
  }
  t += "\n周目数 " + Str(d.Round);
  t += "\n游戏总时间 " + Duration(d.PlayTime);
  t += "\n当前周目时间 " + Duration(d.RoundTime);
  t += "\n游戏版本 V" + device_.AppVersion() + " VersionCode " + Str(useSet.VerCode);
  scene_.SetText(DataTxt, t);
  ShowCharts();
}

void MainShip::ShowCharts() {
  if (useHistory == nullptr || !scene_.Shown(MainShipMenu[kPageData])) return;
  // "耗电 12 / 供电 20": each chart's series, newest sample. Power and land change seldom, so a
  // text is built only when a value it shows has changed.
  for (size_t c = 0; c < chartShown_.size(); ++c) {
    const NodeId chart = c == 0 ? PowerChart : LandChart;
    const std::vector<std::string>& series = scene_.Get(chart).options;
    std::array<float, 2> now{NAN, NAN};
    for (size_t k = 0; k < series.size() && k < now.size(); ++k) {
      if (const auto s = core::StatHistory::Find(series[k])) now[k] = useHistory->Last(*s);
    }
    if (now == chartShown_[c]) continue;  // NaN (no sample) never equals: always written
    chartShown_[c] = now;
    std::string t;
    for (size_t k = 0; k < series.size() && k < now.size(); ++k) {
      if (!t.empty()) t += " / ";
      t += core::StatHistory::Label(series[k]) + " ";
      t += std::isnan(now[k]) ? std::string("暂无记录") : Str(static_cast<int64_t>(now[k]));
    }
    scene_.SetText(chart, t);
  }
}

void MainShip::ShowAutoSetMenu() {
  // A field's text changes only when its editing ends, so refreshing an unchanged value never
  // disturbs what the player is typing.
  for (int i = 0; i < kAutoFieldsUsed; ++i) {
    const NodeId field = AutoSet[static_cast<size_t>(i)];
    if (field != kNoNode) scene_.SetText(field, ui::PlainNumber(core::At(gameData.AutoSet, i)));
  }
  for (int i = 0; i < kScienceFields; ++i) {
    const NodeId field = AutoSetSc[static_cast<size_t>(i)];
    if (field != kNoNode) {
      scene_.SetText(field, ui::PlainNumber(core::At(gameData.AutoSetScience, i)));
    }
  }
  const auto show = [this](NodeId row) {
    if (row != kNoNode) scene_.SetVisible(row, true);
  };
  if (gameData.GameStage > 12) show(牧场自动);
  if (core::At(gameData.ScienceYabou, 24) >= 1) show(硅基科技自动);
  if (core::At(gameData.ScienceYabou, 25) >= 1) show(二足兽科技自动);
}

void MainShip::AutoSetChange(int ID) {
  if (ID < 0 || ID >= kAutoFields || AutoSet[static_cast<size_t>(ID)] == kNoNode) return;
  Store(gameData.AutoSet, ID, scene_.Text(AutoSet[static_cast<size_t>(ID)]));
  ShowAutoSetMenu();
}

void MainShip::AutoSetChangeSc(int ID) {
  if (ID < 0 || ID >= kScienceFields || AutoSetSc[static_cast<size_t>(ID)] == kNoNode) return;
  Store(gameData.AutoSetScience, ID, scene_.Text(AutoSetSc[static_cast<size_t>(ID)]));
  ShowAutoSetMenu();
}

void MainShip::AutoLvUpAll() {
  for (const AutoKind& k : kAutoKinds) {
    if (k.countEntry >= static_cast<int>(gameData.AutoSet.size())) continue;
    double& count = gameData.AutoSet[static_cast<size_t>(k.countEntry)];
    if (count > useMain.BuildMax) count = useMain.BuildMax;
    if (!(count >= 1)) continue;
    for (int ID = 1; ID <= count; ++ID) k.levelUp(*this, ID);
  }
}

}  // namespace progression
