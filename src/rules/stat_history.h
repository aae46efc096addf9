// The last hour of the running game for the charts: one sample per game second of every catalogue
// item's stock and net change, and of power drawn and supplied, land used and available. A fixed
// ring made once; never saved, and no part of the save text.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/main_figures.h"
#include "state/game_data.h"
#include "tables/item_catalog.h"

namespace core {

class StatHistory {
 public:
  // One hour of game seconds.
  static constexpr int kCapacity = 3600;

  // A series by name: "ElectricPower", "ElectricMax", "Land", "LandMax" (the figures of the same
  // names), "stock:<item ID>" (the stock) and "rate:<item ID>" (its change over the second before
  // each sample, so the first sample after a clear has none).
  struct Series {
    int column = -1;
  };

  StatHistory();

  // Appends one sample of every series, dropping the oldest when the ring is full. Allocates
  // nothing.
  void Sample(const GameData& d, const MainFigures& m);
  // Forgets every sample (the next one starts a new history without a rate).
  void Clear();
  // Samples held, 0..kCapacity.
  int Size() const { return size_; }
  // Samples taken since construction (counts past kCapacity; renderers redraw when it moves).
  int64_t Taken() const { return taken_; }

  // The series of a name, or nothing for a name that names none.
  static std::optional<Series> Find(std::string_view name);
  // The Chinese legend of a series ("库存", "净产量/秒", "耗电", ...).
  static std::string Label(std::string_view name);
  // The newest min(count, Size()) samples of a series, oldest first; a missing rate is NaN.
  void Read(Series s, int count, std::vector<float>& out) const;
  // The newest sample, NaN when there is none.
  float Last(Series s) const;

  // Every item ID with a stock series, in catalogue order.
  static const std::vector<int>& ItemIds();

 private:
  // Columns of one sample row: the four figures, then per item its stock and its rate.
  static constexpr int kFigureColumns = 4;
  static int Columns();

  std::vector<float> rows_;         // kCapacity rows of Columns() floats, a ring
  std::vector<double> lastStock_;   // each item's stock at the previous sample, in full precision
  std::vector<StockRef> stockRef_;  // each item's stock, resolved once
  int head_ = 0;                    // the row the next sample writes
  int size_ = 0;
  int64_t taken_ = 0;
};

}  // namespace core
