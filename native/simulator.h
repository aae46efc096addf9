// The progression simulator: a greedy scripted player over the script runner, and the
// `idleship simulate` tool that prints its hourly timeline.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "game/script_runner.h"
#include "tables/formula_row.h"

namespace sim {

// A scripted player over the runner. Every half minute it researches whatever it can afford (硅基
// sciences in ID order, from the second round also Yabou and Bit sciences), points factories and
// collectors at what the researchable sciences still lack, keeps its power plants on solar, and
// raises facility levels with stock that no science is waiting for. Its hourly timeline is how
// balance changes show up.
class GreedyPlayer {
 public:
  explicit GreedyPlayer(game::ScriptRunner& runner) : runner_(runner) {}

  // The player looks at the game every half minute.
  static constexpr int kDecisionTicks = 30;

  struct Hour {
    int64_t hour;
    int round, stage, sciences, lastScience;
    int64_t yabou, bit;
    // Whole units in stock, summed over each part of the record.
    double raw, material, item, record;
  };
  std::vector<Hour> timeline;
  int64_t ticks = 0;
  int lastScience = 0;
  // Runner lines that answered an error, with the command that caused them. A sound run has none.
  std::vector<std::string> errors;
  // Called with each hour as it is recorded (the tool prints as it goes).
  std::function<void(const Hour&)> onHour;

  // Starts a new game and skips the opening story.
  void Start();

  // Plays until done() holds or the tick limit is reached; true when done() held.
  bool Play(int64_t limit, const std::function<bool(const core::GameData&)>& done);

  // Opens the rollback panel and confirms it through the panel's controls; returns the gain.
  int64_t Rollback();

  // The timeline as a table for a terminal and as comma-separated values, a header line first.
  static std::string TableHeader();
  static std::string TableRow(const Hour& h);
  static std::string CsvHeader();
  static std::string CsvRow(const Hour& h);

 private:
  core::GameData& d();
  game::GameScreen& s();
  core::Main& m();
  void Call(const std::string& op);
  void Expect(const std::string& line, const std::string& out);
  double Stock(int id);
  void Record();
  bool Researchable(int id);
  void Research();
  int BestFormula(int item);
  std::map<int, double> Deficits();
  bool Runnable(const facilities::FormulaRow& row);
  void SetFormula(int k, int slot, int formula);
  void LevelUp(int k, int slot);
  bool Short();
  int FreeLand();
  void Plants();
  void Factories(const std::map<int, double>& deficit);
  void Release(const std::map<int, double>& deficit);
  void Collectors(const std::map<int, double>& deficit);
  void LevelUps(const std::map<int, double>& deficit);
  void Decide();

  game::ScriptRunner& runner_;
};

// The round is over once the rollback science (事务回滚) is researched.
bool RollbackResearched(const core::GameData& d);

// `idleship simulate [--hours N] [--rounds N] [--csv FILE]` over a runner whose game is fresh:
// plays N rounds (each given up after the hours limit), rolling back after each, and prints the
// timeline. Returns the process exit status: 0 when every round reached its rollback, 1 when one
// did not or the runner reported errors, 2 for bad arguments.
int Simulate(const std::vector<std::string>& args, game::ScriptRunner& runner, std::ostream& out,
             std::ostream& err);

}  // namespace sim
