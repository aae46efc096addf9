#include "services/save.h"

#include <algorithm>
#include <cstdio>

#include "kit/main_port.h"
#include "rules/old_save_repair.h"
#include "rules/save_ring.h"
#include "rules/save_text.h"

namespace services {

Save::Save(const core::ControllerContext& c, ui::Set& set)
    : gameData(c.data),
      useMain(c.main),
      useHelp(c.help),
      UseSet(set),
      scene_(c.scene),
      platform_(c.platform) {}

void Save::Log(const std::string& line) { platform_.log.Write(line); }

void Save::SaveCheck() {
  const bool exists = SaveExists();
  scene_.SetVisible(ButtonContinueGame, exists);
  scene_.SetVisible(ButtonNewGame, !exists);
  if (!exists) scene_.SetVisible(AllowMenu, true);
}

bool Save::SaveExists() { return platform_.files.Exists(kSavePath); }

std::string Save::MD5校验(std::string_view plainText) { return platform_.digest.Md5Hex(plainText); }

bool Save::PassesCheck(const std::string& text) {
  const SaveTextParts parts = SplitSaveText(text);
  return parts.complete && SaveDigest(parts.json, platform_.digest) == parts.digest;
}

namespace {

// "20260102-013530" of local seconds since 0001-01-01.
std::string Stamp(int64_t seconds) {
  const platform::Date day = platform::DateFromDays(seconds / 86400);
  const int64_t secs = seconds % 86400;
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", day.year, day.month, day.day,
                static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                static_cast<int>(secs % 60));
  return stamp;
}

// The file name tags of the history reasons, in the order of HistoryReason.
constexpr std::array<const char*, 4> kReasonTags = {"auto", "rollback", "import", "restore"};
constexpr std::array<const char*, 4> kReasonTexts = {"自动", "回滚前", "导入前", "恢复前"};

// A history file name "<stamp>-<tag>[-n].sav" read back; nothing for any other name.
std::optional<Save::HistoryEntry> ParseHistoryName(const std::string& name) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  char tag[16] = {};
  if (!name.ends_with(".sav") || std::sscanf(name.c_str(), "%4d%2d%2d-%2d%2d%2d-%15[a-z]", &y, &mo,
                                             &d, &h, &mi, &sec, tag) != 7) {
    return std::nullopt;
  }
  for (size_t r = 0; r < kReasonTags.size(); ++r) {
    if (std::string_view(tag) != kReasonTags[r]) continue;
    Save::HistoryEntry e;
    e.name = name;
    e.time = platform::DaysFromDate(platform::Date{y, mo, d}) * 86400 + h * 3600 + mi * 60 + sec;
    e.reason = static_cast<Save::HistoryReason>(r);
    return e;
  }
  return std::nullopt;
}

}  // namespace

const char* Save::ReasonText(HistoryReason reason) {
  return kReasonTexts[static_cast<size_t>(reason)];
}

int64_t Save::NowSeconds() const {
  return platform::SecondsFromTicks(platform_.clock.LocalTicks());
}

std::string Save::KeepAside(const std::string& path, const std::string& reason) {
  const std::string base =
      std::string(kSaveDir) + "/SaveData." + reason + "-" + Stamp(NowSeconds());
  std::string name = base + ".sav";
  for (int k = 2; platform_.files.Exists(name); ++k) name = base + "-" + std::to_string(k) + ".sav";
  if (!platform_.files.Rename(path, name)) {
    Log("存档另存失败：" + path);
    return "";
  }
  Log("存档已另存为 " + name);
  return name;
}

bool Save::ProtectPrevious() {
  if (!platform_.files.Exists(kSavePath)) return true;
  const std::optional<std::string> old = platform_.files.Read(kSavePath);
  if (old && (*old == lastWritten_ || PassesCheck(*old))) {
    if (!platform_.files.Replace(kBackupPath, *old)) Log("备份存档写入失败");
    return true;
  }
  return !KeepAside(kSavePath, "damaged").empty();
}

