// The rows of the program and landmark lists share one shape: a title with the entry's name that
// opens the entry's detail panel.
#pragma once
#include <functional>
#include <string_view>

#include "scene/scene.h"

namespace facilities {

struct ListRow {
  ui::NodeId row = ui::kNoNode;
  ui::NodeId title = ui::kNoNode;
};

// Makes a hidden row from the template under list, named after the entry, its "标题/名字" showing
// the name and a tap on its "标题" calling open.
ListRow MakeListRow(ui::Scene& scene, ui::NodeId templ, ui::NodeId list, std::string_view name,
                    std::function<void()> open);

}  // namespace facilities
