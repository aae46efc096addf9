/*
 * Pins down the level-up prices of four factory kinds: which item is paid and how many. With
 * builds a GameData from a few science levels, and a PricePair groups one kind's two price
 * functions so that a loop can run over the kinds. The amount is worked out from L, the level
 * after science reductions, while the item goes by the level itself. Levels fall into the bands
 * 1–9, 10–19 and 20–29; each has its own reducing science, and the last has a price only with
 * ScienceSi[75].
 */
#include "tables/factory_prices.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using core::GameData;
using facilities::FactoryKind;

struct PricePair {
  const char* name;
  int (*item)(const GameData&, int);
  double (*num)(const GameData&, int);
};

constexpr PricePair kRefining{"refining", facilities::RefiningLvUpCostItem,
                              facilities::RefiningLvUpCostNum};
constexpr PricePair kMachining{"machining", facilities::MachiningLvUpCostItem,
                               facilities::MachiningLvUpCostNum};
constexpr PricePair kComputer{"computing", facilities::ComputerLvUpCostItem,
                              facilities::ComputerLvUpCostNum};
constexpr PricePair kField{"ranch", facilities::FieldLvUpCostItem, facilities::FieldLvUpCostNum};

struct Sciences {
  int si75 = 0;
  int y12 = 0;
  int y14 = 0;
  int y17 = 0;
};

// Indexes the arrays unchecked, so it relies on a default GameData having at least 76 ScienceSi
// and 18 ScienceYabou entries.
GameData With(const Sciences& s) {
  GameData d;
  d.ScienceSi[75] = s.si75;
  d.ScienceYabou[12] = s.y12;
  d.ScienceYabou[14] = s.y14;
  d.ScienceYabou[17] = s.y17;
  return d;
}

struct PriceCase {
  const PricePair* kind;
  Sciences sci;
  int lv;
  int item;
  double num;
};

