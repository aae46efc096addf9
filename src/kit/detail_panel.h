// The detail panel of anything bought with a three-item price (sciences, programs, landmarks):
// its name and level, its description, the buy button, a status line, and the cost lines.
#pragma once
#include <array>

#include "scene/scene.h"

namespace core {

// Icon and amount label of costs 1, 2 and 3, in that order.
using CostLines = std::array<ui::NodeId, 6>;

struct DetailPanel {
  ui::NodeId title = ui::kNoNode;
  ui::NodeId description = ui::kNoNode;
  ui::NodeId button = ui::kNoNode;
  ui::NodeId status = ui::kNoNode;
  CostLines costs = ui::NoNodes<6>();
};

}  // namespace core
