/*
 * Writes a JSON value as compact text by walking arrays and objects itself, so that floating-point
 * numbers at any depth go through FormatDouble, while other values use the library's dump.
 */
#include "game/json_out.h"

#include <cmath>

#include "rules/number_text.h"

namespace game {

std::string FormatDouble(double v) {
  // JSON has no literal for NaN or the infinities, so they become strings, with the quotes already
  // included.
  if (std::isnan(v)) return "\"NaN\"";
  if (std::isinf(v)) return v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  char buf[32];
  core::ShortestRoundTrip(v, buf);
  return buf;
}

namespace {

void Dump(const Json& j, std::string& out) {
  switch (j.type()) {
    case Json::value_t::number_float:
      out += FormatDouble(j.get<double>());
      break;
    case Json::value_t::array: {
      out.push_back('[');
      bool first = true;
      for (const auto& e : j) {
        if (!first) out.push_back(',');
        first = false;
        Dump(e, out);
      }
      out.push_back(']');
      break;
    }
    case Json::value_t::object: {
      out.push_back('{');
      bool first = true;
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out.push_back(',');
        first = false;
        // Wrapping the key in a Json value gets it quoted and escaped; invalid UTF-8 is replaced
        // instead of throwing.
        out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
        out.push_back(':');
        Dump(it.value(), out);
      }
      out.push_back('}');
      break;
    }
    default:
      out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace

std::string DumpJson(const Json& j) {
  std::string out;
  Dump(j, out);
  return out;
}

}  // namespace game
