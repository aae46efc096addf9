// Second half of the rate computation: power, shortage, fuel period, land and bits.
#include <array>
#include <cmath>
#include <cstdint>

#include "rules/rate_computation.h"
#include "tables/landmark_table.h"

namespace core {
namespace {

// The figures are 32-bit sums of saved levels: they wrap like the record's integers.
template <size_t N>
int Sum(const std::array<int, N>& a) {
  int s = 0;
  for (int v : a) s = Add32(s, v);
  return s;
}

int AddIfLevel(int v, int level) { return level >= 1 ? Add32(v, level) : v; }

struct LevelRef {
  IntArray GameData::*array;
  int index;
};

// The land capacity list: each of these levels, once at least 1, adds its level to the base 10
// (sciences, 地下电网 and 光纤网络, the truth 维度空间).
constexpr LevelRef kLandCapacity[] = {
    {&GameData::ScienceSi, 7},   {&GameData::ScienceSi, 22},    {&GameData::ScienceSi, 28},
    {&GameData::ScienceSi, 41},  {&GameData::ScienceSi, 49},    {&GameData::ScienceYabou, 11},
    {&GameData::ScienceSi, 60},  {&GameData::ScienceSi, 61},    {&GameData::ScienceBit, 8},
    {&GameData::BuildLv, 11},    {&GameData::BuildLv, 18},      {&GameData::ScienceSi, 80},
    {&GameData::ScienceSi, 85},  {&GameData::ScienceHuman, 5},  {&GameData::ScienceHuman, 11},
    {&GameData::ScienceSi, 91},  {&GameData::ScienceSi1, 3},    {&GameData::TruthEx, 1},
    {&GameData::ScienceSi1, 10}, {&GameData::ScienceHuman, 44}, {&GameData::ScienceSi1, 25},
    {&GameData::ScienceSi1, 38},
};

}  // namespace

int PowerShortage(const MainFigures& m) {
  if (m.ElectricPower <= m.ElectricMax) return 0;
  if (m.ElectricMax <= 0) return 2;  // a nonsense supply cannot feed anything
  return m.ElectricPower / m.ElectricMax <= 2 ? 1 : 2;
}

int PlantModeOutput(const GameData& d, int mode) {
  const int y = d.ScienceYabou[5] > 0 ? d.ScienceYabou[5] : 0;
  const auto output = [y](int base, int k, int level) {
    return Add32(Add32(base, Mul32(k, level)), y);
  };
  switch (mode) {
    case 1:
      return output(5, 1, d.ScienceSi[12]);
    case 2:
    case 3:
      return output(15, 3, d.ScienceSi[17]);
    case 4:
      return output(40, 5, d.ScienceSi[73]);
    case 5:
      return output(60, 6, d.ScienceSi1[4]);
    case 6:
      return output(100, 10, d.ScienceSi1[39]);
    default:
      return 0;
  }
}

void ComputePowerLandBits(const GameData& d, MainFigures& m) {
  // Step 6: power drawn.
  int power = 0;
  for (const auto* drawn : {&m.RawElectric, &m.RefiningElectric, &m.MachiningElectric,
                            &m.ComputerElectric, &m.FieldElectric})
    power = Add32(power, Sum(*drawn));
  if (d.ScienceSi[54] >= 1) power = Add32(power, d.ScienceSi[54]);
  if (d.GameStage >= 12) {
    m.BuildElectric.fill(0);
    for (int k = 1; k < facilities::kLandmarkCount; ++k)
      m.BuildElectric[k] = facilities::LandmarkPowerAt(k, d.BuildLv[k]);
    power = Add32(power, Sum(m.BuildElectric));
  }
  m.ElectricPower = power;

  // Step 7: fuel duration.
  int fuel = 100;
  fuel = AddIfLevel(fuel, d.ScienceSi[39]);
  fuel = AddIfLevel(fuel, d.ScienceYabou[15]);
  fuel = AddIfLevel(fuel, d.ScienceSi[68]);
  fuel = AddIfLevel(fuel, d.TruthEx[5]);
  m.FuelMax = fuel;

  // Step 8: plant outputs; a fuelled mode without fuel falls back to solar.
  // Each mode's output is made once, by the first plant that runs it.
  std::array<int, 7> outputs{};
  std::array<bool, 7> made{};
  const auto output = [&](int mode) {
    const auto k = static_cast<std::size_t>(mode);
    if (!made[k]) {
      outputs[k] = PlantModeOutput(d, mode);
      made[k] = true;
    }
    return outputs[k];
  };
  for (int i = 1; i <= m.BuildMax; ++i) {
    if (d.ElectricLv[i] < 1 && m.GetElectric[i] < 1) continue;
    const int mode = d.ElectricTG[i];
    if (mode < 0 || mode > 6) continue;  // an unknown mode keeps its output
    const bool fuelled = d.ElectricProgress[i] >= 0;
    m.GetElectric[i] = output(mode >= 2 && !fuelled ? 1 : mode);
  }

  // Step 9: power available.
  m.ElectricMainShip =
      Add32(Add32(Add32(10, d.TruthEx[0]), Mul32(2, d.ScienceSi[1])),
            Add32(Mul32(5, Add32(d.ScienceYabou[0], d.ScienceBit[5])), Mul32(3, d.ScienceSi1[23])));
  int supply = m.ElectricMainShip;
  if (d.ScienceHuman[1] >= 1) {
    const int mult = d.ScienceYabou[20] < 1 ? 1 : Add32(d.ScienceYabou[20], 1);
    supply = Add32(supply, Mul32(d.ScienceHuman[1], mult));
  }
  supply = Add32(supply, Sum(m.GetElectric));
  const int p = d.ExeLvUse[5];
  if (p >= 1) supply = Add32(supply, Mul32(p, Add32(p, 1)));
  m.ElectricMax = supply;

  // Step 10: shortage.
  const int shortage = PowerShortage(m);
  if (shortage == 1) {
    for (int i = 1; i <= m.BuildMax; ++i) {
      if (m.CollectGrow[i] > 0) m.CollectGrow[i] = m.CollectGrow[i] / 2;
      for (auto* work : {&m.RefiningWork, &m.MachiningWork, &m.ComputerWork, &m.FieldWork}) {
        if ((*work)[i] > 0) (*work)[i] = std::floor((*work)[i] * 0.5);
      }
    }
    for (int r = 1; r <= m.RawMax; ++r) {
      if (m.RawGrow[r] > 0) m.RawGrow[r] = m.RawGrow[r] / 2;
    }
  }
  m.电力停产 = shortage == 2;

  // Step 11: land used.
  int land = 0;
  const IntArray GameData::*pairs[5][2] = {{&GameData::RefiningLv, &GameData::RefiningTG},
                                           {&GameData::MachiningLv, &GameData::MachiningTG},
                                           {&GameData::ComputerLv, &GameData::ComputerTG},
                                           {&GameData::ElectricLv, &GameData::ElectricTG},
                                           {&GameData::FieldLv, &GameData::FieldTG}};
  for (const auto& pair : pairs) {
    const int32_t* lv = (d.*pair[0]).data();
    const int32_t* tg = (d.*pair[1]).data();
    // Without branches: a slot takes land while it is built and has a target.
    for (int i = 1; i <= m.BuildMax; ++i) land += int{lv[i] >= 1} & int{tg[i] >= 1};
  }
  if (d.GameStage >= 12) {
    for (int k = 0; k < facilities::kLandmarkCount; ++k)
      land = Add32(land, facilities::LandmarkLandAt(k, At(d.BuildLv, k)));
  }
  m.Land = land;

  // Step 12: land available.
  int landMax = 10;
  for (const LevelRef& r : kLandCapacity) landMax = AddIfLevel(landMax, (d.*r.array)[r.index]);
  const int b = Add32(Mul32(5, d.TruthEx[3]), Mul32(10, d.BuildLv[13]));
  if (b >= 1) landMax = Mul32(landMax, Add32(b, 100)) / 100;
  m.LandMax = landMax;

  // Step 13: bits, from the second round on.
  if (d.Round >= 2) {
    m.BitMax = Add32(Mul32(100000, d.ScienceBit[0]), 100000);
    int grow = d.ScienceYabou[0];
    if (d.ScienceSi[44] >= 1) grow = Add32(grow, 1);
    if (d.ExeLvUse[0] == 1 || d.ExeLvUse[0] == 2) grow = Add32(grow, d.ExeLvUse[0]);
    if (d.BuildLv[1] >= 1) grow = Add32(grow, d.BuildLv[1]);
    m.BitGrow = grow;
  }
}

}  // namespace core
