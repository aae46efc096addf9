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

// One key for every index up to the catalogue's highest (records reach the crystals 80 and 81).
UI::UI()
    : PlanetImg(Keys("planet", PlanetNum + 1)),
      RawImg(Keys("raw", RawNum + 1)),
      MaterialImg(Keys("material", MaterialNum + 1)),
      ItemImg(Keys("item", ItemNum + 1)),
      RecordImg(Keys("record", RecordNum + 1)),
      HumanImg(Keys("human", HumanNum + 1)),
      OtherImg(Keys("other", 4)) {}

}  // namespace ui
