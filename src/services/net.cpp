/*
 * Carries the player's account and cloud saves over HTTP. Login replies set Login, VIPtimes and
 * the stored user name, and CheckLogin redraws the login page from them. Spending an ad-free use
 * waits for the service's new count before the boost is granted, and may then start the day's
 * upload. Cloud reads put the text into the import box and open a comparison, from which the
 * player may import it. Replies arrive later through callbacks, each of which first checks that
 * this object still exists.
 */
#include "services/net.h"

#include <charconv>
#include <string>

#include "platform/clock.h"
#include "services/ad_buff.h"
#include "services/save.h"

namespace services {
namespace {

// The leading space counts: this is exactly the five characters that ReadLoginReply cuts from the
// reply, so a head of another length needs that number changed too.
constexpr const char* kSuccessHead = " 登录成功";
constexpr const char* kConnectionFailed = "网络连接失败，或者土豆服务器崩了";
constexpr const char* kNoCloudSave = "云端没有存档";
constexpr const char* kCloudDamaged = "云端存档已损坏，无法读取";
constexpr const char* kCloudNotImported = "不会导入损坏的存档";
constexpr const char* kCloudAhead = "云端存档进度更靠前";
constexpr const char* kLocalAhead = "本地存档进度更靠前";
constexpr const char* kSameProgress = "两份存档进度相同";

// The first n UTF-8 characters of a text.
std::string FirstChars(const std::string& text, size_t n) {
  // The lead byte gives each character's length, so a cut never splits a well-formed one: one
  // character of " 登录" is 1 byte, two are 4. The final min covers a text that ends inside a
  // character.
  size_t i = 0;
  for (size_t count = 0; i < text.size() && count < n; ++count) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  }
  return text.substr(0, std::min(i, text.size()));
}

// A whole decimal integer, or false.
bool ParseCount(const std::string& text, int& out) {
  if (text.empty()) return false;
  const char* b = text.data();
  const char* e = b + text.size();
  // The number must fill the whole text: "12" passes, while "12 " or a value too large for int
  // fails. A minus sign is accepted here, unlike in ParseWhole.
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e;
}

// A whole non-negative decimal number, or false.
bool ParseWhole(const std::string& text, int64_t& out) {
  if (text.empty()) return false;
  const char* b = text.data();
  const char* e = b + text.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e && out >= 0;
}

// The service's Unix seconds as China's local seconds since 0001-01-01, as save times are shown.
int64_t ChinaLocalSeconds(int64_t unixSeconds) {
  constexpr int64_t kChinaOffset = 8 * 3600;
  // Unix second 0 comes out as 08:00 on 1970-01-01, whatever time zone the device uses.
  return platform::DaysFromDate({1970, 1, 1}) * 86400 + unixSeconds + kChinaOffset;
}

}  // namespace

// On any other reply the head is still returned, cut to five characters, so callers compare it
// with kSuccessHead and show the full body when it differs.
void Net::ReadLoginReply(const std::string& reply, std::string& head) {
  head = FirstChars(reply, 5);
  if (head != kSuccessHead) return;
  // The count follows one separator character; one that is not a number leaves VIPtimes alone.
  const std::string afterHead = reply.substr(head.size());
  // The separator is measured as a character, not a byte: a full-width comma takes 3 bytes, so in
  // " 登录成功，12" the count starts 3 bytes after the head.
  const size_t separator = FirstChars(afterHead, 1).size();
  int n = 0;
  if (separator < afterHead.size() && ParseCount(afterHead.substr(separator), n)) VIPtimes = n;
}

