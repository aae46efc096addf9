/*
 * Builds the run's reward in a fixed order while writing each step's line of text. Whole-number
 * terms from records, levels and extras add up first, then the percentage bonus acts on their sum.
 * The fixed first-round value replaces that result, and the two blocking checks come last so that
 * they override everything before them.
 */
#include "rules/yabou_price.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tables/item_catalog.h"

namespace progression {
namespace {

using core::Add32;
using core::At;

// Sum of every entry in 32-bit arithmetic that wraps instead of overflowing.
int32_t Sum32(const core::IntArray& a) {
  uint32_t s = 0;
  for (int32_t v : a) s += static_cast<uint32_t>(v);
  return static_cast<int32_t>(s);
}

}  // namespace

int64_t RecordYabou(double x) {
  const double v = std::floor(std::log(x) / std::log(10.0));
  // The negated comparison catches both minus infinity (x is 0) and NaN (x is negative), neither
  // of which could be cast to an integer.
  if (!(v > -1e18)) return 0;  // not a number
  if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(v);
}

RunYabou ComputeRunYabou(const core::GameData& d, const AmountText& showNum) {
  RunYabou r;
  std::string& t = r.text;
  int64_t& y = r.yabou;
  t = "数据总产量\n";
  for (int k = 1; k <= 7; ++k) {
    const double x = At(d.RecordMax, k);
    if (x < 1) continue;
    if (x >= 10) y += RecordYabou(x);
    t += std::string(core::RecordName(k)) + " " + showNum(x) + "\n";
  }

  int32_t s = Add32(Sum32(d.ScienceSi), Sum32(d.ScienceSi1));
  t += "硅基科技 " + std::to_string(s) + "\n";
  if (d.GameStage > 12) {
    const int32_t h = Sum32(d.ScienceHuman);
    t += "二足兽科技 " + std::to_string(h) + "\n";
    s = Add32(s, h);
  }
  if (d.GameStage > 11) {
    const int32_t b = Sum32(d.BuildLv);
    t += "地标 " + std::to_string(b) + "\n";
    s = Add32(s, Add32(b, b));
  }
  // Whole division drops the rest: a level total of 59 adds 2.
  y += s / 20;

  int64_t o = 0;
  if (At(d.ScienceSi, 53) > 0) o += 1;
  if (At(d.ScienceSi, 58) >= 2) o += 1;
  o += At(d.BuildLv, 0);
  y += o;
  if (o > 0) t += "其他 +" + std::to_string(o) + "\n";

  if (d.ADRound > 0) {
    const int64_t p = std::min<int64_t>(d.ADRound, 5) * 5;
    // Multiplied before dividing to keep precision: ADRound 3 gives p = 15, so y = 50 earns 750 /
    // 100 = 7.
    const int64_t bonus = p * y / 100;
    y += bonus;
    t += "广告加成 +" + std::to_string(bonus) + "(" + std::to_string(p) + "%)\n";
  }
  if (d.Round == 1) {
    y = 5;
    t += "首次重启固定获得5野望\n";
  }
  if (d.LeaveBuff < 0) {
    y = 0;
    t += "超时空能量低于0，无法获得野望\n";
  }
  if (At(d.ScienceSi, 27) <= 0) y = 0;
  return r;
}

}  // namespace progression
