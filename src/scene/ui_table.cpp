#include "scene/ui_table.h"

namespace ui {
namespace {

std::vector<std::string> Keys(const char* category, int count) {
  std::vector<std::string> out(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    out[static_cast<size_t>(i)] = std::string(category) + "/" + std::to_string(i);
  return out;
}

}  // namespace

// Sizes cover every index of the item catalogue (records reach the crystals 80 and 81).
UI::UI()
    : PlanetImg(Keys("planet", 16)),
      RawImg(Keys("raw", 14)),
      MaterialImg(Keys("material", 23)),
      ItemImg(Keys("item", 23)),
      RecordImg(Keys("record", 82)),
      HumanImg(Keys("human", 13)),
      OtherImg(Keys("other", 4)) {}

}  // namespace ui
