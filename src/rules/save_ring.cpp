#include "rules/save_ring.h"

#include <algorithm>
#include <numeric>

namespace core {

namespace {

// Whether entry k, at this age, gives way to the one handed up from bucket k - 1: it would outgrow
// its span before the next hand-over, which comes about one span of the bucket below later.
bool Due(size_t k, int64_t age) {
  if (k == 0) return age >= kSaveRingAges[0];
  const int64_t below = kSaveRingAges[k - 1] - (k >= 2 ? kSaveRingAges[k - 2] : 0);
  return age + below > kSaveRingAges[k];
}

}  // namespace

SaveRingPlan PlanSaveRing(std::span<const int64_t> times, int64_t now) {
  SaveRingPlan plan;
  // Youngest first: position k is bucket k.
  std::vector<size_t> order(times.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return times[a] > times[b]; });
  const auto age = [&](size_t k) { return std::max<int64_t>(0, now - times[order[k]]); };
  // More entries than buckets (put there by hand): the oldest go.
  for (size_t k = kSaveRingAges.size(); k < order.size(); ++k) plan.drop.push_back(order[k]);
  const size_t kept = std::min(order.size(), kSaveRingAges.size());
  if (kept > 0 && !Due(0, age(0))) return plan;
  plan.take = true;
  // The new copy becomes bucket 0; each displaced entry moves up while the bucket above it is due,
  // and the first one that finds its bucket above not due (or no bucket left) is deleted.
  if (kept == 0) return plan;
  size_t carry = 0;
  for (size_t k = 1;; ++k) {
    if (k == kSaveRingAges.size()) {
      plan.drop.push_back(order[carry]);
      break;
    }
    if (k >= kept) break;  // an empty bucket takes it
    if (!Due(k, age(k))) {
      plan.drop.push_back(order[carry]);
      break;
    }
    carry = k;
  }
  return plan;
}

}  // namespace core
