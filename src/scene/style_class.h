// Single classes of a node's style (a space-separated class list): the states a renderer shows
// by name rather than by colour (selected, current, halved, ...).
#pragma once
#include <string_view>

#include "scene/scene.h"

namespace ui {

bool HasStyleClass(std::string_view style, std::string_view cls);
// Adds or removes one class, keeping the others in order; the node is marked changed only when
// its style changes.
void SetStyleClass(Scene& scene, NodeId id, std::string_view cls, bool on);

}  // namespace ui
