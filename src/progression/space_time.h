// Time away and time energy (超时空能量): the payout when the game is continued or resumed, the
// bank of ticks beyond half an hour, and the fast-forward that spends it half an hour at a time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kit/controller_context.h"
#include "kit/main_port.h"
#include "platform/clock.h"
#include "presentation/help.h"
#include "rules/away_report.h"
#include "scene/scene.h"
#include "scene/ui_table.h"
#include "state/game_data.h"

namespace progression {

using ui::kNoNode;
using ui::NodeId;

class SpaceTime {
 public:
  explicit SpaceTime(const core::ControllerContext& c);
  // The pop-up calls back into this object.
  SpaceTime(const SpaceTime&) = delete;
  SpaceTime& operator=(const SpaceTime&) = delete;

  // Ticks run in one batch, and the most time energy a time-away payout banks.
  static constexpr int kBatchTicks = 1800;
  static constexpr int64_t kBankCap = 86400;
  // The fast-forward is refused while the wall clock is this far behind LeaveTime.
  static constexpr int64_t kClockBehindLimit = 60;

  core::GameData& gameData;
  core::MainPort& useMain;
  ui::Help& useHelp;

  bool IsLeave = false;  // simulated ticks are running in a batch
  int LeaveCount = 0;    // rate computations during the current fast-forward
  NodeId LeaveingTxt = kNoNode, TimeSlider = kNoNode, TimeSliderTxt = kNoNode;

  // The time-away report: what the last payout or fast-forward produced and used up.
  core::AwayReport Report;
  bool HasReport = false;  // a batch has run since the screen was built
  // Its section in the message panel, under the batch's message: a title, the summary (ticks,
  // time energy, boost), the line shown when no stock changed (or more changed than there are
  // rows), and one row per changed item, filled largest first.
  struct AwayRow {
    NodeId row = kNoNode, icon = kNoNode, name = kNoNode, amount = kNoNode;
  };
  NodeId AwayReportMenu = kNoNode, AwayReportTitle = kNoNode, AwayReportSummary = kNoNode,
         AwayReportEmpty = kNoNode;
  std::vector<AwayRow> AwayReportRows;

  // Pays out the time since LeaveTime: up to 1800 ticks at once, the rest banked.
  void LeaveBonus();
  // The engine's pause callback: resuming pays out the time away.
  void OnApplicationPause(bool pause);
  // Redraws the gauge and its label.
  void ShowLeaveMenu();
  // The fast-forward button: checks, then starts the per-frame sequence.
  void FastForward();
  // One half-hour of ticks from the bank.
  void ProcessLeave();
  // Engine frame: advances the fast-forward sequence.
  void Frame();
  // Whether the wall clock can be trusted for spending time energy: it is not more than a minute
  // behind the last second the game ran, and the running clock check saw no sped-up clock.
  bool ClockPlausible() const;
  // Whether the time page (and so the gauge) is on screen.
  bool PageShown() const;
  // Shows the last batch's message again with its report, its numbers in the current style
  // (nothing before the first batch).
  void ShowAwayReport();
  // Shows the report's section exactly while the message panel shows the batch's message: a
  // message waiting behind it or replacing it hides the section (checked after each batch and
  // whenever the pop-up shows a text or is closed).
  void SyncAwayReport();

 private:
  // Starts the busy label's task: it yields once, so it completes in the frame after it started.
  void DisplayLeaveingTxt();
  // Runs n production steps as one batch.
  void RunBatch(int64_t n);
  // The report of the batch that began at the snapshot before_.
  void FinishReport(core::AwayKind kind, int64_t away, int64_t ticks, int64_t excess);
  // Shows the batch's message and fills the report's section under it.
  void ShowBatchMessage(const std::string& message);
  void FillAwayReport();
  int64_t NowSeconds() const;

  enum class Step { kIdle, kLabelShown, kWorked };
  Step step_ = Step::kIdle;
  int taskYieldsLeft_ = 0;

  core::StockSnapshot before_;  // kept, so its storage is reused by every batch
  std::string reportMessage_;   // the message the report belongs to

  ui::Scene& scene_;
  const ui::UI& ui_;
  const platform::Clock& clock_;
};

// Round(x, 2) with ties to even, as the time texts print hours.
double RoundHours(double x);

}  // namespace progression