bool Save::MayWrite() {
  if (gameData.VSCode >= UseSet.VerCode + 1) {
    useHelp.GetHelp("存档版本号大于当前版本，无法存档");
    return false;
  }
  if (UseSet.VerCode > 0) gameData.VSCode = UseSet.VerCode;
  return true;
}

bool Save::SaveGame() {
  if (!MayWrite()) return false;
  if (!platform_.tasks.Deferring()) {
    pending_.reset();
    return WriteSave(gameData);
  }
  // A copy is all the frame pays; the text, its digest and the store's write follow the paint.
  const bool queued = pending_.has_value();
  pending_ = gameData;
  if (!queued) {
    platform_.tasks.Defer([this, alive = std::weak_ptr<char>(alive_)] {
      if (alive.lock()) WritePending();
    });
  }
  return true;
}

void Save::WritePending() {
  if (!pending_) return;
  const core::GameData record = std::move(*pending_);
  pending_.reset();
  WriteSave(record);
}

bool Save::WriteSave(const core::GameData& record) {
  // Once this session wrote or loaded the file, its directory is there.
  if (lastWritten_.empty() && !platform_.files.Exists(kSaveDir)) {
    Log("创建目录" + platform_.files.Location());
    platform_.files.CreateDirectory(kSaveDir);
  }
  std::string fault;
  const std::optional<std::string> text = MakeSaveText(record, platform_.digest, &fault);
  if (!text) {
    // A number JSON cannot hold would make the file unreadable: keep the previous save instead.
    Log("存档数据无效，未保存：" + fault);
    return SaveOutcome(false, "存档数据中有无效的数值，最近的游戏进度没有保存，之前的存档仍然保留");
  }
  constexpr const char* kWriteFailed =
      "存档失败，最近的游戏进度没有保存\n请清理设备存储空间（或检查存档目录是否可写），"
      "并在存档管理中导出存档文本备份；存档恢复正常时会再提示";
  // The common path, one store call: the file still holds what this session last wrote, so it
  // becomes the backup as it is, without being read or checked here.
  platform::WriteResult r = platform::WriteResult::kChanged;
  if (!lastWritten_.empty()) {
    const auto swap = [&] {
      return platform_.files.ReplaceWithBackup(kSavePath, kBackupPath, *text, lastWritten_);
    };
    r = swap();
    while (r == platform::WriteResult::kFull && DropOldestHistory("")) r = swap();
  }
  if (r == platform::WriteResult::kChanged) {
    // Not what this session wrote (a first save, or changed behind the game's back): look at it.
    if (!ProtectPrevious()) {
      Log("存档未写入：损坏的存档无法另存");
      return SaveOutcome(false, kWriteFailed);
    }
    r = WriteRoomy(kSavePath, *text);
  } else if (r != platform::WriteResult::kDone) {
    // The backup or the save could not be written: the save alone, as a backup is not worth it.
    Log("备份存档写入失败");
    r = WriteRoomy(kSavePath, *text);
  }
  if (r != platform::WriteResult::kDone) {
    Log("存档写入失败");
    return SaveOutcome(false, kWriteFailed);
  }
  lastWritten_ = *text;
  RingAfterSave(*text);
  return SaveOutcome(true, nullptr);
}

bool Save::SaveOutcome(bool saved, const char* failure) {
  if (importing_ || saved == !saveFailing_) return saved;
  saveFailing_ = !saved;
  useHelp.GetHelp(saved ? "存档已恢复正常，游戏进度已保存" : failure);
  return saved;
}

