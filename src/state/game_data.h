// The one persistent record of a game. Its public fields, in declaration order, are the save text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace core {

using IntArray = std::vector<int32_t>;
using DoubleArray = std::vector<double>;

// Names one state of what the production plan is made from: the factory kinds' slot levels and
// formulas, the plants' levels and modes, and the length and place of every array. Whoever writes
// one of those in place calls Changed(). A record made, copied or assigned takes a new value, so
// two records never share one and a plan is never kept for a record it was not made from. Not
// part of the record's value.
class ShapeMark {
 public:
  ShapeMark() : value_(Next()) {}
  ShapeMark(const ShapeMark&) : value_(Next()) {}
  ShapeMark& operator=(const ShapeMark&) {
    value_ = Next();
    return *this;
  }
  void Changed() { value_ = Next(); }
  uint64_t Value() const { return value_; }
  bool operator==(const ShapeMark&) const { return true; }

 private:
  static uint64_t Next() {
    static uint64_t last = 0;
    return ++last;
  }
  uint64_t value_;
};

struct GameData {
  // [SECTION] Item stocks (index = item ID minus its category base)
  DoubleArray Raw = DoubleArray(100);
  DoubleArray Material = DoubleArray(100);
  DoubleArray Item = DoubleArray(100);
  DoubleArray Record = DoubleArray(100);
  DoubleArray Human = DoubleArray(100);
  DoubleArray RecordMax = DoubleArray(100);
  // [SECTION] Facility slots (index = slot 1..25)
  IntArray CollectLv = IntArray(100);
  IntArray RefiningLv = IntArray(100);
  IntArray MachiningLv = IntArray(100);
  IntArray ComputerLv = IntArray(100);
  IntArray ElectricLv = IntArray(100);
  IntArray CollectTG = IntArray(100);
  IntArray RefiningTG = IntArray(100);
  IntArray MachiningTG = IntArray(100);
  IntArray ComputerTG = IntArray(100);
  IntArray ElectricTG = IntArray(100);
  IntArray FieldLv = IntArray(100);
  IntArray FieldTG = IntArray(100);
  // [SECTION] Science levels
  IntArray ScienceSi = IntArray(100);
  IntArray ScienceSi1 = IntArray(100);
  IntArray ScienceYabou = IntArray(100);
  IntArray ScienceBit = IntArray(100);
  IntArray ScienceHuman = IntArray(100);
  // [SECTION] Programs, landmarks and truths
  IntArray ExeLvMax = IntArray(50);
  IntArray ExeLvUse = IntArray(50);
  IntArray BuildLv = IntArray(100);
  IntArray TruthCollect = IntArray(10);
  IntArray TruthRefining = IntArray(10);
  IntArray TruthMachining = IntArray(10);
  IntArray TruthComputer = IntArray(10);
  IntArray TruthField = IntArray(10);
  IntArray TruthEx = IntArray(50);
  // [SECTION] Running cycles
  DoubleArray RefiningProgress = DoubleArray(100);
  DoubleArray MachiningProgress = DoubleArray(100);
  DoubleArray ComputerProgress = DoubleArray(100);
  DoubleArray ElectricProgress = DoubleArray(100);
  DoubleArray FieldProgress = DoubleArray(100);
  DoubleArray AutoSet = DoubleArray(21);
  DoubleArray AutoSetScience = DoubleArray(10);
  // [SECTION] Scalars
  int32_t Round = 1;
  int32_t TimeBug = 0;
  int64_t Yabou = 0;
  int64_t Bit = 0;
  int64_t PlayTime = 0;
  int64_t RoundTime = 0;
  int64_t LeaveTime = 0;
  int64_t LeaveBuff = 0;
  int64_t ADBuff = 0;
  int64_t ADAll = 0;
  int64_t ADCD1 = 0;
  int64_t ADCD2 = 0;
  int64_t ADRound = 0;
  std::string DateYMD;
  std::string UserName;
  std::string CloudDateYMD;
  int32_t ADTimes = 0;
  int32_t GameStage = 0;
  int32_t VSCode = 0;
  int32_t CloudSave = 0;
  int32_t Set1 = 0;
  int32_t Set2 = 0;
  int32_t Set3 = 1;
  bool ADAllow = false;

