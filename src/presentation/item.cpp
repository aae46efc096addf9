#include "presentation/item.h"

#include <algorithm>

#include "rules/factory_kinds.h"
#include "scene/show_num.h"
#include "tables/formula_table.h"
#include "tables/item_catalog.h"

namespace core {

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
  ids.push_back(kRecordBase + 80);
  ids.push_back(kRecordBase + 81);
  for (int i = 1; i <= HumanMax; ++i) ids.push_back(kHumanBase + i);
  return ids;
}

const std::string& Item::GetItemImg(int ID) const {
  auto pick = [this](const std::vector<std::string>& arr, int i) -> const std::string& {
    return i >= 0 && static_cast<size_t>(i) < arr.size() ? arr[static_cast<size_t>(i)] : useUI.None;
  };
  if (ID >= 1 && ID <= 1000) return pick(useUI.RawImg, ID);
  if (ID >= 1001 && ID <= 2000) return pick(useUI.MaterialImg, ID - 1000);
  if (ID >= 2001 && ID <= 3000) return pick(useUI.ItemImg, ID - 2000);
  if (ID >= 3001 && ID <= 4000) return pick(useUI.RecordImg, ID - 3000);
  if (ID >= 4001 && ID <= 5000) return pick(useUI.HumanImg, ID - 4000);
  if (ID == kBitId) return useUI.BitImg;
  if (ID == kYabouId) return useUI.YabouImg;
  return useUI.None;
}

void Item::ShowCost(ui::NodeId icon, ui::NodeId label, int id, double amount, bool met,
                    ui::Color metColor, ui::Color unmetColor) {
  if (amount > 0) {
    scene_.SetSprite(icon, GetItemImg(id));
    scene_.SetText(label,
                   ui::PlainNumber(HaveItemNum(gameData, id)) + " / " + ui::PlainNumber(amount));
    scene_.SetColor(label, met ? metColor : unmetColor);
  } else {
    scene_.SetSprite(icon, useUI.None);
    scene_.SetText(label, "");
  }
}

void Item::ShowPrice(const ItemPrice& price, const std::array<ui::NodeId, 6>& lines,
                     ui::NodeId button, bool payable, std::function<void()> onLevelUp,
                     ui::Color metColor, ui::Color unmetColor) {
  scene_.RemoveAllListeners(button);
  if (price.Amount[0] == 0) {
    scene_.SetColor(button, useUI.ButtonGreen);
  } else if (payable) {
    scene_.SetColor(button, useUI.ButtonWhite);
    scene_.AddListener(button, ui::EventKind::kClick,
                       [onLevelUp = std::move(onLevelUp)](const ui::Event&) { onLevelUp(); });
  } else {
    scene_.SetColor(button, useUI.ButtonRed);
  }
  for (std::size_t k = 0; k < 3; ++k) {
    ShowCost(lines[2 * k], lines[2 * k + 1], price.Item[k], price.Amount[k],
             PriceLineMet(gameData, price, static_cast<int>(k)), metColor, unmetColor);
  }
}

void Item::ShowLvUpButton(ui::NodeId button, ui::NodeId icon, ui::NodeId label, int item,
                          double num, std::function<void()> onLevelUp) {
  scene_.RemoveAllListeners(button);
  scene_.AddListener(button, ui::EventKind::kClick,
                     [onLevelUp = std::move(onLevelUp)](const ui::Event&) { onLevelUp(); });
  scene_.SetSprite(icon, GetItemImg(item));
  if (num <= 0) {
    scene_.SetColor(button, useUI.ButtonGreen);
    scene_.SetText(label, "已满级");
  } else {
    scene_.SetText(label, ui::PlainNumber(num));
    scene_.SetColor(button,
                    HaveItemNum(gameData, item) >= num ? useUI.ButtonWhite : useUI.ButtonRed);
  }
}