Save::LoadResult Save::LoadGame() {
  if (!SaveExists()) {
    Log("存档不存在");
    return LoadResult::kMissing;
  }
  const std::string text = platform_.files.Read(kSavePath).value_or("");
  const ReadResult r = ReadSaveText(text, platform_.digest, gameData);
  if (r.status == ReadStatus::kApplied) {
    Log("校验成功");
    lastWritten_ = text;
    return LoadResult::kLoaded;
  }
  const SaveTextParts parts = SplitSaveText(text);
  Log("校验失败" + r.stored + " " + r.computed + "\n" +
      std::string(parts.complete ? parts.json : std::string_view(text)));
  if (r.status == ReadStatus::kUnreadable) Log("存档无法读取：" + r.why);

  // A damaged save must not strand the player: keep it for recovery by hand, then fall back to
  // the backup, or offer a new start.
  const std::string aside = KeepAside(kSavePath, "damaged");
  std::string msg = "存档文件校验失败";
  if (!aside.empty()) msg += "，已另存为" + platform_.files.Location() + "/" + aside;
  const std::optional<std::string> backup = platform_.files.Read(kBackupPath);
  if (backup && ReadSaveText(*backup, platform_.digest, gameData).status == ReadStatus::kApplied) {
    // The backup takes the file's place, so the game stays continuable even before its next save.
    if (!aside.empty() && platform_.files.Replace(kSavePath, *backup)) lastWritten_ = *backup;
    Log("已从备份存档恢复");
    useHelp.GetHelp(msg + "\n已从备份存档恢复");
    return LoadResult::kRestored;
  }
  useHelp.GetHelp(msg + "\n没有可用的备份存档，可以开始新游戏或导入存档文本");
  scene_.SetVisible(ButtonContinueGame, false);
  scene_.SetVisible(ButtonNewGame, true);
  return LoadResult::kDamaged;
}

void Save::OutPutSave() {
  std::string fault;
  const std::optional<std::string> text = MakeSaveText(gameData, platform_.digest, &fault);
  if (!text) {
    Log("存档数据无效，无法导出：" + fault);
    useHelp.GetHelp("存档数据中有无效的数值，无法导出");
    return;
  }
  platform_.clipboard.SetText(*text);
  useHelp.GetHelp("存档文本已复制到剪切板，可以粘贴至记事本等软件来备份\n注意文本结尾为Check" +
                  text->substr(text->size() - 32) +
                  "，\n请确保你的<color=green>输入法和文本软件字数上限足够存储本内容</color>\n"
                  "手机自带备忘录<color=green>可能字数上限不够</color>，推荐使用Microsoft "
                  "OneNote、WPS等文本软件");
}

std::string Save::OutPutSaveCloud() {
  std::string fault;
  const std::optional<std::string> text = MakeSaveText(gameData, platform_.digest, &fault);
  if (!text) {
    Log("存档数据无效，无法上传：" + fault);
    return "";
  }
  return *text;
}

std::optional<core::GameData> Save::Admit(const std::string& text, const char* refused) {
  // Everything is checked on a cleared record of its own first: a refused text touches nothing.
  core::GameData imported;
  imported.ResetVariables();
  const ReadResult r = ReadSaveText(text, platform_.digest, imported);
  if (r.status != ReadStatus::kApplied) {
    Log("校验失败" + r.stored + " " + r.computed);
    if (r.status == ReadStatus::kUnreadable) Log("存档无法读取：" + r.why);
    useHelp.GetHelp(refused);
    return std::nullopt;
  }
  Log("校验成功");
  // A newer build's text would be applied and then never saved: refuse it up front.
  if (imported.VSCode >= UseSet.VerCode + 1) {
    useHelp.GetHelp("存档版本号大于当前版本，无法存档");
    return std::nullopt;
  }
  // The same repair as an old save file gets, before the version stamp hides its age.
  if (!core::RepairOldSave(imported)) {
    useHelp.GetHelp("该存档无法继承");
    return std::nullopt;
  }
  return imported;
}

bool Save::ReplaceRecord(core::GameData record, HistoryReason before, const char* failed) {
  TakeHistory(before);
  core::GameData previous = std::move(gameData);
  gameData = std::move(record);
  importing_ = true;
  // Written at once, whatever the host defers: the import stands or falls with this write, and a
  // queued save of the replaced record must not follow it.
  pending_.reset();
  const bool saved = MayWrite() && WriteSave(gameData);
  importing_ = false;
  if (!saved) {
    gameData = std::move(previous);
    useHelp.GetHelp(failed);
    return false;
  }
  core::MainPort::GameReLoad = true;
  platform_.screen.ReloadGameScreen();
  return true;
}

