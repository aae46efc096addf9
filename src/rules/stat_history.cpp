/*
 * Turns figures and item stocks into rows of a ring and hands them back as named series. The
 * constructor groups the item list into runs of neighbouring stock indices, which Sample copies in
 * behind the figures. Find turns a name into a column, and Read and Last fetch that column through
 * At and Row. Rates are not stored but subtracted from two neighbouring rows on reading. The order
 * of kFigures and ItemIds fixes the columns for writing and reading alike.
 */
#include "rules/stat_history.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>

namespace core {
namespace {

// The figure series, by column: name and legend.
struct FigureSeries {
  std::string_view name;
  std::string_view label;
  int MainFigures::*field;
};
// A position here is the column number in both Sample and Find, so the two stay in step when
// entries move.
constexpr FigureSeries kFigures[] = {
    {"ElectricPower", "耗电", &MainFigures::ElectricPower},
    {"ElectricMax", "供电", &MainFigures::ElectricMax},
    {"Land", "占地", &MainFigures::Land},
    {"LandMax", "可用土地", &MainFigures::LandMax},
};

// The item series: a prefix before the item ID, its legend, and whether it is the change.
struct ItemSeries {
  std::string_view prefix;
  std::string_view label;
  bool rate;
};
constexpr ItemSeries kItemSeries[] = {
    {"stock:", "库存", false},
    {"rate:", "净产量/秒", true},
};

// A value beyond float's range saturates at its largest (a plain conversion would be undefined);
// NaN stays NaN.
float ToFloat(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(std::clamp(v, -kMax, kMax));
}

// An item's position in this list plus kFigureColumns is its column: the sixth ID (position 5)
// sits in column 9.
std::vector<int> MakeItemIds() {
  std::vector<int> ids;
  for (const RawRow& r : RawTable()) ids.push_back(r.ID);
  for (auto table : {MaterialTable(), ItemTable(), RecordTable(), HumanTable()}) {
    for (const CatalogRow& r : table) ids.push_back(r.ID);
  }
  return ids;
}

}  // namespace

const std::vector<int>& StatHistory::ItemIds() {
  static const std::vector<int> ids = MakeItemIds();
  return ids;
}

int StatHistory::Columns() { return kFigureColumns + static_cast<int>(ItemIds().size()); }

StatHistory::StatHistory()
    : rows_(static_cast<size_t>(kCapacity) * static_cast<size_t>(Columns())) {
  static_assert(std::size(kFigures) == kFigureColumns);
  const std::vector<int>& ids = ItemIds();
  for (size_t i = 0; i < ids.size(); ++i) {
    const StockRef ref = StockRefOf(ids[i]);
    // An item extends the last run only when it is in the same array at the very next index.
    // Indices 3, 4, 5 make one run with count 3; a jump to 7 starts another, whose column still
    // follows the item's list position.
    StockRun* run = runs_.empty() ? nullptr : &runs_.back();
    if (run != nullptr && run->array == ref.Array && run->first + run->count == ref.Index) {
      ++run->count;
    } else {
      runs_.push_back({ref.Array, ref.Index, 1, kFigureColumns + static_cast<int>(i)});
    }
  }
}

void StatHistory::Sample(const GameData& d, const MainFigures& m) {
  double* row = rows_.data() + static_cast<size_t>(head_) * static_cast<size_t>(Columns());
  for (size_t c = 0; c < std::size(kFigures); ++c) row[c] = m.*kFigures[c].field;
  for (const StockRun& run : runs_) {
    const DoubleArray& stock = d.*run.array;
    const size_t first = static_cast<size_t>(run.first);
    const size_t count = static_cast<size_t>(run.count);
    // An imported save may carry shorter stock arrays: what it lacks reads as 0, as everywhere.
    const size_t held = stock.size() > first ? std::min(count, stock.size() - first) : 0;
    double* out = row + run.column;
    if (held > 0) std::copy_n(stock.data() + first, held, out);
    // The rest must be zeroed because the row may still hold an older sample once the ring has
    // wrapped.
    std::fill(out + held, out + count, 0.0);
  }
  noRate_[static_cast<size_t>(head_)] = breakPending_ ? 1 : 0;
  breakPending_ = false;
  head_ = head_ + 1 == kCapacity ? 0 : head_ + 1;
  if (size_ < kCapacity) ++size_;
  ++taken_;
}

// Old rows stay in place, since size_ keeps readers away from them. taken_ is left alone, so it
// never runs backwards.
void StatHistory::Clear() {
  head_ = 0;
  size_ = 0;
  breakPending_ = false;
}

int StatHistory::Row(int back) const {
  // The remainder can be negative, hence the added kCapacity: with head_ 0 and back 0, -1 becomes
  // row 3599.
  return ((head_ - 1 - back) % kCapacity + kCapacity) % kCapacity;
}

double StatHistory::At(int back, int column) const {
  return rows_[static_cast<size_t>(Row(back)) * static_cast<size_t>(Columns()) +
               static_cast<size_t>(column)];
}

std::optional<StatHistory::Series> StatHistory::Find(std::string_view name) {
  for (size_t c = 0; c < std::size(kFigures); ++c) {
    if (kFigures[c].name == name) return Series{static_cast<int>(c), false};
  }
  for (const ItemSeries& s : kItemSeries) {
    if (!name.starts_with(s.prefix)) continue;
    const std::string_view digits = name.substr(s.prefix.size());
    int id = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // The whole rest of the name must be a number, so "stock:12x" finds nothing.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return {};
    const std::vector<int>& ids = ItemIds();
    const auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end()) return {};
    return Series{kFigureColumns + static_cast<int>(it - ids.begin()), s.rate};
  }
  return {};
}

std::string StatHistory::Label(std::string_view name) {
  for (const FigureSeries& f : kFigures) {
    if (f.name == name) return std::string(f.label);
  }
  for (const ItemSeries& s : kItemSeries) {
    // The prefix alone decides here; the item ID is not checked as it is in Find.
    if (name.starts_with(s.prefix)) return std::string(s.label);
  }
  return std::string(name);
}

void StatHistory::Read(Series s, int count, std::vector<float>& out) const {
  out.clear();
  if (s.column < 0 || s.column >= Columns()) return;
  const int n = std::clamp(count, 0, size_);
  out.reserve(static_cast<size_t>(n));
  for (int back = n - 1; back >= 0; --back) {
    if (!s.rate) {
      // Without the size check, the oldest sample of a full ring would be compared with the
      // newest, as 3600 rows back wraps round to the same row.
      out.push_back(ToFloat(At(back, s.column)));
    } else if (back + 1 < size_ && noRate_[static_cast<size_t>(Row(back))] == 0) {
      out.push_back(ToFloat(At(back, s.column) - At(back + 1, s.column)));
    } else {
      out.push_back(std::numeric_limits<float>::quiet_NaN());  // no second before it
    }
  }
}

float StatHistory::Last(Series s) const {
  if (size_ == 0 || s.column < 0 || s.column >= Columns()) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  if (!s.rate) return ToFloat(At(0, s.column));
  // Same rule as in Read: two samples held and no break before the newest.
  return size_ > 1 && noRate_[static_cast<size_t>(Row(0))] == 0
             ? ToFloat(At(0, s.column) - At(1, s.column))
             : std::numeric_limits<float>::quiet_NaN();
}

}  // namespace core
