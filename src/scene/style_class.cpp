/*
 * Treats a style string as a list of words split at spaces. Both functions walk it with EachClass,
 * and SetStyleClass rebuilds the list before handing it to the scene.
 */
#include "scene/style_class.h"

#include <algorithm>
#include <string>

namespace ui {
namespace {

// Calls fn(word) for each class of a style.
template <typename Fn>
void EachClass(std::string_view style, Fn fn) {
  size_t i = 0;
  while (i < style.size()) {
    // The last word has no space after it, so npos is clamped to the string's end.
    const size_t end = std::min(style.find(' ', i), style.size());
    if (end > i) fn(style.substr(i, end - i));
    i = end + 1;
  }
}

}  // namespace

bool HasStyleClass(std::string_view style, std::string_view cls) {
  bool found = false;
  EachClass(style, [&](std::string_view c) { found = found || c == cls; });
  return found;
}

void SetStyleClass(Scene& scene, NodeId id, std::string_view cls, bool on) {
  const std::string& style = scene.Get(id).style;
  if (HasStyleClass(style, cls) == on) return;
  std::string next;
  // Drops each copy of cls; if wanted, it is added once at the end.
  EachClass(style, [&](std::string_view c) {
    if (c == cls) return;
    if (!next.empty()) next += ' ';
    next += c;
  });
  if (on) {
    if (!next.empty()) next += ' ';
    next += cls;
  }
  scene.SetStyle(id, next);
}

}  // namespace ui
