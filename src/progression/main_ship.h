// The main ship tab (主舰): its five pages and the switcher between them. The pages' contents
// belong to their own controllers (the time page to SpaceTime).
#pragma once
#include <array>

#include "ui/scene.h"

namespace progression {

using ui::kNoNode;
using ui::NodeId;

class MainShip {
 public:
  static constexpr int kPages = 5;
  // Pages: statistics, time, (not drawn), advertising, automation.
  enum Page : int { kPageData = 0, kPageTime = 1, kPageAD = 3, kPageAuto = 4 };

  explicit MainShip(ui::Scene& scene) : scene_(scene) {}

  std::array<NodeId, kPages> MainShipMenu{};
  NodeId AutoSetMenuButton = kNoNode;  // opens the automation page; shown once it is unlocked

  // Shows page ID and hides the other four.
  void SelectMenu(int ID);
  // The page shown now, or -1.
  int ShownPage() const;

 private:
  ui::Scene& scene_;
};

}  // namespace progression
