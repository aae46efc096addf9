#include "rules/away_report.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "tables/item_catalog.h"

namespace core {
namespace {

// The double stocks, each with its copy in the snapshot and the base of its item IDs.
struct StockArray {
  DoubleArray GameData::*live;
  DoubleArray StockSnapshot::*kept;
  int base;
};
constexpr StockArray kArrays[] = {
    {&GameData::Raw, &StockSnapshot::Raw, 0},
    {&GameData::Material, &StockSnapshot::Material, kMaterialBase},
    {&GameData::Item, &StockSnapshot::Item, kItemBase},
    {&GameData::Record, &StockSnapshot::Record, kRecordBase},
    {&GameData::Human, &StockSnapshot::Human, kHumanBase},
};
// Indices 1..99 of each array are item IDs (the ranges of CategoryOf); an imported save may make
// an array shorter or longer, and only the indices both records hold are compared.
constexpr std::size_t kLastIndex = 99;

// a − b in 64 bits, wrapping as the game's counters do instead of overflowing.
int64_t WrapSub(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

void AddChange(int id, double before, double after, double change, std::vector<StockChange>& out) {
  // A NaN stock cannot be ordered and says nothing about the batch.
  if (before == after || std::isnan(change)) return;
  out.push_back({id, before, after, change});
}

}  // namespace

void TakeSnapshot(const GameData& d, StockSnapshot& into) {
  for (const StockArray& a : kArrays) into.*a.kept = d.*a.live;  // assignment keeps the capacity
  into.Bit = d.Bit;
  into.Yabou = d.Yabou;
  into.LeaveBuff = d.LeaveBuff;
  into.ADBuff = d.ADBuff;
}

void DiffStocks(const StockSnapshot& before, const GameData& after, std::vector<StockChange>& out) {
  out.clear();
  for (const StockArray& a : kArrays) {
    const DoubleArray& was = before.*a.kept;
    const DoubleArray& now = after.*a.live;
    const std::size_t end = std::min({was.size(), now.size(), kLastIndex + 1});
    for (std::size_t i = 1; i < end; ++i) {
      AddChange(a.base + static_cast<int>(i), was[i], now[i], now[i] - was[i], out);
    }
  }
  const auto currency = [&out](int id, int64_t was, int64_t now) {
    if (was == now) return;  // two counts may convert to the same double
    AddChange(id, static_cast<double>(was), static_cast<double>(now),
              static_cast<double>(WrapSub(now, was)), out);
  };
  currency(kBitId, before.Bit, after.Bit);
  currency(kYabouId, before.Yabou, after.Yabou);
  // Largest absolute amount first, not largest relative to the stock before: the list then reads
  // as its numbers fall, the player finds what matters most in amount at the top, and an item that
  // started at 0 (an infinite ratio) does not jump above everything. Losses follow the gains so
  // what was used up is seen apart from what was made.
  std::sort(out.begin(), out.end(), [](const StockChange& x, const StockChange& y) {
    const bool xGain = x.Change > 0;
    const bool yGain = y.Change > 0;
    if (xGain != yGain) return xGain;
    const double xSize = std::fabs(x.Change);
    const double ySize = std::fabs(y.Change);
    if (xSize != ySize) return xSize > ySize;
    return x.ID < y.ID;
  });
}

std::string_view ReportedName(int id) {
  if (id == kBitId) return "位元";
  if (id == kYabouId) return "野望";
  return RawName(id);
}

void FinishReport(const StockSnapshot& before, const GameData& after, AwayReport& report) {
  DiffStocks(before, after, report.Changes);
  report.Energy = WrapSub(after.LeaveBuff, before.LeaveBuff);
  report.BoostUsed = WrapSub(before.ADBuff, after.ADBuff);
}

}  // namespace core
