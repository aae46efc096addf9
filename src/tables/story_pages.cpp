/*
 * Checks the tutorial table while compiling: EveryRow runs each row of kTutorials through tests of
 * its name, page count and page texts, so a misplaced row or missing page stops the build.
 */
#include "tables/story_pages.h"

#include <string_view>

namespace ui {
namespace {

// Page count of each tutorial, Teach1 first.
constexpr std::array<int, kTutorialCount> kPageCounts{6, 6, 4, 4, 5, 5, 3, 4, 4, 4, 4, 4, 5, 5};

constexpr bool NameIs(std::string_view name, int number) {
  constexpr std::string_view kPrefix = "Teach";
  if (!name.starts_with(kPrefix)) return false;
  std::string_view digits = name.substr(kPrefix.size());
  // Refusing a leading zero leaves one spelling per number: "Teach7" matches 7, "Teach07" does
  // not.
  if (digits.empty() || digits.front() == '0') return false;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value == number;
}

constexpr bool PagesWellFormed(const Tutorial& t) {
  for (int k = 0; k < static_cast<int>(t.pages.size()); ++k) {
    bool present = t.pages[k] != nullptr && t.pages[k][0] != '\0';
    // max_step is the last page's index: with 3, pages 0..3 need text and later slots must be null
    // or empty.
    if (present != (k <= t.max_step)) return false;
  }
  return true;
}

template <typename Pred>
constexpr bool EveryRow(Pred pred) {
  for (int i = 0; i < kTutorialCount; ++i) {
    if (!pred(i, kTutorials[i])) return false;
  }
  return true;
}

// EveryRow loops to kTutorialCount, so a longer table would leave rows unchecked.
static_assert(kTutorials.size() == kTutorialCount);
static_assert(EveryRow([](int i, const Tutorial& t) { return NameIs(t.name, i + 1); }),
              "rows must run Teach1..Teach14 in order");
static_assert(EveryRow([](int i, const Tutorial& t) { return t.max_step + 1 == kPageCounts[i]; }),
              "a tutorial has the wrong number of pages");
static_assert(EveryRow([](int, const Tutorial& t) { return PagesWellFormed(t); }),
              "pages up to max_step must be non-empty and later ones null");

}  // namespace
}  // namespace ui
