#include "rules/rate_computation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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

// The level arrays the terms read, resolved once per computation.
enum class Levels : uint8_t { Si, Si1, Human, Bit, Exe, Yabou, Build };
constexpr IntArray GameData::*kLevelArrays[] = {
    &GameData::ScienceSi, &GameData::ScienceSi1,   &GameData::ScienceHuman, &GameData::ScienceBit,
    &GameData::ExeLvUse,  &GameData::ScienceYabou, &GameData::BuildLv,
};

// "+ k × level" when the level is at least 1, the level read from array[index] (the array fixed
// here, so evaluating a term decodes no science ID). Yabou26 adds Y[i] × (0.1 + 0.01 × Y26);
// BuildF adds F × BuildLv[i].
struct Term {
  Src src;
  Levels array;
  int index;
  double k;
};

constexpr Term Si(int i, double k) { return {Src::Level, Levels::Si, i, k}; }
constexpr Term Si1(int i, double k) { return {Src::Level, Levels::Si1, i, k}; }
constexpr Term Hu(int i, double k) { return {Src::Level, Levels::Human, i, k}; }
constexpr Term Bit(int i, double k) { return {Src::Level, Levels::Bit, i, k}; }
constexpr Term Exe(int i, double k) { return {Src::Level, Levels::Exe, i, k}; }
constexpr Term Y(int i) { return {Src::Yabou26, Levels::Yabou, i, 0}; }
constexpr Term F(int i) { return {Src::BuildF, Levels::Build, i, 0}; }

// Whether lists hold plain level terms only (factors 1 and 3: their loop needs no term kind).
template <std::size_t... N>
constexpr bool AllLevelTermsOf(const Term (&... lists)[N]) {
  const auto plain = [](const auto& list) {
    for (const Term& t : list) {
      if (t.src != Src::Level) return false;
    }
    return true;
  };
  return (plain(lists) && ...);
}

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

static_assert(AllLevelTermsOf(kC1, kC3, kR1, kR3, kM1, kM3, kP1, kP3, kF1, kF3));

// [SECTION] Evaluation

struct Context {
  const GameData& d;
  double G;  // global multiplier
  double F;  // landmark factor
  double O;  // overclock multiplier
  double Y;  // per level of a Yabou26 term: 0.1 + 0.01 × Y26
  std::array<std::span<const int32_t>, std::size(kLevelArrays)> levels;
};

// A term's level in its table (0 past the table's end).
int LevelOf(const Context& c, const Term& t) {
  const std::span<const int32_t> a = c.levels[static_cast<std::size_t>(t.array)];
  const auto i = static_cast<std::size_t>(t.index);
  return i < a.size() ? a[i] : 0;
}

// A factor starts at 1, or at the truth's bonus once the truth is reached.
double TruthStart(int truthLevel, double truthK) {
  return truthLevel >= 1 ? 1 + truthK * truthLevel : 1;
}

double Factor(const Context& c, int truthLevel, double truthK, std::span<const Term> terms) {
  double v = TruthStart(truthLevel, truthK);
  for (const Term& t : terms) {
    const int lv = LevelOf(c, t);
    if (lv < 1) continue;
    const double k = t.src == Src::Level ? t.k : t.src == Src::Yabou26 ? c.Y : c.F;
    v += k * lv;
  }
  return v;
}

// Factors 1 and 3: plain level terms only (asserted above), so no term kind is looked at.
double PlainFactor(const Context& c, int truthLevel, double truthK, std::span<const Term> terms) {
  double v = TruthStart(truthLevel, truthK);
  for (const Term& t : terms) {
    const int lv = LevelOf(c, t);
    if (lv >= 1) v += t.k * lv;
  }
  return v;
}

void KindMultiplier(const Context& c, const KindFactors& k, MainFigures& m) {
  const KindFigures& f = k.figures;
  const IntArray& truth = c.d.*f.truth;
  m.*f.b1 = PlainFactor(c, truth[0], k.truthK, k.f1);
  m.*f.b3 = PlainFactor(c, truth[1], k.truthK, k.f3);
  m.*f.b2 = Factor(c, truth[2], k.truthK, k.f2);
  m.*f.bexe = Factor(c, truth[3], k.truthK, k.fexe);
  m.*f.multiplier = m.*f.b1 * m.*f.b2 * m.*f.b3 * m.*f.bexe * c.G;
}