// Sends nothing; it refreshes the device identifier and redraws the page from the state already
// held. An empty user name overrides Login, so callers must store the name before calling this.
void Net::CheckLogin() {
  ANDROID_ID = platform_.device.UniqueId();
  if (gameData.UserName.empty()) Login = false;
  if (Login) {
    scene_.SetVisible(LoginT, true);
    scene_.SetVisible(LoginF, false);
    scene_.SetText(NameTxt, "用户名  " + gameData.UserName);
    std::string msg = "已登录";
    if (VIPtimes >= 0) msg += "，剩余免广告次数" + std::to_string(VIPtimes);
    scene_.SetText(LoginMSG, msg);
    scene_.SetSprite(CloudSaveSW, gameData.CloudSave != 0 ? useUI.On : useUI.Off);
    if (!gameData.CloudDateYMD.empty())
      scene_.SetText(CloudSaveDate, "上次云存档日期\n" + gameData.CloudDateYMD);
  } else {
    scene_.SetVisible(LoginT, false);
    scene_.SetVisible(LoginF, true);
    scene_.SetText(LoginMSG, "");
  }
  scene_.SetText(IDTxt, "设备识别号\n" + ANDROID_ID);
}

void Net::Do登录() { 登录(); }
void Net::Do登录检查() { 登录检查(); }
void Net::Do消耗次数() {
  // Without a use left no request is sent.
  if (VIPtimes > 0) 消耗次数();
}

void Net::退出登录() {
  Login = false;
  gameData.UserName.clear();
  CheckLogin();
}

void Net::复制设备号() { platform_.clipboard.SetText(ANDROID_ID); }

void Net::CloudSaveSWSet() {
  // Any nonzero setting turns off, and zero becomes 1, the value that the daily upload tests for.
  gameData.CloudSave = gameData.CloudSave == 0 ? 1 : 0;
  scene_.SetSprite(CloudSaveSW, gameData.CloudSave == 1 ? useUI.On : useUI.Off);
}

void Net::GetHelpNet(const std::string& text) {
  scene_.SetText(NethelpPanelTxt, text);
  scene_.SetVisible(NethelpPanel, true);
}

// Logs in with the name typed on the page. A lost connection leaves the stored name and Login as
// they were, while a refusal resets Login and VIPtimes.
void Net::登录() {
  // The name is copied into the callback, so the account stored later is the one sent, even if the
  // box is edited meanwhile.
  const std::string name = scene_.Text(NameGrid);
  ANDROID_ID = platform_.device.UniqueId();
  platform_.http.Get(Url("login.php"), {{"username", name}, {"ID", ANDROID_ID}},
                     [this, name, alive = std::weak_ptr<int>(life_)](const platform::HttpReply& r) {
                       // This has to come before any member is touched, since the object behind
                       // this may already be destroyed.
                       if (alive.expired()) return;
                       if (r.status == 0) {
                         platform_.log.Write("网络错误");
                         useHelp.GetHelp(kConnectionFailed);
                         scene_.SetText(LoginMSG, "网络连接失败");
                         return;
                       }
                       std::string head;
                       ReadLoginReply(r.body, head);
                       scene_.SetText(LoginMSG,
                                      head + "，剩余免广告次数" + std::to_string(VIPtimes));
                       platform_.log.Write(head + "||" + std::to_string(VIPtimes));
                       if (head == kSuccessHead) {
                         // CheckLogin would drop the login again if the name were still empty.
                         gameData.UserName = name;
                         Login = true;
                         CheckLogin();
                       } else {
                         scene_.SetText(LoginMSG, r.body);
                         Login = false;
                         VIPtimes = 0;
                         platform_.log.Write(r.body);
                       }
                     });
}

