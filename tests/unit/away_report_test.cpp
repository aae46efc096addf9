#include "rules/away_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../bench/late_game.h"
#include "kit/price_widgets.h"
#include "scene/show_num.h"
#include "tables/item_catalog.h"
#include "test_game.h"

namespace {

using testing_support::TestGame;

constexpr int64_t kT0 = 63902822400;  // 2026-01-01 00:00:00, local seconds

std::vector<int> Ids(const std::vector<core::StockChange>& changes) {
  std::vector<int> ids;
  for (const core::StockChange& c : changes) ids.push_back(c.ID);
  return ids;
}

TEST(DiffStocks, GainsLargestFirstThenLossesLargestFirst) {
  core::GameData d;
  d.Raw[1] = 100;
  d.Raw[2] = 1e12;
  d.Material[3] = 5;
  d.Item[4] = 50;
  d.Record[80] = 1;
  d.Human[2] = std::numeric_limits<double>::quiet_NaN();
  d.Bit = 10;
  d.Yabou = 7;
  core::StockSnapshot before;
  core::TakeSnapshot(d, before);

  d.Raw[1] += 30;        // +30: small against a big stock
  d.Raw[2] += 1e9;       // +1e9: the largest gain, tiny against its stock
  d.Material[3] -= 5;    // -5: used up to 0
  d.Item[4] -= 40;       // -40: the largest loss
  d.Item[7] = 30;        // +30 from nothing: ties with raw 1, the lower ID goes first
  d.Record[80] += 0.25;  // a fraction is still a change
  d.Human[2] = 3;        // NaN before: no change that can be ordered
  d.Bit += 1000;         // a currency
  std::vector<core::StockChange> out;
  core::DiffStocks(before, d, out);

  EXPECT_EQ(Ids(out), (std::vector<int>{2, 9998, 1, 2007, 3080, 2004, 1003}));
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out[0].Before, 1e12);
  EXPECT_EQ(out[0].After, 1e12 + 1e9);
  EXPECT_EQ(out[0].Change, (1e12 + 1e9) - 1e12);
  EXPECT_EQ(out[1].Change, 1000);
  EXPECT_EQ(out[4].Change, 0.25);
  EXPECT_EQ(out[6].Change, -5);
  EXPECT_EQ(core::ReportedName(9998), "位元");
  EXPECT_EQ(core::ReportedName(9999), "野望");
  EXPECT_EQ(core::ReportedName(2007), "燃气");

  // Nothing changed: an empty list; the storage of a kept list is reused.
  core::TakeSnapshot(d, before);
  core::DiffStocks(before, d, out);
  EXPECT_TRUE(out.empty());
}

TEST(DiffStocks, ComparesOnlyWhatBothRecordsHold) {
  core::GameData d;
  d.Raw.resize(5);  // an imported save with a short array
  core::StockSnapshot before;
  core::TakeSnapshot(d, before);
  d.Raw.resize(100);  // longer after (an import in between): the new indices were never seen
  d.Raw[50] = 9;
  d.Raw[3] = 2;
  d.Material.resize(150);  // indices past 99 are no item IDs
  d.Material[120] = 4;
  std::vector<core::StockChange> out;
  core::DiffStocks(before, d, out);
  EXPECT_EQ(Ids(out), (std::vector<int>{3}));
}

// The late-game state running in a whole game, the game last run at kT0.
struct LateAway {
  TestGame g;
  LateAway() {
    g.Run("newgame");
    g.d() = bench::LateGame();
    g.main().GrowSet();
    g.s().scene.SetVisible(g.s().help.helpPanel, false);
  }
  void Leave(int64_t away) {
    g.d().LeaveTime = kT0;
    g.rp.clock.SetLocalSeconds(kT0 + away);
  }
  nlohmann::json Report() { return nlohmann::json::parse(g.Run("call SpaceTime.AwayReport")); }
  bool Shown(const std::string& path) { return g.s().scene.Shown(g.s().scene.Find(path)); }
  std::string Text(const std::string& path) { return g.s().scene.Text(g.s().scene.Find(path)); }
};

// Every stock of the catalogue and the two currencies, by item ID.
std::map<int, double> Stocks(const core::GameData& d) {
  std::map<int, double> m;
  for (int id = 1; id <= 4099; ++id) {
    if (const double* p = core::StockPtr(d, id)) m[id] = *p;
  }
  m[core::kBitId] = static_cast<double>(d.Bit);
  m[core::kYabouId] = static_cast<double>(d.Yabou);
  return m;
}