void Collectors(const Context& c, MainFigures& m) {
  const GameData& d = c.d;
  const int32_t* lv = d.CollectLv.data();
  const int32_t* tg = d.CollectTG.data();
  const int overclock = CollectOverclockCount(d);
  const double rate = m.采集倍率;
  const int slots = m.BuildMax;
  for (int i = 1; i <= slots; ++i) {
    const int level = lv[i];
    if (level < 1) continue;
    const int t = tg[i];
    const auto at = static_cast<std::size_t>(i);
    if (t == 0) {
      m.RawElectric[at] = 0;
      continue;
    }
    if (t < 0) continue;
    const facilities::CollectTarget target = facilities::DecodeTarget(d, t);
    const int raw = target.Raw;
    const int p = target.Efficiency;
    const bool oc = overclock >= i;
    const double base = level < 2 ? 5.0 : 5.0 + 0.5 * level;
    // The efficiency is a single-precision percentage, widened afterwards.
    const double q = static_cast<double>(static_cast<float>(p) / 100.0f);
    double y = (oc ? c.O : 1.0) * (base * rate) * q;
    if (raw >= 9) y = y * 0.5;
    m.CollectGrow[at] = y;
    m.RawElectric[at] = (target.Electric + RawUseE(raw)) * (oc ? 2 : 1);
    if (raw >= 0 && raw < static_cast<int>(m.RawGrow.size())) {
      m.RawGrow[static_cast<std::size_t>(raw)] += y;
    }
  }
}

// std::floor, bit for bit, with the general sequence only outside the positive figures below 2^52
// that the work reaches (truncation is the floor there; zero and below keep their sign rules).
double Floor(double x) {
  if (x > 0 && x < 0x1p52) return static_cast<double>(static_cast<int64_t>(x));
  return std::floor(x);
}

// A slot's cached row is rewritten only when it would change: ID 0 is also the cache's
// never-made mark, so it is always cached.
bool Keeps(const MainFigures::SlotFormula& slot, int id) { return id != 0 && slot.id == id; }

void Factories(const Context& c, const FactoryKindInfo& k, MainFigures& m) {
  const GameData& d = c.d;
  // Read through plain pointers: the stores below cannot make the compiler reload them.
  const int32_t* lv = (d.*k.lv).data();
  const int32_t* tg = (d.*k.tg).data();
  std::array<MainFigures::SlotFormula, 26>& rows = m.*k.rows;
  SlotDoubles& hard = m.*k.hard;
  SlotDoubles& work = m.*k.work;
  SlotInts& electric = m.*k.electric;
  const double multiplier = m.*k.figures.multiplier;
  const int overclock = OverclockCount(d, k.program, k.overclockTier);
  // Slots share formulas: a row already made for an earlier slot this computation is taken from
  // that slot's cache instead of being made again.
  constexpr unsigned kMaxFormulas = 32;
  const int first = facilities::FirstFormulaId(k.kind);
  const unsigned listedCount =
      std::min(static_cast<unsigned>(facilities::LastFormulaId(k.kind) - first + 1), kMaxFormulas);
  std::array<int8_t, kMaxFormulas> madeAt;
  madeAt.fill(-1);
  // A row checked under the current formula inputs and not rewritten since is still right.
  const std::uint64_t inputsVersion = m.FormulaInputsVersion;
  const int slots = m.BuildMax;
  for (int i = 1; i <= slots; ++i) {
    const int level = lv[i];
    if (level < 1) continue;
    const auto at = static_cast<std::size_t>(i);
    MainFigures::SlotFormula& slot = rows[at];
    const int id = tg[i];
    if (slot.checked != inputsVersion || !Keeps(slot, id)) {
      // Unsigned, so IDs below the kind's first wrap past the count.
      const unsigned j = static_cast<unsigned>(id) - static_cast<unsigned>(first);
      const bool listed = j < listedCount;
      const int madeBy = listed ? int{madeAt[j]} : -1;
      if (madeBy >= 0) {
        const facilities::FormulaRow& made = rows[static_cast<std::size_t>(madeBy)].row;
        if (!Keeps(slot, id) || !facilities::SameRow(slot.row, made)) CacheFormula(slot, id, made);
      } else {
        if (!Keeps(slot, id) || !facilities::FormulaRowIs(d, id, slot.row)) {
          CacheFormula(slot, id, facilities::配方数据(d, id));
        }
        if (listed) madeAt[j] = static_cast<int8_t>(i);
      }
      slot.checked = inputsVersion;
    }
    const bool oc = overclock >= i;
    hard[at] = slot.row.Hard;
    electric[at] = slot.row.Electric * (oc ? 2 : 1);
    const double l = level < 2 ? 10.0 : level + 10.0;
    work[at] = Floor((oc ? c.O : 1.0) * (multiplier * l));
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
  Context c{d, g, f, o, 0.1 + 0.01 * At(d.ScienceYabou, 26), {}};
  for (std::size_t a = 0; a < c.levels.size(); ++a) c.levels[a] = d.*kLevelArrays[a];

  const facilities::FormulaInputs inputs = facilities::FormulaInputsOf(d);
  if (m.FormulaInputsVersion == 0 || !(inputs == m.FormulaInputs)) {
    m.FormulaInputs = inputs;
    ++m.FormulaInputsVersion;
  }

  KindMultiplier(c, kCollectFactors, m);
  Collectors(c, m);
  for (size_t k = 0; k < kFactoryKinds.size(); ++k) {
    KindMultiplier(c, kFactoryFactors[k], m);
    Factories(c, kFactoryKinds[k], m);
  }
}

}  // namespace core