// Confirms the remembered account with the service, which also refreshes the ad-free count. Here a
// lost connection signs the player out just as a refusal does: the stored name is cleared and has
// to be entered again.
void Net::登录检查() {
  if (gameData.UserName.empty()) {
    Login = false;
    return;
  }
  ANDROID_ID = platform_.device.UniqueId();
  platform_.http.Get(Url("login.php"), {{"username", gameData.UserName}, {"ID", ANDROID_ID}},
                     [this, alive = std::weak_ptr<int>(life_)](const platform::HttpReply& r) {
                       if (alive.expired()) return;
                       if (r.status == 0) {
                         platform_.log.Write("网络错误");
                         scene_.SetText(LoginMSG, "网络连接失败");
                         gameData.UserName.clear();
                         Login = false;
                         return;
                       }
                       std::string head;
                       ReadLoginReply(r.body, head);
                       std::string msg = head;
                       // The 30 equals the starting value of ADbuff::ADMAX, so the ad-free button
                       // is not offered once the daily limit is reached. Changing one means
                       // changing the other.
                       if (VIPtimes > 0 && gameData.ADTimes < 30) {
                         msg += "，剩余免广告次数" + std::to_string(VIPtimes);
                         if (useADbuff) useADbuff->ShowNoAd(VIPtimes);
                       }
                       scene_.SetText(LoginMSG, msg);
                       platform_.log.Write(head + "||" + std::to_string(VIPtimes));
                       if (head == kSuccessHead) {
                         Login = true;
                         CheckLogin();
                       } else {
                         scene_.SetText(LoginMSG, r.body);
                         gameData.UserName.clear();
                         Login = false;
                         platform_.log.Write(r.body + "取消登录");
                         VIPtimes = 0;
                       }
                     });
}

// Spends one ad-free use on the service first and grants the boost only when the reply confirms
// it.
void Net::消耗次数() {
  if (gameData.UserName.empty()) {
    Login = false;
    CheckLogin();
    return;
  }
  // Hidden before the request goes out, so that a second tap cannot spend another use while the
  // reply is pending.
  if (useADbuff) scene_.SetVisible(useADbuff->NOAD, false);
  ANDROID_ID = platform_.device.UniqueId();
  platform_.http.Get(
      Url("UseAD.php"), {{"username", gameData.UserName}, {"ID", ANDROID_ID}},
      [this, alive = std::weak_ptr<int>(life_)](const platform::HttpReply& r) {
        if (alive.expired()) return;
        if (r.status == 0) {
          platform_.log.Write("网络错误");
          useHelp.GetHelp(kConnectionFailed);
          scene_.SetText(LoginMSG, "网络连接失败");
          gameData.UserName.clear();
          Login = false;
          return;
        }
        int n = 0;
        // The reply must be exactly one below the local count: with VIPtimes at 5 only "4" is
        // accepted. An error text or any other number grants nothing and leaves VIPtimes alone.
        if (!ParseCount(r.body, n) || n != VIPtimes - 1) {
          useHelp.GetHelp("网络数据与本地数据不匹配，或土豆服务器崩了，可以尝试关闭广告界面后重试");
          return;
        }
        VIPtimes = n;
        if (useADbuff) useADbuff->GetADBuffVIP();
        // Uploads at most one confirmed save per China calendar day from here. It runs after the
        // grant, so the uploaded record includes the new boost.
        if (gameData.CloudSave == 1 &&
            gameData.CloudDateYMD != platform::ChinaDateText(platform_.clock)) {
          SaveToCloud();
        }
        scene_.SetText(LoginMSG, "剩余免广告次数" + std::to_string(VIPtimes));
      });
}

void Net::SaveToCloud() {
  if (!useSave) return;
  // The text is built from the running record, not read from the save file. It is empty when the
  // record holds a value that cannot be saved, and then nothing is uploaded.
  const std::string text = useSave->OutPutSaveCloud();
  if (text.empty()) return;
  SendSaveRequest(gameData.UserName, text);
}

// ANDROID_ID is sent as it stands, so CheckLogin or an earlier request must have filled it.
void Net::SendSaveRequest(const std::string& user, const std::string& text) {
  // The service accepts an upload only with the device identifier bound to the name.
  platform_.http.PostForm(Url("cloudsave.php"),
                          {{"User", user}, {"SaveTxt", text}, {"ID", ANDROID_ID}},
                          [this, alive = std::weak_ptr<int>(life_)](const platform::HttpReply& r) {
                            if (alive.expired()) return;
                            if (!r.ok) {
                              const std::string why = r.error.empty() ? r.body : r.error;
                              platform_.log.Write("存档失败: " + why);
                              GetHelpNet("存档失败: " + why);
                              return;
                            }
                            platform_.log.Write("连接成功：" + r.body);
                            // Only this exact reply counts as stored. Otherwise the date stays
                            // old, so the next ad-free use tries the upload again.
                            if (r.body == "存档成功") {
                              gameData.CloudDateYMD = platform::ChinaDateText(platform_.clock);
                              platform_.log.Write("云存档已更新");
                              GetHelpNet("云存档已更新");
                            }
                          });
}