TEST(AwayReport, ItemsAreTheStockDifferencesOfALateGamePayout) {
  LateAway a;
  a.Leave(3 * 86400);
  const std::map<int, double> before = Stocks(a.g.d());
  a.g.Run("call SpaceTime.LeaveBonus");
  const std::map<int, double> after = Stocks(a.g.d());

  std::map<int, double> expected;
  for (const auto& [id, v] : before) {
    if (after.at(id) != v) expected[id] = after.at(id) - v;
  }
  ASSERT_GT(expected.size(), 20u);  // the state makes and uses much: the test must see it

  const core::AwayReport& r = a.g.s().spaceTime.Report;
  std::map<int, double> reported;
  for (const core::StockChange& c : r.Changes) {
    reported[c.ID] = c.Change;
    EXPECT_EQ(c.Before, before.at(c.ID)) << c.ID;
    EXPECT_EQ(c.After, after.at(c.ID)) << c.ID;
  }
  EXPECT_EQ(reported, expected);                 // exactly, double for double
  EXPECT_EQ(r.Changes.size(), expected.size());  // no item twice
  bool losses = false;
  for (size_t k = 0; k < r.Changes.size(); ++k) {
    const double c = r.Changes[k].Change;
    if (c < 0) losses = true;
    EXPECT_FALSE(losses && c > 0) << "a gain after a loss at " << k;
    if (k > 0 && (c > 0) == (r.Changes[k - 1].Change > 0)) {
      EXPECT_GE(std::fabs(r.Changes[k - 1].Change), std::fabs(c)) << k;
    }
  }
  EXPECT_TRUE(losses);  // the factories used inputs up

  // Over 1800 ticks: the banked energy, the batch, no boost.
  EXPECT_EQ(r.Ticks, 1800);
  EXPECT_EQ(r.Excess, 84600);
  EXPECT_EQ(r.Energy, 84600);
  EXPECT_EQ(a.g.d().LeaveBuff, 84600);
  EXPECT_EQ(r.BoostUsed, 0);

  // The runner prints the same report.
  const nlohmann::json j = a.Report();
  EXPECT_EQ(j["kind"], "payout");
  EXPECT_EQ(j["away"], 3 * 86400);
  EXPECT_EQ(j["ticks"], 1800);
  EXPECT_EQ(j["energy"], 84600);
  ASSERT_EQ(j["items"].size(), r.Changes.size());
  EXPECT_EQ(j["items"][0]["id"], r.Changes[0].ID);
  EXPECT_EQ(j["items"][0]["change"].get<double>(), r.Changes[0].Change);
  EXPECT_EQ(j["items"][0]["name"], std::string(core::ReportedName(r.Changes[0].ID)));

  // The message's panel lists them under the message, in the same order, with their icons.
  EXPECT_TRUE(a.Shown("HelpPanel/AwayReport"));
  const auto& row = a.g.s().spaceTime.AwayReportRows[0];
  EXPECT_EQ(a.g.s().scene.Text(row.name), core::ReportedName(r.Changes[0].ID));
  EXPECT_EQ(a.g.s().scene.Get(row.icon).sprite, core::ItemImg(a.g.s().ui, r.Changes[0].ID));
  EXPECT_EQ(a.g.s().scene.Text(row.amount), "+" + a.g.s().help.ShowNum(r.Changes[0].Change));
  const auto& last = a.g.s().spaceTime.AwayReportRows[r.Changes.size() - 1];
  EXPECT_EQ(a.g.s().scene.Text(last.amount).substr(0, 1), "-");
  EXPECT_FALSE(a.g.s().scene.Shown(a.g.s().spaceTime.AwayReportRows[r.Changes.size()].row));
  EXPECT_FALSE(a.Shown("AwayReport/AwayReportEmpty"));
  EXPECT_EQ(a.Text("AwayReport/AwayReportSummary"),
            "离开了259200秒\n生产了1800时刻\n超时空能量 +23.5小时\n外部资本加速 0时刻");
}

TEST(AwayReport, BoostAndAFullBank) {
  struct Case {
    const char* what;
    int64_t away, ad_before, bank_before;
    int64_t ticks, excess, energy, boost;
    std::string summary;
  };
  const Case cases[] = {
      {"boost partly used", 1000, 600, 0, 1300, 0, 0, 600,
       "离开了1000秒\n生产了1300时刻\n超时空能量 +0小时\n外部资本加速 600时刻"},
      {"boost beyond the batch", 1000, 5000, 0, 1800, 200, 200, 2000,
       "离开了1000秒\n生产了1800时刻\n超时空能量 +0.06小时\n外部资本加速 2000时刻"},
      {"bank nearly full", 3 * 86400, 0, 85000, 1800, 84600, 1400, 0,
       "离开了259200秒\n生产了1800时刻\n超时空能量 +0.39小时（已达存储上限，23.11小时未能存入）\n"
       "外部资本加速 0时刻"},
  };
  for (const Case& c : cases) {
    LateAway a;
    a.g.d().ADBuff = c.ad_before;
    a.g.d().LeaveBuff = c.bank_before;
    a.Leave(c.away);
    a.g.Run("call SpaceTime.LeaveBonus");
    const core::AwayReport& r = a.g.s().spaceTime.Report;
    EXPECT_EQ(r.Ticks, c.ticks) << c.what;
    EXPECT_EQ(r.Excess, c.excess) << c.what;
    EXPECT_EQ(r.Energy, c.energy) << c.what;
    EXPECT_EQ(r.BoostUsed, c.boost) << c.what;
    EXPECT_EQ(r.BoostUsed, c.ad_before - a.g.d().ADBuff) << c.what;
    EXPECT_EQ(a.Text("AwayReport/AwayReportSummary"), c.summary) << c.what;
  }
}

