#include "game/drain_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "rules/number_text.h"

namespace game {
namespace {

constexpr char kRecordSep = '\x1e';
constexpr char kFieldSep = '\x1f';
constexpr char kOptionSep = '\x1d';

// Space for a record's numbers and separators: eight integers, the colour, the value, 15
// separators.
constexpr size_t kFixedBytes = 8 * 20 + 8 + 32 + 15;

// A record is written straight into room made for it at the end of the text (one size check
// per record instead of one per byte).
class Writer {
 public:
  explicit Writer(char* at) : p_(at) {}
  char* end() const { return p_; }

  void Byte(char c) { *p_++ = c; }
  void Int(int64_t v) { p_ = std::to_chars(p_, p_ + 20, v).ptr; }

  // A text with the separator bytes, which cannot appear inside a field or option, blanked.
  void Clean(const std::string& text) {
    std::memcpy(p_, text.data(), text.size());
    for (char* c = p_; c != p_ + text.size(); ++c) {
      if (*c == kRecordSep || *c == kFieldSep || *c == kOptionSep) *c = ' ';
    }
    p_ += text.size();
  }
  void Field(const std::string& text) {
    Clean(text);
    Byte(kFieldSep);
  }

  // As "%.10g" prints it; a whole number below 1e10 (most values: indices, toggles) and any other
  // finite value without printf, whose long-double arithmetic wasm emulates.
  void Value(double v) {
    if (v == std::trunc(v) && std::fabs(v) < 1e10 && !(v == 0 && std::signbit(v))) {
      Int(static_cast<int64_t>(v));
      return;
    }
    char buf[32];
    const int n = std::isfinite(v) ? core::GeneralText(v, 10, buf)
                                   : std::snprintf(buf, sizeof buf, "%.10g", v);
    std::memcpy(p_, buf, static_cast<size_t>(n));
    p_ += n;
  }

  void Channel(float c) {
    constexpr char kHex[] = "0123456789abcdef";
    const float clamped = !(c > 0) ? 0 : (c > 1 ? 1 : c);  // NaN as 0: two hex digits always
    const auto v = static_cast<unsigned>(std::lround(clamped * 255.0f));
    Byte(kHex[v >> 4]);
    Byte(kHex[v & 15]);
  }

 private:
  char* p_;
};

void AppendRecord(std::string& out, const ui::NodeRecord& r) {
  const ui::Node& n = *r.node;
  size_t room = kFixedBytes + n.name.size() + n.style.size() + n.text.size() + n.sprite.size();
  for (const std::string& o : n.options) room += o.size() + 1;
  const size_t at = out.size();
  out.resize(at + room);
  Writer w(out.data() + at);
  w.Byte(kRecordSep);
  for (const int64_t v : {int64_t{r.id}, int64_t{r.parent}, int64_t{static_cast<int>(r.kind)},
                          int64_t{r.created}, int64_t{n.visible}, int64_t{n.interactable}}) {
    w.Int(v);
    w.Byte(kFieldSep);
  }
  for (const float c : {n.color.r, n.color.g, n.color.b, n.color.a}) w.Channel(c);
  w.Byte(kFieldSep);
  w.Value(n.value);
  w.Byte(kFieldSep);
  w.Field(n.name);
  w.Field(n.style);
  w.Field(n.text);
  w.Field(n.sprite);
  for (size_t i = 0; i < n.options.size(); ++i) {
    if (i) w.Byte(kOptionSep);
    w.Clean(n.options[i]);
  }
  w.Byte(kFieldSep);
  w.Int(n.offsetX);
  w.Byte(kFieldSep);
  w.Int(n.offsetY);
  out.resize(static_cast<size_t>(w.end() - out.data()));
}

}  // namespace

void DrainText(ui::Scene& scene, bool rebuilt, std::string& out) {
  if (rebuilt) scene.MarkAllCreated();
  out.assign(1, rebuilt ? 'R' : 'D');
  for (const ui::NodeRecord& r : scene.Drain()) AppendRecord(out, r);
}

}  // namespace game
