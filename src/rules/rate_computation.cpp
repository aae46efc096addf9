#include "rules/rate_computation.h"

#include <array>
#include <cmath>
#include <span>

#include "rules/factory_kinds.h"
#include "rules/production_step.h"
#include "tables/formula_table.h"
#include "tables/item_catalog.h"
#include "tables/planet_table.h"

namespace core {
namespace {

// [SECTION] Factor terms as data

enum class Src : uint8_t { Level, Yabou26, BuildF };

// "+ k × level" when the level is at least 1, the level read from array[index] (the array fixed
// here, so evaluating a term decodes no science ID). Yabou26 adds Y[i] × (0.1 + 0.01 × Y26);
// BuildF adds F × BuildLv[i].
struct Term {
  Src src;
  IntArray GameData::*array;
  int index;
  double k;
};

constexpr Term Si(int i, double k) { return {Src::Level, &GameData::ScienceSi, i, k}; }
constexpr Term Si1(int i, double k) { return {Src::Level, &GameData::ScienceSi1, i, k}; }
constexpr Term Hu(int i, double k) { return {Src::Level, &GameData::ScienceHuman, i, k}; }
constexpr Term Bit(int i, double k) { return {Src::Level, &GameData::ScienceBit, i, k}; }
constexpr Term Exe(int i, double k) { return {Src::Level, &GameData::ExeLvUse, i, k}; }
constexpr Term Y(int i) { return {Src::Yabou26, &GameData::ScienceYabou, i, 0}; }
constexpr Term F(int i) { return {Src::BuildF, &GameData::BuildLv, i, 0}; }

// Collection: factor 1, 3, 2, Exe.
constexpr Term kC1[] = {Si(2, .1),   Si(13, .1),  Si(16, .1),  Si(31, .1),  Si(36, .1),
                        Si(42, .02), Si(50, .1),  Si(62, .1),  Si(70, .1),  Si(81, .1),
                        Si(97, .1),  Si1(7, .1),  Si1(14, .1), Si1(17, .1), Si1(22, .1),
                        Si1(26, .1), Si1(32, .1), Si1(37, .1)};
constexpr Term kC3[] = {Hu(3, .05),  Hu(12, .05), Hu(17, .05), Hu(22, .05),
                        Hu(26, .05), Hu(34, .05), Hu(38, .05), Hu(43, .05),
                        Hu(48, .05), Hu(51, .05), Hu(57, .05), Hu(61, .05)};
constexpr Term kC2[] = {Y(1), Bit(1, .1)};
constexpr Term kCE[] = {Exe(1, .1), F(2)};
// Refining.
constexpr Term kR1[] = {Si(3, .1),   Si(14, .1),  Si(23, .1),  Si(32, .1), Si(37, .1), Si(42, .02),
                        Si(51, .1),  Si(63, .1),  Si(71, .1),  Si(82, .1), Si(95, .1), Si1(8, .1),
                        Si1(11, .1), Si1(18, .1), Si1(27, .1), Si1(35, .1)};
constexpr Term kR3[] = {Hu(4, .05),  Hu(13, .05), Hu(18, .05), Hu(23, .05),
                        Hu(27, .05), Hu(31, .05), Hu(37, .05), Hu(46, .05),
                        Hu(52, .05), Hu(58, .05), Hu(62, .05)};
constexpr Term kR2[] = {Y(2), Bit(2, .1)};
constexpr Term kRE[] = {Exe(2, .1), F(3)};
// Machining.
constexpr Term kM1[] = {Si(4, .1),   Si(15, .1),  Si(24, .1),  Si(33, .1), Si(38, .1), Si(42, .02),
                        Si(52, .1),  Si(64, .1),  Si(72, .1),  Si(83, .1), Si(96, .1), Si1(9, .1),
                        Si1(12, .1), Si1(20, .1), Si1(29, .1), Si1(36, .1)};
constexpr Term kM3[] = {Hu(7, .05),  Hu(14, .05), Hu(19, .05), Hu(24, .05),
                        Hu(28, .05), Hu(30, .05), Hu(36, .05), Hu(47, .05),
                        Hu(53, .05), Hu(56, .05), Hu(63, .05)};
constexpr Term kM2[] = {Y(3), Bit(3, .1)};
constexpr Term kME[] = {Exe(3, .1), F(4)};
// Computing.
constexpr Term kP1[] = {Si(18, .1),  Si(25, .1),  Si(40, .1), Si(42, .02), Si(59, .1),
                        Si(65, .1),  Si(84, .1),  Si(88, .1), Si(92, .1),  Si(98, .1),
                        Si1(13, .1), Si1(19, .1), Si1(34, .1)};
constexpr Term kP3[] = {Hu(6, .05),  Hu(16, .05), Hu(21, .05), Hu(29, .05), Hu(33, .05),
                        Hu(42, .05), Hu(49, .05), Hu(54, .05), Hu(59, .05), Hu(64, .05)};
constexpr Term kP2[] = {Y(4), Bit(4, .1)};
constexpr Term kPE[] = {Exe(4, .1), F(5)};
// Ranch.
constexpr Term kF1[] = {Si(76, .1),  Si(77, .1),   Si(78, .05),  Si(79, .05), Si(87, .05),
                        Si(99, .05), Si1(24, .05), Si1(28, .05), Si1(38, .05)};
constexpr Term kF3[] = {Hu(2, .1),  Hu(8, .1),  Hu(9, .1),  Hu(15, .1), Hu(20, .1),
                        Hu(25, .1), Hu(32, .1), Hu(35, .1), Hu(40, .1), Hu(45, .1),
                        Hu(50, .1), Hu(55, .1), Hu(60, .1)};
constexpr Term kF2[] = {Y(18), Bit(9, .1)};
constexpr Term kFE[] = {Exe(11, .1), F(14)};

// One kind's four partial factors: their terms and the rate per truth level; where they are
// stored comes from the kind's figures.
struct KindFactors {
  const KindFigures& figures;
  double truthK;
  std::span<const Term> f1, f3, f2, fexe;
};

const KindFactors kCollectFactors{kCollectFigures, 0.02, kC1, kC3, kC2, kCE};
// In the order of kFactoryKinds.
const KindFactors kFactoryFactors[kFactoryKinds.size()] = {
    {kFactoryKinds[0].figures, 0.017, kR1, kR3, kR2, kRE},
    {kFactoryKinds[1].figures, 0.017, kM1, kM3, kM2, kME},
    {kFactoryKinds[2].figures, 0.017, kP1, kP3, kP2, kPE},
    {kFactoryKinds[3].figures, 0.017, kF1, kF3, kF2, kFE},
};

// [SECTION] Evaluation

struct Context {
  const GameData& d;
  double G;  // global multiplier
  double F;  // landmark factor
  double O;  // overclock multiplier
};

double Factor(const Context& c, int truthLevel, double truthK, std::span<const Term> terms) {
  double v = 1;
  if (truthLevel >= 1) v = 1 + truthK * truthLevel;
  for (const Term& t : terms) {
    const int lv = At(c.d.*t.array, t.index);
    if (lv < 1) continue;
    if (t.src == Src::Yabou26) {
      v += lv * (0.1 + 0.01 * c.d.ScienceYabou[26]);
    } else if (t.src == Src::BuildF) {
      v += c.F * lv;
    } else {
      v += t.k * lv;
    }
  }
  return v;
}

void KindMultiplier(const Context& c, const KindFactors& k, MainFigures& m) {
  const KindFigures& f = k.figures;
  const IntArray& truth = c.d.*f.truth;
  m.*f.b1 = Factor(c, truth[0], k.truthK, k.f1);
  m.*f.b3 = Factor(c, truth[1], k.truthK, k.f3);
  m.*f.b2 = Factor(c, truth[2], k.truthK, k.f2);
  m.*f.bexe = Factor(c, truth[3], k.truthK, k.fexe);
  m.*f.multiplier = m.*f.b1 * m.*f.b2 * m.*f.b3 * m.*f.bexe * c.G;
}

void Collectors(const Context& c, MainFigures& m) {
  const GameData& d = c.d;
  const int overclock = CollectOverclockCount(d);
  // Collectors share planets: each planet's row is made once per computation.
  std::array<facilities::PlanetRow, facilities::kPlanetCount + 1> planets;
  std::array<bool, facilities::kPlanetCount + 1> made{};
  const auto planetRow = [&](int id) {
    if (id < 1 || id > facilities::kPlanetCount) return facilities::星球数据(d, id);
    const auto k = static_cast<std::size_t>(id);
    if (!made[k]) {
      planets[k] = facilities::星球数据(d, id);
      made[k] = true;
    }
    return planets[k];
  };
  for (int i = 1; i <= m.BuildMax; ++i) {
    if (d.CollectLv[i] < 1) continue;
    const int t = d.CollectTG[i];
    if (t == 0) {
      m.RawElectric[i] = 0;
      continue;
    }
    if (t < 0) continue;
    const facilities::PlanetRow row = planetRow(t / 10);
    const int s = t % 10;
    int raw = 0;
    int p = 100;
    if (s >= 1 && s <= 4) {
      raw = facilities::SlotRaw(row, s);
      p = facilities::SlotEfficiency(row, s);
    }
    const bool oc = overclock >= i;
    const double base = d.CollectLv[i] < 2 ? 5.0 : 5.0 + 0.5 * d.CollectLv[i];
    // The efficiency is a single-precision percentage, widened afterwards.
    const double q = static_cast<double>(static_cast<float>(p) / 100.0f);
    double y = (oc ? c.O : 1.0) * (base * m.采集倍率) * q;
    if (raw >= 9) y = y * 0.5;
    m.CollectGrow[i] = y;
    m.RawElectric[i] = (row.Electric + RawUseE(raw)) * (oc ? 2 : 1);
    if (raw >= 0 && raw < static_cast<int>(m.RawGrow.size())) m.RawGrow[raw] += y;
  }
}

void Factories(const Context& c, const FactoryKindInfo& k, MainFigures& m) {
  const GameData& d = c.d;
  const IntArray& lv = d.*k.lv;
  const IntArray& tg = d.*k.tg;
  const int overclock = OverclockCount(d, k.program, k.overclockTier);
  // Slots share formulas: a row already made for an earlier slot this computation is copied from
  // that slot's cache instead of being made again.
  constexpr int kMaxFormulas = 32;
  const int first = facilities::FirstFormulaId(k.kind);
  std::array<int8_t, kMaxFormulas> madeAt;
  madeAt.fill(-1);
  for (int i = 1; i <= m.BuildMax; ++i) {
    if (lv[i] < 1) continue;
    MainFigures::SlotFormula& slot = (m.*k.rows)[i];
    const int id = tg[i];
    const int j = id - first;
    const bool listed = id >= first && id <= facilities::LastFormulaId(k.kind) && j < kMaxFormulas;
    if (listed && madeAt[static_cast<std::size_t>(j)] >= 0) {
      CacheFormula(
          slot, id,
          (m.*k.rows)[static_cast<std::size_t>(int{madeAt[static_cast<std::size_t>(j)]})].row);
    } else {
      CacheFormula(slot, id, facilities::配方数据(d, id));
      if (listed) madeAt[static_cast<std::size_t>(j)] = static_cast<int8_t>(i);
    }
    const facilities::FormulaRow& row = slot.row;
    const bool oc = overclock >= i;
    (m.*k.hard)[i] = row.Hard;
    (m.*k.electric)[i] = row.Electric * (oc ? 2 : 1);
    const double l = lv[i] < 2 ? 10.0 : lv[i] + 10.0;
    (m.*k.work)[i] = std::floor((oc ? c.O : 1.0) * (m.*k.figures.multiplier * l));
  }
}

}  // namespace

int OverclockCount(const GameData& d, int program, int tier) {
  const int b = d.BuildLv[20];
  const int k = b >= tier + 5 ? 2 : b >= tier ? 1 : 0;
  return Add32(d.ExeLvUse[program], k);
}

int InvestmentPoints(int64_t n) {
  if (n <= 0) return 0;
  if (n <= 100) return static_cast<int>(10 * n);
  if (n <= 500) return static_cast<int>(5 * n + 500);
  if (n <= 1000) return static_cast<int>(4 * n + 1000);
  if (n <= 3500) return static_cast<int>(2 * n + 3000);
  return 10000;
}

void ComputeProductionRates(const GameData& d, MainFigures& m) {
  for (int r = 0; r <= m.RawMax; ++r) m.RawGrow[r] = 0;
  m.BuildLock = false;
  // The production step remakes its plan from the rows cached below (0 stands for never made).
  if (++m.RatesVersion == 0) m.RatesVersion = 1;

  double g = d.BuildLv[0] >= 1 ? 1 + 0.03 * d.BuildLv[0] : 1;
  if (d.ExeLvUse[13] >= 1) g += 0.02 * d.ExeLvUse[13];
  if (d.ScienceYabou[21] >= 1) g += 0.01 * d.ScienceYabou[21];
  if (d.ScienceBit[11] >= 1) g += 0.01 * d.ScienceBit[11];
  if (d.TruthEx[6] >= 1) g += 0.01 * d.TruthEx[6];
  if (d.BuildLv[22] >= 1) g += 0.02 * d.BuildLv[22];
  g += InvestmentPoints(d.ADAll) / 10000.0;
  m.全局倍率 = g;
  const double f = d.BuildLv[16] >= 1 ? 0.1 + 0.01 * d.BuildLv[16] : 0.1;
  const double o = 2 + 0.1 * d.ScienceBit[12];
  const Context c{d, g, f, o};

  KindMultiplier(c, kCollectFactors, m);
  Collectors(c, m);
  for (size_t k = 0; k < kFactoryKinds.size(); ++k) {
    KindMultiplier(c, kFactoryFactors[k], m);
    Factories(c, kFactoryKinds[k], m);
  }
}

}  // namespace core
