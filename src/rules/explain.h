// Why an item grows as it does: every slot that makes or uses it, the multipliers behind each
// slot's figure, and what holds production back now. Read only from the record and the figures of
// the last rate computation; nothing here changes the state.
#pragma once
#include <string>
#include <vector>

#include "rules/main_figures.h"
#include "state/game_data.h"

namespace core {

// One multiplier of a slot's figure, named as the player reads it. A compound factor (a kind's
// multiplier) lists the factors it is the product of, left to right.
struct ExplainFactor {
  std::string name;
  double value = 1;
  bool floorAfter = false;  // the figure is rounded down after this factor
  std::vector<ExplainFactor> parts;
};

// Something that holds production back, with the text the panel shows.
struct ExplainLimit {
  std::string kind;  // "input", "power", "land", "bit", "memory"
  std::string text;
  int item = 0;      // "input": the missing item
  double stock = 0;  // "input": its stock, rounded down
};

struct ExplainSlot {
  std::string kind;   // "Collect", a factory kind's name, "Electric", "Bit"
  std::string where;  // the slot as the player finds it, e.g. "冶炼厂 2"
  int slot = 0;
  bool makes = true;       // false: the slot uses the item
  bool byProduct = false;  // made beside the formula's output (hydrogen)
  int formula = 0;         // factories: the formula ID; plants: the power mode
  double perTick = 0;      // the item made or used per tick, at full inputs
  // The slot's own figure: a collector's raw per tick, a factory's work per tick, a plant's fuel
  // duration. Its factors, multiplied left to right with their roundings, give it.
  double figure = 0;
  double hard = 0;  // factories: work per cycle
  std::vector<ExplainFactor> factors;
  std::vector<ExplainLimit> limits;
};

// The program memory as the program controller last counted it (it is not part of the record).
struct MemoryBudget {
  int max = 0;
  int used = 0;
};

struct Explanation {
  int item = 0;
  std::string name;
  double stock = 0;
  double output = 0;  // 计算产量
  double use = 0;     // 计算消耗
  std::vector<ExplainSlot> slots;
  std::vector<ExplainLimit> limits;  // every slot's limits (each text once), then the global ones
};

// Whether an ID names an item the explanation covers: a row of the catalogue, Bit or Yabou.
bool ExplainableItem(int id);
// The item ID of a catalogue name ("铁矿"), Bit ("位元") or Yabou ("野望"); 0 when none has it.
int ItemIdByName(const std::string& name);

// The explanation of an explainable item ID.
Explanation Explain(const GameData& d, const MainFigures& m, int item, const MemoryBudget& memory);

// The product of a slot's factors, left to right, rounded where a factor says so: the slot's
// figure.
double FactorProduct(const std::vector<ExplainFactor>& factors);

}  // namespace core
