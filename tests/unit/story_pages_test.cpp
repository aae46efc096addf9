/*
 * Checks the tutorial table ui::kTutorials in two ways: its opening pages against a fixed copy,
 * and the whole page array against structural rules. Two small validators, one for UTF-8 and one
 * for colour tags, are first tried on broken text and then run over each filled page. kExpected is
 * matched to kTutorials by index, so adding or reordering a tutorial means the same change in
 * both.
 */
#include "tables/story_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string_view>

namespace {

struct Expected {
  const char* name;
  // Index of the last filled page, not a count: 5 means pages 0 to 5, six in all.
  int max_step;
  const char* first_page;
};

// The fixed opening page of every tutorial.
constexpr Expected kExpected[] = {
    {"Teach1", 5, "已到达目标位置.海藻星，准备执行计划"},
    {"Teach2", 5,
     "你可能已经发现了，两个星球开采原料的效率不同，同星球的同种原料只能由一个采集器开采，应该根据"
     "目前需求选择合适的开采项目"},
    {"Teach3", 3, "现在画面底部解锁了加工选项卡，可以将冶练的材料加工成光伏板了"},
    {"Teach4", 3, "现在画面底部解锁了科研选项卡，光伏板完成后，可以用于升级科技，提升主舰的供电"},
    {"Teach5", 4, "现在你解锁了更多的采集器，但是也需要考虑下用电问题了"},
    {"Teach6", 4, "现在解锁了电厂选项卡，除了主舰的电力以外，增加了额外的电力来源"},
    {"Teach7", 2, "现在解锁了演算选项卡，机制和冶练、加工类似，但是演算所生产的种类为数据"},
    {"Teach8", 3, "现在电厂增加了新的发电模式.火力发电，这个发电方式的效率要远高于光伏发电"},
    {"Teach9", 3,
     "现在我们的发展已经达到了一定程度，但是根据推算，以当前的产量，要发展我们的文明相当困难"},
    {"Teach10", 3,
     "现在我们可以开始生产位元，你可能注意到了，野望科技树右侧有一批需要使用位元升级的项目"},
    {"Teach11", 3, "现在解锁了程序选项卡，我们可以通过建立辅助程序来提高产量"},
    {"Teach12", 3, "现在解锁了地标选项卡，建立长期耐用建筑将会更利于我们的发展"},
    {"Teach13", 4,
     "还记得游戏刚开始提到的【蓝星二足兽】吗？这是一种拥有中等智慧的灵长类碳基生物，曾经拥有过一定"
     "的文明，但目前野生的二足兽已灭绝"},
    {"Teach14", 4,
     "随着我们演算能力的提高，现在可以进行一种特殊的演算，我们把这个演算结果叫做宇宙结晶"},
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length. A stray continuation byte (10xxxxxx) or
    // a byte from 0xF8 up fits no pattern and gets 0, which is rejected below.
    int len = b < 0x80             ? 1
              : (b & 0xE0) == 0xC0 ? 2
              : (b & 0xF0) == 0xE0 ? 3
              : (b & 0xF8) == 0xF0 ? 4
                                   : 0;
    // Must come before the inner loop, which reads s[i + k] without a bounds check of its own.
    if (len == 0 || i + len > s.size()) return false;
    // Keeps the lead byte's payload bits: for three bytes 0x7F >> 3 is 0x0F, so E7 gives 7, and A0
    // 82 after it complete U+7802.
    uint32_t cp = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Smallest code point that needs each length, indexed by len. C0 AF decodes to 0x2F, below the
    // 0x80 that two bytes require, so it is overlong.
    constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// Colour tags open and close in pairs, never nested, so the label never bleeds a colour.
bool ColorTagsBalanced(std::string_view s) {
  bool open = false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s.substr(i).starts_with("<color=")) {
      if (open || s.find('>', i) == std::string_view::npos) return false;
      open = true;
    } else if (s.substr(i).starts_with("</color>")) {
      if (!open) return false;
      open = false;
    }
  }
  return !open;
}

TEST(StoryPagesTest, ValidatorsRejectBrokenText) {
  EXPECT_TRUE(IsValidUtf8("砂石 Lv 10%"));
  EXPECT_FALSE(IsValidUtf8("\xE7\xA0"));      // truncated 砂
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));      // overlong '/'
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_TRUE(ColorTagsBalanced("a<color=green>b</color>c"));
  EXPECT_FALSE(ColorTagsBalanced("a<color=green>b"));
  EXPECT_FALSE(ColorTagsBalanced("a</color>b"));
}

TEST(StoryPagesTest, EveryTutorialOpensWithItsFixedPage) {
  ASSERT_EQ(std::size(kExpected), ui::kTutorials.size());
  for (size_t i = 0; i < ui::kTutorials.size(); ++i) {
    const ui::Tutorial& t = ui::kTutorials[i];
    SCOPED_TRACE(kExpected[i].name);
    EXPECT_STREQ(t.name, kExpected[i].name);
    EXPECT_EQ(t.max_step, kExpected[i].max_step);
    ASSERT_NE(t.pages[0], nullptr);
    EXPECT_STREQ(t.pages[0], kExpected[i].first_page);
  }
}

TEST(StoryPagesTest, PagesAreFilledUpToMaxStepAndNothingAfter) {
  for (const ui::Tutorial& t : ui::kTutorials) {
    SCOPED_TRACE(t.name);
    ASSERT_GE(t.max_step, 0);
    // Strictly less, because max_step is itself an index into pages.
    ASSERT_LT(t.max_step, static_cast<int>(t.pages.size()));
    for (int k = 0; k < static_cast<int>(t.pages.size()); ++k) {
      SCOPED_TRACE(k);
      // The loop covers the whole array, so a page left behind after max_step was lowered is
      // caught too.
      if (k > t.max_step) {
        EXPECT_EQ(t.pages[k], nullptr);
        continue;
      }
      // Has to stop the test on null, since building a string_view from a null pointer is
      // undefined.
      ASSERT_NE(t.pages[k], nullptr);
      std::string_view page = t.pages[k];
      EXPECT_FALSE(page.empty());
      EXPECT_TRUE(IsValidUtf8(page));
      EXPECT_TRUE(ColorTagsBalanced(page));
    }
  }
}

}  // namespace
