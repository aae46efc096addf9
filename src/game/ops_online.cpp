// Runner access to the online controllers: the cloud client and the rewarded-video boosts.
#include <limits>
#include <string>

#include "game/game.h"
#include "game/op_helpers.h"
#include "game/operations.h"

namespace game {

namespace {

// The cloud client: login, the ad-free count, the cloud save slot.
void AddNetOperations(Operations& ops) {
  using services::Net;
  // Void0 binds only methods that take nothing and return void. Whatever the method does shows in
  // the game state, and the runner just gets an empty Json back.
  Void0(ops, "Net.CheckLogin", &GameScreen::net, &Net::CheckLogin);
  Void0(ops, "Net.Do登录", &GameScreen::net, &Net::Do登录);
  Void0(ops, "Net.Do登录检查", &GameScreen::net, &Net::Do登录检查);
  Void0(ops, "Net.Do消耗次数", &GameScreen::net, &Net::Do消耗次数);
  Void0(ops, "Net.登录", &GameScreen::net, &Net::登录);
  Void0(ops, "Net.登录检查", &GameScreen::net, &Net::登录检查);
  Void0(ops, "Net.消耗次数", &GameScreen::net, &Net::消耗次数);
  Void0(ops, "Net.退出登录", &GameScreen::net, &Net::退出登录);
  Void0(ops, "Net.复制设备号", &GameScreen::net, &Net::复制设备号);
  Void0(ops, "Net.CloudSaveSWSet", &GameScreen::net, &Net::CloudSaveSWSet);
  Void0(ops, "Net.SaveToCloud", &GameScreen::net, &Net::SaveToCloud);
  Void0(ops, "Net.ReadFromCloud", &GameScreen::net, &Net::ReadFromCloud);
  ops.Add("Net.GetHelpNet", [](OpCall& c) {
    c.s.net.GetHelpNet(c.Str(0));
    return Json();
  });
  // Both strings are handed on in the order typed, without parsing; swapping them would compile
  // just as well, so the order here has to match the method's parameters.
  ops.Add("Net.SendSaveRequest", [](OpCall& c) {
    c.s.net.SendSaveRequest(c.Str(0), c.Str(1));
    return Json();
  });
  ops.Add("Net.GetSaveData", [](OpCall& c) {
    c.s.net.GetSaveData(c.Str(0), c.Str(1));
    return Json();
  });
  Void0(ops, "Net.ImportCloudSave", &GameScreen::net, &Net::ImportCloudSave);
  Void0(ops, "Net.CloseCloudCompare", &GameScreen::net, &Net::CloseCloudCompare);
  Void0(ops, "Net.ListCloudVersions", &GameScreen::net, &Net::ListCloudVersions);
  // The range has no real upper limit because the number of cloud versions is not consulted here.
  // Only the lower bound matters: 0 or -1 raises ArgError, while 1 and above go to the controller.
  ops.Add("Net.ReadCloudVersion", [](OpCall& c) {
    c.s.net.ReadCloudVersion(c.Id(0, {1, std::numeric_limits<int>::max()}));
    return Json();
  });
  // The comparison of a cloud text (by default the import box's, where the cloud read puts it)
  // with the running record; shows the panel as the cloud read does.
  ops.Add("Net.CloudCompare", [](OpCall& c) {
    std::string text = c.args.empty() ? std::string() : c.Str(0);
    // The import box is read only when no argument was given, so an explicitly empty text does not
    // fall back to it. The kNoNode test keeps Text from being asked for a node that was never
    // bound.
    if (c.args.empty() && c.s.save.SaveTxt != ui::kNoNode) text = c.s.scene.Text(c.s.save.SaveTxt);
    // An empty argument and an empty import box both end here, before the comparison runs or the
    // panel is shown.
    if (text.empty()) throw ArgError("no cloud text: give one, or read the cloud save first");
    // The comparison is taken as a value for the reply, then the panel is opened from the same
    // text, so script and screen describe the same cloud save.
    const services::CloudComparison shown = c.s.net.CompareWithCloud(text);
    c.s.net.ShowCloudCompare(text);
    Json j;
    j["local"] = shown.local;
    j["cloud"] = shown.cloud;
    j["verdict"] = shown.verdict;
    j["importable"] = shown.importable;
    return j;
  });
  ops.Add("Net.State", [](OpCall& c) {
    Json j;
    j["ANDROID_ID"] = c.s.net.ANDROID_ID;
    j["Login"] = c.s.net.Login;
    j["VIPtimes"] = c.s.net.VIPtimes;
    return j;
  });
  // This writes the field directly and calls no Net method, so it neither sends a request nor
  // redraws a label. Net.State reads the value back.
  ops.Add("Net.VIPtimes", [](OpCall& c) {
    c.s.net.VIPtimes = c.Int(0);
    return Json();
  });
}

// The rewarded-video boosts and the video service.
void AddBoostOperations(Operations& ops) {
  using services::ADbuff;
  using services::VideoAd;
  Void0(ops, "ADbuff.外部资本介入", &GameScreen::adBuff, &ADbuff::外部资本介入);
  Void0(ops, "ADbuff.时间填充", &GameScreen::adBuff, &ADbuff::时间填充);
  Void0(ops, "ADbuff.GetADBuff", &GameScreen::adBuff, &ADbuff::GetADBuff);
  Void0(ops, "ADbuff.GetADBuffVIP", &GameScreen::adBuff, &ADbuff::GetADBuffVIP);
  Void0(ops, "ADbuff.ShowADAllTimes", &GameScreen::adBuff, &ADbuff::ShowADAllTimes);
  Void0(ops, "ADbuff.ADUseAllow", &GameScreen::adBuff, &ADbuff::ADUseAllow);
  Void0(ops, "ADbuff.ADUseNOAllow", &GameScreen::adBuff, &ADbuff::ADUseNOAllow);
  // The argument is parsed as a double and narrowed to float for the call, so 0.1 arrives as the
  // nearest float and not as the exact decimal.
  ops.Add("ADbuff.ADF5", [](OpCall& c) {
    c.s.adBuff.ADF5(static_cast<float>(c.Double(0)));
    return Json();
  });
  ops.Add("ADbuff.State", [](OpCall& c) {
    Json j;
    j["ADType"] = c.s.adBuff.ADType;
    j["ADRead"] = c.s.adBuff.ADRead;
    j["ADMAX"] = c.s.adBuff.ADMAX;
    // The two offsets are packed as one pair, X first and then Y.
    j["PanelOffset"] = Json::array({c.s.adBuff.PanelOffsetX, c.s.adBuff.PanelOffsetY});
    return j;
  });
  Void0(ops, "VideoAd.addAutoLoadAdPlacementID", &GameScreen::videoAd,
        &VideoAd::addAutoLoadAdPlacementID);
  Void0(ops, "VideoAd.showAutoAd", &GameScreen::videoAd, &VideoAd::showAutoAd);
  // ADisLoad returns a value, which Void0 cannot bind, so a handler wraps the answer in Json.
  ops.Add("VideoAd.ADisLoad", [](OpCall& c) { return Json(c.s.videoAd.ADisLoad()); });
}

}  // namespace

// The groups register under the separate prefixes Net, ADbuff and VideoAd, so the order of these
// two calls does not matter.
void RegisterOnlineOperations(Operations& ops) {
  AddNetOperations(ops);
  AddBoostOperations(ops);
}

}  // namespace game
