// JSON text for the script runner: doubles print so that they read back as the same double.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace game {

using Json = nlohmann::ordered_json;

// Shortest decimal text that reads back as the same double ("5", "0.1", "1e+45").
std::string FormatDouble(double v);
// Compact JSON with FormatDouble for floating-point numbers and UTF-8 strings as they are.
std::string DumpJson(const Json& j);

}  // namespace game
