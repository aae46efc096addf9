// Which automatic copies of the save the save history keeps: one per age bucket (the last minute,
// ten minutes, hour, six hours, day and week), so that the kept ones stay spread over those ages
// however long the game runs. A pure decision over the entries' times, made at every save.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace core {

// The buckets' spans in seconds, youngest first.
inline constexpr std::array<int64_t, 6> kSaveRingAges = {60, 600, 3600, 21600, 86400, 604800};

struct SaveRingPlan {
  bool take = false;         // copy the save being made into the ring now
  std::vector<size_t> drop;  // indices (into the times given) of the entries to delete
};

// times: when each kept entry was taken (any order), now: the time of the save being made, both
// in seconds. Entry k (k-th youngest) holds bucket k: it is taken into the ring at the bucket
// below's span and handed up when it would outgrow its own before the next hand-over, so in
// steady play entry k's age stays within its span and above nine tenths of the span below. A save
// is taken only when the youngest entry is a minute old, so nothing is written between those. An
// entry stamped after now (the clock was set back) counts as new.
SaveRingPlan PlanSaveRing(std::span<const int64_t> times, int64_t now);

}  // namespace core
