// What a formula gives a factory slot, the factory kinds and the formula IDs of each kind: the
// part of the formula table that the derived figures and the controllers hold, apart from the
// table itself so that a change to the rows rebuilds only what reads them.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace facilities {

// What one formula asks of a factory per cycle and gives back.
struct FormulaRow {
  std::string_view Name{};  // UTF-8
  int In1ID = 0;            // 0 = no input in this slot
  double In1Num = 0;
  int In2ID = 0;
  double In2Num = 0;
  int In3ID = 0;
  double In3Num = 0;
  int OutID = 0;
  int OutNum = 0;
  int Electric = 0;  // power drawn while running (before overclock)
  double Hard = 0;   // work one cycle needs

  constexpr bool operator==(const FormulaRow&) const = default;
};

// Equality to the last bit, for caches deciding whether a copy would change anything: doubles by
// their bits (a NaN equals itself, -0 differs from 0), names by identity (a name from the table
// is the same text object each time).
inline bool SameBits(double a, double b) {
  std::uint64_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}
constexpr bool SameName(std::string_view a, std::string_view b) {
  return a.data() == b.data() && a.size() == b.size();
}
inline bool SameRow(const FormulaRow& a, const FormulaRow& b) {
  return SameName(a.Name, b.Name) && a.In1ID == b.In1ID && a.In2ID == b.In2ID &&
         a.In3ID == b.In3ID && a.OutID == b.OutID && a.OutNum == b.OutNum &&
         a.Electric == b.Electric && SameBits(a.In1Num, b.In1Num) && SameBits(a.In2Num, b.In2Num) &&
         SameBits(a.In3Num, b.In3Num) && SameBits(a.Hard, b.Hard);
}

// The row of every ID outside the table (0 and negatives included).
inline constexpr FormulaRow kDefaultFormulaRow{.Name = "未命名", .OutNum = 1};

// Everything of the state that the rows 配方数据 gives depend on: which batch-stage gates hold,
// which landmark work applies and the crystal steps. Two states with equal inputs give every
// formula the same row, so rows cached under one still hold under the other.
struct FormulaInputs {
  std::array<std::uint64_t, 2> gates{};  // bit g: distinct stage gate g held; then landmark work
  // floor(record / 100) of each crystal work row (a NaN never compares equal: its rows are
  // checked every time).
  std::array<double, 4> crystalSteps{};

  bool operator==(const FormulaInputs&) const = default;
};

// Factory kinds; each runs the formulas of one family.
enum class FactoryKind : std::uint8_t { None, Refining, Machining, Computing, Ranch };

// The factory kinds in the order of every per-kind table.
inline constexpr int kFactoryKindCount = 4;
inline constexpr std::array<FactoryKind, kFactoryKindCount> kFactoryKindList = {
    FactoryKind::Refining, FactoryKind::Machining, FactoryKind::Computing, FactoryKind::Ranch};
// Position of a kind in kFactoryKindList; -1 for None.
constexpr int KindIndex(FactoryKind k) { return static_cast<int>(k) - 1; }

// First and last formula ID of a kind; {0, -1} for FactoryKind::None, so loops run zero times.
constexpr int FirstFormulaId(FactoryKind k) {
  switch (k) {
    case FactoryKind::Refining:
      return 1;
    case FactoryKind::Machining:
      return 1001;
    case FactoryKind::Computing:
      return 2001;
    case FactoryKind::Ranch:
      return 3001;
    case FactoryKind::None:
      break;
  }
  return 0;
}
constexpr int LastFormulaId(FactoryKind k) {
  switch (k) {
    case FactoryKind::Refining:
      return 23;
    case FactoryKind::Machining:
      return 1022;
    case FactoryKind::Computing:
      return 2011;
    case FactoryKind::Ranch:
      return 3012;
    case FactoryKind::None:
      break;
  }
  return -1;
}

// The factory kind whose formula list holds this ID; None for IDs outside the table.
constexpr FactoryKind FormulaKindOf(int id) {
  for (FactoryKind k : kFactoryKindList) {
    if (id >= FirstFormulaId(k) && id <= LastFormulaId(k)) return k;
  }
  return FactoryKind::None;
}

}  // namespace facilities
