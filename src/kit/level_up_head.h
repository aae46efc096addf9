// The head of a facility's level-up panel: which slot it is, its level, and the level-up button
// with the icon and amount of its one-item price.
#pragma once
#include "scene/scene.h"

namespace facilities {

struct LevelUpHead {
  ui::NodeId title = ui::kNoNode;
  ui::NodeId level = ui::kNoNode;
  ui::NodeId button = ui::kNoNode;
  ui::NodeId priceIcon = ui::kNoNode;
  ui::NodeId price = ui::kNoNode;
};

}  // namespace facilities