void Net::ReadFromCloud() {
  // Called first because it fills ANDROID_ID, which the read below passes on.
  CheckLogin();
  if (gameData.UserName.empty()) {
    if (useSave) scene_.SetVisible(useSave->CloudSaveReadButton, false);
    GetHelpNet("登录失败");
    return;
  }
  GetSaveData(gameData.UserName, ANDROID_ID);
}

void Net::GetSaveData(const std::string& user, const std::string& id) {
  // Hidden at once so that one tap makes one read; Save::ShowSaveWay brings the button back.
  if (useSave) scene_.SetVisible(useSave->CloudSaveReadButton, false);
  platform_.http.Get(Url("cloudsaveread.php"), {{"username", user}, {"ID", id}},
                     [this, alive = std::weak_ptr<int>(life_)](const platform::HttpReply& r) {
                       if (alive.expired()) return;
                       // The player asked: a read that brings nothing says so, and leaves the
                       // import box as it was.
                       if (!r.ok) {
                         platform_.log.Write("请求失败: " + (r.error.empty() ? r.body : r.error));
                         useHelp.GetHelp(r.status == 404 ? kNoCloudSave : kConnectionFailed);
                         return;
                       }
                       if (r.body.empty()) {
                         useHelp.GetHelp(kNoCloudSave);
                         return;
                       }
                       // The box has to hold the text before the player can confirm, because
                       // ImportCloudSave imports whatever the box contains.
                       if (useSave) scene_.SetText(useSave->SaveTxt, r.body);
                       ShowCloudCompare(r.body);
                     });
}

// Changes neither the scene nor the record, and reports a text that cannot be read in the result's
// own lines with importable left false.
CloudComparison Net::CompareWithCloud(const std::string& cloudText) const {
  CloudComparison c;
  // The local side is the game as it runs now, which may be ahead of the last written file.
  const SaveSummary local = SummarizeRecord(gameData);
  c.local = SummaryLine(local);
  // Read as the import reads it: line breaks that messengers and editors add do not count.
  std::string text = cloudText;
  std::erase_if(text, [](char ch) { return ch == '\n' || ch == '\r'; });
  const std::optional<SaveSummary> cloud = SummarizeSaveText(text, platform_.digest);
  if (!cloud) {
    c.cloud = kCloudDamaged;
    c.verdict = kCloudNotImported;
    return c;
  }
  c.cloud = SummaryLine(*cloud);
  const int order = CompareProgress(*cloud, local);
  c.verdict = order > 0 ? kCloudAhead : order < 0 ? kLocalAhead : kSameProgress;
  // A readable text may be imported even when the local save is ahead; the verdict only informs
  // the player.
  c.importable = true;
  return c;
}

void Net::ShowCloudCompare(const std::string& cloudText) {
  const CloudComparison c = CompareWithCloud(cloudText);
  scene_.SetText(CloudCompareLocal, "本地：" + c.local);
  scene_.SetText(CloudCompareCloud, "云端：" + c.cloud);
  scene_.SetText(CloudCompareVerdict, c.verdict);
  scene_.SetVisible(CloudCompareImport, c.importable);
  scene_.SetVisible(CloudCompareMenu, true);
  // Kept apart from the button's visibility so that ImportCloudSave can check it for itself.
  cloudImportable_ = c.importable;
}

