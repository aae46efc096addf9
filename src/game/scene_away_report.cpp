// The time-away report: a section of the message panel, under the message of the payout or
// fast-forward it belongs to, listing what the batch produced and used up, item by item, with the
// ticks, the time energy and the boost. Closing the message closes it.
#include <string>

#include "game/game.h"
#include "game/scene_builder.h"
#include "tables/item_catalog.h"

namespace game {

using ui::NodeId;
using ui::NodeKind;

void BuildAwayReportViews(SceneBuilder& b, NodeId helpBox) {
  progression::SpaceTime& st = b.s.spaceTime;
  st.AwayReportMenu = b.Hidden(b.Add(NodeKind::kContainer, helpBox, "AwayReport", "away-report"));
  const NodeId box = st.AwayReportMenu;
  st.AwayReportTitle = b.Add(NodeKind::kLabel, box, "AwayReportTitle", "title", "离开期间的生产");
  st.AwayReportSummary = b.Add(NodeKind::kLabel, box, "AwayReportSummary", "rich");
  const NodeId list = b.Add(NodeKind::kScrollView, box, "AwayReportList", "table");
  // One row per item that can change: every catalogue entry and the two currencies.
  const size_t rows = core::RawTable().size() + core::MaterialTable().size() +
                      core::ItemTable().size() + core::RecordTable().size() +
                      core::HumanTable().size() + 2;
  st.AwayReportRows.resize(rows);
  for (size_t k = 0; k < rows; ++k) {
    progression::SpaceTime::AwayRow& r = st.AwayReportRows[k];
    r.row =
        b.Hidden(b.Add(NodeKind::kContainer, list, "AwayRow" + std::to_string(k + 1), "table-row"));
    r.icon = b.Add(NodeKind::kImage, r.row, "图标", "icon");
    r.name = b.Add(NodeKind::kLabel, r.row, "名称", "cell");
    r.amount = b.Add(NodeKind::kLabel, r.row, "数量", "cell");
  }
  st.AwayReportEmpty = b.Hidden(b.Add(NodeKind::kLabel, box, "AwayReportEmpty", "caption"));
}

}  // namespace game