TEST(AwayReport, NothingChangedSaysSo) {
  TestGame g;
  g.Run("newgame");  // collectors without a target make nothing
  g.d().LeaveTime = kT0;
  g.rp.clock.SetLocalSeconds(kT0 + 60);
  g.Run("call SpaceTime.LeaveBonus");
  EXPECT_TRUE(g.s().spaceTime.Report.Changes.empty());
  const ui::Scene& sc = g.s().scene;
  EXPECT_TRUE(sc.Shown(sc.Find("HelpPanel/AwayReport/AwayReportEmpty")));
  EXPECT_EQ(sc.Text(sc.Find("AwayReport/AwayReportEmpty")), "这段时间里库存没有变化");
  EXPECT_FALSE(sc.Shown(g.s().spaceTime.AwayReportRows[0].row));
  EXPECT_EQ(nlohmann::json::parse(g.Run("call SpaceTime.AwayReport"))["items"],
            nlohmann::json::array());
}

TEST(AwayReport, FastForwardSpendsTheBank) {
  LateAway a;
  a.g.d().LeaveBuff = 5000;
  a.g.d().ADBuff = 300;
  const std::map<int, double> before = Stocks(a.g.d());
  a.g.Run("call SpaceTime.ProcessLeave");
  const core::AwayReport& r = a.g.s().spaceTime.Report;
  EXPECT_EQ(r.Kind, core::AwayKind::kFastForward);
  EXPECT_EQ(r.Ticks, 1800);
  EXPECT_EQ(r.Energy, -1800);
  EXPECT_EQ(r.BoostUsed, 0);  // a fast-forward leaves the boost alone
  ASSERT_FALSE(r.Changes.empty());
  EXPECT_EQ(r.Changes[0].Before, before.at(r.Changes[0].ID));
  EXPECT_EQ(a.Text("AwayReport/AwayReportTitle"), "快进期间的生产");
  EXPECT_EQ(a.Text("AwayReport/AwayReportSummary"),
            "生产了1800时刻\n超时空能量 -0.5小时\n外部资本加速 0时刻");
  EXPECT_EQ(a.g.s().scene.Text(a.g.s().help.helpPanelTxt),
            "时间快进了0.5小时\n产量变动次数" + std::to_string(a.g.s().spaceTime.LeaveCount));
  // Closing the message closes the report; the runner still has it and shows it again.
  a.g.Run("click HelpClose");
  EXPECT_FALSE(a.Shown("AwayReport"));
  a.g.d().Set2 = ui::kShortScale;  // shown again, in the style chosen since
  EXPECT_EQ(a.g.Run("call SpaceTime.ShowAwayReport"), "null");
  EXPECT_TRUE(a.Shown("AwayReport"));
  EXPECT_EQ(a.g.s().scene.Text(a.g.s().spaceTime.AwayReportRows[0].amount),
            "+" + ui::FormatNumber(r.Changes[0].Change, ui::kShortScale));
  EXPECT_EQ(a.g.Run("popup"), "\"时间快进了0.5小时\\n产量变动次数" +
                                  std::to_string(a.g.s().spaceTime.LeaveCount) + "\"");
}

