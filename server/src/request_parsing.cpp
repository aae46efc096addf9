#include "request_parsing.h"

#include <cstddef>

#include "credentials.h"

namespace idleship::server {
namespace {

// Form fields an upload may carry at most; a body of many tiny fields is refused early.
constexpr std::size_t kMaxFormFields = 16;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decoding that keeps a broken escape as it is.
void DecodeLenient(std::string_view in, bool plus_is_space, std::string& out) {
  out.clear();
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '%' && i + 2 < in.size()) {
      const int hi = HexDigit(in[i + 1]);
      const int lo = HexDigit(in[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(plus_is_space && c == '+' ? ' ' : c);
  }
}

// Calls `pair(key, value)` for every non-empty '&'-separated pair; the value is empty without '='.
// Stops with false when `pair` returns false.
template <typename PairFn>
bool ForEachPair(std::string_view text, PairFn pair) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('&', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view item = text.substr(pos, end - pos);
    pos = end + 1;
    if (item.empty()) continue;
    const std::size_t equals = item.find('=');
    const std::string_view key = item.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1);
    if (!pair(key, value)) return false;
  }
  return true;
}

// Records one more occurrence of a field: the first keeps its value, a second makes it missing.
void Keep(Field& field, int& seen, std::string&& value) {
  if (++seen == 1) {
    field = std::move(value);
  } else {
    field.reset();
  }
}

}  // namespace

ScriptQuery ParseScriptQuery(std::string_view query) {
  ScriptQuery fields;
  int seen_name = 0;
  int seen_id = 0;
  int seen_version = 0;
  std::string key;
  std::string value;
  ForEachPair(query, [&](std::string_view raw_key, std::string_view raw_value) {
    DecodeLenient(raw_key, true, key);
    Field* target = nullptr;
    int* seen = nullptr;
    if (key == "username") {
      target = &fields.username, seen = &seen_name;
    } else if (key == "ID") {
      target = &fields.device_id, seen = &seen_id;
    } else if (key == "version") {
      target = &fields.version, seen = &seen_version;
      fields.version_given = true;
    } else {
      return true;
    }
    DecodeLenient(raw_value, true, value);
    Keep(*target, *seen, std::move(value));
    return true;
  });
  return fields;
}

bool ParseUploadForm(std::string_view body, UploadForm& form) {
  int seen[3] = {0, 0, 0};
  std::size_t fields = 0;
  std::string key;
  return ForEachPair(body, [&](std::string_view raw_key, std::string_view raw_value) {
    if (++fields > kMaxFormFields) return false;
    if (!DecodeFormValue(raw_key, key)) return false;
    int index = -1;
    Field* target = nullptr;
    if (key == "User") {
      index = 0, target = &form.user;
    } else if (key == "ID") {
      index = 1, target = &form.device_id;
    } else if (key == "SaveTxt") {
      index = 2, target = &form.save_text;
    } else {
      return true;  // unknown fields are ignored, as a form handler would
    }
    if (seen[index] >= 1) {
      ++seen[index];
      target->reset();  // a repeated field is ambiguous: treat it as missing
      return true;
    }
    std::string value;
    if (!DecodeFormValue(raw_value, value)) return false;
    Keep(*target, seen[index], std::move(value));
    return true;
  });
}

bool DecodeRequestPath(std::string_view path, std::string& out) {
  DecodeLenient(path, false, out);
  return out.find('\0') == std::string::npos;
}

}  // namespace idleship::server
