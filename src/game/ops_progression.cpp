// Runner access to the progression controllers: sciences and their table, the time-away report.
#include <string>

#include "game/game.h"
#include "game/op_helpers.h"
#include "game/operations.h"
#include "rules/away_report.h"
#include "tables/science_table.h"

namespace game {

namespace {

using progression::Science;

// The science table's rows and texts, and the tests and caches read from them.
void AddScienceTableOperations(Operations& ops) {
  ops.Add("Science.科学数据", [](OpCall& c) {
    const progression::ScienceRow r = progression::科学数据(c.s.data, c.Int(0));
    // The row is returned as an object, so scripts depend on these key names and not on their
    // order.
    Json j;
    j["CostID1"] = r.CostID1;
    j["CostID2"] = r.CostID2;
    j["CostID3"] = r.CostID3;
    j["CostNum1"] = r.CostNum1;
    j["CostNum2"] = r.CostNum2;
    j["CostNum3"] = r.CostNum3;
    j["Unlocked"] = r.Unlocked;
    j["MaxLv"] = r.MaxLv;
    return j;
  });
  ops.Add("Science.科学数据文本", [](OpCall& c) {
    const progression::ScienceText t = progression::科学数据文本(c.s.data, c.Int(0));
    return Json::array({std::string(t.name), t.description});
  });
  ops.Add("Science.ScienceCostOK",
          [](OpCall& c) { return Json(c.s.science.ScienceCostOK(c.Int(0))); });
  ops.Add("Science.可升级", [](OpCall& c) { return Json(c.s.science.可升级(c.Int(0))); });
  // Reads the controller's cached level, whereas Science.科学数据 takes MaxLv from the table row. The
  // ID's range picks the tree's array, and the range's start is subtracted to get the index.
  ops.Add("Science.MaxLv", [](OpCall& c) {
    const int id = c.Int(0);
    const auto& s = c.s.science;
    // This tree is indexed by the ID itself, so ID 27 reads slot 27. The upper bound is exclusive
    // and is the only check before indexing, so it must not exceed the array's length.
    if (id >= 1 && id < 200) return Json(s.SiMaxLv[static_cast<size_t>(id)]);
    // ID 1005 reads slot 5, and 1099 is the last ID accepted.
    if (id >= 1000 && id < 1100) return Json(s.HumanMaxLv[static_cast<size_t>(id - 1000)]);
    if (id >= 8000 && id < 8020) return Json(s.BitMaxLv[static_cast<size_t>(id - 8000)]);
    // ID 9029 reads slot 29, the highest this branch can reach.
    if (id >= 9000 && id < 9030) return Json(s.YabouMaxLv[static_cast<size_t>(id - 9000)]);
    // An ID outside the four ranges, such as 0, 200 or 9030, gives null and no error.
    return Json();
  });
}

// Research and its effects, the automatic research and the cache fillers.
void AddResearchOperations(Operations& ops) {
  Void1(ops, "Science.ScienceLvUp", &GameScreen::science, &Science::ScienceLvUp);
  // Each tree's IDs, as the science table numbers them.
  Void1(ops, "Science.SiMaxSet", &GameScreen::science, &Science::SiMaxSet, [](const GameScreen&) {
    // Counting starts at 1 here, so ID 0 lies outside the range, while the other three trees start
    // on a round thousand.
    return IdRange{1, progression::ScienceMax};
  });
  Void1(ops, "Science.HumanMaxSet", &GameScreen::science, &Science::HumanMaxSet,
        [](const GameScreen&) {
          return IdRange{1000, progression::HumanScienceMax};
        });
  Void1(ops, "Science.BitMaxSet", &GameScreen::science, &Science::BitMaxSet, [](const GameScreen&) {
    // BitMax is a last ID and not a count: the science tab builds its cells from 8000 up to and
    // including it.
    return IdRange{8000, progression::BitMax};
  });
  Void1(ops, "Science.YabouMaxSet", &GameScreen::science, &Science::YabouMaxSet,
        [](const GameScreen&) {
          return IdRange{9000, progression::YabouMax};
        });
  Void0(ops, "Science.ScienceAuto", &GameScreen::science, &Science::ScienceAuto);
  Void0(ops, "Science.AllScienceMaxSet", &GameScreen::science, &Science::AllScienceMaxSet);
  Void0(ops, "Science.解锁新采集器", &GameScreen::science, &Science::解锁新采集器);
  Void0(ops, "Science.解锁新冶炼厂", &GameScreen::science, &Science::解锁新冶炼厂);
  Void0(ops, "Science.解锁新加工厂", &GameScreen::science, &Science::解锁新加工厂);
  Void0(ops, "Science.解锁新演算室", &GameScreen::science, &Science::解锁新演算室);
  Void0(ops, "Science.解锁新牧场", &GameScreen::science, &Science::解锁新牧场);
  Void0(ops, "Science.解锁新电厂", &GameScreen::science, &Science::解锁新电厂);
  ops.Add("Science.SwitchScience", [](OpCall& c) {
    // Without an argument the name is the empty string; Str(0) is read only when there is an
    // argument.
    c.s.science.SwitchScience(c.args.empty() ? "" : c.Str(0));
    return Json();
  });
}

// The tree panels, the detail panel and the scrolling. These operations are declared by
// Science's base, ScienceTrees; the helpers want them as Science's.
void AddScienceViewOperations(Operations& ops) {
  using View0 = void (Science::*)();
  using View1 = void (Science::*)(int);
  // The pointer's own type names the base class that declares the method. The braces convert it to
  // a pointer to member of Science before the helper's template sees it.
  Void1(ops, "Science.BuildOneScienceGrid", &GameScreen::science,
        View1{&Science::BuildOneScienceGrid});
  // The tab's three tree buttons call this same method with 0, 1 and 2.
  Void1(ops, "Science.SeletScienceTree", &GameScreen::science, View1{&Science::SeletScienceTree});
  Void1(ops, "Science.ShowOneScience", &GameScreen::science, View1{&Science::ShowOneScience});
  Void1(ops, "Science.SciencePanelOpen", &GameScreen::science, View1{&Science::SciencePanelOpen});
  Void0(ops, "Science.BuildAllScienceGrid", &GameScreen::science,
        View0{&Science::BuildAllScienceGrid});
  Void0(ops, "Science.ShowScienceMenu", &GameScreen::science, View0{&Science::ShowScienceMenu});
  Void0(ops, "Science.ShowHumanScienceMenu", &GameScreen::science,
        View0{&Science::ShowHumanScienceMenu});
  Void0(ops, "Science.ShowYabouScienceMenu", &GameScreen::science,
        View0{&Science::ShowYabouScienceMenu});
  Void0(ops, "Science.硅基ScrollToTop", &GameScreen::science, View0{&Science::硅基ScrollToTop});
  Void0(ops, "Science.硅基ScrollToBottom", &GameScreen::science,
        View0{&Science::硅基ScrollToBottom});
  ops.Add("Science.ScrollTo", [](OpCall& c) {
    // The first two arguments are read as doubles and narrowed to float; the third is a scene
    // node.
    c.s.science.ScrollTo(static_cast<float>(c.Double(0)), static_cast<float>(c.Double(1)),
                         c.Node(2));
    return Json();
  });
}

// The time-away report of the last payout or fast-forward: null before the first batch.
void AddAwayReportOperations(Operations& ops) {
  ops.Add("SpaceTime.AwayReport", [](OpCall& c) {
    // Arguments are refused before the state is looked at, so a wrong call fails the same way with
    // or without a report.
    if (!c.args.empty()) throw ArgError("SpaceTime.AwayReport takes no arguments");
    const progression::SpaceTime& st = c.s.spaceTime;
    // Null means that there is no report, which a script can tell from a report whose items list
    // is empty.
    if (!st.HasReport) return Json();
    const core::AwayReport& r = st.Report;
    Json j;
    // Any kind other than kPayout is written as "fastforward", so a further kind would need its
    // own case here.
    j["kind"] = r.Kind == core::AwayKind::kPayout ? "payout" : "fastforward";
    j["away"] = r.Away;
    j["ticks"] = r.Ticks;
    j["excess"] = r.Excess;
    j["energy"] = r.Energy;
    j["boostUsed"] = r.BoostUsed;
    // With no changes this stays [], so "items" is an array in each report returned.
    Json items = Json::array();
    for (const core::StockChange& ch : r.Changes) {
      // Entries keep the order of r.Changes, and the name is looked up from the ID at the time of
      // the call.
      items.push_back({{"id", ch.ID},
                       {"name", std::string(core::ReportedName(ch.ID))},
                       {"before", ch.Before},
                       {"after", ch.After},
                       {"change", ch.Change}});
    }
    j["items"] = std::move(items);
    return j;
  });
  ops.Add("SpaceTime.ShowAwayReport", [](OpCall& c) {
    if (!c.args.empty()) throw ArgError("SpaceTime.ShowAwayReport takes no arguments");
    // Showing needs a report, so its absence is an error here, while SpaceTime.AwayReport answers
    // null.
    if (!c.s.spaceTime.HasReport) throw ArgError("no time-away report yet");
    c.s.spaceTime.ShowAwayReport();
    return Json();
  });
}

}  // namespace

// The four groups register different names and none uses what another added, so their order is
// free. A new group has to be called here for its operations to exist.
void RegisterProgressionOperations(Operations& ops) {
  AddScienceTableOperations(ops);
  AddResearchOperations(ops);
  AddScienceViewOperations(ops);
  AddAwayReportOperations(ops);
}

}  // namespace game
