// What a player needs to tell two saves apart (the save history, the cloud comparison): when it was
// last played, the round, the stage, the time played and the Yabou, read from a save text.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rules/save_text.h"
#include "state/game_data.h"

namespace services {

struct SaveSummary {
  int64_t LeaveTime = 0;  // local whole seconds since 0001-01-01; 0 = never ran
  int32_t Round = 1;
  int32_t GameStage = 0;
  int64_t PlayTime = 0;  // seconds
  int64_t Yabou = 0;
};

SaveSummary SummarizeRecord(const core::GameData& d);

// The summary of a whole save text; nothing when the text fails its check or cannot be applied.
// Members the text lacks read as they do in a new record.
std::optional<SaveSummary> SummarizeSaveText(std::string_view text, Md5Ref md5);

// Which save is further along: the later round, then the higher stage, then the longer play time.
// Positive when a is, negative when b is, 0 when neither.
int CompareProgress(const SaveSummary& a, const SaveSummary& b);

// "2026-12-25 03:15" for LeaveTime, "从未运行" for 0.
std::string SaveTimeText(int64_t localSeconds);
// "3小时4分" of a number of seconds ("0分" under a minute).
std::string PlayTimeText(int64_t seconds);
// One line: time · 第N周目 · 阶段S · 游戏时间 · 野望 Y.
std::string SummaryLine(const SaveSummary& s);

}  // namespace services