void Item::BuildAllIcon() {
  for (int id : CounterIds()) {
    const ItemCategory cat = CategoryOf(id);
    const int index = cat == ItemCategory::kRaw ? id : id % 1000;
    Grid& grid = *Categories()[static_cast<size_t>(static_cast<int>(cat) - 1)].grid;
    const ui::NodeId parent = cat == ItemCategory::kHuman ? HumanItemGrid : 素材列表;
    const ui::NodeId row = scene_.Instantiate(素材图标Perfab, parent, std::string(RawName(id)));
    scene_.SetVisible(row, false);
    scene_.SetSprite(scene_.Find(row, "图标"), GetItemImg(id));
    scene_.AddListener(row, ui::EventKind::kClick, [this, id](const ui::Event&) { 输出产量(id); });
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
      if (row == ui::kNoNode) continue;
      const int id = c.base + static_cast<int>(index);
      const double have = index < stock.size() ? stock[index] : 0;
      // Cheap tests first: this runs every tick, and most rows are already shown.
      if (!scene_.Visible(row) && (ItemType == 0 || ItemType == c.number) &&
          (have != 0 || 解锁判定(gameData, id))) {
        scene_.SetVisible(row, true);
      }
      if (scene_.Visible(row)) scene_.SetText(label, useHelp.ShowNum(have));
    }
  }
  if (gameData.ADBuff <= 0) {
    scene_.SetVisible(ADbuffGrid, false);
  } else {
    scene_.SetVisible(ADbuffGrid, true);
    scene_.SetText(ADbuffGrid, "外部资本 " + std::to_string(gameData.ADBuff));
  }
  if (gameData.Round > 1) {
    scene_.SetText(YabouGrid, "野望 " + std::to_string(gameData.Yabou));
    scene_.SetText(BitGrid, useHelp.ShowNum(static_cast<double>(gameData.Bit)) + " / " +
                                useHelp.ShowNum(static_cast<double>(useMain.BitMax)));
  }
}

void Item::SelectItemType(int Type) {
  if (Type != -1) ItemType = Type;
  if (Type != -1 && (Type < 0 || Type > 5)) return;
  for (const Category& c : Categories()) {
    if (Type != -1 && (Type == 0 || Type == c.number)) continue;
    for (const auto& [row, label] : *c.grid) {
      if (row != ui::kNoNode) scene_.SetVisible(row, false);
    }
  }
}

double Item::计算产量(int XID) const {
  if (XID >= 1 && XID <= 13) return useMain.RawGrow[static_cast<size_t>(XID)];
  if (XID < 1000 || XID > 4999) return 0;
  const FactoryKindInfo& k = kFactoryKinds[static_cast<size_t>(XID / 1000 - 1)];
  double sum = 0;
  for (int i = 1; i <= 25; ++i) {
    const int fid = (gameData.*k.tg)[i];
    if ((gameData.*k.lv)[i] < 1 || fid < 1) continue;
    const facilities::FormulaRow f = facilities::配方数据(gameData, fid);
    if (f.OutID == XID) sum += (useMain.*k.work)[i] * f.OutNum / f.Hard;
  }
  return sum;
}

double Item::计算消耗(int ID) const {
  double sum = 0;
  for (int i = 1; i <= 25; ++i) {
    for (const FactoryKindInfo& k : kFactoryKinds) {
      const int fid = (gameData.*k.tg)[i];
      if ((gameData.*k.lv)[i] < 1 || fid < 1) continue;
      const facilities::FormulaRow f = facilities::配方数据(gameData, fid);
      const double w = (useMain.*k.work)[i];
      if (f.In1ID == ID) sum += f.In1Num * w / f.Hard;
      if (f.In2ID == ID) sum += f.In2Num * w / f.Hard;
      if (f.In3ID == ID) sum += f.In3Num * w / f.Hard;
    }
  }
  return sum;
}

void Item::输出产量(int ID) {
  scene_.SetVisible(GrowDataMenu, true);
  scene_.SetText(GrowDataTitle, std::string(RawName(ID)) + " 产量分析");
  scene_.SetSprite(GrowDataImg, GetItemImg(ID));
  scene_.SetText(GrowDataTxt,
                 "生产 +" + ui::Decimal3(计算产量(ID)) + "/时刻\n消耗 +" +
                     ui::Decimal3(计算消耗(ID)) +
                     "/时刻\n（显示数据为原料充足时理论平均值，不包括电力、程序的生产和消耗）");
}

void Item::计算产量All() {
  scene_.SetVisible(GrowDataAllMenu, true);
  for (const auto& [id, row] : overviewRows_) scene_.SetVisible(row, false);
  for (int id : CounterIds()) {
    if (解锁判定(gameData, id)) Build计算产量(id);
  }
}

void Item::Build计算产量(int ID) {
  auto it = std::find_if(overviewRows_.begin(), overviewRows_.end(),
                         [ID](const auto& entry) { return entry.first == ID; });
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
  scene_.SetColor(used, use > out ? useUI.ButtonRed : ui::Color{});
}

void Item::OnRollback() { SelectItemType(-1); }

}  // namespace core
