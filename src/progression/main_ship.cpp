#include "progression/main_ship.h"

namespace progression {

void MainShip::SelectMenu(int ID) {
  if (ID < 0 || ID >= kPages) return;
  for (int i = 0; i < kPages; ++i) {
    scene_.SetVisible(MainShipMenu[static_cast<size_t>(i)], i == ID);
  }
  // Page 3 also draws the advertising statistics once the rewarded-video boosts exist.
}

int MainShip::ShownPage() const {
  for (int i = 0; i < kPages; ++i) {
    if (scene_.Visible(MainShipMenu[static_cast<size_t>(i)])) return i;
  }
  return -1;
}

}  // namespace progression
