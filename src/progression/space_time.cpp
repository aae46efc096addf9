#include "progression/space_time.h"

#include <algorithm>
#include <cmath>

#include "kit/main_port.h"
#include "kit/price_widgets.h"
#include "scene/show_num.h"

namespace progression {
namespace {

// a − b with two's complement wrap, as the 64-bit arithmetic of the original wraps.
int64_t WrapSub(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

// Hours of a tick count: single-precision division, widened, two decimals.
std::string HoursText(int64_t ticks) {
  const float hours = static_cast<float>(ticks) / 3600.0f;
  return ui::PlainNumber(RoundHours(static_cast<double>(hours)));
}

}  // namespace

double RoundHours(double x) { return ui::RoundHalfEven2(x); }

SpaceTime::SpaceTime(const core::ControllerContext& c)
    : gameData(c.data),
      useMain(c.main),
      useHelp(c.help),
      scene_(c.scene),
      ui_(c.ui),
      clock_(c.platform.clock) {
  useHelp.OnChange([this] { SyncAwayReport(); });
}

int64_t SpaceTime::NowSeconds() const { return platform::SecondsFromTicks(clock_.LocalTicks()); }

void SpaceTime::RunBatch(int64_t n) {
  for (int64_t i = 0; i < n; ++i) useMain.Grow0(1);
  // Plants whose fuel came back during the batch were only recorded: pick them up now.
  useMain.GrowNeedSet = true;
}

void SpaceTime::LeaveBonus() {
  if (!useMain.MainIsBuild) return;
  core::GameData& d = gameData;
  const int64_t now = NowSeconds();
  if (d.LeaveTime == 0) return;
  if (now < d.LeaveTime) {
    useHelp.GetHelp("发现系统时间改动，直到" + std::to_string(WrapSub(d.LeaveTime, now) / 60) +
                    "分钟后，无法获得离线收益");
    d.TimeBug = 1;
    return;
  }
  const int64_t away = WrapSub(now, d.LeaveTime);
  d.TimeBug = 0;
  if (away < 6) return;
  core::TakeSnapshot(d, before_);  // before the boost is taken, so the report sees it go
  const int64_t a = std::min<int64_t>(away, kBankCap);
  int64_t ticks;
  if (d.ADBuff >= 2 * a) {
    ticks = 2 * a;
    d.ADBuff -= 2 * a;
  } else {
    ticks = a + d.ADBuff / 2;
    d.ADBuff = 0;
  }
  IsLeave = true;
  useMain.GrowNeedSet = true;
  std::string text;
  if (ticks <= kBatchTicks) {
    RunBatch(ticks);
    FinishReport(core::AwayKind::kPayout, away, ticks, 0);
    text = "你离开了" + std::to_string(away) + "秒，获得了" + std::to_string(ticks) + "时刻的生产";
  } else {
    RunBatch(kBatchTicks);
    const int64_t excess = ticks - kBatchTicks;
    // Banking never lowers what is there: boosts may have banked above the cap.
    if (d.LeaveBuff < kBankCap) d.LeaveBuff = std::min(d.LeaveBuff + excess, kBankCap);
    FinishReport(core::AwayKind::kPayout, away, kBatchTicks, excess);
    text = "你离开了" + std::to_string(away) + "秒，获得了" + "1800" + "时刻的生产，获得了" +
           HoursText(excess) + "小时" +
           "超时空能量\n（超过30分钟的部分会转换成超时空能量，可以在主舰.时空选项卡使用，"
           "存储上限为24小时）\n";
  }
  ShowBatchMessage(text);
  ShowLeaveMenu();
  IsLeave = false;
}

void SpaceTime::OnApplicationPause(bool pause) {
  if (pause) return;
  // Behind the start panel the clock stands still; Continue pays the time away itself.
  if (scene_.Visible(useMain.StartMenu)) return;
  LeaveBonus();
}

void SpaceTime::ShowLeaveMenu() {
  scene_.SetValue(TimeSlider, static_cast<double>(gameData.LeaveBuff));
  scene_.SetText(TimeSliderTxt, HoursText(gameData.LeaveBuff) + "小时");
}

bool SpaceTime::ClockPlausible() const {
  if (useMain.ClockSuspect) return false;
  return WrapSub(gameData.LeaveTime, NowSeconds()) <= kClockBehindLimit;
}

bool SpaceTime::PageShown() const { return TimeSlider != kNoNode && scene_.Shown(TimeSlider); }

void SpaceTime::FastForward() {
  if (step_ != Step::kIdle) return;  // one sequence at a time
  if (gameData.LeaveBuff < kBatchTicks) {
    useHelp.GetHelp("超时空能量不足");
    return;
  }
  if (!ClockPlausible()) {
    useHelp.GetHelp("系统时间与实际时间相差过大，无法使用本功能");
    return;
  }
  LeaveCount = 0;
  scene_.SetVisible(LeaveingTxt, true);
  step_ = Step::kLabelShown;  // the label is drawn with this frame; the work runs in the next
}

void SpaceTime::DisplayLeaveingTxt() { taskYieldsLeft_ = 1; }

void SpaceTime::Frame() {
  switch (step_) {
    case Step::kIdle:
      return;
    case Step::kLabelShown:
      DisplayLeaveingTxt();
      ProcessLeave();
      step_ = Step::kWorked;
      return;
    case Step::kWorked:
      if (taskYieldsLeft_ > 0) --taskYieldsLeft_;  // the task resumes once per frame
      if (taskYieldsLeft_ == 0) {
        scene_.SetVisible(LeaveingTxt, false);
        step_ = Step::kIdle;
      }
      return;
  }
}

void SpaceTime::ProcessLeave() {
  IsLeave = true;
  core::TakeSnapshot(gameData, before_);
  gameData.LeaveBuff -= kBatchTicks;
  RunBatch(kBatchTicks);
  FinishReport(core::AwayKind::kFastForward, 0, kBatchTicks, 0);
  ShowBatchMessage("时间快进了0.5小时\n产量变动次数" + std::to_string(LeaveCount));
  IsLeave = false;
  ShowLeaveMenu();
}

void SpaceTime::FinishReport(core::AwayKind kind, int64_t away, int64_t ticks, int64_t excess) {
  Report.Kind = kind;
  Report.Away = away;
  Report.Ticks = ticks;
  Report.Excess = excess;
  core::FinishReport(before_, gameData, Report);
  HasReport = true;
}

void SpaceTime::ShowBatchMessage(const std::string& message) {
  reportMessage_ = message;  // before the pop-up shows it, so that it finds its report
  FillAwayReport();
  useHelp.GetHelp(message);
  SyncAwayReport();  // the message may wait behind another: the section goes from under that one
}

void SpaceTime::ShowAwayReport() {
  if (!HasReport) return;
  useHelp.GetHelp(reportMessage_);
  FillAwayReport();  // again: the number style may have changed since
  SyncAwayReport();
}

void SpaceTime::SyncAwayReport() {
  if (AwayReportMenu == kNoNode) return;
  const bool show = HasReport && scene_.Visible(useHelp.helpPanel) &&
                    scene_.Text(useHelp.helpPanelTxt) == reportMessage_;
  if (scene_.Visible(AwayReportMenu) != show) scene_.SetVisible(AwayReportMenu, show);
}

void SpaceTime::FillAwayReport() {
  if (AwayReportMenu == kNoNode) return;
  const core::AwayReport& r = Report;
  const bool payout = r.Kind == core::AwayKind::kPayout;
  scene_.SetText(AwayReportTitle, payout ? "离开期间的生产" : "快进期间的生产");
  std::string summary;
  if (payout) summary += "离开了" + std::to_string(r.Away) + "秒\n";
  summary += "生产了" + std::to_string(r.Ticks) + "时刻\n";
  summary += "超时空能量 " + std::string(r.Energy >= 0 ? "+" : "") + HoursText(r.Energy) + "小时";
  // The bank was full: say how much of the time away was lost rather than leave it unexplained.
  if (payout && r.Excess > r.Energy)
    summary += "（已达存储上限，" + HoursText(r.Excess - r.Energy) + "小时未能存入）";
  summary += "\n外部资本加速 " + std::to_string(r.BoostUsed) + "时刻";
  scene_.SetText(AwayReportSummary, summary);

  const size_t shown = std::min(r.Changes.size(), AwayReportRows.size());
  for (size_t k = 0; k < AwayReportRows.size(); ++k) {
    const AwayRow& row = AwayReportRows[k];
    scene_.SetVisible(row.row, k < shown);
    if (k >= shown) continue;
    const core::StockChange& c = r.Changes[k];
    const double size = std::fabs(c.Change);
    // Below one unit ShowNum would floor a real change to 0: such amounts keep three decimals.
    const std::string amount = size >= 1 ? useHelp.ShowNum(size) : ui::Decimal3(size);
    scene_.SetSprite(row.icon, core::ItemImg(ui_, c.ID));
    scene_.SetText(row.name, core::ReportedName(c.ID));
    scene_.SetText(row.amount, (c.Change > 0 ? "+" : "-") + amount);
    scene_.SetColor(row.amount, c.Change > 0 ? ui_.ButtonGreen : ui_.ButtonRed);
  }
  scene_.SetVisible(AwayReportEmpty, shown < r.Changes.size() || r.Changes.empty());
  if (r.Changes.empty()) {
    scene_.SetText(AwayReportEmpty, "这段时间里库存没有变化");
  } else if (shown < r.Changes.size()) {
    scene_.SetText(AwayReportEmpty, "另有" + std::to_string(r.Changes.size() - shown) + "项变化");
  }
}

}  // namespace progression
