/*
 * Checks the landmark functions against hand-written expectations: upgrade prices, level caps,
 * power totals, listing rules, descriptions and affordability. kSteps holds the price of each step
 * once, and kLandmarks says under which of four science states that step is on offer. The main
 * walk combines the two: it builds a record with StateOf, sets the built level in BuildLv and
 * compares the whole upgrade answer. Levels count from 0, so the step from L leads to L + 1. The
 * later tests use small case tables for levels, ids and stocks at their limits.
 */
#include "tables/landmark_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <vector>

namespace facilities {
namespace {

using core::GameData;

// [SECTION] Expected tables

struct Step {
  // The price of going from level L to L + 1; item 0 with amount 0 is an unused slot. Amounts
  // often grow in a straight line within a block of five levels: landmark 2 asks for 20 * (L + 1)
  // of item 2008 up to L 4, then 40 * (L - 4), so 40 at L 5 and 200 at L 9.
  int id, L;
  int item1, item2, item3;
  double amount1, amount2, amount3;
  // What this one step adds, not a running total: the four power steps of landmark 1 are 10, 20,
  // 30 and 60, which sum to 120 at level 4.
  int land, power;
};

enum class Tree { kNone, kSi, kSi1, kHuman };

struct Science {
  Tree tree;
  int index;
};

// The science states the walk runs under, in the order of Landmark::cap and Landmark::priced.
enum State { kNoScience, kSomeScience, kOnly140, kAllScience, kStateCount };

// The expectations for one landmark. Its row sits at the index equal to its id, which the
// reachability test relies on when it indexes kLandmarks with a step's id.
struct Landmark {
  int id;
  std::string_view name;
  int land;
  std::array<int, kStateCount> cap;
  // Kept apart from cap because the priced steps can have a hole. Landmark 1 under kOnly140 has
  // cap 4 but mask 0x00b, binary 1011: the steps from 0, 1 and 3 are priced and the one from 2 is
  // not, so the cap alone does not say whether a level can be bought.
  std::array<unsigned, kStateCount> priced;  // bit L set: the step from L is priced
  Science listed;
  // Starts with level 0, so it has one entry more than the cap under kAllScience.
  std::vector<int> power;  // total power at levels 0..cap under all sciences
};

struct Description {
  int id;
  std::string_view text;
};

// A landmark whose text depends on research or on the level of landmark 16. Landmarks without a
// row here are expected to keep their kDescriptions text.
struct Variant {
  int id;
  std::string_view all;
  std::string_view only140;
};

// clang-format off
// Landmark, L, items 1..3, amounts 1..3, land, power of the step (all sciences).
const Step kSteps[] = {
    {0, 0, 1004, 0, 0, 1000, 0, 0, 1, 0},
    {0, 1, 1011, 0, 0, 500, 0, 0, 1, 0},
    {0, 2, 2014, 0, 0, 200, 0, 0, 1, 0},
    {0, 3, 1017, 0, 0, 500, 0, 0, 1, 0},
    {0, 4, 1021, 0, 0, 500, 0, 0, 1, 0},
    {1, 0, 3003, 3004, 0, 50, 50, 0, 1, 10},
    {1, 1, 3004, 3005, 0, 50, 50, 0, 1, 20},
    {1, 2, 3005, 3006, 0, 100, 100, 0, 1, 30},
    {1, 3, 3007, 2021, 0, 100, 100, 0, 1, 60},
    {2, 0, 2008, 3004, 0, 20, 1, 0, 1, 2},
    {2, 1, 2008, 3004, 0, 40, 2, 0, 1, 2},
    {2, 2, 2008, 3004, 0, 60, 3, 0, 1, 2},
    {2, 3, 2008, 3004, 0, 80, 4, 0, 1, 2},
    {2, 4, 2008, 3004, 0, 100, 5, 0, 1, 2},
    {2, 5, 2008, 2012, 0, 40, 20, 0, 1, 2},
    {2, 6, 2008, 2012, 0, 80, 40, 0, 1, 2},
    {2, 7, 2008, 2012, 0, 120, 60, 0, 1, 2},
    {2, 8, 2008, 2012, 0, 160, 80, 0, 1, 2},
    {2, 9, 2008, 2012, 0, 200, 100, 0, 1, 2},
    {3, 0, 1010, 3004, 0, 30, 1, 0, 1, 3},
    {3, 1, 1010, 3004, 0, 60, 2, 0, 1, 3},
    {3, 2, 1010, 3004, 0, 90, 3, 0, 1, 3},
    {3, 3, 1010, 3004, 0, 120, 4, 0, 1, 3},
    {3, 4, 1010, 3004, 0, 150, 5, 0, 1, 3},
    {3, 5, 2011, 2014, 0, 40, 10, 0, 1, 3},
    {3, 6, 2011, 2014, 0, 80, 20, 0, 1, 3},
    {3, 7, 2011, 2014, 0, 120, 30, 0, 1, 3},
    {3, 8, 2011, 2014, 0, 160, 40, 0, 1, 3},
    {3, 9, 2011, 2014, 0, 200, 50, 0, 1, 3},
    {4, 0, 2005, 3004, 0, 30, 1, 0, 1, 3},
    {4, 1, 2005, 3004, 0, 60, 2, 0, 1, 3},
    {4, 2, 2005, 3004, 0, 90, 3, 0, 1, 3},
    {4, 3, 2005, 3004, 0, 120, 4, 0, 1, 3},
    {4, 4, 2005, 3004, 0, 150, 5, 0, 1, 3},
    {4, 5, 1013, 2014, 0, 40, 10, 0, 1, 3},
    {4, 6, 1013, 2014, 0, 80, 20, 0, 1, 3},
    {4, 7, 1013, 2014, 0, 120, 30, 0, 1, 3},
    {4, 8, 1013, 2014, 0, 160, 40, 0, 1, 3},
    {4, 9, 1013, 2014, 0, 200, 50, 0, 1, 3},
    {5, 0, 2012, 3005, 0, 20, 1, 0, 1, 3},
    {5, 1, 2012, 3005, 0, 40, 2, 0, 1, 3},
    {5, 2, 2012, 3005, 0, 60, 3, 0, 1, 3},
    {5, 3, 2012, 3005, 0, 80, 4, 0, 1, 3},
    {5, 4, 2012, 3005, 0, 100, 5, 0, 1, 3},
    {5, 5, 3006, 2015, 0, 20, 20, 0, 1, 3},
    {5, 6, 3006, 2015, 0, 40, 40, 0, 1, 3},
    {5, 7, 3006, 2015, 0, 60, 60, 0, 1, 3},
    {5, 8, 3006, 2015, 0, 80, 80, 0, 1, 3},
    {5, 9, 3006, 2015, 0, 100, 100, 0, 1, 3},
    {6, 0, 2011, 0, 0, 50, 0, 0, 1, 1},
    {6, 1, 2011, 0, 0, 100, 0, 0, 1, 1},
    {6, 2, 2011, 0, 0, 150, 0, 0, 1, 1},
    {6, 3, 2011, 0, 0, 200, 0, 0, 1, 1},
    {6, 4, 2011, 0, 0, 250, 0, 0, 1, 1},
    {6, 5, 2014, 3080, 0, 50, 50, 0, 1, 1},
    {6, 6, 2014, 3080, 0, 100, 100, 0, 1, 1},
    {6, 7, 2014, 3080, 0, 150, 150, 0, 1, 1},
    {6, 8, 2018, 3081, 0, 100, 50, 0, 1, 1},
    {6, 9, 2018, 3081, 0, 200, 100, 0, 1, 1},
    {7, 0, 1011, 2010, 0, 50, 50, 0, 1, 1},
    {7, 1, 1011, 2010, 0, 100, 100, 0, 1, 1},
    {7, 2, 1011, 2010, 0, 150, 150, 0, 1, 1},
    {7, 3, 1011, 2010, 0, 200, 200, 0, 1, 1},
    {7, 4, 1011, 2010, 0, 250, 250, 0, 1, 1},
    {7, 5, 1015, 3080, 0, 100, 50, 0, 1, 1},
    {7, 6, 1015, 3080, 0, 200, 100, 0, 1, 1},
    {7, 7, 1015, 3080, 0, 300, 150, 0, 1, 1},
    {7, 8, 1018, 3081, 0, 100, 50, 0, 1, 1},
    {7, 9, 1018, 3081, 0, 200, 100, 0, 1, 1},
    {8, 0, 1012, 1013, 0, 30, 20, 0, 1, 1},
    {8, 1, 1012, 1013, 0, 60, 40, 0, 1, 1},
    {8, 2, 1012, 1013, 0, 90, 60, 0, 1, 1},
    {8, 3, 1012, 1013, 0, 120, 80, 0, 1, 1},
    {8, 4, 1012, 1013, 0, 150, 100, 0, 1, 1},
    {8, 5, 2016, 3080, 0, 50, 50, 0, 1, 1},
    {8, 6, 2016, 3080, 0, 100, 100, 0, 1, 1},
    {8, 7, 2016, 3080, 0, 150, 150, 0, 1, 1},
    {8, 8, 2019, 3081, 0, 50, 50, 0, 1, 1},
    {8, 9, 2019, 3081, 0, 100, 100, 0, 1, 1},
    {9, 0, 3005, 2012, 0, 30, 30, 0, 1, 1},
    {9, 1, 3005, 2012, 0, 60, 60, 0, 1, 1},
    {9, 2, 3005, 2012, 0, 90, 90, 0, 1, 1},
    {9, 3, 3005, 2012, 0, 120, 120, 0, 1, 1},
    {9, 4, 3005, 2012, 0, 150, 150, 0, 1, 1},
    {9, 5, 3006, 3080, 0, 50, 50, 0, 1, 1},
    {9, 6, 3006, 3080, 0, 100, 100, 0, 1, 1},
    {9, 7, 3006, 3080, 0, 150, 150, 0, 1, 1},
    {9, 8, 3007, 3081, 0, 100, 50, 0, 1, 1},
    {9, 9, 3007, 3081, 0, 200, 100, 0, 1, 1},
    {10, 0, 3003, 3004, 3005, 5, 5, 5, 1, 1},
    {10, 1, 3003, 3004, 3005, 20, 20, 20, 1, 1},
    {10, 2, 3003, 3004, 3005, 40, 40, 40, 1, 1},
    {10, 3, 3003, 3004, 3005, 60, 60, 60, 1, 1},
    {10, 4, 3003, 3004, 3005, 80, 80, 80, 1, 1},
    {11, 0, 2002, 2006, 0, 200, 20, 0, 0, 3},
    {11, 1, 2002, 2006, 0, 400, 40, 0, 0, 3},
    {11, 2, 2002, 2006, 0, 600, 60, 0, 0, 3},
    {11, 3, 2002, 2006, 0, 800, 80, 0, 0, 3},
    {11, 4, 2002, 2006, 0, 1000, 100, 0, 0, 3},
    {11, 5, 1018, 1019, 0, 30, 30, 0, 0, 3},
    {11, 6, 1018, 1019, 0, 60, 60, 0, 0, 3},
    {11, 7, 1018, 1019, 0, 90, 90, 0, 0, 3},
    {11, 8, 1018, 1019, 0, 120, 120, 0, 0, 3},
    {11, 9, 1018, 1019, 0, 150, 150, 0, 0, 3},
    {12, 0, 3003, 0, 0, 100, 0, 0, 1, 10},
    {12, 1, 3003, 1014, 0, 100, 50, 0, 1, 20},
    {12, 2, 2015, 3006, 0, 100, 100, 0, 1, 30},
    {12, 3, 3007, 2019, 0, 200, 200, 0, 1, 60},
    {13, 0, 2005, 2011, 0, 100, 50, 0, 1, 10},
    {13, 1, 1013, 2011, 0, 50, 50, 0, 1, 20},
    {13, 2, 2014, 2016, 0, 100, 100, 0, 1, 30},
    {13, 3, 3007, 2019, 0, 200, 200, 0, 1, 60},
    {14, 0, 4003, 4005, 0, 10, 10, 0, 1, 3},
    {14, 1, 4003, 4005, 0, 20, 20, 0, 1, 3},
    {14, 2, 4003, 4005, 0, 30, 30, 0, 1, 3},
    {14, 3, 4003, 4005, 0, 40, 40, 0, 1, 3},
    {14, 4, 4003, 4005, 0, 50, 50, 0, 1, 3},
    {14, 5, 4005, 4007, 0, 20, 20, 0, 1, 3},
    {14, 6, 4005, 4007, 0, 40, 40, 0, 1, 3},
    {14, 7, 4005, 4007, 0, 60, 60, 0, 1, 3},
    {14, 8, 4005, 4007, 0, 80, 80, 0, 1, 3},
    {14, 9, 4005, 4007, 0, 100, 100, 0, 1, 3},
    {15, 0, 4002, 4004, 0, 30, 30, 0, 1, 1},
    {15, 1, 4002, 4004, 0, 60, 60, 0, 1, 1},
    {15, 2, 4002, 4004, 0, 90, 90, 0, 1, 1},
    {15, 3, 4002, 4004, 0, 120, 120, 0, 1, 1},
    {15, 4, 4002, 4004, 0, 150, 150, 0, 1, 1},
    {15, 5, 4007, 3080, 0, 50, 50, 0, 1, 1},
    {15, 6, 4007, 3080, 0, 100, 100, 0, 1, 1},
    {15, 7, 4007, 3080, 0, 150, 150, 0, 1, 1},
    {15, 8, 4011, 3081, 0, 50, 50, 0, 1, 1},
    {15, 9, 4011, 3081, 0, 100, 100, 0, 1, 1},
    {16, 0, 3005, 3006, 0, 10, 30, 0, 1, 5},
    {16, 1, 3005, 3006, 0, 20, 60, 0, 1, 5},
    {16, 2, 3005, 3006, 0, 30, 90, 0, 1, 5},
    {16, 3, 3005, 3006, 0, 40, 120, 0, 1, 5},
    {16, 4, 3005, 3006, 0, 50, 150, 0, 1, 5},
    {16, 5, 3007, 2018, 0, 30, 30, 0, 1, 5},
    {16, 6, 3007, 2018, 0, 60, 60, 0, 1, 5},
    {16, 7, 3007, 2018, 0, 90, 90, 0, 1, 5},
    {16, 8, 3007, 2018, 0, 120, 120, 0, 1, 5},
    {16, 9, 3007, 2018, 0, 150, 150, 0, 1, 5},
    {17, 0, 2014, 3080, 0, 30, 30, 0, 1, 1},
    {17, 1, 2014, 3080, 0, 60, 60, 0, 1, 1},
    {17, 2, 2014, 3080, 0, 90, 90, 0, 1, 1},
    {17, 3, 2014, 3080, 0, 120, 120, 0, 1, 1},
    {17, 4, 2014, 3080, 0, 150, 150, 0, 1, 1},
    {18, 0, 2016, 1010, 0, 20, 20, 0, 0, 5},
    {18, 1, 2016, 1010, 0, 40, 40, 0, 0, 5},
    {18, 2, 2016, 1010, 0, 60, 60, 0, 0, 5},
    {18, 3, 2016, 1010, 0, 80, 80, 0, 0, 5},
    {18, 4, 2016, 1010, 0, 100, 100, 0, 0, 5},
    {19, 0, 2014, 2015, 0, 30, 30, 0, 5, 20},
    {20, 0, 3007, 2015, 0, 20, 30, 0, 1, 5},
    {20, 1, 3007, 2015, 0, 40, 60, 0, 1, 5},
    {20, 2, 3007, 2015, 0, 60, 90, 0, 1, 5},
    {20, 3, 3007, 2015, 0, 80, 120, 0, 1, 5},
    {20, 4, 3007, 2015, 0, 100, 150, 0, 1, 5},
    {20, 5, 3007, 1022, 0, 180, 30, 0, 1, 5},
    {20, 6, 3007, 1022, 0, 210, 60, 0, 1, 5},
    {20, 7, 3007, 1022, 0, 240, 90, 0, 1, 5},
    {20, 8, 3007, 1022, 0, 270, 120, 0, 1, 5},
    {20, 9, 3007, 1022, 0, 300, 150, 0, 1, 5},
    {21, 0, 1019, 3081, 0, 30, 5, 0, 1, 5},
    {21, 1, 1019, 3081, 0, 60, 10, 0, 1, 5},
    {21, 2, 1019, 3081, 0, 90, 15, 0, 1, 5},
    {21, 3, 1019, 3081, 0, 120, 20, 0, 1, 5},
    {21, 4, 1019, 3081, 0, 150, 25, 0, 1, 5},
    {22, 0, 2019, 2021, 0, 30, 30, 0, 1, 5},
    {22, 1, 2019, 2021, 0, 60, 60, 0, 1, 5},
    {22, 2, 2019, 2021, 0, 90, 90, 0, 1, 5},
    {22, 3, 2019, 2021, 0, 120, 120, 0, 1, 5},
    {22, 4, 2019, 2021, 0, 150, 150, 0, 1, 5},
};

// Landmark, name, land per level, caps by state, priced levels (bit L) by state, listed-when
// science, total power at levels 0..cap under all sciences.
const Landmark kLandmarks[] = {
    {0, "纪念碑", 1, {5, 5, 5, 5}, {0x01f, 0x01f, 0x01f, 0x01f}, {Tree::kNone, 0}, {0, 0, 0, 0, 0, 0}},
    {1, "数据中心", 1, {2, 3, 4, 4}, {0x003, 0x007, 0x00b, 0x00f}, {Tree::kNone, 0}, {0, 10, 30, 60, 120}},
    {2, "雷达", 1, {5, 10, 5, 10}, {0x01f, 0x3ff, 0x01f, 0x3ff}, {Tree::kNone, 0}, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20}},
    {3, "输液管道", 1, {5, 10, 5, 10}, {0x01f, 0x3ff, 0x01f, 0x3ff}, {Tree::kNone, 0}, {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30}},
    {4, "传送带", 1, {5, 10, 5, 10}, {0x01f, 0x3ff, 0x01f, 0x3ff}, {Tree::kNone, 0}, {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30}},
    {5, "信号塔", 1, {5, 10, 5, 10}, {0x01f, 0x3ff, 0x01f, 0x3ff}, {Tree::kNone, 0}, {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30}},
    {6, "物流中心", 1, {5, 7, 5, 10}, {0x01f, 0x07f, 0x01f, 0x3ff}, {Tree::kNone, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {7, "大熔炉", 1, {5, 7, 5, 10}, {0x01f, 0x07f, 0x01f, 0x3ff}, {Tree::kNone, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {8, "工业园区", 1, {5, 7, 5, 10}, {0x01f, 0x07f, 0x01f, 0x3ff}, {Tree::kNone, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {9, "通信基站", 1, {5, 7, 5, 10}, {0x01f, 0x07f, 0x01f, 0x3ff}, {Tree::kNone, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {10, "运算机房", 1, {5, 5, 5, 5}, {0x01f, 0x01f, 0x01f, 0x01f}, {Tree::kSi, 66}, {0, 1, 2, 3, 4, 5}},
    {11, "地下电网", 0, {5, 5, 5, 10}, {0x01f, 0x01f, 0x01f, 0x3ff}, {Tree::kSi, 75}, {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30}},
    {12, "存储机房", 1, {2, 3, 4, 4}, {0x003, 0x007, 0x00b, 0x00f}, {Tree::kSi, 75}, {0, 10, 30, 60, 120}},
    {13, "交通枢纽", 1, {2, 3, 4, 4}, {0x003, 0x007, 0x00b, 0x00f}, {Tree::kSi, 75}, {0, 10, 30, 60, 120}},
    {14, "培训所", 1, {5, 10, 5, 10}, {0x01f, 0x3ff, 0x01f, 0x3ff}, {Tree::kHuman, 11}, {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30}},
    {15, "宿舍", 1, {5, 7, 5, 10}, {0x01f, 0x07f, 0x01f, 0x3ff}, {Tree::kHuman, 11}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {16, "指挥塔", 1, {5, 5, 5, 10}, {0x01f, 0x01f, 0x01f, 0x3ff}, {Tree::kSi, 90}, {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50}},
    {17, "变电站", 1, {5, 5, 5, 5}, {0x01f, 0x01f, 0x01f, 0x01f}, {Tree::kSi, 94}, {0, 1, 2, 3, 4, 5}},
    {18, "光纤网络", 0, {5, 5, 5, 5}, {0x01f, 0x01f, 0x01f, 0x01f}, {Tree::kSi, 94}, {0, 5, 10, 15, 20, 25}},
    {19, "电解池", 5, {1, 1, 1, 1}, {0x001, 0x001, 0x001, 0x001}, {Tree::kSi1, 5}, {0, 20}},
    {20, "超频研究所", 1, {5, 5, 10, 10}, {0x01f, 0x01f, 0x3ff, 0x3ff}, {Tree::kHuman, 39}, {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50}},
    {21, "地质研究所", 1, {5, 5, 5, 5}, {0x01f, 0x01f, 0x01f, 0x01f}, {Tree::kHuman, 44}, {0, 5, 10, 15, 20, 25}},
    {22, "通信阵列", 1, {5, 5, 5, 5}, {0x01f, 0x01f, 0x01f, 0x01f}, {Tree::kSi1, 34}, {0, 5, 10, 15, 20, 25}},
};

// Landmark, description with nothing researched.
const Description kDescriptions[] = {
    {0, "每级使回滚时获得的野望+1，全局倍率+3%，每级消耗1用地，不耗电（全局倍率与其他效果叠乘，但是所有全局倍率相关效果数值叠加）"},
    {1, "每级每时刻生产1位元，每级消耗1用地，消耗电力随等级上升（以下显示为合计耗电）\nLv1:10电力 Lv2:30电力"},
    {2, "所有采集器效率+10%，每级消耗1用地，2电力，上限5级，效果与程序叠加"},
    {3, "所有冶练厂效率+10%，每级消耗1用地，3电力，上限5级，效果与程序叠加"},
    {4, "所有加工厂效率+10%，每级消耗1用地，3电力，上限5级，效果与程序叠加"},
    {5, "所有演算室效率+10%，每级消耗1用地，3电力，上限5级，效果与程序叠加"},
    {6, "每级可以多解锁一个采集器，每级消耗1用地，1电力，上限5级，<color=green>这个地标无法被拆除</color>"},
    {7, "每级可以多解锁一个冶炼厂，每级消耗1用地，1电力，上限5级，<color=green>这个地标无法被拆除</color>"},
    {8, "每级可以多解锁一个加工厂，每级消耗1用地，1电力，上限5级，<color=green>这个地标无法被拆除</color>"},
    {9, "每级可以多解锁一个演算室，每级消耗1用地，1电力，上限5级，<color=green>这个地标无法被拆除</color>"},
    {10, "每级提升3程序内存上限，消耗1用地，1电力，上限5级（内存变动会在进入程序页面时结算）"},
    {11, "每级提升1用地上限，自身不消耗用地，消耗3电力，上限5级"},
    {12, "每级使内存上限+10%（数据取整，按百分比提升内存上限的效果数据叠加，内存变动会在进入程序页面时结算），每级消耗1用地，消耗电力随等级上升（以下显示为合计耗电）\nLv1:10电力 Lv2:30电力"},
    {13, "每级使用地上限+10%（数据取整，按百分比提升用地上限的效果数据叠加），每级消耗1用地，消耗电力随等级上升（以下显示为合计耗电）\nLv1:10电力 Lv2:30电力"},
    {14, "所有牧场效率+10%，每级消耗1用地，3电力，上限5级，效果与程序叠加"},
    {15, "每级可以多解锁一个牧场，每级消耗1用地，1电力，上限5级，<color=green>这个地标无法被拆除</color>"},
    {16, "地标.雷达、输液管道、传送带、信号塔、培训所每级的效果+1%，每级消耗1用地，5电力"},
    {17, "每级可以多解锁一个电厂，每级消耗1用地，1电力，上限5级，<color=green>这个地标无法被拆除</color>"},
    {18, "每级提升1用地上限和内存上限，自身不消耗用地，消耗5电力"},
    {19, "大幅提升氯气和氢氧化钠的生产效率（工艺难度30000→10000），并且生产水消耗量一半的氢气，消耗5用地，20电力"},
    {20, "解锁对应的超频程序后生效，根据等级，依次使采集器、冶炼厂、加工厂、演算室、牧场处于超频状态的数量+1（消耗电力和产量都增加100%，不消耗内存，除非拆除地标，否则无法关闭）\n消耗1用地，5电力\n"},
    {21, "每级使所有采集器的等级上限提升1\n消耗1用地，5电力\n<color=green>这个地标无法被拆除</color>"},
    {22, "每级使全局倍率+2%\n消耗1用地，5电力\n"},
};

// Landmark, description with 指挥塔 at 3 and sciences 91, 100 and 140; with only 140.
const Variant kVariants[] = {
    {1,
     "每级每时刻生产1位元，每级消耗1用地，消耗电力随等级上升（以下显示为合计耗电）\nLv1:10电力 Lv2:30电力 Lv3:60电力\nLv4:120电力",
     "每级每时刻生产1位元，每级消耗1用地，消耗电力随等级上升（以下显示为合计耗电）\nLv1:10电力 Lv2:30电力\nLv4:120电力"},
    {2,
     "所有采集器效率+13%，每级消耗1用地，2电力，上限10级，效果与程序叠加",
     "所有采集器效率+10%，每级消耗1用地，2电力，上限5级，效果与程序叠加"},
    {3,
     "所有冶练厂效率+13%，每级消耗1用地，3电力，上限10级，效果与程序叠加",
     "所有冶练厂效率+10%，每级消耗1用地，3电力，上限5级，效果与程序叠加"},
    {4,
     "所有加工厂效率+13%，每级消耗1用地，3电力，上限10级，效果与程序叠加",
     "所有加工厂效率+10%，每级消耗1用地，3电力，上限5级，效果与程序叠加"},
    {5,
     "所有演算室效率+13%，每级消耗1用地，3电力，上限10级，效果与程序叠加",
     "所有演算室效率+10%，每级消耗1用地，3电力，上限5级，效果与程序叠加"},
    {12,
     "每级使内存上限+10%（数据取整，按百分比提升内存上限的效果数据叠加，内存变动会在进入程序页面时结算），每级消耗1用地，消耗电力随等级上升（以下显示为合计耗电）\nLv1:10电力 Lv2:30电力 Lv3:60电力\nLv4:120电力",
     "每级使内存上限+10%（数据取整，按百分比提升内存上限的效果数据叠加，内存变动会在进入程序页面时结算），每级消耗1用地，消耗电力随等级上升（以下显示为合计耗电）\nLv1:10电力 Lv2:30电力\nLv4:120电力"},
    {13,
     "每级使用地上限+10%（数据取整，按百分比提升用地上限的效果数据叠加），每级消耗1用地，消耗电力随等级上升（以下显示为合计耗电）\nLv1:10电力 Lv2:30电力 Lv3:60电力\nLv4:120电力",
     "每级使用地上限+10%（数据取整，按百分比提升用地上限的效果数据叠加），每级消耗1用地，消耗电力随等级上升（以下显示为合计耗电）\nLv1:10电力 Lv2:30电力\nLv4:120电力"},
    {14,
     "所有牧场效率+13%，每级消耗1用地，3电力，上限10级，效果与程序叠加",
     "所有牧场效率+10%，每级消耗1用地，3电力，上限5级，效果与程序叠加"},
};
// clang-format on

// [SECTION] States

void Research(GameData& d, Science s) {
  // Sets the single level that a listing rule waits for; 1 is enough. Tree::kNone has no array
  // behind it, so its index is ignored and the record stays as it was.
  switch (s.tree) {
    case Tree::kSi:
      d.ScienceSi[s.index] = 1;
      break;
    case Tree::kSi1:
      d.ScienceSi1[s.index] = 1;
      break;
    case Tree::kHuman:
      d.ScienceHuman[s.index] = 1;
      break;
    case Tree::kNone:
      break;
  }
}

// 模块化建筑 (Si 91), 扩大产能 (Yabou 23), 规模扩张 (Si 100), 高能传输 (Si 140), ScienceHuman[45]
// and ScienceSi1[20] decide every cap.
GameData StateOf(State s) {
  // Starts from a fresh record and raises just the levels a state stands for. Si sciences from 100
  // on are kept in ScienceSi1 under their number minus 100, so 100 is index 0 and 140 is index 40.
  GameData d;
  switch (s) {
    case kNoScience:
    case kStateCount:
      break;
    case kSomeScience:
      d.ScienceSi[91] = 1;
      // This level is added to a cap of 5: 2 gives the 7 expected for landmarks 6 to 9 and 15, and
      // the 5 used by kAllScience gives 10.
      d.ScienceYabou[23] = 2;
      d.ScienceSi1[0] = 1;
      break;
    case kOnly140:
      // With index 0 left at 0, landmarks 1, 12 and 13 get their hole: the cap is 4 while the step
      // from 2 is unpriced. It also lifts landmark 20 to a cap of 10.
      d.ScienceSi1[40] = 1;
      break;
    case kAllScience:
      d.ScienceSi[91] = 1;
      d.ScienceYabou[23] = 5;
      d.ScienceSi1[0] = 1;
      d.ScienceSi1[40] = 1;
      // This and ScienceSi1[20] are set in no other state, and landmarks 11 and 16 keep a cap of 5
      // in the other three.
      d.ScienceHuman[45] = 1;
      d.ScienceSi1[20] = 1;
      break;
  }
  return d;
}

// Scans kSteps and returns a pointer into it, or null when there is no row, as for a landmark at
// its highest level. A row found here may still be out of reach in the current state, so the
// caller has to go by the priced mask.
const Step* FindStep(int id, int L) {
  for (const Step& s : kSteps) {
    if (s.id == id && s.L == L) return &s;
  }
  return nullptr;
}

// Builds the complete expected answer. The cap is passed in because it changes with the science
// state, while the price of a step is the same in each state that offers it.
LandmarkUpgrade Priced(const Step& s, int cap) {
  return {.Item1 = s.item1,
          .Item2 = s.item2,
          .Item3 = s.item3,
          .Amount1 = s.amount1,
          .Amount2 = s.amount2,
          .Amount3 = s.amount3,
          .Land = s.land,
          .Power = s.power,
          .Cap = cap};
}

// The answer for a level with no step to buy: item 9998 with the amounts left at their defaults.
// Land still carries the landmark's land per level, for example 5 for landmark 19 and 0 for
// landmark 11.
LandmarkUpgrade Unpriced(int land, int cap) { return {.Item1 = 9998, .Land = land, .Cap = cap}; }

// [SECTION] Table walks

TEST(LandmarkTable, EveryStepOfEveryLandmarkUnderEachScienceState) {
  // The walks follow the rows of kLandmarks, so a landmark without a row would go unchecked; this
  // stops the test first.
  ASSERT_EQ(std::size(kLandmarks), static_cast<std::size_t>(kLandmarkCount));
  for (int s = 0; s < kStateCount; ++s) {
    for (const Landmark& lm : kLandmarks) {
      // The highest cap in these states is 10, so 11 tries a level past the end as well as the
      // full one.
      for (int L = 0; L <= 11; ++L) {
        SCOPED_TRACE(testing::Message() << "state " << s << ", landmark " << lm.id << ", L " << L);
        GameData d = StateOf(static_cast<State>(s));
        d.BuildLv[lm.id] = L;
        const int cap = lm.cap[s];
        // Moves the bit for L to the lowest place: 0x00b >> 3 is 1, so that step is priced, while
        // 0x00b >> 2 is 2, whose lowest bit is 0.
        const bool priced = (lm.priced[s] >> L) & 1u;
        const Step* step = FindStep(lm.id, L);
        if (priced) {
          // Must end the test rather than carry on, since the next line dereferences step.
          ASSERT_NE(step, nullptr);
          EXPECT_EQ(地标升级数据(d, lm.id), Priced(*step, cap));
        } else {
          // kSteps may still hold a row for this level. Landmark 2 has one for L 5, but without
          // science 91 its cap is 5 and the unpriced answer is expected.
          EXPECT_EQ(地标升级数据(d, lm.id), Unpriced(lm.land, cap));
        }
      }
    }
  }
}

// The reverse of the walk above, which does not compare a kSteps row unless a mask points to it. A
// row whose bit is missing from the kAllScience mask would be an expectation that is not checked.
TEST(LandmarkTable, EveryPricedStepIsReachableUnderAllSciences) {
  for (const Step& s : kSteps) {
    SCOPED_TRACE(testing::Message() << "landmark " << s.id << ", L " << s.L);
    const Landmark& lm = kLandmarks[s.id];
    EXPECT_TRUE((lm.priced[kAllScience] >> s.L) & 1u);
  }
}

TEST(LandmarkTable, NamesCapsPowerAndListing) {
  for (const Landmark& lm : kLandmarks) {
    SCOPED_TRACE(lm.id);
    EXPECT_EQ(地标数据文本(GameData{}, lm.id).Name, lm.name);
    for (int s = 0; s < kStateCount; ++s) {
      EXPECT_EQ(LandmarkCap(StateOf(static_cast<State>(s)), lm.id), lm.cap[s]) << "state " << s;
    }
    // The total depends on landmark and level alone, so no record is needed.
    for (std::size_t n = 0; n < lm.power.size(); ++n) {
      EXPECT_EQ(LandmarkPowerAt(lm.id, static_cast<int>(n)), lm.power[n]) << "level " << n;
    }
    // The step's power is what the next level adds to the total.
    GameData d = StateOf(kAllScience);
    // Stops before the last entry, which has no next level. For landmark 1 at L 2 the difference
    // is 60 - 30 = 30, the power in its step row, so the totals and the per-step figures are held
    // together. The record has all sciences because an unpriced step would not report this power.
    for (int L = 0; L + 1 < static_cast<int>(lm.power.size()); ++L) {
      d.BuildLv[lm.id] = L;
      EXPECT_EQ(地标升级数据(d, lm.id).Power, lm.power[L + 1] - lm.power[L]) << "L " << L;
    }
    GameData listed;
    if (lm.listed.tree == Tree::kNone) {
      EXPECT_TRUE(LandmarkVisible(listed, lm.id));
    } else {
      // The same record is asked before and after, so the one level set by Research is shown to be
      // what makes the landmark appear.
      EXPECT_FALSE(LandmarkVisible(listed, lm.id));
      Research(listed, lm.listed);
      EXPECT_TRUE(LandmarkVisible(listed, lm.id));
    }
  }
}

TEST(LandmarkTable, DescriptionsWithNothingResearched) {
  ASSERT_EQ(std::size(kDescriptions), static_cast<std::size_t>(kLandmarkCount));
  for (const Description& want : kDescriptions) {
    SCOPED_TRACE(want.id);
    EXPECT_EQ(地标数据文本(GameData{}, want.id).Description, want.text);
  }
}

TEST(LandmarkTable, DescriptionsFollowTheCommandTowerCapsAndPowerSteps) {
  // Not the same as StateOf(kAllScience): ScienceYabou[23], ScienceHuman[45] and ScienceSi1[20]
  // stay at 0, so landmark 6 still states a limit of 5. Landmark 16 at level 3 turns the 10% of
  // landmarks 2 to 5 and 14 into 13%.
  GameData all;
  all.BuildLv[16] = 3;
  all.ScienceSi[91] = 1;
  all.ScienceSi1[0] = 1;
  all.ScienceSi1[40] = 1;
  GameData only140;
  only140.ScienceSi1[40] = 1;
  for (const Variant& want : kVariants) {
    SCOPED_TRACE(want.id);
    EXPECT_EQ(地标数据文本(all, want.id).Description, want.all);
    EXPECT_EQ(地标数据文本(only140, want.id).Description, want.only140);
  }
  // The remaining landmarks must not react to this research. Landmark 16 is one of them, so its
  // text does not change with its own level.
  for (const Description& plain : kDescriptions) {
    const bool varies = std::any_of(std::begin(kVariants), std::end(kVariants),
                                    [&](const Variant& v) { return v.id == plain.id; });
    if (!varies) {
      EXPECT_EQ(地标数据文本(all, plain.id).Description, plain.text) << plain.id;
    }
  }
}

// The landmarks that say they cannot be demolished are exactly those the table protects.
TEST(LandmarkTable, ProtectedLandmarksMatchTheirDescriptions) {
  // A hand-kept list that both the function and the text are compared with, so a change made to
  // just one of them fails here.
  const std::set<int> protectedIds = {6, 7, 8, 9, 15, 17, 21};
  for (int id = 0; id < kLandmarkCount; ++id) {
    SCOPED_TRACE(id);
    const bool isProtected = protectedIds.count(id) == 1;
    EXPECT_EQ(LandmarkDemolishable(id), !isProtected);
    const bool saysSo =
        地标数据文本(GameData{}, id).Description.find("<color=green>这个地标无法被拆除</color>") !=
        std::string::npos;
    EXPECT_EQ(saysSo, isProtected);
  }
}

TEST(LandmarkTable, ListOrderShowsEveryLandmarkOnce) {
  // The position is the place in the list and the value is the landmark id, so 14 and 16 come
  // right after 5. A new landmark has to be entered by hand: missing entries at the end would be
  // filled with 0 and name landmark 0 again.
  const std::array<int, kLandmarkCount> want = {0,  1,  2,  3,  4,  5,  14, 16, 6,  7,  8, 9,
                                                15, 17, 10, 11, 18, 12, 13, 19, 20, 21, 22};
  EXPECT_EQ(kLandmarkListOrder, want);
}

// [SECTION] Edge cases

struct EdgeCase {
  std::string_view what;
  // Changes a fresh record before the level is set. The lambdas in the table capture nothing, so
  // they convert to a plain function pointer.
  void (*setup)(GameData&);
  int id;
  int level;
  int item1;
  double amount1;
  int item2;
  double amount2;
  int cap;
};

// Cap and price list are separate limits: with ScienceYabou[23] at 9, landmark 6 has a cap of 5 +
// 9 = 14, yet nothing is priced from level 10. In the last row item 3007 keeps counting from the
// start, 30 * (6 + 1) = 210, while item 1022 counts from the second block, 30 * (6 - 4) = 60.
const EdgeCase kEdgeCases[] = {
    {"雷达 at 5 without 模块化建筑 is full", [](GameData&) {}, 2, 5, 9998, 0, 0, 0, 5},
    {"雷达 at 5 with 模块化建筑", [](GameData& d) { d.ScienceSi[91] = 1; }, 2, 5, 2008, 40, 2012,
     20, 10},
    {"雷达 at 9 with 模块化建筑", [](GameData& d) { d.ScienceSi[91] = 1; }, 2, 9, 2008, 200, 2012,
     100, 10},
    {"雷达 at 10 is the end", [](GameData& d) { d.ScienceSi[91] = 1; }, 2, 10, 9998, 0, 0, 0, 10},
    {"物流中心 at 5 with 扩大产能 2", [](GameData& d) { d.ScienceYabou[23] = 2; }, 6, 5, 2014, 50,
     3080, 50, 7},
    {"物流中心 at 6 with 扩大产能 2", [](GameData& d) { d.ScienceYabou[23] = 2; }, 6, 6, 2014, 100,
     3080, 100, 7},
    {"物流中心 at 7 with 扩大产能 2 is full", [](GameData& d) { d.ScienceYabou[23] = 2; }, 6, 7,
     9998, 0, 0, 0, 7},
    {"物流中心 never priced past 10", [](GameData& d) { d.ScienceYabou[23] = 9; }, 6, 10, 9998, 0,
     0, 0, 14},
    {"数据中心 stops at 2 without 规模扩张", [](GameData&) {}, 1, 2, 9998, 0, 0, 0, 2},
    {"数据中心 goes to 3 with 规模扩张", [](GameData& d) { d.ScienceSi1[0] = 1; }, 1, 2, 3005, 100,
     3006, 100, 3},
    {"数据中心 at 3 without 高能传输 is full", [](GameData& d) { d.ScienceSi1[0] = 1; }, 1, 3, 9998,
     0, 0, 0, 3},
    {"数据中心 goes to 4 with 高能传输 as well",
     [](GameData& d) {
       // Index 0 prices the step from 2 and index 40 the step from 3, so reaching level 4 in order
       // takes both.
       d.ScienceSi1[0] = 1;
       d.ScienceSi1[40] = 1;
     },
     1, 3, 3007, 100, 2021, 100, 4},
    {"电解池 has one level", [](GameData&) {}, 19, 1, 9998, 0, 0, 0, 1},
    {"地下电网 past 5 with ScienceHuman[45]", [](GameData& d) { d.ScienceHuman[45] = 1; }, 11, 5,
     1018, 30, 1019, 30, 10},
    {"超频研究所 past 5 takes 显示核心 by L + 1", [](GameData& d) { d.ScienceSi1[40] = 1; }, 20, 6,
     3007, 210, 1022, 60, 10},
};

TEST(LandmarkTable, EdgeCases) {
  for (const EdgeCase& c : kEdgeCases) {
    SCOPED_TRACE(c.what);
    GameData d;
    c.setup(d);
    d.BuildLv[c.id] = c.level;
    const LandmarkUpgrade got = 地标升级数据(d, c.id);
    // Compared field by field, so a row need not give land, power or the third item; the walk over
    // all steps covers those.
    EXPECT_EQ(got.Item1, c.item1);
    EXPECT_EQ(got.Amount1, c.amount1);
    EXPECT_EQ(got.Item2, c.item2);
    EXPECT_EQ(got.Amount2, c.amount2);
    EXPECT_EQ(got.Cap, c.cap);
  }
}

TEST(LandmarkTable, LandLabels) {
  GameData d;
  for (int id = 0; id < kLandmarkCount; ++id) d.BuildLv[id] = 3;
  // Level 0 shows how the label differs from the land in use: landmark 19 is labelled 5 before it
  // is built, while LandmarkLandAt gives 0 for it at level 0. Landmarks 2 and 22 show one land for
  // each of their 3 levels.
  d.BuildLv[19] = 0;
  EXPECT_EQ(LandmarkLandLabel(d, 19), 5);  // even at level 0
  EXPECT_EQ(LandmarkLandLabel(d, 11), 0);
  EXPECT_EQ(LandmarkLandLabel(d, 18), 0);
  EXPECT_EQ(LandmarkLandLabel(d, 2), 3);
  EXPECT_EQ(LandmarkLandLabel(d, 22), 3);
}

TEST(LandmarkTable, LandOccupiedByLevel) {
  struct Case {
    int id;
    int level;
    int land;
  };
  const Case cases[] = {
      {0, 0, 0},   {0, 3, 3},  {2, 10, 10}, {22, 5, 5},  // one land per level
      {11, 7, 0},  {18, 5, 0},                           // 地下电网 and 光纤网络 take none
      {19, 0, 0},  {19, 1, 5},                           // 电解池's one level takes five
      {5, -2, -2},                                       // a damaged level counts as it is
      {23, 4, 0},  {-1, 4, 0},                           // outside the table
  };
  // The result is land per level times level: 1 * 10 for landmark 2 and 5 * 1 for landmark 19.
  // Nothing is clamped, so 1 * -2 stays -2, and an id outside the table takes no land.
  for (const Case& c : cases) {
    EXPECT_EQ(LandmarkLandAt(c.id, c.level), c.land) << c.id << " at " << c.level;
  }
}

TEST(LandmarkTable, BonusPercentFollowsTheCommandTower) {
  GameData d;
  // The base is 10, and each level of landmark 16 adds one point: 10 + 7 = 17.
  EXPECT_EQ(LandmarkBonusPercent(d), 10);
  d.BuildLv[16] = 7;
  EXPECT_EQ(LandmarkBonusPercent(d), 17);
}

TEST(LandmarkTable, IdsOutsideTheTable) {
  GameData d;
  // These ids lie past the last landmark but still have a slot in BuildLv. They answer like a full
  // landmark with one land per level and a cap of 0.
  for (int id : {23, 50, 99}) {
    SCOPED_TRACE(id);
    d.BuildLv[id] = 0;
    EXPECT_EQ(地标升级数据(d, id), Unpriced(1, 0));
  }
  // For these the answer has Item1 0 instead of 9998, so testing for 9998 alone does not recognise
  // them.
  for (int id : {-1, 100, 1000}) {
    SCOPED_TRACE(id);
    const LandmarkUpgrade got = 地标升级数据(d, id);
    EXPECT_EQ(got.Item1, 0);
    EXPECT_EQ(got.Amount1, 0);
  }
  for (int id : {-1, 23, 99, 100}) {
    SCOPED_TRACE(id);
    const LandmarkText text = 地标数据文本(d, id);
    EXPECT_EQ(text.Name, "未命名");
    EXPECT_EQ(text.Description, "无描述");
    EXPECT_EQ(LandmarkCap(d, id), 0);
    EXPECT_FALSE(LandmarkVisible(d, id));
    // False here does not mean protected: an id outside the table gets the same answer as a
    // landmark that cannot be demolished.
    EXPECT_FALSE(LandmarkDemolishable(id));
  }
}

// [SECTION] Affordability

struct CostCase {
  std::string_view what;
  int id;
  int level;
  std::vector<std::pair<int, double>> stock;  // item ID, amount in stock
  // Land and power still free, not totals; what the step itself adds must fit into them.
  int freeLand;
  int freePower;
  bool ok;
};

// Writes an amount straight into the array of the item's category, trying the ranges from the top.
// Ids must be 1000 or more, since a smaller one would index Material below zero.
void Stock(GameData& d, int item, double amount) {
  if (item >= 4000) {
    d.Human[item - 4000] = amount;
  } else if (item >= 3000) {
    d.Record[item - 3000] = amount;
  } else if (item >= 2000) {
    d.Item[item - 2000] = amount;
  } else {
    d.Material[item - 1000] = amount;
  }
}

// Landmark 2 at level 1 asks for 40 of item 2008, 2 of item 3004, 1 land and 2 power; exact
// amounts are enough, and one less of any of them is not. A stock of 1.99 counts as 1. Power is
// judged by what the step adds: landmark 1 going to level 2 needs 30 - 10 = 20 free, not 30.
const CostCase kCostCases[] = {
    {"exactly enough", 2, 1, {{2008, 40}, {3004, 2}}, 1, 2, true},
    {"first cost one short", 2, 1, {{2008, 39}, {3004, 2}}, 1, 2, false},
    {"second cost one short", 2, 1, {{2008, 40}, {3004, 1}}, 1, 2, false},
    {"stocks are floored", 2, 1, {{2008, 40}, {3004, 1.99}}, 1, 2, false},
    {"land one short", 2, 1, {{2008, 40}, {3004, 2}}, 0, 2, false},
    {"power one short", 2, 1, {{2008, 40}, {3004, 2}}, 1, 1, false},
    {"地下电网 needs no land", 11, 0, {{2002, 200}, {2006, 20}}, 0, 3, true},
    {"电解池 needs five land", 19, 0, {{2014, 30}, {2015, 30}}, 4, 20, false},
    {"数据中心 step 2 adds 20 power", 1, 1, {{3004, 50}, {3005, 50}}, 1, 20, true},
    {"数据中心 step 2 with 19 power", 1, 1, {{3004, 50}, {3005, 50}}, 1, 19, false},
    {"third cost short", 10, 1, {{3003, 20}, {3004, 20}, {3005, 19}}, 1, 1, false},
    {"all three costs", 10, 1, {{3003, 20}, {3004, 20}, {3005, 20}}, 1, 1, true},
};

TEST(LandmarkTable, CostOK) {
  for (const CostCase& c : kCostCases) {
    SCOPED_TRACE(c.what);
    GameData d;
    d.BuildLv[c.id] = c.level;
    for (const auto& [item, amount] : c.stock) Stock(d, item, amount);
    EXPECT_EQ(LandmarkCostOK(d, c.id, c.freeLand, c.freePower), c.ok);
  }
}

}  // namespace
}  // namespace facilities
