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
constexpr FigureSeries kFigures[] = {
    {"ElectricPower", "耗电", &MainFigures::ElectricPower},
    {"ElectricMax", "供电", &MainFigures::ElectricMax},
    {"Land", "占地", &MainFigures::Land},
    {"LandMax", "可用土地", &MainFigures::LandMax},
};

// The item series: a prefix before the item ID, its legend, and the column within the item's pair.
struct ItemSeries {
  std::string_view prefix;
  std::string_view label;
  int offset;
};
constexpr ItemSeries kItemSeries[] = {
    {"stock:", "库存", 0},
    {"rate:", "净产量/秒", 1},
};

// A stock beyond float's range saturates (a plain conversion would be undefined), NaN stays.
float ToFloat(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (v > kMax) return std::numeric_limits<float>::infinity();
  if (v < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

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

int StatHistory::Columns() { return kFigureColumns + 2 * static_cast<int>(ItemIds().size()); }

StatHistory::StatHistory()
    : rows_(static_cast<size_t>(kCapacity) * static_cast<size_t>(Columns())),
      lastStock_(ItemIds().size()) {
  static_assert(std::size(kFigures) == kFigureColumns);
  for (int id : ItemIds()) stockRef_.push_back(StockRefOf(id));
}

void StatHistory::Sample(const GameData& d, const MainFigures& m) {
  float* row = rows_.data() + static_cast<size_t>(head_) * static_cast<size_t>(Columns());
  for (const FigureSeries& f : kFigures) *row++ = static_cast<float>(m.*f.field);
  const bool hasPrevious = size_ > 0;
  for (size_t i = 0; i < stockRef_.size(); ++i) {
    const StockRef& ref = stockRef_[i];
    const DoubleArray& stock = d.*ref.Array;
    // An imported save may carry shorter stock arrays: what it lacks reads as 0, as everywhere.
    const size_t index = static_cast<size_t>(ref.Index);
    const double have = index < stock.size() ? stock[index] : 0;
    *row++ = ToFloat(have);
    // The change in full precision: float stocks of millions cannot show a change of 0.5.
    *row++ = hasPrevious ? ToFloat(have - lastStock_[i]) : std::numeric_limits<float>::quiet_NaN();
    lastStock_[i] = have;
  }
  head_ = head_ + 1 == kCapacity ? 0 : head_ + 1;
  if (size_ < kCapacity) ++size_;
  ++taken_;
}

void StatHistory::Clear() {
  head_ = 0;
  size_ = 0;
}

std::optional<StatHistory::Series> StatHistory::Find(std::string_view name) {
  for (size_t c = 0; c < std::size(kFigures); ++c) {
    if (kFigures[c].name == name) return Series{static_cast<int>(c)};
  }
  for (const ItemSeries& s : kItemSeries) {
    if (!name.starts_with(s.prefix)) continue;
    const std::string_view digits = name.substr(s.prefix.size());
    int id = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return {};
    const std::vector<int>& ids = ItemIds();
    const auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end()) return {};
    return Series{kFigureColumns + 2 * static_cast<int>(it - ids.begin()) + s.offset};
  }
  return {};
}

std::string StatHistory::Label(std::string_view name) {
  for (const FigureSeries& f : kFigures) {
    if (f.name == name) return std::string(f.label);
  }
  for (const ItemSeries& s : kItemSeries) {
    if (name.starts_with(s.prefix)) return std::string(s.label);
  }
  return std::string(name);
}

void StatHistory::Read(Series s, int count, std::vector<float>& out) const {
  out.clear();
  if (s.column < 0 || s.column >= Columns()) return;
  const int n = std::clamp(count, 0, size_);
  out.reserve(static_cast<size_t>(n));
  const size_t columns = static_cast<size_t>(Columns());
  for (int k = n; k >= 1; --k) {
    const int row = (head_ - k + kCapacity) % kCapacity;
    out.push_back(rows_[static_cast<size_t>(row) * columns + static_cast<size_t>(s.column)]);
  }
}

float StatHistory::Last(Series s) const {
  if (size_ == 0 || s.column < 0 || s.column >= Columns()) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  const int row = (head_ - 1 + kCapacity) % kCapacity;
  return rows_[static_cast<size_t>(row) * static_cast<size_t>(Columns()) +
               static_cast<size_t>(s.column)];
}

}  // namespace core
