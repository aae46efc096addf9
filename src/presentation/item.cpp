/*
 * Puts the player's stock and production figures on screen. The item rows are instantiated once,
 * hidden, by BuildAllIcon, which has to run before the other methods have rows to work on;
 * afterwards they are only shown, hidden or refilled. ShowRawNum reveals and updates counters
 * while SelectItemType hides them, and the two share ItemType. Clicking a counter opens the
 * analysis pop-up, whose item ID is kept for the charts and in WhyID. Production figures come from
 * the rules functions, fed with gameData and useMain.
 */
#include "presentation/item.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/price_widgets.h"
#include "rules/production_stats.h"
#include "scene/show_num.h"
#include "scene/style_class.h"
#include "tables/item_catalog.h"

namespace core {

// The order must follow ItemCategory, because BuildAllIcon picks an entry by the category's value
// minus 1. The grid pointers lead into this object, so a table must not outlive it. Base plus grid
// index gives the item ID.
std::array<Item::Category, 5> Item::Categories() {
  return {{{&RawNum, 0, 1, &GameData::Raw},
           {&MaterialNum, kMaterialBase, 2, &GameData::Material},
           {&ItemNum, kItemBase, 3, &GameData::Item},
           {&RecordNum, kRecordBase, 4, &GameData::Record},
           {&HumanNum, kHumanBase, 5, &GameData::Human}}};
}

std::vector<int> Item::CounterIds() const {
  std::vector<int> ids;
  for (int i = 1; i <= RawMax; ++i) ids.push_back(i);
  for (int i = 1; i <= MaterialMax; ++i) ids.push_back(kMaterialBase + i);
  for (int i = 1; i <= ItemMax; ++i) ids.push_back(kItemBase + i);
  for (int i = 1; i <= RecordMax; ++i) ids.push_back(kRecordBase + i);
  // 80 and 81 lie outside the run 1..RecordMax, so they are added by hand; the record grid has 82
  // slots to make index 81 valid.
  ids.push_back(kRecordBase + 80);
  ids.push_back(kRecordBase + 81);
  for (int i = 1; i <= HumanMax; ++i) ids.push_back(kHumanBase + i);
  return ids;
}

const std::string& Item::GetItemImg(int ID) const { return ItemImg(useUI, ID); }

void Item::BuildAllIcon() {
  for (int id : CounterIds()) {
    const ItemCategory cat = CategoryOf(id);
    // The remainder must equal the ID minus its category's base, since ShowRawNum rebuilds the ID
    // as base plus index. Record 81 thus lands in slot 81.
    const int index = cat == ItemCategory::kRaw ? id : id % 1000;
    Grid& grid = *Categories()[static_cast<size_t>(static_cast<int>(cat) - 1)].grid;
    const ui::NodeId parent = cat == ItemCategory::kHuman ? HumanItemGrid : 素材列表;
    const ui::NodeId row = scene_.Instantiate(素材图标Perfab, parent, std::string(RawName(id)));
    scene_.SetVisible(row, false);
    scene_.SetSprite(scene_.Find(row, "图标"), GetItemImg(id));
    scene_.AddListener(row, ui::EventKind::kClick, [this, id](const ui::Event&) { 输出产量(id); });
    // The index is not checked here, so each grid must stay larger than its category's highest
    // index when a catalogue size is raised.
    grid[static_cast<size_t>(index)] = {row, scene_.Find(row, "数量")};
  }
  // The overview rows: one per counter item, shown and refilled when the overview opens.
  for (int id : CounterIds()) {
    const ui::NodeId row = scene_.Instantiate(产量图标Perfab, 产量列表, std::string(RawName(id)));
    scene_.SetVisible(row, false);
    overviewRows_.emplace_back(id, row);
  }
}

void Item::ShowRawNum() {
  for (const Category& c : Categories()) {
    const DoubleArray& stock = gameData.*c.stock;
    for (size_t index = 1; index < c.grid->size(); ++index) {
      const auto [row, label] = (*c.grid)[index];
      // Slot 0 and the gaps, such as record slots 8 to 79, never received a row.
      if (row == ui::kNoNode) continue;
      const int id = c.base + static_cast<int>(index);
      // A stock array shorter than the grid counts as holding 0.
      const double have = index < stock.size() ? stock[index] : 0;
      // Cheap tests first: this runs every tick, and most rows are already shown.
      if (!scene_.Visible(row) && (ItemType == 0 || ItemType == c.number) &&
          (have != 0 || 解锁判定(gameData, id))) {
        // Item rows are only ever revealed here, so a counter stays visible after its stock falls
        // back to 0.
        scene_.SetVisible(row, true);
      }
      // Visibility is asked again so that a row revealed just above gets its number in the same
      // pass.
      if (scene_.Visible(row)) scene_.SetText(label, useHelp.ShowNum(have));
    }
  }
  if (gameData.ADBuff <= 0) {
    scene_.SetVisible(ADbuffGrid, false);
  } else {
    scene_.SetVisible(ADbuffGrid, true);
    scene_.SetText(ADbuffGrid, "外部资本 " + std::to_string(gameData.ADBuff));
  }
  // During the first round these two header texts are left untouched.
  if (gameData.Round > 1) {
    scene_.SetText(YabouGrid, "野望 " + std::to_string(gameData.Yabou));
    scene_.SetText(BitGrid, useHelp.ShowNum(static_cast<double>(gameData.Bit)) + " / " +
                                useHelp.ShowNum(static_cast<double>(useMain.BitMax)));
  }
}

// Filter 0 admits all categories and 1 to 5 a single one. This method only hides rows: choosing 2
// hides categories 1, 3, 4 and 5, and the rows of category 2 that were hidden return with the next
// ShowRawNum.
void Item::SelectItemType(int Type) {
  if (Type != -1) ItemType = Type;
  for (size_t t = 0; t < ItemTypeButtons.size(); ++t) {
    // Compares with ItemType rather than Type, so a call with -1 keeps the current chip marked.
    ui::SetStyleClass(scene_, ItemTypeButtons[t], "selected", static_cast<int>(t) == ItemType);
  }
  if (Type != -1 && (Type < 0 || Type > 5)) return;
  for (const Category& c : Categories()) {
    if (Type != -1 && (Type == 0 || Type == c.number)) continue;
    for (const auto& [row, label] : *c.grid) {
      if (row != ui::kNoNode) scene_.SetVisible(row, false);
    }
  }
}

double Item::计算产量(int XID) const { return core::计算产量(gameData, useMain, XID); }

double Item::计算消耗(int ID) const { return core::计算消耗(gameData, useMain, ID); }

void Item::输出产量(int ID) {
  WhyID = ID;
  scene_.SetVisible(GrowDataMenu, true);
  scene_.SetText(GrowDataTitle, std::string(RawName(ID)) + " 产量分析");
  scene_.SetSprite(GrowDataImg, GetItemImg(ID));
  scene_.SetText(GrowDataTxt,
                 "生产 +" + ui::Decimal3(计算产量(ID)) + "/时刻\n消耗 +" +
                     ui::Decimal3(计算消耗(ID)) +
                     "/时刻\n（显示数据为原料充足时理论平均值，不包括电力、程序的生产和消耗）");
  // ShowCharts reads this ID and returns early unless the menu is shown, so both must be set
  // before it is called.
  GrowDataID = ID;
  const std::string id = std::to_string(ID);
  scene_.SetOptions(GrowDataStockChart, {"stock:" + id});
  scene_.SetOptions(GrowDataRateChart, {"rate:" + id});
  ShowCharts();
}

void Item::ShowCharts() {
  if (useHistory == nullptr || !scene_.Shown(GrowDataMenu)) return;
  const std::string id = std::to_string(GrowDataID);
  const auto stock = StatHistory::Find("stock:" + id);
  const auto rate = StatHistory::Find("rate:" + id);
  // Both series must exist and at least one sample must be recorded; otherwise both charts say so,
  // rather than one showing a lone figure.
  if (!stock || !rate || useHistory->Size() == 0) {
    scene_.SetText(GrowDataStockChart, "库存 暂无记录");
    scene_.SetText(GrowDataRateChart, "净产量/秒 暂无记录");
    return;
  }
  scene_.SetText(GrowDataStockChart, "库存 " + useHelp.ShowNum(useHistory->Last(*stock)));
  const float change = useHistory->Last(*rate);
  // NaN marks a rate without a value. Only a rate above 0 gets a plus sign.
  scene_.SetText(GrowDataRateChart, "净产量/秒 " + (std::isnan(change) ? std::string("暂无记录")
                                                                       : (change > 0 ? "+" : "") +
                                                                             ui::Decimal3(change)));
}

void Item::计算产量All() {
  scene_.SetVisible(GrowDataAllMenu, true);
  // All rows are hidden first, so an item that is no longer unlocked does not linger from an
  // earlier opening.
  for (const auto& [id, row] : overviewRows_) scene_.SetVisible(row, false);
  for (int id : CounterIds()) {
    if (解锁判定(gameData, id)) Build计算产量(id);
  }
}

void Item::Build计算产量(int ID) {
  auto it = std::find_if(overviewRows_.begin(), overviewRows_.end(),
                         [ID](const auto& entry) { return entry.first == ID; });
  // An ID without an overview row is ignored.
  if (it == overviewRows_.end()) return;
  const ui::NodeId row = it->second;
  scene_.SetVisible(row, true);
  scene_.SetSprite(scene_.Find(row, "图标"), GetItemImg(ID));
  scene_.SetText(scene_.Find(row, "名称"), RawName(ID));
  const double out = 计算产量(ID);
  const double use = 计算消耗(ID);
  scene_.SetText(scene_.Find(row, "生产"), ui::Decimal3(out));
  const ui::NodeId used = scene_.Find(row, "消耗");
  scene_.SetText(used, ui::Decimal3(use));
  // The colour is set on every refill, since rows are reused and would otherwise keep an earlier
  // red. Using 3 against an output of 2 turns red; equal figures do not.
  scene_.SetColor(used, use > out ? useUI.ButtonRed : ui::Color{});
}

namespace {

// "名称 ×值", a compound factor followed by those of its parts that are not 1.
std::string FactorText(const ExplainFactor& f) {
  std::string t = f.name + " ×" + ui::Decimal3(f.value);
  std::string parts;
  for (const ExplainFactor& p : f.parts) {
    if (p.value == 1) continue;
    parts += (parts.empty() ? "" : "，") + p.name + " ×" + ui::Decimal3(p.value);
  }
  return parts.empty() ? t : t + "（" + parts + "）";
}

}  // namespace

void Item::为什么(int ID) {
  if (!ExplainableItem(ID)) return;
  // Calling an empty std::function throws, so a default budget stands in until useMemory is bound.
  const Explanation e = Explain(gameData, useMain, ID, useMemory ? useMemory() : MemoryBudget{});
  scene_.SetVisible(WhyMenu, true);
  scene_.SetText(WhyTitle, e.name + " 为什么");
  scene_.SetText(WhyTotals, "生产 +" + ui::Decimal3(e.output) + "/时刻　消耗 +" +
                                ui::Decimal3(e.use) + "/时刻　库存 " + useHelp.ShowNum(e.stock));
  // The row pool grows but never shrinks: with 3 rows present, an explanation of 5 slots adds
  // WhyRow4 and WhyRow5.
  while (whyRows_.size() < e.slots.size()) {
    whyRows_.push_back(
        scene_.Instantiate(WhyRowPerfab, WhyList, "WhyRow" + std::to_string(whyRows_.size() + 1)));
  }
  for (size_t i = 0; i < whyRows_.size(); ++i) {
    const ui::NodeId row = whyRows_[i];
    // Surplus rows from a longer explanation are hidden and kept for reuse.
    scene_.SetVisible(row, i < e.slots.size());
    if (i >= e.slots.size()) continue;
    const ExplainSlot& s = e.slots[i];
    std::string factors;
    for (const ExplainFactor& f : s.factors)
      factors += (factors.empty() ? "" : "　") + FactorText(f);
    scene_.SetText(scene_.Find(row, "位置"), s.where);
    scene_.SetText(scene_.Find(row, "产量"),
                   (s.makes ? "生产 +" : "消耗 +") + ui::Decimal3(s.perTick) + "/时刻");
    scene_.SetText(scene_.Find(row, "倍率"), factors);
  }
  std::string limits;
  for (const ExplainLimit& l : e.limits) limits += (limits.empty() ? "" : "\n") + l.text;
  // With no slots the list would be blank, so this sentence goes ahead of any limits.
  if (e.slots.empty())
    limits = "没有设施生产或消耗" + e.name + (limits.empty() ? "" : "\n" + limits);
  scene_.SetText(WhyLimits, limits.empty() ? "当前没有限制" : limits);
}

// The chosen filter survives; the next ShowRawNum brings back rows that are still stocked or
// unlocked.
void Item::OnRollback() { SelectItemType(-1); }

}  // namespace core
