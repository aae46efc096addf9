/*
 * Runs four kinds of factory through one set of methods, with kViews and the core kind table
 * telling each method which arrays, nodes and settings to use. Clicking a factory row calls
 * SetFormula, which opens the panel and remembers the factory; clicking a formula entry then calls
 * FormulaIsSet, which applies the formula to that remembered factory. The Build methods create
 * rows and entries hidden, and the Show methods reveal and refresh them later. Rows are indexed by
 * factory number from 1, entries by formula ID minus a base for the kind. Changes to formulas or
 * levels go into gameData first, and the views are then redrawn from it.
 */
#include "facilities/machining.h"

#include <string>

#include "rules/factory_kinds.h"
#include "rules/production_step.h"
#include "rules/rate_computation.h"
#include "scene/show_num.h"
#include "tables/factory_prices.h"
#include "tables/formula_table.h"
#include "tables/item_catalog.h"

namespace facilities {
namespace {

// What the views and the player's operations need per kind, beside core::kFactoryKinds.
struct KindView {
  FactoryKind kind;
  const char* prefix;              // panel title prefix
  const char* rowWord;             // row name and number label word
  int autoLimit;                   // AutoSet index: level the automation may reach
  int autoReserve;                 // AutoSet index: stock that must stay
  int pageScience;                 // ScienceSi1 index that adds the 21st formula (-1: no pages)
  int pageDivide;                  // highest formula ID on page 1
  ui::NodeId Machining::*entries;  // container of the formula entries
  ui::NodeId Machining::*list;     // formula list inside the panel
  ui::NodeId Machining::*rows;     // container of the factory rows
  Machining::Grid Machining::*grid;
  std::vector<Machining::Entry> Machining::*formulas;  // the entries by formula ID minus base
  int Machining::*selected;                            // factory the panel shows
  int Machining::*ocLv;                                // overclocked factories, as last drawn
};

// View() picks an entry by position, so the entries must stand in the order of kFactoryKindList.
// The initialisers are positional as well: a new field in KindView needs a value at the same place
// in all four entries.
constexpr KindView kViews[kFactoryKindCount] = {
    {FactoryKind::Refining, "冶炼厂", "冶练", 3, 4, 27, 20, &Machining::冶炼配方列表,
     &Machining::冶炼配方, &Machining::冶炼列表, &Machining::RefiningGrid, &Machining::FormulaGrid,
     &Machining::SetRefiningNo, &Machining::OcLvR},
    {FactoryKind::Machining, "加工厂", "加工", 6, 7, 32, 1020, &Machining::加工配方列表,
     &Machining::加工配方, &Machining::加工列表, &Machining::MachiningGrid,
     &Machining::FormulaGridM, &Machining::SetMachiningNo, &Machining::OcLvM},
    {FactoryKind::Computing, "演算室", "演算", 9, 10, -1, 0, &Machining::演算配方列表,
     &Machining::演算配方, &Machining::演算列表, &Machining::ComputerGrid, &Machining::FormulaGridC,
     &Machining::SetComputerNo, &Machining::OcLvC},
    {FactoryKind::Ranch, "牧场", "牧场", 12, 13, -1, 0, &Machining::牧场配方列表,
     &Machining::牧场配方, &Machining::牧场列表, &Machining::FieldGrid, &Machining::FormulaGridF,
     &Machining::SetFieldNo, &Machining::OcLvF},
};

// Checks the table order at compile time, so a misplaced entry stops the build instead of pairing
// one kind with another kind's grids and settings.
constexpr bool ViewsInListOrder() {
  for (std::size_t i = 0; i < std::size(kViews); ++i) {
    if (kViews[i].kind != kFactoryKindList[i]) return false;
  }
  return true;
}
static_assert(ViewsInListOrder());

// The result is dereferenced unchecked, so k must be a real kind. FormulaKindOf can return None,
// which is why methods that start from a formula ID test for it before they call View or
// EntriesOf.
const core::FactoryKindInfo& Info(FactoryKind k) { return *core::FactoryKindOf(k); }
const KindView& View(FactoryKind k) { return kViews[static_cast<size_t>(KindIndex(k))]; }

// A formula's place among its kind's entries: its ID minus the one before the kind's first.
size_t EntryIndex(FactoryKind k, int ID) {
  // With a first ID of 1001, formula 1001 gets index 1 and 1005 gets index 5, which leaves slot 0
  // unused. An ID below the base turns into a huge size_t, so the callers' index >= size() test
  // rejects it too.
  return static_cast<size_t>(ID - (FirstFormulaId(k) - 1));
}

using ui::Str;

}  // namespace

// These accessors follow the member pointers of kViews and return references, so writing through
// SelectedOf or OcLvOf changes the member that belongs to the kind.
Machining::Grid& Machining::GridOf(FactoryKind k) { return this->*View(k).grid; }

std::vector<Machining::Entry>& Machining::EntriesOf(FactoryKind k) {
  return this->*View(k).formulas;
}

int& Machining::SelectedOf(FactoryKind k) { return this->*View(k).selected; }

int& Machining::OcLvOf(FactoryKind k) { return this->*View(k).ocLv; }

int Machining::OverclockCount(FactoryKind k) const {
  const core::FactoryKindInfo& info = Info(k);
  return core::OverclockCount(gameData, info.program, info.overclockTier);
}

// [SECTION] Operations by kind

void Machining::SetFormula(FactoryKind k, int n) {
  // Factories are numbered 1 to 25; slot 0 of the 26-element grids stays unused.
  if (n < 1 || n > 25) return;
  const KindView& v = View(k);
  scene_.SetVisible(FormulaMenu, true);
  // Exactly one kind's list is made visible, and this must happen before ShowFormulaMenu, because
  // ShowOneFormula skips formulas whose list is hidden.
  for (const KindView& other : kViews) scene_.SetVisible(this->*other.list, other.kind == k);
  ShowFormulaMenu();
  // A pageScience of -1 ends the condition early, so it is not used as an index.
  scene_.SetVisible(配方翻页, v.pageScience >= 0 && gameData.ScienceSi1[v.pageScience] >= 1);
  // A formula entry knows only its formula ID, so FormulaIsSet reads the target factory from here.
  SelectedOf(k) = n;

  const int lv = (gameData.*Info(k).lv)[n];
  const LvUpPrice price = FactoryLvUpCost(Info(k).kind, gameData, lv);
  scene_.SetText(RefiningLvUpButton.title, v.prefix + Str(n));
  scene_.SetText(RefiningLvUpButton.level, "Lv" + Str(lv));
  prices_.ShowLvUpButton(RefiningLvUpButton.button, RefiningLvUpButton.priceIcon,
                         RefiningLvUpButton.price, price.Item, price.Num,
                         [this, k, n] { LvUp(k, n); });
}

void Machining::FormulaIsSet(FactoryKind k, int F) {
  const core::FactoryKindInfo& info = Info(k);
  const int n = SelectedOf(k);
  if (n < 1 || n > 25) return;
  const int old = (gameData.*info.tg)[n];
  // Only an idle factory that takes up a formula needs land. With Land and LandMax both at 10,
  // going from 0 to formula 3 is refused, while switching from 5 to 3 or clearing with F = 0 still
  // works.
  if (F != 0 && old == 0 && useMain.Land >= useMain.LandMax) {
    useHelp.GetHelp("占地已满");
    return;
  }
  (gameData.*info.tg)[n] = F;
  gameData.shape.Changed();
  useMain.GrowSet();
  scene_.SetVisible(FormulaMenu, false);
  // Choosing the same formula again stops here, so the running cycle keeps its progress and
  // nothing is refunded.
  if (old == F) return;
  double& progress = (gameData.*info.progress)[n];
  // Progress above 0 means a cycle is under way, so its inputs are returned. The refund must use
  // the old formula, since tg already holds the new one, and must come before progress is zeroed.
  if (progress > 0) 退还材料(old);
  progress = 0;
  const Row& row = GridOf(k)[static_cast<size_t>(n)];
  scene_.SetValue(row.slider, 0);
  scene_.SetText(row.progress, "");

  // Story steps tied to a formula change. A refining change in stage 2 with some of materials 1 to
  // 3 in stock leads to stage 3 and adds 20 of item 2; choosing formula 1001 in a machining
  // factory leads to stage 4. GameStage is written before MenuUnlock runs, so the unlock works
  // from the new stage.
  if (k == FactoryKind::Refining && gameData.GameStage == 2 &&
      (gameData.Material[1] > 0 || gameData.Material[2] > 0 || gameData.Material[3] > 0)) {
    useStory.Teach3(0);
    gameData.GameStage = 3;
    useMain.MenuUnlock();
    gameData.Item[2] += 20;
  } else if (k == FactoryKind::Machining && gameData.GameStage <= 3 && F == 1001) {
    useStory.Teach4(0);
    gameData.GameStage = 4;
    useMain.MenuUnlock();
  }
}

void Machining::退还材料(int ID) {
  const FormulaRow row = 配方数据(gameData, ID);
  // Consuming a negative amount adds to the stock: an input of 5 is booked as -5. Input slots with
  // ID 0 are empty and skipped.
  if (row.In1ID > 0) core::消耗材料(gameData, row.In1ID, -row.In1Num);
  if (row.In2ID > 0) core::消耗材料(gameData, row.In2ID, -row.In2Num);
  if (row.In3ID > 0) core::消耗材料(gameData, row.In3ID, -row.In3Num);
}

void Machining::LvUp(FactoryKind k, int n) {
  if (n < 1 || n > 25) return;
  int& lv = (gameData.*Info(k).lv)[n];
  const LvUpPrice price = FactoryLvUpCost(Info(k).kind, gameData, lv);
  // A price of 0 or less means that no level is for sale, so it is refused rather than given away.
  if (price.Num <= 0 || price.Num > core::HaveItemNum(gameData, price.Item)) return;
  core::消耗材料(gameData, price.Item, price.Num);
  lv += 1;
  gameData.shape.Changed();
  ShowOne(k, n);
  useMain.GrowNeedSet = true;
  // Redraws an open panel with the new level and the next price. This also selects factory n, so
  // levelling up from a row's own button switches the panel to that factory.
  if (scene_.Visible(FormulaMenu)) SetFormula(k, n);
}

void Machining::LvUpAuto(FactoryKind k, int n) {
  if (n < 1 || n > 25) return;
  const KindView& v = View(k);
  int& lv = (gameData.*Info(k).lv)[n];
  // The automation only raises factories that already have a level, stops at 30, and buys while
  // the level is below the player's limit. With a limit of 10 the last purchase is the step from 9
  // to 10.
  if (lv <= 0 || lv >= 30 || gameData.AutoSet[v.autoLimit] <= lv) return;
  const LvUpPrice price = FactoryLvUpCost(Info(k).kind, gameData, lv);
  // The reserve must survive the purchase: at a price of 30 and a reserve of 100, the stock has to
  // be at least 130.
  if (!(price.Num > 0 &&
        core::HaveItemNum(gameData, price.Item) >= price.Num + gameData.AutoSet[v.autoReserve])) {
    return;
  }
  core::消耗材料(gameData, price.Item, price.Num);
  lv += 1;
  gameData.shape.Changed();
  ShowOne(k, n);
  // Unlike LvUp, this leaves the formula panel alone, so an automatic purchase does not switch it
  // to another factory.
  useMain.GrowNeedSet = true;
}

// [SECTION] Views

void Machining::SetFormulaSprites(const Formula& TG, int ID) {
  const FormulaRow row = 配方数据(gameData, ID);
  scene_.SetSprite(TG.L1, ID == 0 ? useUI.NoImg : core::ItemImg(useUI, row.In1ID));
  scene_.SetSprite(TG.L2, core::ItemImg(useUI, row.In2ID));
  scene_.SetSprite(TG.L3, core::ItemImg(useUI, row.In3ID));
  scene_.SetSprite(TG.R1, core::ItemImg(useUI, row.OutID));
}

void Machining::SetFormulaImg(const Formula& TG, int ID) {
  SetFormulaSprites(TG, ID);
  const FormulaRow row = 配方数据(gameData, ID);
  scene_.SetText(TG.L1N, row.In1Num > 0 ? useHelp.ShowNum(row.In1Num) : "");
  scene_.SetText(TG.L2N, row.In2Num > 0 ? useHelp.ShowNum(row.In2Num) : "");
  scene_.SetText(TG.L3N, row.In3Num > 0 ? useHelp.ShowNum(row.In3Num) : "");
  // An output of 1 is left unlabelled, while inputs are labelled from any amount above 0.
  scene_.SetText(TG.R1N, row.OutNum > 1 ? useHelp.ShowNum(row.OutNum) : "");
}

void Machining::SetFormulaNum(const Formula& TG, int ID) {
  // Without a formula the labels are emptied, or the amounts of the previous formula would stay on
  // the row. Only ID 0 also resets the first picture.
  if (ID <= 0) {
    for (ui::NodeId label : {TG.L1N, TG.L2N, TG.L3N, TG.R1N}) scene_.SetText(label, "");
    if (ID == 0) scene_.SetSprite(TG.L1, useUI.NoImg);
    return;
  }
  const FormulaRow row = 配方数据(gameData, ID);
  auto stockPart = [this](int item) {
    const double have = core::HaveItemNum(gameData, item);
    return have > 0 ? useHelp.ShowNum(have) : std::string();
  };
  // Builds stock over amount: 12 in stock and 3 needed give "12", a line break and "/3". Without
  // stock the first line stays empty, and an amount of 0 drops the second part.
  auto label = [&](int item, double num) {
    return stockPart(item) + (num > 0 ? "\n/" + useHelp.ShowNum(num) : std::string());
  };
  scene_.SetText(TG.L1N, label(row.In1ID, row.In1Num));
  scene_.SetText(TG.L2N, label(row.In2ID, row.In2Num));
  scene_.SetText(TG.L3N, label(row.In3ID, row.In3Num));
  scene_.SetText(TG.R1N, stockPart(row.OutID) + "\n/" + Str(row.OutNum));
}

void Machining::ShowMenu(FactoryKind k) {
  // Must be refreshed before the rows, because ShowOne compares each factory number with it.
  OcLvOf(k) = OverclockCount(k);
  const core::IntArray& lv = gameData.*Info(k).lv;
  for (int id = 1; id <= 25; ++id) {
    if (lv[id] >= 1) ShowOne(k, id);
  }
}

void Machining::ShowOne(FactoryKind k, int ID) {
  const core::FactoryKindInfo& info = Info(k);
  const Row& row = GridOf(k)[static_cast<size_t>(ID)];
  if (row.row == ui::kNoNode) return;
  scene_.SetVisible(row.row, true);
  const int fid = (gameData.*info.tg)[ID];
  // The row shows stock/amount: the amounts alone would be written and overwritten each refresh.
  SetFormulaSprites(row.formula, fid);
  SetFormulaNum(row.formula, fid);
  scene_.SetText(row.level, "Lv" + Str((gameData.*info.lv)[ID]));
  scene_.SetText(row.power, Str((useMain.*info.electric)[ID]));
  // Overclocking covers the lowest numbers first: a count of 3 marks factories 1, 2 and 3.
  scene_.SetVisible(row.overclock, OcLvOf(k) >= ID);
}

void Machining::ShowOneRate(FactoryKind k, int ID) {
  const core::FactoryKindInfo& info = Info(k);
  const Row& row = GridOf(k)[static_cast<size_t>(ID)];
  if (row.row == ui::kNoNode) return;
  SetFormulaNum(row.formula, (gameData.*info.tg)[ID]);
  // The bar runs from 0 to 100, so progress 30 of 120 work puts it at 25.
  const double p = (gameData.*info.progress)[ID];
  const double h = (useMain.*info.hard)[ID];
  // A formula without work has no cycle to show.
  scene_.SetValue(row.slider, h > 0 ? p / h * 100 : 0);
  scene_.SetText(row.progress, useHelp.ShowNum(p) + "/" + useHelp.ShowNum(h) + " +" +
                                   useHelp.ShowNum((useMain.*info.work)[ID]));
}

void Machining::ShowFormulaMenu() {
  scene_.SetVisible(FormulaMenu, true);
  // All kinds are walked, but ShowOneFormula drops those whose list is hidden. Locked formulas are
  // passed over, not hidden, so they rely on having been hidden when built or by HideAllFormulas.
  for (FactoryKind k : kFactoryKindList) {
    for (int id = FirstFormulaId(k); id <= LastFormulaId(k); ++id) {
      if (配方已解锁(gameData, id)) ShowOneFormula(id);
    }
  }
}

void Machining::ShowOneFormula(int ID) {
  const FactoryKind k = FormulaKindOf(ID);
  if (k == FactoryKind::None) return;
  const KindView& v = View(k);
  if (!scene_.Visible(this->*v.list)) return;
  std::vector<Entry>& entries = EntriesOf(k);
  const size_t index = EntryIndex(k, ID);
  if (index >= entries.size() || entries[index].entry == ui::kNoNode) return;
  bool show = true;
  // Page 0 applies no filter and shows both halves. For refining, with its divide at 20, formula
  // 20 belongs to page 1 and formula 21 to page 2.
  if (k == FactoryKind::Refining || k == FactoryKind::Machining) {
    const int page = k == FactoryKind::Refining ? RefiningPage : MachiningPage;
    if (page == 1) show = ID <= v.pageDivide;
    if (page == 2) show = ID > v.pageDivide;
  }
  scene_.SetVisible(entries[index].entry, show);
}

void Machining::冶炼配方翻页(int ID) {
  // Serves machining as well as refining: the visible list decides which page number changes. It
  // is stored before the redraw, which reads it.
  if (scene_.Visible(冶炼配方)) RefiningPage = ID;
  if (scene_.Visible(加工配方)) MachiningPage = ID;
  ShowFormulaMenu();
}

void Machining::翻页重置() {
  RefiningPage = 0;
  MachiningPage = 0;
}

void Machining::SetNewFormula(int ID) {
  const FactoryKind k = FormulaKindOf(ID);
  if (k == FactoryKind::None) return;
  std::vector<Entry>& entries = EntriesOf(k);
  const size_t index = EntryIndex(k, ID);
  if (index >= entries.size() || entries[index].entry == ui::kNoNode) return;
  // Rewrites only the work and the formula display of an existing entry; its visibility is left as
  // it was.
  scene_.SetText(entries[index].hard, useHelp.ShowNum(配方数据(gameData, ID).Hard));
  SetFormulaImg(entries[index].display, ID);
}

void Machining::BuildAllFormula() {
  // A second run would instantiate every entry again and leave the first set in the scene.
  if (FormulaIsBuild) return;
  FormulaIsBuild = true;
  for (FactoryKind k : kFactoryKindList) {
    for (int id = FirstFormulaId(k); id <= LastFormulaId(k); ++id) BuildFormula(id);
  }
}

void Machining::BuildFormula(int ID) {
  const FactoryKind k = FormulaKindOf(ID);
  if (k == FactoryKind::None) return;
  const KindView& v = View(k);
  std::vector<Entry>& entries = EntriesOf(k);
  const size_t index = EntryIndex(k, ID);
  // Tested before instantiating, so an ID beyond the kind's entry vector leaves no stray node
  // behind.
  if (index >= entries.size()) return;
  const ui::NodeId entry = scene_.Instantiate(EntryTemplate, this->*v.entries, "配方" + Str(ID));
  scene_.SetVisible(entry, false);
  scene_.AddListener(entry, ui::EventKind::kClick,
                     [this, k, ID](const ui::Event&) { FormulaIsSet(k, ID); });
  const ui::NodeId display = scene_.Find(entry, "配方模板");
  Entry e{entry, Formula::Bind(scene_, display), scene_.Find(entry, "工作量")};
  e.display.ID = ID;
  SetFormulaImg(e.display, ID);
  const FormulaRow row = 配方数据(gameData, ID);
  scene_.SetText(scene_.Find(entry, "名字"), row.Name);
  scene_.SetText(scene_.Find(entry, "耗电"), Str(row.Electric));
  scene_.SetText(e.hard, useHelp.ShowNum(row.Hard));
  scene_.SetInteractable(display, false);
  entries[index] = e;
}

void Machining::BuildAllRefining() {
  // Builds the rows of all four kinds, not only refining. BuildMax must not exceed 25, since
  // BuildRow stores by factory number without a range check.
  for (FactoryKind k : kFactoryKindList) {
    for (int id = 1; id <= useMain.BuildMax; ++id) BuildRow(k, id);
  }
}

void Machining::BuildRow(FactoryKind k, int ID) {
  const KindView& v = View(k);
  // Each call makes a new node, so a row should be built once. It stays hidden until ShowOne finds
  // it in the grid and reveals it.
  const ui::NodeId node = scene_.Instantiate(RowTemplate, this->*v.rows, v.rowWord + Str(ID));
  scene_.SetVisible(node, false);
  scene_.AddListener(node, ui::EventKind::kClick,
                     [this, k, ID](const ui::Event&) { SetFormula(k, ID); });
  Row row;
  row.row = node;
  row.formula = Formula::Bind(scene_, scene_.Find(node, "配方"));
  row.number = scene_.Find(node, "编号");
  row.level = scene_.Find(node, "等级");
  row.slider = scene_.Find(node, "Slider");
  row.progress = scene_.Find(node, "Slider/进度文本");
  row.power = scene_.Find(node, "耗电");
  row.overclock = scene_.Find(node, "超频");
  scene_.SetText(row.number, v.rowWord + Str(ID) + "号");
  // The level label has its own listener: it buys a level, while the row itself opens the formula
  // panel.
  scene_.AddListener(row.level, ui::EventKind::kClick,
                     [this, k, ID](const ui::Event&) { LvUp(k, ID); });
  GridOf(k)[static_cast<size_t>(ID)] = row;
}

void Machining::HideAllFormulas() {
  for (FactoryKind k : kFactoryKindList) {
    for (const Entry& e : EntriesOf(k)) {
      if (e.entry != ui::kNoNode) scene_.SetVisible(e.entry, false);
    }
  }
}

void Machining::OnRollback() {
  翻页重置();
  for (FactoryKind k : kFactoryKindList) {
    Grid& grid = GridOf(k);
    // Bounded by the grid size as well as by BuildMax, and starting at 1 because slot 0 holds no
    // row.
    for (int i = 1; i <= useMain.BuildMax && i < static_cast<int>(grid.size()); ++i) {
      const Row& row = grid[static_cast<size_t>(i)];
      scene_.SetVisible(row.row, false);
      scene_.SetValue(row.slider, 0);
    }
  }
  // Every formula entry up to the formula table's last ID, so that no formula of the finished
  // run stays selectable.
  HideAllFormulas();
  // Entry amounts and work were written from gameData, so they are rewritten here to match the
  // state after the reset.
  for (FactoryKind kind : kFactoryKindList) {
    for (int id = FirstFormulaId(kind); id <= LastFormulaId(kind); ++id) SetNewFormula(id);
  }
}

}  // namespace facilities
