// Help::ShowNum keeps the texts it made: what it answers must still be FormatNumber's text for the
// player's style of the moment, whichever numbers share a place in its memo.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "presentation/help.h"
#include "scene/show_num.h"

namespace {

// The memo's place of a number (as Help::ShowNum finds it).
unsigned Place(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return static_cast<unsigned>((bits * 0x9e3779b97f4a7c15u) >> 56);
}

TEST(ShowNumMemo, AnswersTheTextOfTheValueAndStyleAsked) {
  core::GameData d;
  ui::Scene scene;
  const ui::Help help(d, scene);
  // Two numbers that share a place, asked in turns, and one that does not.
  std::vector<double> values = {1234567, 0, -0.0, 99999.9, 1e64, std::nan("")};
  for (double v = 1e5 + 1; values.size() < 8; v += 1) {
    if (Place(v) == Place(1234567)) values.push_back(v);
  }
  ASSERT_EQ(Place(values.back()), Place(values.front()));
  for (const int style : {0, 1, 2, 0, 7, -1}) {
    d.Set2 = style;
    for (int round = 0; round < 2; ++round) {
      for (const double v : values) {
        ASSERT_EQ(help.ShowNum(v), ui::FormatNumber(v, style)) << v << " style " << style;
      }
    }
  }
  d.Set2 = 0;
  EXPECT_EQ(help.ShowNum(1234567), "123.46万");
  d.Set2 = 1;
  EXPECT_EQ(help.ShowNum(1234567), "1.23M");
}

}  // namespace
