#include "services/save.h"

#include <algorithm>
#include <cstdio>

#include "kit/main_port.h"
#include "rules/old_save_repair.h"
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

std::string Save::KeepAside(const std::string& path, const std::string& reason) {
  const int64_t ticks = platform_.clock.LocalTicks();
  const platform::Date day = platform::DateFromTicks(ticks);
  const int64_t secs = platform::SecondsFromTicks(ticks) % 86400;
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", day.year, day.month, day.day,
                static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                static_cast<int>(secs % 60));
  const std::string base = std::string(kSaveDir) + "/SaveData." + reason + "-" + stamp;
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

bool Save::SaveGame() {
  if (gameData.VSCode >= UseSet.VerCode + 1) {
    useHelp.GetHelp("存档版本号大于当前版本，无法存档");
    return false;
  }
  if (UseSet.VerCode > 0) gameData.VSCode = UseSet.VerCode;
  if (!platform_.files.Exists(kSaveDir)) {
    Log("创建目录" + platform_.files.Location());
    platform_.files.CreateDirectory(kSaveDir);
  }
  std::string fault;
  const std::optional<std::string> text = MakeSaveText(gameData, platform_.digest, &fault);
  if (!text) {
    // A number JSON cannot hold would make the file unreadable: keep the previous save instead.
    Log("存档数据无效，未保存：" + fault);
    return SaveOutcome(false, "存档数据中有无效的数值，最近的游戏进度没有保存，之前的存档仍然保留");
  }
  constexpr const char* kWriteFailed =
      "存档失败，最近的游戏进度没有保存\n请清理设备存储空间（或检查存档目录是否可写），"
      "并在存档管理中导出存档文本备份；存档恢复正常时会再提示";
  if (!ProtectPrevious()) {
    Log("存档未写入：损坏的存档无法另存");
    return SaveOutcome(false, kWriteFailed);
  }
  if (!platform_.files.Replace(kSavePath, *text)) {
    Log("存档写入失败");
    return SaveOutcome(false, kWriteFailed);
  }
  lastWritten_ = *text;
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

void Save::InPortSave() {
  std::string text = scene_.Text(SaveTxt);
  // Messengers and editors break long texts into lines; Windows editors add carriage returns.
  text.erase(
      std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }),
      text.end());
  // Everything is checked on a cleared record of its own first: a refused text touches nothing.
  core::GameData imported;
  imported.ResetVariables();
  const ReadResult r = ReadSaveText(text, platform_.digest, imported);
  if (r.status != ReadStatus::kApplied) {
    Log("校验失败" + r.stored + " " + r.computed);
    if (r.status == ReadStatus::kUnreadable) Log("存档无法读取：" + r.why);
    useHelp.GetHelp("校验失败，可能没复制全或者存档被修改");
    return;
  }
  Log("校验成功");
  // A newer build's text would be applied and then never saved: refuse it up front.
  if (imported.VSCode >= UseSet.VerCode + 1) {
    useHelp.GetHelp("存档版本号大于当前版本，无法存档");
    return;
  }
  // The same repair as an old save file gets, before the version stamp hides its age.
  if (!core::RepairOldSave(imported)) {
    useHelp.GetHelp("该存档无法继承");
    return;
  }
  core::GameData before = std::move(gameData);
  gameData = std::move(imported);
  importing_ = true;
  const bool saved = SaveGame();
  importing_ = false;
  if (!saved) {
    gameData = std::move(before);
    useHelp.GetHelp("存档写入失败，导入未完成");
    return;
  }
  core::MainPort::GameReLoad = true;
  platform_.screen.ReloadGameScreen();
}

void Save::ShowSaveWay() {
  scene_.SetText(SaveWayTxt, "存档路径：" + platform_.files.Location() + "/" + kSavePath);
  scene_.SetVisible(CloudSaveReadButton, CloudReadWired && !gameData.UserName.empty());
}

void Save::ReSetData() {
  scene_.SetVisible(ReSetDataMenu, false);
  if (SaveExists() && KeepAside(kSavePath, "reset").empty()) {
    useHelp.GetHelp("存档文件无法移走，数据未重置");
    return;
  }
  platform_.files.Remove(kBackupPath);
  lastWritten_.clear();
  // A new game for real: the construction defaults (Round and Set3 are 1), not a zeroed record.
  gameData = core::GameData{};
  platform_.screen.ReloadGameScreen();
}

}  // namespace services
