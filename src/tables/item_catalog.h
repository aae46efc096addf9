// The item catalogue: one integer ID for everything the game counts, with the names, the extra
// collector power of each raw material, the unlock rule that decides when an item is listed, and
// the stock behind each ID. Pure functions over GameData; the stock panel lives elsewhere.
//
// [SECTION] ID scheme and categories
// [SECTION] Rows
// [SECTION] Lookups
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "state/game_data.h"

namespace core {

// [SECTION] ID scheme and categories

// Category bases: the index into a stock array is the ID minus its base.
inline constexpr int kMaterialBase = 1000;
inline constexpr int kItemBase = 2000;
inline constexpr int kRecordBase = 3000;
inline constexpr int kHumanBase = 4000;
inline constexpr int kBitId = 9998;
inline constexpr int kYabouId = 9999;

// The highest stock index each table holds: its last ID minus the category base (records end
// with the crystals 80 and 81).
inline constexpr int kLastRaw = 13;
inline constexpr int kLastMaterial = 22;
inline constexpr int kLastItem = 22;
inline constexpr int kLastRecord = 81;
inline constexpr int kLastHuman = 12;

// Items the rules name in code rather than through a table row.
namespace item {
inline constexpr int k线缆 = 2002;
inline constexpr int k发动机 = 2005;
inline constexpr int k推进器 = 2011;
inline constexpr int k子机 = 2018;
inline constexpr int k燃气 = 2007;
inline constexpr int k燃油 = 2010;
inline constexpr int k浓缩铀 = 2013;
inline constexpr int k混合燃料 = 2017;
inline constexpr int k聚变燃料 = 2022;
}  // namespace item

// The name every lookup gives an ID or index outside its table.
inline constexpr std::string_view kUndefinedName = "未定义";

// What an ID counts. kRaw..kHuman carry the stock panel's filter numbers 1..5.
enum class ItemCategory : int8_t {
  kNone = 0,
  kRaw = 1,
  kMaterial = 2,
  kItem = 3,
  kRecord = 4,
  kHuman = 5,
  kBit = 6,
  kYabou = 7,
};

// The category whose stock an ID reads: 1..99 raw, 1001..1099 material, 2001..2099 item,
// 3001..3099 record, 4001..4099 ranch good, 9998 Bit, 9999 Yabou, anything else kNone. These are
// the ranges of the stock lookup; the tables hold only some of these IDs.
ItemCategory CategoryOf(int id);

// [SECTION] Rows

// Which level an unlock term reads.
enum class UnlockSource : uint8_t {
  kUnused,     // the term never holds
  kAlways,     // the term always holds
  kScience,    // the science of ID Index (the science gates' IDs)
  kRound,      // Round
  kGameStage,  // GameStage
};

// One term of an unlock rule: the value read from Source must be at least AtLeast.
struct UnlockTerm {
  UnlockSource Source = UnlockSource::kUnused;
  int Index = 0;
  int AtLeast = 1;
};

// An item is unlocked when either term holds; with both terms unused it never is, and is listed
// only once its stock is non-zero.
struct UnlockRule {
  UnlockTerm First;
  UnlockTerm Second;
};

// A raw material.
struct RawRow {
  int ID;
  std::string_view Name;
  int RawUseE;  // power a collector on this raw draws on top of the planet's own
  UnlockRule Unlock;
};

// A material, item, record or ranch good.
struct CatalogRow {
  int ID;
  std::string_view Name;
  UnlockRule Unlock;
};

// The tables in catalogue order, which is also the order of the counter rows: records 1..7 come
// before the crystals 80 and 81.
std::span<const RawRow> RawTable();
std::span<const CatalogRow> MaterialTable();
std::span<const CatalogRow> ItemTable();
std::span<const CatalogRow> RecordTable();
std::span<const CatalogRow> HumanTable();

// Whether a rule holds for the given record.
bool UnlockHolds(const GameData& d, const UnlockRule& rule);

// [SECTION] Lookups

// Name of any item ID: 1..13 from the raw table; 1000..1099, 2000..2099, 3000..3099 and
// 4000..4099 by the category's name function of (ID − base); anything else, Bit and Yabou
// included, "未定义".
std::string_view RawName(int id);
// Material 1..22, else "未定义".
std::string_view MaterialName(int index);
// Item 1..22, else "未定义".
std::string_view ItemName(int index);
// Record 1..7, 80, 81, else "未定义".
std::string_view RecordName(int index);
// Ranch good 1..12, else "未定义".
std::string_view HumanName(int index);

// Extra collector power of raw 1..13, else 0.
int RawUseE(int id);

// Whether the item is listed whatever its stock; false for every ID outside the tables.
bool 解锁判定(const GameData& d, int id);

// The stock rounded down, the figure every purchase is checked against: the floor of the double
// stock for the ID ranges of CategoryOf, Bit and Yabou as they are, 0 for any other ID.
double HaveItemNum(const GameData& d, int id);

// A price of up to three items, as the science, program and landmark rows give it; item 0 in the
// second or third line means none.
struct ItemPrice {
  std::array<int, 3> Item{};
  std::array<double, 3> Amount{};
};
// Whether line k (0..2) of a price is covered: a real item whose stock, rounded down, holds the
// amount plus the reserve; or, for lines 2 and 3, no item at all.
bool PriceLineMet(const GameData& d, const ItemPrice& p, int k, double reserve = 0);
// Whether every line is covered (a price without a first item never is).
bool PriceCovered(const GameData& d, const ItemPrice& p, double reserve = 0);

// The stock array and index an ID reads; Array is null when the ID has no double stock (Bit, Yabou
// and IDs outside the ranges of CategoryOf).
struct StockRef {
  DoubleArray GameData::*Array = nullptr;
  int Index = 0;
};
StockRef StockRefOf(int id);
// The double a reference reads, or nullptr (no double stock, or past an array's end).
template <class Data>
auto StockPtr(Data& d, const StockRef& ref) -> decltype(d.Raw.data()) {
  if (ref.Array == nullptr) return nullptr;
  auto& stock = d.*ref.Array;
  if (static_cast<std::size_t>(ref.Index) >= stock.size()) return nullptr;
  return stock.data() + ref.Index;
}

// The double stock behind an ID (the ID ranges of CategoryOf), or nullptr. Bit and Yabou are
// 64-bit integers, not double stocks: 9998 and 9999 give nullptr and callers use GameData::Bit and
// GameData::Yabou directly. An index beyond a stock array that an imported save made shorter also
// gives nullptr.
double* StockPtr(GameData& d, int id);
const double* StockPtr(const GameData& d, int id);

}  // namespace core
