// The stock panel: category filter, counter rows, the ranch-goods group, and the production
// statistics pop-ups with their row templates.
#include <array>
#include <string>

#include "game/game.h"
#include "game/scene_builder.h"

namespace game {

using ui::NodeId;
using ui::NodeKind;

// Builds the panel under the given header node and stores the ids in item, with the row templates
// kept apart under the scene's templates. The close handlers rely on each menu id being assigned
// before its button is made.
void BuildStockViews(SceneBuilder& b, NodeId header) {
  GameScreen& s = b.s;
  ui::Scene& sc = b.sc;
  core::Item& item = s.item;

  NodeId panel = b.Add(NodeKind::kContainer, header, "StockPanel", "stock-panel");
  NodeId filters = b.Add(NodeKind::kContainer, panel, "ItemTypes", "filter-bar");
  // The position in this array is the number passed to SelectItemType, so reordering the labels
  // changes what each chip selects. For example, 材料 at position 2 calls SelectItemType(2).
  constexpr std::array<const char*, 6> kTypes = {"全部", "原料", "材料", "物品", "数据", "二足兽"};
  for (int t = 0; t < 6; ++t) {
    // The selected class is chosen from ItemType as it is while building; with ItemType 0 only the
    // first chip gets it. t is captured by value so that each chip keeps its own number.
    item.ItemTypeButtons[static_cast<size_t>(t)] = b.Button(
        filters, "ItemType" + std::to_string(t), kTypes[static_cast<size_t>(t)],
        [&item, t] { item.SelectItemType(t); }, t == item.ItemType ? "chip selected" : "chip");
  }
  b.Button(
      filters, "计算产量AllButton", "产量总览", [&item] { item.计算产量All(); }, "chip");
  item.素材列表 = b.Add(NodeKind::kContainer, panel, "素材列表", "stock-list");
  item.HumanItemGrid =
      b.Hidden(b.Add(NodeKind::kContainer, panel, "HumanStock", "stock-list human"));
  // Both controllers hold the id of the same node, so hiding or showing it through one is seen by
  // the other.
  s.main.HeaderHuman = item.HumanItemGrid;

  // Counter row: icon and count; tapping it opens the item's analysis.
  NodeId counter = b.Add(NodeKind::kButton, sc.Templates(), "素材图标Perfab", "stock-counter");
  b.Add(NodeKind::kImage, counter, "图标", "icon");
  b.Add(NodeKind::kLabel, counter, "数量", "count");
  item.素材图标Perfab = counter;

  NodeId analysis = b.Popup("GrowDataMenu", "analysis");
  item.GrowDataMenu = sc.Get(analysis).parent;
  item.GrowDataImg = b.Add(NodeKind::kImage, analysis, "GrowDataImg", "icon large");
  item.GrowDataTitle = b.Add(NodeKind::kLabel, analysis, "GrowDataTitle", "title");
  item.GrowDataTxt = b.Add(NodeKind::kLabel, analysis, "GrowDataTxt", "rich");
  // The last hour of the item: hosts that draw charts fill these, the others print their text.
  item.GrowDataStockChart = b.Add(NodeKind::kContainer, analysis, "GrowDataStockChart", "chart");
  item.GrowDataRateChart = b.Add(NodeKind::kContainer, analysis, "GrowDataRateChart", "chart");
  // A pointer to main's history, not a copy: item sees later entries, and main must outlive this
  // use.
  item.useHistory = &s.main.History;
  // WhyID is read at the press, so the button explains whichever item is current then, not the one
  // current at build time.
  b.Button(analysis, "WhyButton", "为什么", [&item] { item.为什么(item.WhyID); });
  // The menu id is copied into the handler here, so this line must come after GrowDataMenu is
  // assigned; moved above it, the button would hide the wrong node.
  b.Button(analysis, "GrowDataClose", "关闭",
           [&sc, m = item.GrowDataMenu] { sc.SetVisible(m, false); });

  // Why the item grows as it does: a row per slot with its multipliers, then what limits it.
  NodeId why = b.Popup("WhyMenu", "why");
  item.WhyMenu = sc.Get(why).parent;
  item.WhyTitle = b.Add(NodeKind::kLabel, why, "WhyTitle", "title");
  item.WhyTotals = b.Add(NodeKind::kLabel, why, "WhyTotals", "rich");
  item.WhyList = b.Add(NodeKind::kScrollView, why, "WhyList", "table");
  item.WhyLimits = b.Add(NodeKind::kLabel, why, "WhyLimits", "rich");
  b.Button(why, "WhyClose", "关闭", [&sc, m = item.WhyMenu] { sc.SetVisible(m, false); });
  NodeId whyRow = b.Add(NodeKind::kContainer, sc.Templates(), "WhyRowPerfab", "why-row");
  b.Add(NodeKind::kLabel, whyRow, "位置", "cell");
  b.Add(NodeKind::kLabel, whyRow, "产量", "cell");
  b.Add(NodeKind::kLabel, whyRow, "倍率", "cell factors");
  item.WhyRowPerfab = whyRow;
  // The budget is put together anew at each call, so item gets the present memory figures without
  // holding a copy that could go stale.
  item.useMemory = [&s] { return core::MemoryBudget{s.exe.MemoryMax, s.exe.UseMemory}; };

  NodeId overview = b.Popup("GrowDataAllMenu", "overview");
  item.GrowDataAllMenu = sc.Get(overview).parent;
  b.Add(NodeKind::kLabel, overview, "GrowDataAllTitle", "title", "产量总览（每时刻）");
  NodeId head = b.Add(NodeKind::kContainer, overview, "GrowDataAllHead", "table-head");
  b.Add(NodeKind::kLabel, head, "名称", "cell", "名称");
  b.Add(NodeKind::kLabel, head, "生产", "cell", "生产");
  b.Add(NodeKind::kLabel, head, "消耗", "cell", "消耗");
  item.产量列表 = b.Add(NodeKind::kScrollView, overview, "产量列表", "table");
  b.Button(overview, "GrowDataAllClose", "关闭",
           [&sc, m = item.GrowDataAllMenu] { sc.SetVisible(m, false); });

  // The three labels use the names and order of the table head's cells; the icon comes before them
  // and has no head cell.
  NodeId row = b.Add(NodeKind::kContainer, sc.Templates(), "产量图标Perfab", "table-row");
  b.Add(NodeKind::kImage, row, "图标", "icon");
  b.Add(NodeKind::kLabel, row, "名称", "cell");
  b.Add(NodeKind::kLabel, row, "生产", "cell");
  b.Add(NodeKind::kLabel, row, "消耗", "cell");
  item.产量图标Perfab = row;
}

}  // namespace game
