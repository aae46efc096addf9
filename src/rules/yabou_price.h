// The Yabou (野望) a run is worth when it is rolled back: record totals, sciences, landmarks and
// milestones, the advertising bonus and the fixed or blocked cases, with the statistics text the
// rollback panel shows.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "state/game_data.h"

namespace progression {

// The Yabou a run is worth and the statistics text that explains it.
struct RunYabou {
  int64_t yabou = 0;
  std::string text;
};

// ⌊ln(x) ÷ ln(10)⌋ as the rollback counts a record total: natural logarithms divided in double
// precision, so an exact power of ten can come out one lower (1000 gives 2).
int64_t RecordYabou(double x);

// Formats an amount for the player (the number style the player chose).
using AmountText = std::function<std::string(double)>;

// The rollback statistics of the record, as opening the panel computes them; record amounts are
// formatted by showNum.
RunYabou ComputeRunYabou(const core::GameData& d, const AmountText& showNum);

}  // namespace progression
