// The widgets that show a price: cost lines with the stock against the amount, the buy button of a
// three-item price, and a facility's one-item level-up button. Every controller that sells
// something draws its prices with these, so a price looks and behaves the same everywhere.
#pragma once
#include <functional>
#include <string>

#include "kit/controller_context.h"
#include "kit/detail_panel.h"
#include "scene/scene.h"
#include "scene/ui_table.h"
#include "state/game_data.h"
#include "tables/item_catalog.h"

namespace core {

// The sprite of any item ID (raw 1.., material 1001.., item 2001.., record 3001.., ranch 4001..,
// Bit, Yabou); the empty sprite for anything else.
const std::string& ItemImg(const ui::UI& ui, int ID);

class PriceWidgets {
 public:
  explicit PriceWidgets(const ControllerContext& c)
      : gameData_(c.data), scene_(c.scene), ui_(c.ui) {}

  // One cost line of a detail panel: the item's icon and "stock / amount" in plain numbers,
  // coloured by whether it is met; an amount of 0 clears the line.
  void ShowCost(ui::NodeId icon, ui::NodeId label, int id, double amount, bool met,
                ui::Color metColor, ui::Color unmetColor);
  // A detail panel's price and buy button: the three cost lines, each coloured by PriceLineMet;
  // the button green and inert without a price (the cap), white and calling onLevelUp when
  // payable, red otherwise.
  void ShowPrice(const ItemPrice& price, const CostLines& lines, ui::NodeId button, bool payable,
                 std::function<void()> onLevelUp, ui::Color metColor, ui::Color unmetColor);
  // A facility's level-up button priced in one item: a tap calls onLevelUp; the icon shows the
  // item; without a price (num <= 0) the label says "已满级" and the button is green, otherwise the
  // label shows the amount and the button is white when the stock covers it, red when not.
  void ShowLvUpButton(ui::NodeId button, ui::NodeId icon, ui::NodeId label, int item, double num,
                      std::function<void()> onLevelUp);

 private:
  const GameData& gameData_;
  ui::Scene& scene_;
  const ui::UI& ui_;
};

}  // namespace core
