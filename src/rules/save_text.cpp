#include "rules/save_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "rules/number_text.h"

namespace services {
namespace {

constexpr std::string_view kSalt = IDLESHIP_SAVE_SALT;
static_assert(kSalt.size() == 8, "the save salt is 8 characters");

using Json = nlohmann::json;

// [SECTION] Writing

void AppendInt(std::string& out, int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// Shortest text that reads back as the same double; whole numbers without a fraction.
bool AppendDouble(std::string& out, double v) {
  if (!std::isfinite(v)) return false;
  if (v == 0) {
    out.push_back('0');  // -0 too: the sign carries nothing the game reads
    return true;
  }
  if (std::fabs(v) < 9007199254740992.0 && v == std::trunc(v)) {
    AppendInt(out, static_cast<int64_t>(v));
    return true;
  }
  char buf[32];
  out.append(buf, static_cast<size_t>(core::ShortestRoundTrip(v, buf)));
  return true;
}

// Length of the well-formed UTF-8 sequence at s[i], or 0 when it is not one.
size_t Utf8Length(std::string_view s, size_t i) {
  auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = at(i);
  size_t n;
  unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  if (at(i + 1) < lo || at(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k) {
    if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
  }
  return n;
}

// Code points of a text the JSON reader accepted (valid UTF-8): every byte that does not continue
// a sequence starts one.
size_t Utf8Chars(std::string_view s) {
  size_t n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// A JSON string; bytes that are not UTF-8 become U+FFFD so the text always reads back.
void AppendString(std::string& out, std::string_view s) {
  out.push_back('"');
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
      ++i;
    } else if (c < 0x20) {
      switch (c) {
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        default: {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        }
      }
      ++i;
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
    } else if (size_t n = Utf8Length(s, i); n > 0) {
      out.append(s.substr(i, n));
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  out.push_back('"');
}

template <class T>
bool AppendValue(std::string& out, const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    out += v ? "true" : "false";
    return true;
  } else if constexpr (std::is_same_v<T, double>) {
    return AppendDouble(out, v);
  } else if constexpr (std::is_integral_v<T>) {
    AppendInt(out, v);
    return true;
  } else {
    AppendString(out, v);
    return true;
  }
}

// [SECTION] Reading

// Reads one JSON value into a field element of type T; false when it does not fit.
template <class T>
bool ReadValue(const Json& j, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    const bool* b = j.get_ptr<const Json::boolean_t*>();
    if (!b) return false;
    out = *b;
    return true;
  } else if constexpr (std::is_same_v<T, double>) {
    // Tested by type: nlohmann's integer accessor also answers for unsigned values.
    double v;
    switch (j.type()) {
      case Json::value_t::number_float:
        v = j.get<Json::number_float_t>();
        break;
      case Json::value_t::number_integer:
        v = static_cast<double>(j.get<Json::number_integer_t>());
        break;
      case Json::value_t::number_unsigned:
        v = static_cast<double>(j.get<Json::number_unsigned_t>());
        break;
      default:
        return false;
    }
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    if (j.type() == Json::value_t::number_integer) {
      const int64_t i = j.get<Json::number_integer_t>();
      if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max()) return false;
      out = static_cast<T>(i);
      return true;
    }
    if (j.type() == Json::value_t::number_unsigned) {
      const uint64_t u = j.get<Json::number_unsigned_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
      out = static_cast<T>(u);
      return true;
    }
    // 5.0, 5e0 and -0.0 are integers too: JSON has one number type, and other writers (or an
    // editor) may spell a whole number so. Past 2^53 - 1 the double no longer tells which integer
    // the text meant (-9223372036854775809 reads as -2^63), so such texts must use digits only.
    if (j.type() == Json::value_t::number_float) {
      const double f = j.get<Json::number_float_t>();
      constexpr double exact = 9007199254740991.0;  // 2^53 - 1: its neighbours are all integers
      constexpr double hi = std::min(exact, static_cast<double>(std::numeric_limits<T>::max()));
      constexpr double lo = std::max(-exact, static_cast<double>(std::numeric_limits<T>::min()));
      if (!(f >= lo && f <= hi) || f != std::trunc(f)) return false;
      out = static_cast<T>(f);
      return true;
    }
    return false;
  } else {
    const std::string* s = j.get_ptr<const Json::string_t*>();
    if (!s) return false;
    out = *s;
    return true;
  }
}

template <class T>
struct IsArray : std::false_type {};
template <class T>
struct IsArray<std::vector<T>> : std::true_type {};

template <class T>
bool ReadField(const Json& j, T& field) {
  if constexpr (IsArray<T>::value) {
    const Json::array_t* a = j.get_ptr<const Json::array_t*>();
    if (!a) return false;
    typename T::value_type v{};
    for (size_t i = 0; i < a->size(); ++i) {
      if (!ReadValue((*a)[i], v)) return false;
      if (i < field.size()) field[i] = v;
    }
    for (size_t i = a->size(); i < field.size(); ++i) field[i] = typename T::value_type{};
    return true;
  } else {
    return ReadValue(j, field);
  }
}

}  // namespace

std::string_view SaveSalt() { return kSalt; }

bool WriteSaveJson(const core::GameData& d, std::string& out, std::string* fault) {
  out.clear();
  out.reserve(16384);
  out.push_back('{');
  bool ok = true;
  bool first = true;
  core::VisitFields(d, [&](const char* name, const auto& field) {
    if (!ok) return;
    if (!first) out.push_back(',');
    first = false;
    out.push_back('"');
    out += name;
    out += "\":";
    using T = std::decay_t<decltype(field)>;
    if constexpr (IsArray<T>::value) {
      out.push_back('[');
      for (size_t i = 0; i < field.size(); ++i) {
        if (i > 0) out.push_back(',');
        if (!AppendValue(out, field[i])) {
          ok = false;
          if (fault) *fault = std::string(name) + "[" + std::to_string(i) + "]";
          return;
        }
      }
      out.push_back(']');
    } else if (!AppendValue(out, field)) {
      ok = false;
      if (fault) *fault = name;
    }
  });
  if (ok) out.push_back('}');
  return ok;
}

std::string SaveDigest(std::string_view json, Md5Ref md5) {
  std::string bytes;
  bytes.reserve(json.size() + kSalt.size());
  bytes.append(json);
  bytes.append(kSalt);
  return md5.Md5Hex(bytes);
}

std::optional<std::string> MakeSaveText(const core::GameData& d, Md5Ref md5, std::string* fault) {
  std::string text;
  if (!WriteSaveJson(d, text, fault)) return std::nullopt;
  const std::string digest = SaveDigest(text, md5);
  text += "Check";
  text += digest;
  return text;
}

SaveTextParts SplitSaveText(std::string_view text) {
  if (text.size() < kCheckTailSize) return {};
  return {text.substr(0, text.size() - kCheckTailSize), text.substr(text.size() - 32), true};
}

bool ApplySaveJson(std::string_view json, core::GameData& d, std::string* why) {
  const Json parsed = Json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
  const Json::object_t* members = parsed.get_ptr<const Json::object_t*>();
  if (!members) {
    if (why) *why = parsed.is_discarded() ? "not JSON" : "not a JSON object";
    return false;
  }
  core::GameData next = d;
  bool ok = true;
  core::VisitFields(next, [&](const char* name, auto& field) {
    if (!ok) return;
    auto it = members->find(name);
    if (it == members->end()) return;
    if (!ReadField(it->second, field)) {
      ok = false;
      if (why) *why = std::string("bad member ") + name;
    }
  });
  if (!ok) return false;
  // No login could carry a longer name, and a huge one would be rewritten with every save.
  if (const size_t n = Utf8Chars(next.UserName); n > kMaxUserNameChars) {
    if (why) {
      *why = "bad member UserName: " + std::to_string(n) + " characters, at most " +
             std::to_string(kMaxUserNameChars);
    }
    return false;
  }
  d = std::move(next);
  return true;
}

ReadResult ReadSaveText(std::string_view text, Md5Ref md5, core::GameData& d) {
  ReadResult r;
  const SaveTextParts parts = SplitSaveText(text);
  if (!parts.complete) return r;
  r.stored = std::string(parts.digest);
  r.computed = SaveDigest(parts.json, md5);
  if (r.computed != r.stored) return r;
  r.status = ApplySaveJson(parts.json, d, &r.why) ? ReadStatus::kApplied : ReadStatus::kUnreadable;
  return r;
}

}  // namespace services
