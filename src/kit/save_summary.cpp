/*
 * Reduces a record or save text to a few progress figures, then compares them or formats them for
 * display. Save texts and live records both pass through SummarizeRecord, so their summaries are
 * directly comparable.
 */
#include "kit/save_summary.h"

#include <cstdio>
#include <tuple>

#include "platform/clock.h"
#include "scene/show_num.h"

namespace services {

SaveSummary SummarizeRecord(const core::GameData& d) {
  return SaveSummary{d.LeaveTime, d.Round, d.GameStage, d.PlayTime, d.Yabou};
}

std::optional<SaveSummary> SummarizeSaveText(std::string_view text, Md5Ref md5) {
  // Reading into a throwaway record leaves the running game's data untouched.
  core::GameData scratch;
  if (ReadSaveText(text, md5, scratch).status != ReadStatus::kApplied) return std::nullopt;
  return SummarizeRecord(scratch);
}

int CompareProgress(const SaveSummary& a, const SaveSummary& b) {
  const auto key = [](const SaveSummary& s) {
    // Tuples compare left to right: round 2, stage 0 beats round 1, stage 9.
    return std::tuple(s.Round, s.GameStage, s.PlayTime);
  };
  if (key(a) > key(b)) return 1;
  if (key(b) > key(a)) return -1;
  return 0;
}

std::string SaveTimeText(int64_t localSeconds) {
  if (localSeconds <= 0) return "从未运行";
  const platform::Date day = platform::DateFromDays(localSeconds / 86400);
  // Seconds into the day: 11700 gives hour 3 and minute 195 % 60 = 15.
  const int64_t secs = localSeconds % 86400;
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", day.year, day.month, day.day,
                static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60));
  return text;
}

std::string PlayTimeText(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  const int64_t hours = seconds / 3600;
  std::string t = hours > 0 ? ui::Str(hours) + "小时" : "";
  // Leftover seconds are dropped: 11045 shows 3 hours and 245 / 60 = 4 minutes.
  return t + ui::Str(seconds % 3600 / 60) + "分";
}

std::string SummaryLine(const SaveSummary& s) {
  return SaveTimeText(s.LeaveTime) + " · 第" + ui::Str(s.Round) + "周目 · 阶段" +
         ui::Str(s.GameStage) + " · 游戏时间 " + PlayTimeText(s.PlayTime) + " · 野望 " +
         ui::Str(s.Yabou);
}

}  // namespace services
