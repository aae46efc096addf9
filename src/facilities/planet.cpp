/*
 * Lets the player choose what a collector mines and raise its level, and draws the rows for both.
 * A target is one number, planet * 10 + raw slot, kept per collector in gameData.CollectTG, with 0
 * for none. RawSelectOpen sets SelectCollect, a planet click sets SelectPlanet and fills the raw
 * cells and their RLock values, and a raw click reads all three before it writes the target. Grids
 * are used from index 1, so ids and indices match. Planet and raw cells are built on the first
 * opening, while collector rows stay undrawn until BuildAllCollect has run.
 */
#include "facilities/planet.h"

#include <string>

#include "rules/production_step.h"
#include "rules/rate_computation.h"
#include "scene/show_num.h"
#include "scene/style_class.h"
#include "tables/item_catalog.h"
#include "tables/planet_table.h"

namespace facilities {
namespace {

using ui::Str;

// The planet * 10 + raw slot the collector being set mines now (0: none).
int CurrentTarget(const core::GameData& d, int collector) {
  return collector >= 1 && collector <= 25 ? d.CollectTG[collector] : 0;
}

}  // namespace

// Splits the stored target into its two parts: 32 gives planet 3 and slot 2, while 0 gives 0 for
// both.
void Planet::RawSelectOpen(int collector) {
  if (collector < 1 || collector > 25) return;
  SelectPlanet = gameData.CollectTG[collector] / 10;
  SelectRaw = gameData.CollectTG[collector] % 10;
  // Must be set before ShowPlanetList, which finds the planet to mark as current through this
  // collector's target. That call also builds the raw cells on first use, so the loop after it has
  // nodes to hide.
  SelectCollect = collector;
  ShowPlanetList();
  for (int k = 1; k <= 4; ++k) scene_.SetVisible(RawGrid[k].row, false);
  scene_.SetVisible(RawSelectMenu, true);
  const int lv = gameData.CollectLv[collector];
  scene_.SetText(CollectLvUpButton.title, "采集器" + Str(collector));
  scene_.SetText(CollectLvUpButton.level, "Lv" + Str(lv));
  const LvUpPrice price = CollectLvUpCost(gameData, lv);
  prices_.ShowLvUpButton(CollectLvUpButton.button, CollectLvUpButton.priceIcon,
                         CollectLvUpButton.price, price.Item, price.Num,
                         [this, collector] { CollectLvUp(collector); });
}

void Planet::ShowPlanetList() {
  if (!PlanetIsBuild) BuildAllPlanet();
  for (int id = 1; id <= useUI.PlanetNum && id < static_cast<int>(PlanetGrid.size()); ++id) {
    // Planets 1 and 2 are shown unconditionally, later ones once PlanetListed accepts them.
    // Nothing is hidden here: a planet once shown stays until OnRollback.
    if (id <= 2 || PlanetListed(gameData, id)) scene_.SetVisible(PlanetGrid[id].row, true);
    ui::SetStyleClass(scene_, PlanetGrid[id].row, "current",
                      CurrentTarget(gameData, SelectCollect) / 10 == id);
  }
}

void Planet::BuildAllPlanet() {
  PlanetIsBuild = true;
  for (int id = 1; id <= useUI.PlanetNum && id < static_cast<int>(PlanetGrid.size()); ++id) {
    const PlanetRow row = 星球数据(gameData, id);
    const ui::NodeId node = scene_.Instantiate(PlanetTemplate, 星球列表, std::string(row.Name));
    scene_.SetVisible(node, false);
    scene_.SetSprite(scene_.Find(node, "图标"), useUI.PlanetImg[static_cast<size_t>(id)]);
    const ui::NodeId name = scene_.Find(node, "名字");
    const ui::NodeId power = scene_.Find(node, "耗电");
    scene_.SetText(name, row.Name);
    scene_.SetText(power, "<sprite=0>" + Str(row.Electric));
    scene_.SetVisible(scene_.Find(node, "倍率"), false);
    scene_.AddListener(node, ui::EventKind::kClick,
                       [this, id](const ui::Event&) { PlanetIsSelect(id); });
    PlanetGrid[id] = {node, name, power};
  }
  // Raw cells reuse the planet template, with the extra label switched on. Their listeners carry
  // the slot and not the raw, because the raw in a slot changes with the chosen planet.
  for (int k = 1; k <= 4; ++k) {
    const ui::NodeId node = scene_.Instantiate(PlanetTemplate, 原料列表, "原料" + Str(k));
    scene_.SetVisible(node, false);
    scene_.SetVisible(scene_.Find(node, "倍率"), true);
    scene_.AddListener(node, ui::EventKind::kClick,
                       [this, k](const ui::Event&) { RawIsSelect(k); });
    RawGrid[k] = {node, scene_.Find(node, "名字"), scene_.Find(node, "耗电"),
                  scene_.Find(node, "倍率")};
  }
}

void Planet::PlanetIsSelect(int ID) {
  SelectPlanet = ID;
  ShowRawList();
}

void Planet::ShowRawList() {
  // The previous planet may have filled slots that this one leaves empty, so all four are hidden
  // before the used ones are shown.
  for (int k = 1; k <= 4; ++k) scene_.SetVisible(RawGrid[k].row, false);
  const PlanetRow row = 星球数据(gameData, SelectPlanet);
  for (int k = 1; k <= 4; ++k) {
    const int raw = SlotRaw(row, k);
    if (raw > 0) ShowOneRaw(k, raw, SlotEfficiency(row, k));
  }
}

void Planet::ShowOneRaw(int k, int raw, int efficiency) {
  if (k < 1 || k > 4) return;
  int lock = RawNeedsScience(gameData, raw) ? 1 : 0;
  for (int i = 1; i <= 25; ++i) {
    // A taken spot overrides a missing science, so 2 replaces 1. The collector being set is
    // skipped; otherwise its own current spot would count as taken. For planet 3 and slot 2,
    // another collector with target 32 gives the lock.
    if (i != SelectCollect && gameData.CollectTG[i] == SelectPlanet * 10 + k) lock = 2;
  }
  RLock[static_cast<size_t>(k)] = lock;
  const auto& row = RawGrid[static_cast<size_t>(k)];
  scene_.SetVisible(row.row, true);
  ui::SetStyleClass(scene_, row.row, "current",
                    CurrentTarget(gameData, SelectCollect) == SelectPlanet * 10 + k);
  const ui::NodeId icon = scene_.Find(row.row, "图标");
  scene_.SetSprite(icon, raw >= 0 && static_cast<size_t>(raw) < useUI.RawImg.size()
                             ? useUI.RawImg[static_cast<size_t>(raw)]
                             : useUI.None);
  scene_.SetColor(icon, lock != 0 ? useUI.ImgGrey : useUI.ButtonWhite);
  scene_.SetText(row.name, core::RawName(raw));
  scene_.SetText(row.power, "<sprite=0>" + Str(core::RawUseE(raw)));
  scene_.SetText(row.efficiency, Str(efficiency) + "%");
}

// Relies on the locks that ShowOneRaw stored when the cells were last drawn; they are not worked
// out again at the click.
void Planet::RawIsSelect(int k) {
  if (k < 1 || k > 4 || SelectCollect < 1) return;
  if (RLock[static_cast<size_t>(k)] == 2) {
    useHelp.GetHelp("有其他采集器正在该地点采集");
    return;
  }
  if (RLock[static_cast<size_t>(k)] == 1) {
    useHelp.GetHelp("需要研发特定科技才能采集");
    return;
  }
  SelectRaw = k;
  gameData.CollectTG[SelectCollect] = SelectPlanet * 10 + k;
  scene_.SetVisible(RawSelectMenu, false);
  useMain.GrowSet();
  // Stage 0 is left for 2 inside this block, so later target choices skip it.
  if (gameData.GameStage == 0 && (gameData.Raw[1] > 0 || gameData.Raw[2] > 0)) {
    useStory.Teach2(0);
    gameData.GameStage = 2;
    useMain.MenuUnlock();
  }
}

void Planet::RawStop() {
  if (SelectCollect < 1) return;
  gameData.CollectTG[SelectCollect] = 0;
  useMain.CollectGrow[static_cast<size_t>(SelectCollect)] = 0;
  scene_.SetVisible(RawSelectMenu, false);
  useMain.GrowSet();
}

// A price of 0 or less refuses the level-up instead of making it free. Owning exactly the price is
// enough.
void Planet::CollectLvUp(int ID) {
  if (ID < 1 || ID > 25) return;
  const LvUpPrice price = CollectLvUpCost(gameData, gameData.CollectLv[ID]);
  if (!(price.Num > 0 && price.Num <= core::HaveItemNum(gameData, price.Item))) return;
  core::消耗材料(gameData, price.Item, price.Num);
  gameData.CollectLv[ID] += 1;
  ShowOneCollect(ID);
  useMain.GrowNeedSet = true;
  // Reopening refreshes the level and the next price. It also points the panel at this collector,
  // if it was open for another, and hides the raw cells until a planet is clicked again.
  if (scene_.Visible(RawSelectMenu)) RawSelectOpen(ID);
}

void Planet::CollectLvUpAuto(int ID) {
  if (ID < 1 || ID > 25) return;
  const int lv = gameData.CollectLv[ID];
  // The automation leaves level 0 alone and takes its last step from 34 to 35. AutoSet[0] is the
  // level to reach: at 10, a collector goes from 9 to 10 and then stops.
  if (lv <= 0 || lv > 34 || gameData.AutoSet[0] <= lv) return;
  const LvUpPrice price = CollectLvUpCost(gameData, lv);
  // AutoSet[1] is a reserve that must remain after paying: a price of 50 with a reserve of 200
  // needs 250 in stock.
  if (!(price.Num > 0 &&
        core::HaveItemNum(gameData, price.Item) >= price.Num + gameData.AutoSet[1]))
    return;
  core::消耗材料(gameData, price.Item, price.Num);
  gameData.CollectLv[ID] += 1;
  ShowOneCollect(ID);
  useMain.GrowNeedSet = true;
}

void Planet::ShowCollectList() {
  // Refreshed before the rows, which compare it with their id: a count of 3 marks collectors 1 to
  // 3. A row redrawn alone uses the count from the last full listing.
  OcLv = core::CollectOverclockCount(gameData);
  for (int id = 1; id <= 25; ++id) {
    if (gameData.CollectLv[id] > 0) ShowOneCollect(id);
  }
}

// Draws from the current record and the rates held by useMain; it computes no rate itself. ID is
// used as an index unchecked, so callers keep it within 1 to 25.
void Planet::ShowOneCollect(int ID) {
  const auto& g = CollectGrid[static_cast<size_t>(ID)];
  if (g.row == ui::kNoNode) return;
  scene_.SetVisible(g.row, true);
  const int t = gameData.CollectTG[ID];
  const size_t planet = static_cast<size_t>(t / 10);
  scene_.SetSprite(g.planetIcon, t >= 0 && planet < useUI.PlanetImg.size() ? useUI.PlanetImg[planet]
                                                                           : useUI.None);
  const int raw = DecodeTarget(gameData, t).Raw;
  scene_.SetSprite(g.rawIcon, raw >= 0 && static_cast<size_t>(raw) < useUI.RawImg.size()
                                  ? useUI.RawImg[static_cast<size_t>(raw)]
                                  : useUI.None);
  scene_.SetText(g.level, "Lv" + Str(gameData.CollectLv[ID]));
  scene_.SetText(g.rate, "+" + ui::Decimal(useMain.CollectGrow[static_cast<size_t>(ID)], 2) + "/s");
  scene_.SetText(g.power, Str(useMain.RawElectric[static_cast<size_t>(ID)]));
  scene_.SetVisible(g.overclock, OcLv >= ID);
}

void Planet::BuildAllCollect() {
  // Rows start hidden and appear through ShowOneCollect. BuildMax must not exceed 25, the last
  // index of CollectGrid.
  for (int id = 1; id <= useMain.BuildMax; ++id) {
    const ui::NodeId node = scene_.Instantiate(CollectTemplate, 采集列表, "采集" + Str(id));
    scene_.SetVisible(node, false);
    scene_.AddListener(node, ui::EventKind::kClick,
                       [this, id](const ui::Event&) { RawSelectOpen(id); });
    auto& g = CollectGrid[static_cast<size_t>(id)];
    g = {node,
         scene_.Find(node, "星球"),
         scene_.Find(node, "资源"),
         scene_.Find(node, "编号"),
         scene_.Find(node, "等级"),
         scene_.Find(node, "增速"),
         scene_.Find(node, "耗电"),
         scene_.Find(node, "超频")};
    scene_.SetText(g.number, "采集" + Str(id) + "号");
    scene_.AddListener(g.level, ui::EventKind::kClick,
                       [this, id](const ui::Event&) { CollectLvUp(id); });
  }
}

// Only hides the rows and keeps their nodes, so the list methods can show them again without
// rebuilding.
void Planet::OnRollback() {
  for (int i = 1; i <= useMain.BuildMax && i < static_cast<int>(CollectGrid.size()); ++i) {
    scene_.SetVisible(CollectGrid[static_cast<size_t>(i)].row, false);
  }
  // Planet cells by the planet table's real size, whatever the sprite table's count says.
  const int planets = std::min(useUI.PlanetNum, kPlanetCount);
  for (int i = 1; i <= planets && i < static_cast<int>(PlanetGrid.size()); ++i) {
    scene_.SetVisible(PlanetGrid[static_cast<size_t>(i)].row, false);
  }
}

}  // namespace facilities
