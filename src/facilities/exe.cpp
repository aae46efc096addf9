/*
 * Sells program caps, moves running levels up or down within a memory budget, and draws the
 * program rows with their detail panel. ShowExeMenu is the hub: it redraws the rows, and the
 * memory that each redraw stores is summed into UseMemory and MemoryFree. ExeLvSet checks a raise
 * against that MemoryFree, so the menu has to be drawn before a level can go up. Purchases and
 * level changes both end in ShowExeMenu, which keeps the figures current for the next click.
 */
#include "facilities/exe.h"

#include <algorithm>
#include <string>

#include "kit/list_row.h"
#include "rules/production_step.h"
#include "scene/show_num.h"
#include "tables/item_catalog.h"

namespace facilities {
namespace {

constexpr ui::Color kMet{1, 1, 1, 1};
constexpr ui::Color kUnmet{1, 0, 0, 1};

using ui::Str;

}  // namespace

// [SECTION] Operations

bool Exe::ScienceCostOK(int ID) const { return ProgramCostOK(gameData, ID); }

void Exe::DoExeLvUp(int ID) {
  const ProgramUpgrade c = 程序升级数据(gameData, ID);
  // The affordability rule holds at price 0 too; without a price there is no next level.
  if (c.Amount1 <= 0 || !ScienceCostOK(ID)) return;
  // Checked before paying, so an ID without a cap slot costs nothing.
  if (ID < 0 || static_cast<size_t>(ID) >= gameData.ExeLvMax.size()) return;
  core::PayPrice(gameData, c.Price());
  if (ID <= 99) gameData.ExeLvMax[static_cast<size_t>(ID)] += 1;
  ExeInfOpen(ID);
  ShowExeMenu();
}

void Exe::ExeLvSet(int ID, int Type) {
  if (!InTable(ID)) return;
  int& use = gameData.ExeLvUse[static_cast<size_t>(ID)];
  if (Type == 1) {
    // The step cost is indexed by the level it starts from: at level 2 this is the memory for
    // going from 2 to 3. With 4 needed and MemoryFree at 3 the raise is refused, with 4 free it
    // passes. MemoryFree starts at 0, so raises fail until ShowExeMenu has run.
    const int m = 内存消耗(gameData, ID, use);
    if (m <= 0 || MemoryFree < m || use >= gameData.ExeLvMax[static_cast<size_t>(ID)]) return;
    use += 1;
  } else if (Type == 0) {
    // Lowering looks at the step that led to the current level, hence use - 1; a step costing less
    // than 1 cannot be undone.
    if (use <= 0 || 内存消耗(gameData, ID, use - 1) < 1) return;
    use -= 1;
  } else {
    return;
  }
  ShowExeMenu();
  useMain.GrowNeedSet = true;
}

void Exe::ExeReset() {
  // ExeLvUse can be longer than the program table, so the level array and ExeMemory are bounded
  // separately.
  const int last = std::min(useUI.ExeMax, static_cast<int>(gameData.ExeLvUse.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    gameData.ExeLvUse[static_cast<size_t>(i)] = 0;
    if (InTable(i)) ExeMemory[static_cast<size_t>(i)] = 0;
  }
  UseMemory = 0;
}

// [SECTION] Views

void Exe::ShowExeMenu() {
  // Rows come first because ShowOneExe refreshes ExeMemory, which is summed below. With a capacity
  // of 5 and programs taking 2 and 1, UseMemory becomes 3 and MemoryFree 2. A program that is not
  // visible still counts with its last stored value.
  for (int id = 0; id < kProgramCount; ++id) {
    if (ProgramVisible(gameData, id)) ShowOneExe(id);
  }
  MemoryMax = MemoryMaxOf(gameData);
  UseMemory = 0;
  for (int m : ExeMemory) UseMemory = core::Add32(UseMemory, m);  // saved levels: may wrap
  MemoryFree = core::Sub32(MemoryMax, UseMemory);
  const std::string memory = Str(UseMemory) + " / " + Str(MemoryMax);
  scene_.SetText(MemoryTxt, memory);
  scene_.SetVisible(useItem.MemoryGrid, true);
  scene_.SetText(useItem.MemoryGrid, "内存 " + memory);
}

void Exe::ShowOneExe(int ID) {
  if (!InTable(ID)) return;
  const RowViews& row = ExeGrid[static_cast<size_t>(ID)];
  const int use = gameData.ExeLvUse[static_cast<size_t>(ID)];
  const int cap = gameData.ExeLvMax[static_cast<size_t>(ID)];
  // The memory is refreshed even without a row, so the accounting never depends on the views.
  ExeMemory[static_cast<size_t>(ID)] = ProgramMemoryAt(gameData, ID, use);
  if (row.row == ui::kNoNode) return;
  scene_.SetVisible(row.row, true);
  const double price = 程序升级数据(gameData, ID).Amount1;
  // Price 0 has to be tested first, because ScienceCostOK is also true there and would colour a
  // finished program as affordable.
  scene_.SetColor(row.title, price == 0          ? useUI.ButtonGreen
                             : ScienceCostOK(ID) ? useUI.ButtonBlue
                                                 : useUI.ButtonWhite);
  scene_.SetText(row.level, "Lv " + Str(use) + "/" + Str(cap));
  scene_.SetText(row.memory, Str(ExeMemory[static_cast<size_t>(ID)]));
  scene_.SetText(row.nextMemory, use < cap ? "Next " + Str(内存消耗(gameData, ID, use)) : "");
}

void Exe::BuildAllExe() {
  const int last = std::min(useUI.ExeMax, kProgramCount - 1);
  for (int id = 0; id <= last; ++id) BuildExe(id);
}

void Exe::BuildExe(int ID) {
  // Rows are made once; a second call leaves the existing row alone.
  if (!InTable(ID) || ExeGrid[static_cast<size_t>(ID)].row != ui::kNoNode) return;
  const auto [node, title] =
      MakeListRow(scene_, ExeTemplate, 程序列表, 程序数据文本(gameData, ID).Name,
                  [this, ID] { ExeInfOpen(ID); });
  scene_.AddListener(scene_.Find(node, "-"), ui::EventKind::kClick,
                     [this, ID](const ui::Event&) { ExeLvSet(ID, 0); });
  scene_.AddListener(scene_.Find(node, "+"), ui::EventKind::kClick,
                     [this, ID](const ui::Event&) { ExeLvSet(ID, 1); });
  // The order follows the fields of RowViews: row, level, memory, next memory, title.
  ExeGrid[static_cast<size_t>(ID)] = {node, scene_.Find(node, "等级"),
                                      scene_.Find(node, "占用内存"), scene_.Find(node, "下级内存"),
                                      title};
}

void Exe::ExeInfOpen(int ID) {
  scene_.SetVisible(ExeLvUpPanel, true);
  const ProgramText text = 程序数据文本(gameData, ID);
  const int cap = ID >= 0 && ID <= 99 && static_cast<size_t>(ID) < gameData.ExeLvMax.size()
                      ? gameData.ExeLvMax[static_cast<size_t>(ID)]
                      : 0;
  scene_.SetText(ExeLvUp.title, std::string(text.Name) + " Lv" + Str(cap));
  scene_.SetText(ExeLvUp.description, text.Description);
  const ProgramUpgrade c = 程序升级数据(gameData, ID);
  // The button runs DoExeLvUp, which reopens this panel, so the next price appears right after a
  // purchase.
  prices_.ShowPrice(
      c.Price(), ExeLvUp.costs, ExeLvUp.button, core::PriceCovered(gameData, c.Price()),
      [this, ID] { DoExeLvUp(ID); }, kMet, kUnmet);
  scene_.SetText(ExeLvUp.status, c.Amount1 == 0 ? "已满级" : "");
}

void Exe::ShowBitTxt() {
  scene_.SetText(BitTxt,
                 useHelp.ShowNum(static_cast<double>(gameData.Bit)) + " +" + Str(useMain.BitGrow));
}

void Exe::OnRollback() {
  // Levels are zeroed before the redraw so that the memory totals come out of the reset values.
  // Hiding rows comes last, since ShowExeMenu shows the row of each visible program again.
  if (gameData.GameStage > 10) {
    ExeReset();
    ShowExeMenu();
  }
  // Rows from 10 on: those the sciences reveal. The loop ends at the table's last ID, whatever
  // the sprite table's count says.
  const int last = std::min(useUI.ExeMax, kProgramCount - 1);
  for (int i = 10; i <= last; ++i) {
    const ui::NodeId row = ExeGrid[static_cast<size_t>(i)].row;
    scene_.SetVisible(row, false);
  }
}

}  // namespace facilities
