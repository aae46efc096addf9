// The view record of one formula display: input icons and numbers, output icon and number.
#pragma once
#include "scene/scene.h"

namespace facilities {

struct Formula {
  ui::NodeId L1 = ui::kNoNode, L2 = ui::kNoNode, L3 = ui::kNoNode;
  ui::NodeId L1N = ui::kNoNode, L2N = ui::kNoNode, L3N = ui::kNoNode;
  ui::NodeId R1 = ui::kNoNode, R1N = ui::kNoNode;
  int ID = 0;

  // Finds the children "L1".."R1N" of a display node.
  static Formula Bind(const ui::Scene& scene, ui::NodeId display) {
    Formula f;
    f.L1 = scene.Find(display, "L1");
    f.L2 = scene.Find(display, "L2");
    f.L3 = scene.Find(display, "L3");
    f.L1N = scene.Find(display, "L1N");
    f.L2N = scene.Find(display, "L2N");
    f.L3N = scene.Find(display, "L3N");
    f.R1 = scene.Find(display, "R1");
    f.R1N = scene.Find(display, "R1N");
    return f;
  }
};

}  // namespace facilities
