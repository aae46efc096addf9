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
  // each sample, so the oldest sample held, or the first after a clear, has none).
  struct Series {
    int column = -1;    // of a sample row
    bool rate = false;  // the change from the previous sample rather than the value
  };

  StatHistory();

  // Appends one sample of every series, dropping the oldest when the ring is full. Allocates
  // nothing.
  void Sample(const GameData& d, const MainFigures& m);
  // Forgets every sample (the next one starts a new history without a rate).
  void Clear();
  // The next sample has no rate: what happened since the last one was more than a second of play
  // (a time-away batch), and a chart of the rate shows a gap rather than the batch as one second.
  void BreakRate() { breakPending_ = true; }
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
  // Columns of one sample row: the four figures, then every item's stock. Rows hold doubles, so a
  // rate read from two of them is exact (float stocks of millions could not show a change of 0.5).
  static constexpr int kFigureColumns = 4;
  static int Columns();
  // The items of one stock array: consecutive indices, so a sample copies them in one go.
  struct StockRun {
    DoubleArray GameData::*array;
    int first;   // stock index of the run's first item
    int count;   // items in the run
    int column;  // the first item's column
  };
  // The value of a column in the row `back` samples before the newest (0 = the newest).
  double At(int back, int column) const;

  // The ring row `back` samples before the newest.
  int Row(int back) const;

  std::vector<double> rows_;  // kCapacity rows of Columns() values, a ring
  std::vector<uint8_t> noRate_ = std::vector<uint8_t>(kCapacity);  // per row: 1 after a break
  bool breakPending_ = false;
  std::vector<StockRun> runs_;
  int head_ = 0;  // the row the next sample writes
  int size_ = 0;
  int64_t taken_ = 0;
};

}  // namespace core
