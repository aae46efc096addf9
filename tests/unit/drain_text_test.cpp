// The drain's text, byte for byte as the page's renderer reads it (game/drain_text.h): every
// field of a record, the separators blanked inside texts, the values' and colours' edge cases.
#include "game/drain_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using ui::NodeKind;

// A record's text with '|' for the field separator (the fixtures read better so).
std::string Fields(std::string s) {
  for (char& c : s) c = c == '|' ? '\x1f' : c;
  return s;
}

TEST(DrainText, WritesEveryFieldOfEachChangedNode) {
  ui::Scene s;
  const ui::NodeId list = s.Create(NodeKind::kContainer, s.Root(), "List", "rows");
  const ui::NodeId bar = s.Create(NodeKind::kProgressBar, list, "进度\x1e", "bar\x1f");
  s.SetText(bar, "1.5万/3万\x1d +12");
  s.SetSprite(bar, "item/3");
  s.SetColor(bar, {0.5f, 1.5f, std::nanf(""), 0.2f});  // 127.5 rounds up; out of range clamps
  s.SetValue(bar, 12.5);
  s.SetOffset(bar, -3, 40);
  s.SetInteractable(bar, false);
  const ui::NodeId pick = s.Create(NodeKind::kDropdown, list, "Pick");
  s.SetOptions(pick, {"甲", "乙\x1d", ""});
  std::string out;
  game::DrainText(s, false, out);
  EXPECT_EQ(out, Fields("D\x1e"
                        "0|-1|0|1|1|1|ffffffff|0|Root|root||||0|0\x1e"
                        "1|0|0|1|0|1|ffffffff|0|Templates|templates||||0|0\x1e"
                        "2|0|0|1|1|1|ffffffff|0|List|rows||||0|0\x1e"
                        "3|2|8|1|1|0|80ff0033|12.5|进度 |bar |1.5万/3万  +12|item/3||-3|40\x1e"
                        "4|2|6|1|1|1|ffffffff|0|Pick||||甲\x1d乙 \x1d|0|0"));
  // Only what changed since, no longer created; a rebuilt screen sends every node as new.
  s.SetValue(bar, 12.5);
  s.SetVisible(pick, false);
  game::DrainText(s, false, out);
  EXPECT_EQ(out, Fields("D\x1e"
                        "4|2|6|0|0|1|ffffffff|0|Pick||||甲\x1d乙 \x1d|0|0"));
  game::DrainText(s, false, out);
  EXPECT_EQ(out, "D");
  game::DrainText(s, true, out);
  EXPECT_EQ(out.substr(0, 3),
            "R\x1e"
            "0");
  EXPECT_NE(out.find(Fields("4|2|6|1|0|1|ffffffff|0|Pick|")), std::string::npos);
}

TEST(DrainText, ValuesAsTenSignificantDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {3, "3"},
      {-2, "-2"},
      {-0.0, "-0"},
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333"},
      {9999999999, "9999999999"},
      {1e10, "1e+10"},
      {-12345678901.5, "-1.23456789e+10"},
      {2.5e-7, "2.5e-07"},
      {INFINITY, "inf"},
      {NAN, "nan"},
  };
  for (const auto& c : cases) {
    ui::Scene s;
    const ui::NodeId n = s.Create(NodeKind::kSlider, s.Root(), "S");
    s.SetValue(n, 7);  // so that every case is a change (-0 equals 0)
    std::string out;
    game::DrainText(s, false, out);
    s.SetValue(n, c.value);
    game::DrainText(s, false, out);
    EXPECT_EQ(out, Fields(std::string("D\x1e"
                                      "2|0|9|0|1|1|ffffffff|") +
                          c.text + "|S|||||0|0"))
        << c.value;
  }
}

}  // namespace