  // Not saved (see ShapeMark); ResetVariables marks a change, a loaded save replaces the record.
  ShapeMark shape;

  // Clears every field in place: arrays keep their length and read 0, numbers 0 (Round and Set3
  // too), strings empty.
  void ResetVariables();

  bool operator==(const GameData&) const = default;
};

// Visits every public field in declaration order as f(name, field&). The save text, the script
// runner and ResetVariables all walk this one list, so a field is described exactly once.
template <class Data, class F>
void VisitFields(Data& d, F&& f) {
  f("Raw", d.Raw);
  f("Material", d.Material);
  f("Item", d.Item);
  f("Record", d.Record);
  f("Human", d.Human);
  f("RecordMax", d.RecordMax);
  f("CollectLv", d.CollectLv);
  f("RefiningLv", d.RefiningLv);
  f("MachiningLv", d.MachiningLv);
  f("ComputerLv", d.ComputerLv);
  f("ElectricLv", d.ElectricLv);
  f("CollectTG", d.CollectTG);
  f("RefiningTG", d.RefiningTG);
  f("MachiningTG", d.MachiningTG);
  f("ComputerTG", d.ComputerTG);
  f("ElectricTG", d.ElectricTG);
  f("FieldLv", d.FieldLv);
  f("FieldTG", d.FieldTG);
  f("ScienceSi", d.ScienceSi);
  f("ScienceSi1", d.ScienceSi1);
  f("ScienceYabou", d.ScienceYabou);
  f("ScienceBit", d.ScienceBit);
  f("ScienceHuman", d.ScienceHuman);
  f("ExeLvMax", d.ExeLvMax);
  f("ExeLvUse", d.ExeLvUse);
  f("BuildLv", d.BuildLv);
  f("TruthCollect", d.TruthCollect);
  f("TruthRefining", d.TruthRefining);
  f("TruthMachining", d.TruthMachining);
  f("TruthComputer", d.TruthComputer);
  f("TruthField", d.TruthField);
  f("TruthEx", d.TruthEx);
  f("RefiningProgress", d.RefiningProgress);
  f("MachiningProgress", d.MachiningProgress);
  f("ComputerProgress", d.ComputerProgress);
  f("ElectricProgress", d.ElectricProgress);
  f("FieldProgress", d.FieldProgress);
  f("AutoSet", d.AutoSet);
  f("AutoSetScience", d.AutoSetScience);
  f("Round", d.Round);
  f("TimeBug", d.TimeBug);
  f("Yabou", d.Yabou);
  f("Bit", d.Bit);
  f("PlayTime", d.PlayTime);
  f("RoundTime", d.RoundTime);
  f("LeaveTime", d.LeaveTime);
  f("LeaveBuff", d.LeaveBuff);
  f("ADBuff", d.ADBuff);
  f("ADAll", d.ADAll);
  f("ADCD1", d.ADCD1);
  f("ADCD2", d.ADCD2);
  f("ADRound", d.ADRound);
  f("DateYMD", d.DateYMD);
  f("UserName", d.UserName);
  f("CloudDateYMD", d.CloudDateYMD);
  f("ADTimes", d.ADTimes);
  f("GameStage", d.GameStage);
  f("VSCode", d.VSCode);
  f("CloudSave", d.CloudSave);
  f("Set1", d.Set1);
  f("Set2", d.Set2);
  f("Set3", d.Set3);
  f("ADAllow", d.ADAllow);
}

// An array entry, 0 past its end or before its start (levels read by ID from the tables).
template <class T>
T At(const std::vector<T>& a, int i) {
  return i >= 0 && static_cast<size_t>(i) < a.size() ? a[static_cast<size_t>(i)] : T{};
}

// 32-bit arithmetic as the record's integers have it: wrapping, never undefined.
inline int32_t Mul32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t Add32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t Sub32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
// Saved 64-bit counts, clocks and tick banks: a sum or difference stops at the type's ends
// instead of overflowing.
inline int64_t SatAdd64(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}
inline int64_t SatSub64(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? INT64_MAX : INT64_MIN;
  return r;
}

// Number of fields VisitFields walks.
inline constexpr int kGameDataFieldCount = 63;

}  // namespace core
