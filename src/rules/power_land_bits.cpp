// Second half of the rate computation: power, shortage, fuel period, land and bits.
#include <cmath>
#include <cstdint>

#include "rules/rate_computation.h"
#include "tables/landmark_table.h"

namespace core {
namespace {

template <size_t N>
int Sum(const std::array<int, N>& a) {
  int s = 0;
  for (int v : a) s += v;
  return s;
}

int AddIfLevel(int v, int level) { return level >= 1 ? v + level : v; }

}  // namespace

int PowerShortage(const MainFigures& m) {
  if (m.ElectricPower <= m.ElectricMax) return 0;
  if (m.ElectricMax <= 0) return 2;  // a nonsense supply cannot feed anything
  return m.ElectricPower / m.ElectricMax <= 2 ? 1 : 2;
}

int PlantModeOutput(const GameData& d, int mode) {
  const int y = d.ScienceYabou[5] > 0 ? d.ScienceYabou[5] : 0;
  switch (mode) {
    case 1:
      return 5 + d.ScienceSi[12] + y;
    case 2:
    case 3:
      return 15 + 3 * d.ScienceSi[17] + y;
    case 4:
      return 40 + 5 * d.ScienceSi[73] + y;
    case 5:
      return 60 + 6 * d.ScienceSi1[4] + y;
    case 6:
      return 100 + 10 * d.ScienceSi1[39] + y;
    default:
      return 0;
  }
}

void ComputePowerLandBits(const GameData& d, MainFigures& m, int landmarkMax) {
  // Step 6: power drawn.
  int power = Sum(m.RawElectric) + Sum(m.RefiningElectric) + Sum(m.MachiningElectric) +
              Sum(m.ComputerElectric) + Sum(m.FieldElectric);
  if (d.ScienceSi[54] >= 1) power += d.ScienceSi[54];
  if (d.GameStage >= 12) {
    m.BuildElectric.fill(0);
    for (int k = 1; k <= 22; ++k) m.BuildElectric[k] = facilities::LandmarkPowerAt(k, d.BuildLv[k]);
    power += Sum(m.BuildElectric);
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
  const int solar = PlantModeOutput(d, 1);
  for (int i = 1; i <= m.BuildMax; ++i) {
    if (d.ElectricLv[i] < 1 && m.GetElectric[i] < 1) continue;
    const int mode = d.ElectricTG[i];
    if (mode < 0 || mode > 6) continue;  // an unknown mode keeps its output
    const bool fuelled = d.ElectricProgress[i] >= 0;
    m.GetElectric[i] = mode >= 2 && !fuelled ? solar : PlantModeOutput(d, mode);
  }

  // Step 9: power available.
  m.ElectricMainShip = 10 + d.TruthEx[0] + 2 * d.ScienceSi[1] +
                       5 * (d.ScienceYabou[0] + d.ScienceBit[5]) + 3 * d.ScienceSi1[23];
  int supply = m.ElectricMainShip;
  if (d.ScienceHuman[1] >= 1) {
    const int mult = d.ScienceYabou[20] < 1 ? 1 : d.ScienceYabou[20] + 1;
    supply += d.ScienceHuman[1] * mult;
  }
  supply += Sum(m.GetElectric);
  const int p = d.ExeLvUse[5];
  if (p >= 1) supply += p * (p + 1);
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
    const IntArray& lv = d.*pair[0];
    const IntArray& tg = d.*pair[1];
    for (int i = 1; i <= m.BuildMax; ++i) land += lv[i] >= 1 && tg[i] >= 1;
  }
  if (d.GameStage >= 12) {
    for (int k = 0; k <= landmarkMax && k < static_cast<int>(d.BuildLv.size()); ++k)
      land += d.BuildLv[k];
    land -= d.BuildLv[11];
    land -= d.BuildLv[18];
    if (d.BuildLv[19] >= 1) land += 4;
  }
  m.Land = land;

  // Step 12: land available.
  int landMax = 10;
  const int levels[] = {
      d.ScienceSi[7],     d.ScienceSi[22], d.ScienceSi[28], d.ScienceSi[41],   d.ScienceSi[49],
      d.ScienceYabou[11], d.ScienceSi[60], d.ScienceSi[61], d.ScienceBit[8],   d.BuildLv[11],
      d.BuildLv[18],      d.ScienceSi[80], d.ScienceSi[85], d.ScienceHuman[5], d.ScienceHuman[11],
      d.ScienceSi[91],    d.ScienceSi1[3], d.TruthEx[1],    d.ScienceSi1[10],  d.ScienceHuman[44],
      d.ScienceSi1[25],   d.ScienceSi1[38]};
  for (int v : levels) landMax = AddIfLevel(landMax, v);
  const int b = 5 * d.TruthEx[3] + 10 * d.BuildLv[13];
  if (b >= 1) landMax = Mul32(landMax, b + 100) / 100;
  m.LandMax = landMax;

  // Step 13: bits, from the second round on.
  if (d.Round >= 2) {
    m.BitMax = Add32(Mul32(100000, d.ScienceBit[0]), 100000);
    int grow = d.ScienceYabou[0];
    if (d.ScienceSi[44] >= 1) grow += 1;
    if (d.ExeLvUse[0] == 1 || d.ExeLvUse[0] == 2) grow += d.ExeLvUse[0];
    if (d.BuildLv[1] >= 1) grow += d.BuildLv[1];
    m.BitGrow = grow;
  }
}

}  // namespace core
