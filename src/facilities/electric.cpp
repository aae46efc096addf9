/*
 * Gives power plants their mode and shows their output and fuel. A click on a plant row stores its
 * number in GetElectricNo and opens the mode menu; a mode button then runs ElectricModeIsSet on
 * that number. BuildAllGetElectric and BuildModeGrid set up the rows, buttons and listeners that
 * the Show methods later fill, so they come first. Fuel is burnt by the production step; this code
 * only resets and displays the gauge.
 */
#include "facilities/electric.h"

#include <string>

#include "kit/price_widgets.h"
#include "rules/rate_computation.h"
#include "scene/show_num.h"

namespace facilities {
namespace {

// The fuel item of a mode is core::PlantFuelItem.
struct ModeInfo {
  const char* listName;  // name in the plant list
  const char* button;    // name of the mode button
  const char* fuelName;  // fuel word of the consumption label, empty for none
  int otherIcon;         // OtherImg index of the mode icon, -1 for none
};

// Indexed by the mode number stored in ElectricTG, so the order of the entries must not change.
constexpr ModeInfo kModes[7] = {
    {"未选择模式", "停止", "", -1},
    {"光伏发电", "光伏发电", "", -1},
    {"火力发电.燃气", "火力发电", "燃气", 0},
    {"火力发电.燃油", "火力发电燃油", "燃油", 0},
    {"核裂变发电", "核裂变发电", "浓缩铀", 1},
    {"混合动力发电", "混合动力发电", "混合燃料", 2},
    {"核聚变发电", "核聚变发电", "聚变燃料", 3},
};

using ui::Str;

}  // namespace

// Mode 3 needs the science of mode 2 as well as one of its own.
bool Electric::ModeUnlocked(int mode) const {
  const core::GameData& d = gameData;
  switch (mode) {
    case 0:
    case 1:
      return true;
    case 2:
      return d.ScienceSi[17] >= 1;
    case 3:
      return d.ScienceSi[17] >= 1 && d.ScienceSi[39] >= 1;
    case 4:
      return d.ScienceSi[73] >= 1;
    case 5:
      return d.ScienceSi1[4] >= 1;
    case 6:
      return d.ScienceSi1[39] >= 1;
    default:
      return false;
  }
}

void Electric::SetElectricMode(int GEID) {
  if (GEID < 1 || GEID > 25) return;
  GetElectricNo = GEID;
  scene_.SetVisible(ElectricModeMenu, true);
  ShowModeMenu();
}

// Only reveals buttons; hiding them again is left to OnRollback. Mode 0 is skipped because it has
// no output label.
void Electric::ShowModeMenu() {
  for (int k = 1; k <= 6; ++k) {
    if (!ModeUnlocked(k)) continue;
    scene_.SetText(ElectricModeGrid[static_cast<size_t>(k)].output,
                   "<sprite=0> " + Str(core::PlantModeOutput(gameData, k)));
    scene_.SetVisible(ElectricModeGrid[static_cast<size_t>(k)].button, true);
  }
}

void Electric::ElectricModeIsSet(int ID) {
  const int n = GetElectricNo;
  if (n < 1 || n > 25 || ID < 0 || ID > 6) return;
  const int old = gameData.ElectricTG[n];
  // Only a plant leaving mode 0 needs new land. At 10 of 10 land, going from 0 to 2 is refused,
  // while going from 1 to 2 or stopping passes.
  if (ID != 0 && old == 0 && useMain.Land >= useMain.LandMax) {
    useHelp.GetHelp("占地已满");
    return;
  }
  gameData.ElectricTG[n] = ID;
  gameData.shape.Changed();
  scene_.SetVisible(ElectricModeMenu, false);
  // Choosing the same mode again closes the menu but keeps the gauge.
  if (ID == old) return;
  log_.Write("电力清零");
  // What was left of the burning unit is lost. From 0, the next production tick drops the gauge to
  // -1 and a fuelled mode then takes a unit of its own fuel.
  gameData.ElectricProgress[n] = 0;
  // Recompute at once, as a formula choice does: land and power must be current before the next
  // plant is given a mode in the same tick.
  useMain.GrowSet();
}

void Electric::ShowGetElectricMenu() {
  for (int id = 1; id <= useMain.BuildMax; ++id) {
    if (gameData.ElectricLv[id] >= 1) ShowOneGetElectric(id);
  }
}

void Electric::ShowOneGetElectric(int ID) {
  const auto& g = GetElectricGrid[static_cast<size_t>(ID)];
  if (g.row == ui::kNoNode) return;
  scene_.SetVisible(g.row, true);
  const int mode = gameData.ElectricTG[ID];
  if (mode < 0 || mode > 6) return;
  const ModeInfo& m = kModes[mode];
  const int fuelItem = core::PlantFuelItem(mode);
  scene_.SetText(g.mode, m.listName);
  scene_.SetText(g.consumption,
                 fuelItem == 0 ? std::string("无消耗")
                               : "1" + std::string(m.fuelName) + "/" + Str(useMain.FuelMax) + "s");
  // Modes 0 and 1 are settled first because their otherIcon is -1, which is no valid index.
  const std::string& icon = mode == 0   ? useUI.None
                            : mode == 1 ? core::ItemImg(useUI, 2001)
                                        : useUI.OtherImg[static_cast<size_t>(m.otherIcon)];
  scene_.SetSprite(g.modeIcon, icon);
  scene_.SetSprite(g.fuelIcon, fuelItem == 0 ? useUI.None : core::ItemImg(useUI, fuelItem));
  scene_.SetText(g.output, Str(useMain.GetElectric[static_cast<size_t>(ID)]));
  if (mode >= 2) {
    ShowOneElectricCost(ID);
  } else {
    scene_.SetText(g.fuel, "");
  }
}

void Electric::ShowOneElectricCost(int ID) {
  const auto& g = GetElectricGrid[static_cast<size_t>(ID)];
  if (g.row == ui::kNoNode) return;
  // A gauge of 0 still counts as fuelled; it stays negative only when production found no fuel to
  // load.
  const double gauge = gameData.ElectricProgress[ID];
  scene_.SetText(g.fuel, gauge >= 0 ? "燃料" + ui::PlainNumber(gauge) + "/" + Str(useMain.FuelMax)
                                    : "燃料不足");
}

void Electric::BuildAllGetElectric() {
  for (int id = 1; id <= useMain.BuildMax; ++id) BuildGetElectric(id);
}

// Makes a new row on each call and overwrites the stored one, so call it once per plant. The row
// stays hidden until ShowOneGetElectric reveals it.
void Electric::BuildGetElectric(int ID) {
  const ui::NodeId node = scene_.Instantiate(PlantTemplate, 电厂列表, "电厂" + Str(ID));
  scene_.SetVisible(node, false);
  scene_.AddListener(node, ui::EventKind::kClick,
                     [this, ID](const ui::Event&) { SetElectricMode(ID); });
  auto& g = GetElectricGrid[static_cast<size_t>(ID)];
  g = {node,
       scene_.Find(node, "模式"),
       scene_.Find(node, "编号"),
       scene_.Find(node, "等级"),
       scene_.Find(node, "发电"),
       scene_.Find(node, "消耗"),
       scene_.Find(node, "燃料"),
       scene_.Find(node, "图M"),
       scene_.Find(node, "图C")};
  scene_.SetText(g.number, "电厂" + Str(ID) + "号");
}

void Electric::BuildModeGrid() {
  for (int k = 0; k <= 6; ++k) {
    // The button is found by name, so the button texts in kModes must match the node names in the
    // scene.
    const ui::NodeId button = scene_.Find(模式列表, kModes[k].button);
    ElectricModeGrid[static_cast<size_t>(k)] = {
        button, k >= 1 ? scene_.Find(button, "发电量") : ui::kNoNode};
    scene_.AddListener(button, ui::EventKind::kClick,
                       [this, k](const ui::Event&) { ElectricModeIsSet(k); });
  }
}

// Modes 0 and 1 keep their buttons because ModeUnlocked grants them without any science.
void Electric::OnRollback() {
  for (int i = 1; i <= useMain.BuildMax && i < static_cast<int>(GetElectricGrid.size()); ++i) {
    scene_.SetVisible(GetElectricGrid[static_cast<size_t>(i)].row, false);
  }
  // Every fuelled mode, fusion (6) included: its science is reset too.
  for (int k = 2; k <= 6; ++k) {
    scene_.SetVisible(ElectricModeGrid[static_cast<size_t>(k)].button, false);
  }
}

}  // namespace facilities
