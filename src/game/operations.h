// Every operation the game names, callable by "Controller.Operation" from the script runner.
#pragma once
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/json_out.h"

namespace game {

class Game;
struct GameScreen;

// A bad argument: the runner prints it as an error line.
struct ArgError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The IDs an operation accepts, first..last: a table's IDs or the facility slots.
struct IdRange {
  int first;
  int last;
};

struct OpCall {
  Game& game;
  GameScreen& s;
  const std::vector<std::string>& args;

  const std::string& Str(size_t i) const;
  int Int(size_t i) const;
  int64_t Long(size_t i) const;
  double Double(size_t i) const;
  // An int within the range; outside it an ArgError, before the operation indexes anything.
  int Id(size_t i, IdRange range) const;
  // A node named by a scene path.
  int32_t Node(size_t i) const;
};

using Operation = std::function<Json(OpCall&)>;

class Operations {
 public:
  Operations();
  void Add(const std::string& name, Operation op);
  const Operation* Find(const std::string& name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, Operation> ops_;
};

// One registration function per area of the game.
void RegisterCoreOperations(Operations& ops);
void RegisterUiOperations(Operations& ops);
void RegisterEconomyOperations(Operations& ops);
void RegisterFacilityOperations(Operations& ops);
void RegisterProgressionOperations(Operations& ops);
void RegisterPrestigeOperations(Operations& ops);
void RegisterProgramOperations(Operations& ops);
void RegisterOnlineOperations(Operations& ops);
void RegisterPersistenceOperations(Operations& ops);

// Parses a whole decimal integer; false on anything else or overflow.
bool ParseInt64(const std::string& text, int64_t& out);
// Parses a finite or infinite decimal number; false on anything else.
bool ParseDouble(const std::string& text, double& out);

}  // namespace game
