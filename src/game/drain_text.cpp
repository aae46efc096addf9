#include "game/drain_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace game {
namespace {

constexpr char kRecordSep = '\x1e';
constexpr char kFieldSep = '\x1f';
constexpr char kOptionSep = '\x1d';

// Appends a text with the separator bytes, which cannot appear inside a field or option, blanked.
void AppendClean(std::string& out, const std::string& text) {
  for (char c : text) out.push_back(c == kRecordSep || c == kFieldSep || c == kOptionSep ? ' ' : c);
}

void AppendField(std::string& out, const std::string& text) {
  AppendClean(out, text);
  out.push_back(kFieldSep);
}

void AppendInt(std::string& out, int64_t v) {
  char buf[24];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// As "%.10g" prints it; a whole number below 1e10 (most values: indices, toggles) without
// going through printf.
void AppendValue(std::string& out, double v) {
  if (v == std::trunc(v) && std::fabs(v) < 1e10 && !(v == 0 && std::signbit(v))) {
    AppendInt(out, static_cast<int64_t>(v));
  } else {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    out += buf;
  }
}

unsigned Channel(float c) {
  const float clamped = !(c > 0) ? 0 : (c > 1 ? 1 : c);  // NaN as 0: two hex digits always
  return static_cast<unsigned>(std::lround(clamped * 255.0f));
}

void AppendChannel(std::string& out, float c) {
  constexpr char kHex[] = "0123456789abcdef";
  const unsigned v = Channel(c);
  out.push_back(kHex[v >> 4]);
  out.push_back(kHex[v & 15]);
}

void AppendRecord(std::string& out, const ui::NodeRecord& r) {
  const ui::Node& n = *r.node;
  for (const int64_t v : {int64_t{r.id}, int64_t{r.parent}, int64_t{static_cast<int>(r.kind)},
                          int64_t{r.created}, int64_t{n.visible}, int64_t{n.interactable}}) {
    AppendInt(out, v);
    out.push_back(kFieldSep);
  }
  for (const float c : {n.color.r, n.color.g, n.color.b, n.color.a}) AppendChannel(out, c);
  out.push_back(kFieldSep);
  AppendValue(out, n.value);
  out.push_back(kFieldSep);
  AppendField(out, n.name);
  AppendField(out, n.style);
  AppendField(out, n.text);
  AppendField(out, n.sprite);
  for (size_t i = 0; i < n.options.size(); ++i) {
    if (i) out.push_back(kOptionSep);
    AppendClean(out, n.options[i]);
  }
  out.push_back(kFieldSep);
  AppendInt(out, n.offsetX);
  out.push_back(kFieldSep);
  AppendInt(out, n.offsetY);
}

}  // namespace

void DrainText(ui::Scene& scene, bool rebuilt, std::string& out) {
  if (rebuilt) scene.MarkAllCreated();
  out = rebuilt ? "R" : "D";
  const std::vector<ui::NodeRecord> records = scene.Drain();
  out.reserve(out.size() + records.size() * 48);
  for (const ui::NodeRecord& r : records) {
    out.push_back(kRecordSep);
    AppendRecord(out, r);
  }
}

}  // namespace game
