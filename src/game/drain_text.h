// The changed nodes of a scene as one text, the form the page's renderer reads (web/bindings.cpp).
//
// "R" when the renderer must drop its tree (a new screen was built) or "D" otherwise, then one
// record per changed node, parents first. Records are separated by RS (0x1e) and their fields by
// US (0x1f):
//   id, parent, kind, created (0/1), visible (0/1), interactable (0/1), colour as rrggbbaa hex,
//   value, name, style, text, sprite, dropdown options separated by GS (0x1d), offset x, offset y
//   (CSS pixels).
#pragma once
#include <string>

#include "scene/scene.h"

namespace game {

// Drains the scene's changes into out (replacing what it held); rebuilt starts it with "R".
void DrainText(ui::Scene& scene, bool rebuilt, std::string& out);

}  // namespace game