void Net::ImportCloudSave() {
  if (!cloudImportable_) return;  // a damaged text is never imported
  // Closing also clears cloudImportable_, so a repeated tap does nothing. The box keeps its text,
  // which InPortSave reads and checks again in full before it replaces the record.
  CloseCloudCompare();
  if (useSave) useSave->InPortSave();
}

// Fills the version buttons from the service's list. A failed request only shows a message and
// leaves the rows as they were.
void Net::ListCloudVersions() {
  if (gameData.UserName.empty()) return;
  ANDROID_ID = platform_.device.UniqueId();
  platform_.http.Get(
      Url("cloudsaveversions.php"), {{"username", gameData.UserName}, {"ID", ANDROID_ID}},
      [this, alive = std::weak_ptr<int>(life_)](const platform::HttpReply& r) {
        if (alive.expired()) return;
        if (!r.ok) {
          useHelp.GetHelp(r.status == 404 ? kNoCloudSave : kConnectionFailed);
          return;
        }
        // One line per upload, newest first: "number|unix seconds|bytes".
        size_t row = 0;
        size_t at = 0;
        // Stops at the end of the reply or when all buttons are used. The last line needs no line
        // break, and an empty reply gives one empty line, which is skipped.
        while (at <= r.body.size() && row < CloudVersionButtons.size()) {
          size_t end = r.body.find('\n', at);
          if (end == std::string::npos) end = r.body.size();
          const std::string line = r.body.substr(at, end - at);
          at = end + 1;
          const size_t bar1 = line.find('|');
          // With no first bar the second is marked missing as well, so the test below rejects the
          // line before cutting any fields from it.
          const size_t bar2 = bar1 == std::string::npos ? bar1 : line.find('|', bar1 + 1);
          int number = 0;
          int64_t unixSeconds = 0;
          int64_t bytes = 0;
          if (bar2 == std::string::npos || !ParseCount(line.substr(0, bar1), number) ||
              !ParseWhole(line.substr(bar1 + 1, bar2 - bar1 - 1), unixSeconds) ||
              !ParseWhole(line.substr(bar2 + 1), bytes)) {
            continue;  // a line this build cannot read is left out, not guessed at
          }
          // Row advances only for lines that were read, so a button and its number share an index
          // and no gaps appear between rows.
          CloudVersionNumbers[row] = number;
          // The size is rounded up to whole KB: 2048 bytes show as 2KB and 2049 as 3KB.
          scene_.SetText(CloudVersionButtons[row],
                         "版本" + std::to_string(number) + " · " +
                             SaveTimeText(ChinaLocalSeconds(unixSeconds)) + " · " +
                             std::to_string((bytes + 1023) / 1024) + "KB");
          scene_.SetVisible(CloudVersionButtons[row], true);
          ++row;
        }
        // Clears away rows left from an earlier, longer list.
        for (; row < CloudVersionButtons.size(); ++row) {
          scene_.SetVisible(CloudVersionButtons[row], false);
        }
      });
}

// Uses the same script as the list; the added version parameter asks for one upload's text.
// ANDROID_ID is the one set by the listing or another earlier call.
void Net::ReadCloudVersion(int number) {
  if (gameData.UserName.empty()) return;
  platform_.http.Get(
      Url("cloudsaveversions.php"),
      {{"username", gameData.UserName}, {"ID", ANDROID_ID}, {"version", std::to_string(number)}},
      [this, alive = std::weak_ptr<int>(life_)](const platform::HttpReply& r) {
        if (alive.expired()) return;
        if (!r.ok || r.body.empty()) {
          useHelp.GetHelp(r.status == 404 ? kNoCloudSave : kConnectionFailed);
          return;
        }
        if (useSave) scene_.SetText(useSave->SaveTxt, r.body);
        ShowCloudCompare(r.body);
      });
}

void Net::CloseCloudCompare() {
  scene_.SetVisible(CloudCompareMenu, false);
  // Reset with the panel, so an import needs a fresh comparison first.
  cloudImportable_ = false;
}

}  // namespace services