void Save::InPortSave() {
  std::string text = scene_.Text(SaveTxt);
  // Messengers and editors break long texts into lines; Windows editors add carriage returns.
  text.erase(
      std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }),
      text.end());
  std::optional<core::GameData> imported = Admit(text, "校验失败，可能没复制全或者存档被修改");
  if (imported)
    ReplaceRecord(std::move(*imported), HistoryReason::kImport, "存档写入失败，导入未完成");
}

void Save::ShowSaveWay() {
  scene_.SetText(SaveWayTxt, "存档路径：" + platform_.files.Location() + "/" + kSavePath);
  scene_.SetVisible(CloudSaveReadButton, CloudReadWired && !gameData.UserName.empty());
  ShowSaveHistory();
}

void Save::ReSetData() {
  scene_.SetVisible(ReSetDataMenu, false);
  if (SaveExists() && KeepAside(kSavePath, "reset").empty()) {
    useHelp.GetHelp("存档文件无法移走，数据未重置");
    return;
  }
  platform_.files.Remove(kBackupPath);
  lastWritten_.clear();
  pending_.reset();  // the record being cleared is not written back after the reset
  // A new game for real: the construction defaults (Round and Set3 are 1), not a zeroed record.
  gameData = core::GameData{};
  platform_.screen.ReloadGameScreen();
}

void Save::ListHistory() {
  if (historyListed_) return;
  historyListed_ = true;
  for (const std::string& name : platform_.files.List(kHistoryDir)) {
    if (std::optional<HistoryEntry> e = ParseHistoryName(name)) history_.push_back(std::move(*e));
  }
  std::stable_sort(history_.begin(), history_.end(),
                   [](const HistoryEntry& a, const HistoryEntry& b) { return a.time > b.time; });
}

void Save::RemoveHistory(size_t index) {
  platform_.files.Remove(std::string(kHistoryDir) + "/" + history_[index].name);
  history_.erase(history_.begin() + static_cast<std::ptrdiff_t>(index));
}

bool Save::DropOldestHistory(const std::string& keep) {
  ListHistory();
  for (size_t i = history_.size(); i-- > 0;) {
    if (history_[i].name == keep) continue;
    Log("存储空间不足，删除最早的存档历史 " + history_[i].name);
    RemoveHistory(i);
    return true;
  }
  return false;
}

platform::WriteResult Save::WriteRoomy(const std::string& path, const std::string& content,
                                       const std::string& keep) {
  platform::WriteResult r = platform_.files.Write(path, content);
  while (r == platform::WriteResult::kFull && DropOldestHistory(keep)) {
    r = platform_.files.Write(path, content);
  }
  return r;
}

bool Save::AddHistory(HistoryReason reason, const std::string& text) {
  ListHistory();
  const int64_t now = NowSeconds();
  const std::string base = Stamp(now) + "-" + kReasonTags[static_cast<size_t>(reason)];
  const auto taken = [&](const std::string& n) {
    return std::any_of(history_.begin(), history_.end(),
                       [&](const HistoryEntry& e) { return e.name == n; });
  };
  std::string name = base + ".sav";
  for (int k = 2; taken(name); ++k) name = base + "-" + std::to_string(k) + ".sav";
  if (history_.empty()) platform_.files.CreateDirectory(kHistoryDir);
  const std::string path = std::string(kHistoryDir) + "/" + name;
  if (WriteRoomy(path, text, name) != platform::WriteResult::kDone) {
    Log("存档历史写入失败：" + name);
    return false;
  }
  HistoryEntry e;
  e.name = name;
  e.time = now;
  e.reason = reason;
  // Newest first; an entry of the same second goes before the older ones of that second.
  const auto at = std::find_if(history_.begin(), history_.end(),
                               [&](const HistoryEntry& h) { return h.time <= now; });
  history_.insert(at, std::move(e));
  return true;
}

