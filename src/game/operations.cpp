/*
 * Turns the text arguments of a scripted call into typed values and keeps the map from operation
 * names to handlers. Id reads through Int, Int through Long, and these, like Double and Node, take
 * their text from Str, so a missing argument ends in the same ArgError for them all. The
 * Operations constructor fills the map area by area.
 */
#include "game/operations.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "game/game.h"

namespace game {

bool ParseInt64(const std::string& text, int64_t& out) {
  if (text.empty()) return false;
  const char* b = text.data();
  const char* e = b + text.size();
  // std::from_chars takes a minus sign but no plus, so one plus is skipped here: "+12" reads as
  // 12.
  if (*b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e;
}

bool ParseDouble(const std::string& text, double& out) {
  // strtod would skip leading blanks itself, so they are refused first.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && !std::isnan(out);
}

const std::string& OpCall::Str(size_t i) const {
  if (i >= args.size()) throw ArgError("missing argument " + std::to_string(i + 1));
  return args[i];
}

int64_t OpCall::Long(size_t i) const {
  int64_t v = 0;
  if (!ParseInt64(Str(i), v)) throw ArgError("not an integer: " + Str(i));
  return v;
}

int OpCall::Int(size_t i) const {
  int64_t v = Long(i);
  // Checked before the cast, since 2147483648 would narrow to a negative int.
  if (v < INT32_MIN || v > INT32_MAX) throw ArgError("out of int range: " + Str(i));
  return static_cast<int>(v);
}

int OpCall::Id(size_t i, IdRange range) const {
  const int v = Int(i);
  if (v < range.first || v > range.last) {
    throw ArgError("out of range: " + Str(i) + " (takes " + std::to_string(range.first) + ".." +
                   std::to_string(range.last) + ")");
  }
  return v;
}

double OpCall::Double(size_t i) const {
  double v = 0;
  if (!ParseDouble(Str(i), v)) throw ArgError("not a number: " + Str(i));
  return v;
}

int32_t OpCall::Node(size_t i) const {
  ui::NodeId id = s.scene.Find(Str(i));
  if (id == ui::kNoNode) throw ArgError("no node: " + Str(i));
  return id;
}

Operations::Operations() {
  RegisterCoreOperations(*this);
  RegisterUiOperations(*this);
  RegisterEconomyOperations(*this);
  RegisterFacilityOperations(*this);
  RegisterProgressionOperations(*this);
  RegisterPrestigeOperations(*this);
  RegisterProgramOperations(*this);
  RegisterOnlineOperations(*this);
  RegisterPersistenceOperations(*this);
}

// A name added twice keeps the later handler, without an error.
void Operations::Add(const std::string& name, Operation op) { ops_[name] = std::move(op); }

// The pointer stays valid while further names are added, because std::map does not move its
// entries.
const Operation* Operations::Find(const std::string& name) const {
  auto it = ops_.find(name);
  return it == ops_.end() ? nullptr : &it->second;
}

std::vector<std::string> Operations::Names() const {
  std::vector<std::string> out;
  for (const auto& [k, v] : ops_) out.push_back(k);
  return out;
}

}  // namespace game