TEST(FactoryPrices, PriceTable) {
  const Sciences none{};
  const Sciences expansion{.si75 = 1};
  // Fifty levels exceed the width of each band, so every reduction runs into the band's floor:
  // refining at 19 drops to L = 10 and costs 5·10 − 45 = 5.
  const Sciences maxed{.si75 = 5, .y12 = 50, .y14 = 50, .y17 = 50};
  // Computing at 19 with .y14 = 4 gives L = 15 and costs 15 − 9 = 6; at 22 with .y17 = 4 the
  // result 18 is held at 20, so the price is 20 − 15 = 5. Level 0 without a reduction costs 0, but
  // .y12 = 1 lifts it to L = 1 and refining then costs 5.
  const PriceCase kCases[] = {
      // Refining: concrete 5·L, gunpowder 5·L − 45, graphene L − 15.
      {&kRefining, none, 1, 1004, 5},
      {&kRefining, none, 9, 1004, 45},
      {&kRefining, none, 10, 1008, 5},
      {&kRefining, none, 19, 1008, 50},
      {&kRefining, none, 20, 0, 0},
      {&kRefining, none, 29, 0, 0},
      {&kRefining, expansion, 20, 1013, 5},
      {&kRefining, expansion, 29, 1013, 14},
      {&kRefining, expansion, 30, 0, 0},
      {&kRefining, maxed, 30, 0, 0},
      {&kRefining, maxed, 100, 0, 0},
      {&kRefining, maxed, INT_MAX, 0, 0},
      {&kRefining, none, 0, 1004, 0},
      {&kRefining, {.y12 = 1}, 0, 1004, 5},
      {&kRefining, maxed, 9, 1004, 5},
      {&kRefining, maxed, 19, 1008, 5},
      {&kRefining, maxed, 29, 1013, 5},
      // Machining: parts 2·L, batteries 2·L − 18, memory L − 15.
      {&kMachining, none, 1, 2003, 2},
      {&kMachining, none, 9, 2003, 18},
      {&kMachining, none, 10, 2006, 2},
      {&kMachining, none, 19, 2006, 20},
      {&kMachining, expansion, 20, 3004, 5},
      {&kMachining, expansion, 29, 3004, 14},
      {&kMachining, {.y12 = 3}, 3, 2003, 2},
      {&kMachining, {.y12 = 3}, 5, 2003, 4},
      {&kMachining, {.y12 = 3}, 9, 2003, 12},
      {&kMachining, {.y12 = 5}, 15, 2006, 12},  // [12] leaves 10..19 alone
      {&kMachining, {.y14 = 5}, 5, 2003, 10},   // [14] leaves 1..9 alone
      {&kMachining, {.y12 = -2}, 5, 2003, 10},  // a level ≤ 0 reduces nothing
      {&kMachining, none, 20, 0, 0},
      // Computing: disks L, hard disks L − 9, processors L − 15.
      {&kComputer, none, 1, 3001, 1},
      {&kComputer, none, 9, 3001, 9},
      {&kComputer, none, 10, 3003, 1},
      {&kComputer, none, 19, 3003, 10},
      {&kComputer, {.y14 = 15}, 19, 3003, 1},
      {&kComputer, {.y14 = 4}, 19, 3003, 6},
      {&kComputer, {.si75 = 1, .y17 = 4}, 25, 3005, 6},
      {&kComputer, {.si75 = 1, .y17 = 4}, 22, 3005, 5},
      {&kComputer, {.si75 = 0, .y17 = 4}, 25, 0, 0},
      {&kComputer, expansion, 30, 0, 0},
      // Ranch: daily goods L, teaching devices L − 9, medicine L − 15.
      {&kField, none, 1, 4002, 1},
      {&kField, none, 9, 4002, 9},
      {&kField, none, 10, 4003, 1},
      {&kField, none, 19, 4003, 10},
      {&kField, expansion, 20, 4007, 5},
      {&kField, {.si75 = 1, .y17 = 100}, 29, 4007, 5},
      {&kField, none, 25, 0, 0},
      {&kField, maxed, 31, 0, 0},
  };
  for (const PriceCase& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.kind->name << " Lv " << c.lv << " Si75 " << c.sci.si75 << " Y12 " << c.sci.y12
                 << " Y14 " << c.sci.y14 << " Y17 " << c.sci.y17);
    const GameData d = With(c.sci);
    EXPECT_EQ(c.kind->item(d, c.lv), c.item);
    EXPECT_EQ(c.kind->num(d, c.lv), c.num);
  }
}

// Without reductions the whole ladder of a refinery: 5..45 concrete, 5..50 gunpowder, 5..14
// graphene, then nothing.
TEST(FactoryPrices, RefineryLadder) {
  // Science 75 has to be owned, or levels 20 to 29 would cost nothing.
  const GameData d = With({.si75 = 1});
  for (int lv = 1; lv <= 9; ++lv) EXPECT_EQ(facilities::RefiningLvUpCostNum(d, lv), 5.0 * lv);
  for (int lv = 10; lv <= 19; ++lv) {
    EXPECT_EQ(facilities::RefiningLvUpCostNum(d, lv), 5.0 * (lv - 9));
  }
  for (int lv = 20; lv <= 29; ++lv) {
    EXPECT_EQ(facilities::RefiningLvUpCostNum(d, lv), lv - 15.0);
  }
}