void Save::RingAfterSave(const std::string& text) {
  ListHistory();
  std::vector<int64_t> times;
  std::vector<size_t> at;  // index in history_ of each ring time
  for (size_t i = 0; i < history_.size(); ++i) {
    if (history_[i].reason != HistoryReason::kAuto) continue;
    times.push_back(history_[i].time);
    at.push_back(i);
  }
  const core::SaveRingPlan plan = core::PlanSaveRing(times, NowSeconds());
  if (!plan.take) return;
  std::vector<std::string> drop;
  for (size_t d : plan.drop) drop.push_back(history_[at[d]].name);
  if (!AddHistory(HistoryReason::kAuto, text)) return;
  for (const std::string& name : drop) {
    for (size_t i = 0; i < history_.size(); ++i) {
      if (history_[i].name == name) RemoveHistory(i);
    }
  }
  if (scene_.Visible(SaveMenu)) ShowSaveHistory();  // the rows the player taps stay current
}

bool Save::TakeHistory(HistoryReason reason) {
  std::optional<std::string> text;
  if (!scene_.Visible(useMain.StartMenu)) {
    text = MakeSaveText(gameData, platform_.digest, nullptr);
  } else if (SaveExists()) {
    text = platform_.files.Read(kSavePath);
    if (text && !PassesCheck(*text)) text.reset();  // a damaged file is kept aside by the save
  }
  if (!text || !AddHistory(reason, *text)) return false;
  // The newest kKeepPerReason of this reason stay.
  size_t seen = 0;
  for (size_t i = 0; i < history_.size(); ++i) {
    if (history_[i].reason != reason || ++seen <= kKeepPerReason) continue;
    RemoveHistory(i--);
  }
  if (scene_.Visible(SaveMenu)) ShowSaveHistory();
  return true;
}

const std::vector<Save::HistoryEntry>& Save::SaveHistory() {
  ListHistory();
  for (HistoryEntry& e : history_) {
    if (e.read) continue;
    e.read = true;
    const std::optional<std::string> text =
        platform_.files.Read(std::string(kHistoryDir) + "/" + e.name);
    if (text) e.summary = SummarizeSaveText(*text, platform_.digest);
  }
  return history_;
}

bool Save::RestoreSave(size_t index) {
  const std::vector<HistoryEntry>& entries = SaveHistory();
  if (index >= entries.size() || !entries[index].summary) {
    useHelp.GetHelp("该存档历史已损坏，无法恢复");
    return false;
  }
  const std::string name = entries[index].name;
  const std::optional<std::string> text =
      platform_.files.Read(std::string(kHistoryDir) + "/" + name);
  std::optional<core::GameData> record = Admit(text.value_or(""), "该存档历史已损坏，无法恢复");
  if (!record) return false;
  Log("从存档历史恢复 " + name);
  return ReplaceRecord(std::move(*record), HistoryReason::kRestore, "存档写入失败，恢复未完成");
}

void Save::ShowSaveHistory() {
  const std::vector<HistoryEntry>& entries = SaveHistory();
  scene_.SetVisible(HistoryEmpty, entries.empty());
  for (size_t k = 0; k < kHistoryMax; ++k) {
    scene_.SetVisible(HistoryRow[k], k < entries.size());
    if (k >= entries.size()) continue;
    const HistoryEntry& e = entries[k];
    const std::string what = std::string(ReasonText(e.reason)) + " · ";
    scene_.SetText(HistoryTxt[k], e.summary ? what + SummaryLine(*e.summary)
                                            : what + SaveTimeText(e.time) + " · 已损坏");
    scene_.SetInteractable(HistoryRestore[k], e.summary.has_value());
  }
}

void Save::AskRestore(size_t index) {
  const std::vector<HistoryEntry>& entries = SaveHistory();
  if (index >= entries.size() || !entries[index].summary) return;
  restorePending_ = entries[index].name;
  scene_.SetText(RestoreTxt, "确定要恢复这个存档吗？\n" + SummaryLine(*entries[index].summary) +
                                 "\n当前存档会先存入存档历史（恢复前），可以再恢复回来。");
  scene_.SetVisible(RestoreMenu, true);
}

void Save::ConfirmRestore() {
  scene_.SetVisible(RestoreMenu, false);
  // By name: auto-saves may have added entries while the confirmation was open.
  const std::vector<HistoryEntry>& entries = SaveHistory();
  size_t index = 0;
  while (index < entries.size() && entries[index].name != restorePending_) ++index;
  RestoreSave(index);
}

}  // namespace services
