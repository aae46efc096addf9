/*
 * Turns item IDs, prices and current stock into sprites, label text and button colours. ItemImg
 * picks the sprite for both kinds of price display; ShowPrice draws its three lines through
 * ShowCost, while ShowLvUpButton handles a single item itself. Nothing here spends stock: the
 * buttons only forward taps to the callback they were given, and the widgets must be redrawn for
 * new stock to show.
 */
#include "kit/price_widgets.h"

#include <utility>
#include <vector>

#include "scene/show_num.h"

namespace core {

const std::string& ItemImg(const ui::UI& ui, int ID) {
  // Returns a reference into ui, so ui must outlive the result; an index beyond a table's end
  // gives None.
  auto pick = [&ui](const std::vector<std::string>& arr, int i) -> const std::string& {
    return i >= 0 && static_cast<size_t>(i) < arr.size() ? arr[static_cast<size_t>(i)] : ui.None;
  };
  if (ID >= 1 && ID <= 1000) return pick(ui.RawImg, ID);
  // Each range keeps its 1-based offset: 1001 reads MaterialImg[1], so entry 0 is not reached by
  // an ID.
  if (ID >= 1001 && ID <= 2000) return pick(ui.MaterialImg, ID - 1000);
  if (ID >= 2001 && ID <= 3000) return pick(ui.ItemImg, ID - 2000);
  if (ID >= 3001 && ID <= 4000) return pick(ui.RecordImg, ID - 3000);
  if (ID >= 4001 && ID <= 5000) return pick(ui.HumanImg, ID - 4000);
  if (ID == kBitId) return ui.BitImg;
  if (ID == kYabouId) return ui.YabouImg;
  return ui.None;
}

void PriceWidgets::ShowCost(ui::NodeId icon, ui::NodeId label, int id, double amount, bool met,
                            ui::Color metColor, ui::Color unmetColor) {
  if (amount > 0) {
    scene_.SetSprite(icon, ItemImg(ui_, id));
    scene_.SetText(label,
                   ui::PlainNumber(HaveItemNum(gameData_, id)) + " / " + ui::PlainNumber(amount));
    scene_.SetColor(label, met ? metColor : unmetColor);
  } else {
    scene_.SetSprite(icon, ui_.None);
    scene_.SetText(label, "");
  }
}

void PriceWidgets::ShowPrice(const ItemPrice& price, const CostLines& lines, ui::NodeId button,
                             bool payable, std::function<void()> onLevelUp, ui::Color metColor,
                             ui::Color unmetColor) {
  // Dropping the old listeners first keeps repeated redraws from stacking callbacks, which would
  // run several level-ups on one tap.
  scene_.RemoveAllListeners(button);
  // The first amount alone marks the cap, and it is tested before payable.
  if (price.Amount[0] == 0) {
    scene_.SetColor(button, ui_.ButtonGreen);
  } else if (payable) {
    scene_.SetColor(button, ui_.ButtonWhite);
    scene_.AddListener(button, ui::EventKind::kClick,
                       [onLevelUp = std::move(onLevelUp)](const ui::Event&) { onLevelUp(); });
  } else {
    scene_.SetColor(button, ui_.ButtonRed);
  }
  for (std::size_t k = 0; k < 3; ++k) {
    // Icons sit at even indexes and labels at odd ones: k = 1 uses lines[2] and lines[3].
    ShowCost(lines[2 * k], lines[2 * k + 1], price.Item[k], price.Amount[k],
             PriceLineMet(gameData_, price, static_cast<int>(k)), metColor, unmetColor);
  }
}

void PriceWidgets::ShowLvUpButton(ui::NodeId button, ui::NodeId icon, ui::NodeId label, int item,
                                  double num, std::function<void()> onLevelUp) {
  scene_.RemoveAllListeners(button);
  // Unlike in ShowPrice, the tap is wired whatever the price or stock, so onLevelUp also runs from
  // a red or green button.
  scene_.AddListener(button, ui::EventKind::kClick,
                     [onLevelUp = std::move(onLevelUp)](const ui::Event&) { onLevelUp(); });
  scene_.SetSprite(icon, ItemImg(ui_, item));
  if (num <= 0) {
    scene_.SetColor(button, ui_.ButtonGreen);
    scene_.SetText(label, "已满级");
  } else {
    scene_.SetText(label, ui::PlainNumber(num));
    scene_.SetColor(button, HaveItemNum(gameData_, item) >= num ? ui_.ButtonWhite : ui_.ButtonRed);
  }
}

}  // namespace core
