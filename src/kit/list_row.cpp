/*
 * Clones a template into a list and wires its title to a callback.
 */
#include "kit/list_row.h"

#include <string>
#include <utility>

namespace facilities {

ListRow MakeListRow(ui::Scene& scene, ui::NodeId templ, ui::NodeId list, std::string_view name,
                    std::function<void()> open) {
  const ui::NodeId row = scene.Instantiate(templ, list, std::string(name));
  // Stays hidden until a caller shows it through the returned id.
  scene.SetVisible(row, false);
  scene.SetText(scene.Find(row, "标题/名字"), name);
  const ui::NodeId title = scene.Find(row, "标题");
  scene.AddListener(title, ui::EventKind::kClick,
                    [open = std::move(open)](const ui::Event&) { open(); });
  return {row, title};
}

}  // namespace facilities
