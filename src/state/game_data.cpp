/*
 * Resets the record by walking VisitFields and choosing the clearing step from each field's type
 * at compile time.
 */
#include "state/game_data.h"

#include <algorithm>
#include <type_traits>

namespace core {

void GameData::ResetVariables() {
  VisitFields(*this, [](const char*, auto& field) {
    using T = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<T, IntArray> || std::is_same_v<T, DoubleArray>) {
      std::fill(field.begin(), field.end(), typename T::value_type{});
    } else if constexpr (std::is_same_v<T, std::string>) {
      field.clear();
    } else {
      field = T{};
    }
  });
  // The walk skips shape, and filling arrays in place leaves its value unchanged.
  shape.Changed();
}

}  // namespace core