// The report shows only under its own message: one waiting behind it, or replacing it, hides it.
TEST(AwayReport, FollowsItsMessageThroughThePopupQueue) {
  LateAway a;
  a.Leave(100);
  ui::Help& help = a.g.s().help;
  a.g.s().spaceTime.LeaveBonus();
  help.GetHelp("同一轮的下一条消息");  // the same turn: waits behind the payout's message
  EXPECT_EQ(a.Text("HelpPanelTxt"), "你离开了100秒，获得了100时刻的生产");
  EXPECT_TRUE(a.Shown("AwayReport"));
  a.g.Run("click HelpClose");  // the waiting message follows
  a.g.Run("frame 0.02");
  EXPECT_EQ(a.Text("HelpPanelTxt"), "同一轮的下一条消息");
  EXPECT_FALSE(a.Shown("AwayReport"));
  a.g.Run("click HelpClose");

  // A message first and the payout waiting behind it: the report comes with its message.
  a.Leave(200);
  help.NewTurn();
  help.GetHelp("先到的消息");
  a.g.s().spaceTime.LeaveBonus();
  EXPECT_FALSE(a.Shown("AwayReport"));
  a.g.Run("click HelpClose");
  a.g.Run("frame 0.02");
  EXPECT_EQ(a.Text("HelpPanelTxt"), "你离开了200秒，获得了200时刻的生产");
  EXPECT_TRUE(a.Shown("AwayReport"));
  EXPECT_EQ(a.g.s().spaceTime.Report.Ticks, 200);

  // A later message replaces the payout's: the report goes with it.
  a.g.Run("call Help.GetHelp 超时空能量不足");
  a.g.Run("frame 0.02");
  EXPECT_FALSE(a.Shown("AwayReport"));
}

// The pop-up tells the report each time it shows a text or closes: the section follows it at
// once, in the same turn, without a frame in between.
TEST(AwayReport, FollowsThePopupWithoutAFrame) {
  LateAway a;
  ui::Help& help = a.g.s().help;
  const ui::NodeId section = a.g.s().spaceTime.AwayReportMenu;
  const auto flagged = [&] { return a.g.s().scene.Visible(section); };

  a.Leave(100);
  a.g.s().spaceTime.LeaveBonus();
  help.GetHelp("同一轮的下一条消息");
  EXPECT_TRUE(a.Shown("AwayReport"));
  a.g.Run("click HelpClose");  // the waiting message comes up without the section
  EXPECT_EQ(a.Text("HelpPanelTxt"), "同一轮的下一条消息");
  EXPECT_FALSE(flagged());

  a.g.Run("click HelpClose");
  a.Leave(200);
  help.NewTurn();
  help.GetHelp("先到的消息");
  a.g.s().spaceTime.LeaveBonus();
  EXPECT_FALSE(flagged());
  a.g.Run("click HelpClose");  // the payout's message comes up with it
  EXPECT_EQ(a.Text("HelpPanelTxt"), "你离开了200秒，获得了200时刻的生产");
  EXPECT_TRUE(a.Shown("AwayReport"));

  a.g.Run("call Help.GetHelp 超时空能量不足");  // a later turn's message replaces it
  EXPECT_FALSE(flagged());
  a.g.Run("click HelpClose");
  a.g.Run("call SpaceTime.ShowAwayReport");
  EXPECT_TRUE(a.Shown("AwayReport"));
  a.g.Run("click HelpClose");  // closed with nothing waiting: the section closes with it
  EXPECT_FALSE(flagged());

  // A second batch in the first one's turn: its message waits, and the section, now holding the
  // second batch's figures, leaves the first message until its own comes up.
  a.Leave(300);
  a.g.Run("call SpaceTime.LeaveBonus");
  a.g.d().LeaveBuff = 5000;
  a.g.s().spaceTime.ProcessLeave();
  EXPECT_EQ(a.Text("HelpPanelTxt"), "你离开了300秒，获得了300时刻的生产");
  EXPECT_FALSE(flagged());
  a.g.Run("click HelpClose");
  EXPECT_EQ(a.Text("HelpPanelTxt").rfind("时间快进了0.5小时", 0), 0u);
  EXPECT_TRUE(a.Shown("AwayReport"));
  EXPECT_EQ(a.Text("AwayReport/AwayReportTitle"), "快进期间的生产");
}

TEST(AwayReport, RunnerAnswersBadInputWithAnErrorLine) {
  TestGame g;
  g.Run("newgame");
  EXPECT_EQ(g.Run("call SpaceTime.AwayReport"), "null");  // no batch yet
  EXPECT_EQ(g.Run("call SpaceTime.ShowAwayReport"), R"({"error":"no time-away report yet"})");
  EXPECT_EQ(g.Run("call SpaceTime.AwayReport 1"),
            R"({"error":"SpaceTime.AwayReport takes no arguments"})");
  // Too short an absence and a clock set back make no report.
  g.d().LeaveTime = kT0;
  g.rp.clock.SetLocalSeconds(kT0 + 5);
  g.Run("call SpaceTime.LeaveBonus");
  g.rp.clock.SetLocalSeconds(kT0 - 600);
  g.Run("call SpaceTime.LeaveBonus");
  EXPECT_EQ(g.Run("call SpaceTime.AwayReport"), "null");
  EXPECT_FALSE(g.s().scene.Shown(g.s().spaceTime.AwayReportMenu));
}

}  // namespace