// A reduction never goes below the band's first price nor above the unreduced price, and the
// item always follows the current level.
TEST(FactoryPrices, ReductionsStayInsideTheBand) {
  struct Band {
    int low, high;
    double firstPrice[4];  // refining, machining, computing, ranch
  };
  // The last band starts at 5 for all four kinds, since each charges L − 15 there. firstPrice must
  // keep the order of kPairs, because k indexes both.
  const Band kBands[] = {{1, 9, {5, 2, 1, 1}}, {10, 19, {5, 2, 1, 1}}, {20, 29, {5, 5, 5, 5}}};
  const PricePair* kPairs[] = {&kRefining, &kMachining, &kComputer, &kField};
  // Reductions up to 40 go well past a band's width, so the floor is reached as well as the steps
  // above it.
  for (int y = 0; y <= 40; ++y) {
    const GameData reduced = With({.si75 = 1, .y12 = y, .y14 = y, .y17 = y});
    const GameData plain = With({.si75 = 1});
    for (const Band& band : kBands) {
      for (int lv = band.low; lv <= band.high; ++lv) {
        for (int k = 0; k < 4; ++k) {
          SCOPED_TRACE(testing::Message() << kPairs[k]->name << " Lv " << lv << " Y " << y);
          EXPECT_GE(kPairs[k]->num(reduced, lv), band.firstPrice[k]);
          EXPECT_LE(kPairs[k]->num(reduced, lv), kPairs[k]->num(plain, lv));
          EXPECT_EQ(kPairs[k]->item(reduced, lv), kPairs[k]->item(plain, lv));
        }
      }
    }
  }
}

TEST(FactoryPrices, ReducedLevel) {
  struct Case {
    Sciences sci;
    int lv;
    int expected;
  };
  // A reduction stops at the first level of its band: 15 − 30 gives 10, not a level of the band
  // below. INT_MIN − 3 does not fit an int, and a wrapped result would be a huge positive level
  // instead of the expected 1. From 30 up no reduction applies.
  const Case kCases[] = {
      {{}, 7, 7},
      {{.y12 = 3}, 7, 4},
      {{.y12 = 3}, 2, 1},
      {{.y12 = 3}, 0, 1},
      {{.y12 = 3}, INT_MIN, 1},
      {{.y14 = 3}, 15, 12},
      {{.y14 = 30}, 15, 10},
      {{.y17 = 3}, 25, 22},  // the reduction itself does not need science 75
      {{.y17 = 30}, 25, 20},
      {{.y12 = 9, .y14 = 9, .y17 = 9}, 30, 30},
      {{.y12 = 9, .y14 = 9, .y17 = 9}, 34, 34},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(facilities::YabouReducedLevel(With(c.sci), c.lv), c.expected) << c.lv;
  }
}

TEST(FactoryPrices, PriceByKind) {
  // .y12 = 2 takes the ranch from 5 to L = 3, which costs 3, but leaves computing at 21 alone,
  // where the price is 21 − 15 = 6.
  const GameData d = With({.si75 = 1, .y12 = 2});
  const facilities::LvUpPrice ranch = facilities::FactoryLvUpCost(FactoryKind::Ranch, d, 5);
  EXPECT_EQ(ranch.Item, 4002);
  EXPECT_EQ(ranch.Num, 3);
  const facilities::LvUpPrice computing =
      facilities::FactoryLvUpCost(FactoryKind::Computing, d, 21);
  EXPECT_EQ(computing.Item, 3005);
  EXPECT_EQ(computing.Num, 6);
  const facilities::LvUpPrice none = facilities::FactoryLvUpCost(FactoryKind::None, d, 5);
  EXPECT_EQ(none.Item, 0);
  EXPECT_EQ(none.Num, 0);
}

TEST(FactoryPrices, ShortArraysReadAsZero) {
  GameData d;
  // Fifty entries leave out index 75 and thirteen end exactly at index 12. The 1–9 reduction
  // therefore still works (9 − 3 = 6, times 5 is 30), while the one for 10–19 counts as 0 and
  // level 19 costs the full 50.
  d.ScienceSi.resize(50);
  d.ScienceYabou.resize(13);
  d.ScienceYabou[12] = 3;
  EXPECT_EQ(facilities::RefiningLvUpCostNum(d, 9), 30);  // L = 6
  EXPECT_EQ(facilities::RefiningLvUpCostNum(d, 19), 50);
  EXPECT_EQ(facilities::RefiningLvUpCostItem(d, 20), 0);
}

}  // namespace
