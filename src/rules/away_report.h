// What one batch of ticks (a time-away payout or a fast-forward) did: every stock that changed,
// the ticks run, the time energy banked or spent and the boost used up. Made from a snapshot of
// the record before the batch and the record after it, never by simulating the ticks again.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "state/game_data.h"

namespace core {

// Every stock a production step can change: the five double stock arrays and the two currencies,
// with the two time banks the batch reads.
struct StockSnapshot {
  DoubleArray Raw, Material, Item, Record, Human;
  int64_t Bit = 0, Yabou = 0;
  int64_t LeaveBuff = 0, ADBuff = 0;
};

// Copies the stocks into `into`, reusing its storage (a kept snapshot allocates once).
void TakeSnapshot(const GameData& d, StockSnapshot& into);

// One item whose stock changed over the batch.
struct StockChange {
  int ID = 0;  // item ID: raw 1.., material 1001.., ..., Bit 9998, Yabou 9999
  double Before = 0;
  double After = 0;
  double Change = 0;  // After − Before, exactly as the doubles subtract
};

// The items whose stock differs between the snapshot and the record, in the order the report
// lists them: gains first, largest first; then losses, largest first; equal amounts by item ID.
// A stock that is NaN before and after tells nothing and is left out.
void DiffStocks(const StockSnapshot& before, const GameData& after, std::vector<StockChange>& out);

// The name a report line shows: the catalogue's, and the currencies' own ("位元", "野望"), which
// the catalogue's name lookup leaves undefined.
std::string_view ReportedName(int id);

enum class AwayKind : uint8_t { kPayout, kFastForward };

struct AwayReport {
  AwayKind Kind = AwayKind::kPayout;
  int64_t Away = 0;       // seconds away (payouts only)
  int64_t Ticks = 0;      // production steps the batch ran
  int64_t Excess = 0;     // ticks of a payout beyond the batch, before the bank's cap
  int64_t Energy = 0;     // change of LeaveBuff: banked (> 0) or spent (< 0)
  int64_t BoostUsed = 0;  // ADBuff ticks the batch used up
  std::vector<StockChange> Changes;
};

// Fills the report's stock changes and time banks from the snapshot taken before the batch; Kind,
// Away, Ticks and Excess are the caller's.
void FinishReport(const StockSnapshot& before, const GameData& after, AwayReport& report);

}  // namespace core
