// Runner access to the online controllers: the cloud client and the rewarded-video boosts.
#include <string>

#include "game/game.h"
#include "game/operations.h"

namespace game {
namespace {

template <class C, class F>
void Void0(Operations& ops, const std::string& name, C* (*get)(GameScreen&), F fn) {
  ops.Add(name, [get, fn](OpCall& c) {
    (get(c.s)->*fn)();
    return Json();
  });
}

services::Net* N(GameScreen& s) { return &s.net; }
services::ADbuff* A(GameScreen& s) { return &s.adBuff; }
services::VideoAd* V(GameScreen& s) { return &s.videoAd; }

}  // namespace

void RegisterOnlineOperations(Operations& ops) {
  using services::ADbuff;
  using services::Net;
  using services::VideoAd;
  Void0(ops, "Net.CheckLogin", N, &Net::CheckLogin);
  Void0(ops, "Net.Do登录", N, &Net::Do登录);
  Void0(ops, "Net.Do登录检查", N, &Net::Do登录检查);
  Void0(ops, "Net.Do消耗次数", N, &Net::Do消耗次数);
  Void0(ops, "Net.登录", N, &Net::登录);
  Void0(ops, "Net.登录检查", N, &Net::登录检查);
  Void0(ops, "Net.消耗次数", N, &Net::消耗次数);
  Void0(ops, "Net.退出登录", N, &Net::退出登录);
  Void0(ops, "Net.复制设备号", N, &Net::复制设备号);
  Void0(ops, "Net.CloudSaveSWSet", N, &Net::CloudSaveSWSet);
  Void0(ops, "Net.SaveToCloud", N, &Net::SaveToCloud);
  Void0(ops, "Net.ReadFromCloud", N, &Net::ReadFromCloud);
  ops.Add("Net.GetHelpNet", [](OpCall& c) {
    c.s.net.GetHelpNet(c.Str(0));
    return Json();
  });
  ops.Add("Net.SendSaveRequest", [](OpCall& c) {
    c.s.net.SendSaveRequest(c.Str(0), c.Str(1));
    return Json();
  });
  ops.Add("Net.GetSaveData", [](OpCall& c) {
    c.s.net.GetSaveData(c.Str(0), c.Str(1));
    return Json();
  });
  ops.Add("Net.State", [](OpCall& c) {
    Json j;
    j["ANDROID_ID"] = c.s.net.ANDROID_ID;
    j["Login"] = c.s.net.Login;
    j["VIPtimes"] = c.s.net.VIPtimes;
    return j;
  });
  ops.Add("Net.VIPtimes", [](OpCall& c) {
    c.s.net.VIPtimes = c.Int(0);
    return Json();
  });

  Void0(ops, "ADbuff.外部资本介入", A, &ADbuff::外部资本介入);
  Void0(ops, "ADbuff.时间填充", A, &ADbuff::时间填充);
  Void0(ops, "ADbuff.GetADBuff", A, &ADbuff::GetADBuff);
  Void0(ops, "ADbuff.GetADBuffVIP", A, &ADbuff::GetADBuffVIP);
  Void0(ops, "ADbuff.ShowADAllTimes", A, &ADbuff::ShowADAllTimes);
  Void0(ops, "ADbuff.ADUseAllow", A, &ADbuff::ADUseAllow);
  Void0(ops, "ADbuff.ADUseNOAllow", A, &ADbuff::ADUseNOAllow);
  ops.Add("ADbuff.ADF5", [](OpCall& c) {
    c.s.adBuff.ADF5(static_cast<float>(c.Double(0)));
    return Json();
  });
  ops.Add("ADbuff.State", [](OpCall& c) {
    Json j;
    j["ADType"] = c.s.adBuff.ADType;
    j["ADRead"] = c.s.adBuff.ADRead;
    j["ADMAX"] = c.s.adBuff.ADMAX;
    j["PanelOffset"] = Json::array({c.s.adBuff.PanelOffsetX, c.s.adBuff.PanelOffsetY});
    return j;
  });
  Void0(ops, "VideoAd.addAutoLoadAdPlacementID", V, &VideoAd::addAutoLoadAdPlacementID);
  Void0(ops, "VideoAd.showAutoAd", V, &VideoAd::showAutoAd);
  ops.Add("VideoAd.ADisLoad", [](OpCall& c) { return Json(c.s.videoAd.ADisLoad()); });
}

}  // namespace game
