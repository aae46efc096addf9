// The time-away report: a pop-up under the message panel that lists what the last payout or
// fast-forward produced and used up, item by item, with the ticks, time energy and boost.
#include <string>

#include "game/game.h"
#include "game/scene_builder.h"
#include "tables/item_catalog.h"

namespace game {

using ui::NodeId;
using ui::NodeKind;

void BuildAwayReportViews(SceneBuilder& b) {
  ui::Scene& sc = b.sc;
  progression::SpaceTime& st = b.s.spaceTime;
  const NodeId box = b.Popup("AwayReport", "list away-report");
  st.AwayReportMenu = sc.Get(box).parent;
  st.AwayReportTitle = b.Add(NodeKind::kLabel, box, "AwayReportTitle", "title", "离开期间的生产");
  st.AwayReportSummary = b.Add(NodeKind::kLabel, box, "AwayReportSummary", "rich");
  NodeId list = b.Add(NodeKind::kScrollView, box, "AwayReportList", "table");
  // One row per item that can change: every catalogue entry and the two currencies.
  const size_t rows = core::RawTable().size() + core::MaterialTable().size() +
                      core::ItemTable().size() + core::RecordTable().size() +
                      core::HumanTable().size() + 2;
  st.AwayReportRows.resize(rows);
  for (size_t k = 0; k < rows; ++k) {
    progression::SpaceTime::AwayRow& r = st.AwayReportRows[k];
    const std::string n = std::to_string(k + 1);
    r.row = b.Hidden(b.Add(NodeKind::kContainer, list, "AwayRow" + n, "table-row"));
    r.icon = b.Add(NodeKind::kImage, r.row, "图标", "icon");
    r.name = b.Add(NodeKind::kLabel, r.row, "名称", "cell");
    r.amount = b.Add(NodeKind::kLabel, r.row, "数量", "cell");
  }
  st.AwayReportEmpty = b.Hidden(b.Add(NodeKind::kLabel, box, "AwayReportEmpty", "caption"));
  b.Button(box, "AwayReportClose", "关闭",
           [&sc, m = st.AwayReportMenu] { sc.SetVisible(m, false); });
}

}  // namespace game
