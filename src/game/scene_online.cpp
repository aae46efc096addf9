// The online parts of the screen: the account page of the main ship (login, daily cloud upload),
// the advertising page with the two boosts, the consent panel, the ad panel and the network
// message panel; the cloud-read button of the save panel is wired here.
#include <string>

#include "game/game.h"
#include "game/scene_builder.h"

namespace game {

using ui::NodeId;
using ui::NodeKind;

namespace {

// Page buttons of the main ship tab: the account page (2) and the advertising page (3).
void BuildPageButtons(SceneBuilder& b) {
  GameScreen& s = b.s;
  ui::Scene& sc = b.sc;
  services::Net& net = s.net;
  services::ADbuff& ad = s.adBuff;
  const NodeId pages = sc.Find(s.main.MainMenu[core::kTabMainShip], "MainShipPages");
  auto select = [&s](int page) {
    s.mainShip.SelectMenu(page);
    s.main.刷新显示();
  };
  b.Button(pages, "MainShipButton2", "账号", [select, &net] {
    select(2);
    net.CheckLogin();
  });
  const NodeId adPageButton = sc.Find(pages, "MainShipButton3");
  if (adPageButton != ui::kNoNode) {
    sc.SetVisible(adPageButton, true);
    sc.AddListener(adPageButton, ui::EventKind::kClick,
                   [&ad](const ui::Event&) { ad.ShowADAllTimes(); });
  }
}

// Login form, the logged-in view with the daily cloud upload switch, and the device ID.
void BuildAccountPage(SceneBuilder& b) {
  GameScreen& s = b.s;
  services::Net& net = s.net;
  const NodeId account = s.mainShip.MainShipMenu[2];
  b.Add(NodeKind::kLabel, account, "LoginTitle", "title", "账号与云存档");
  net.LoginF = b.Add(NodeKind::kContainer, account, "LoginF", "form");
  net.NameGrid = b.Add(NodeKind::kInputField, net.LoginF, "NameGrid", "input", "");
  b.Add(NodeKind::kLabel, net.LoginF, "NameHint", "hint",
        "输入用户名后登录，首次登录会把用户名绑定到本设备");
  b.Button(
      net.LoginF, "LoginButton", "登录", [&net] { net.Do登录(); }, "button primary");
  net.LoginT = b.Hidden(b.Add(NodeKind::kContainer, account, "LoginT", "form"));
  net.NameTxt = b.Add(NodeKind::kLabel, net.LoginT, "NameTxt", "name");
  NodeId cloud = b.Add(NodeKind::kContainer, net.LoginT, "CloudSaveRow", "row");
  b.Add(NodeKind::kLabel, cloud, "CloudSaveLabel", "label", "每日首次免广告时自动云存档");
  NodeId sw = b.Button(
      cloud, "CloudSaveSWButton", "", [&net] { net.CloudSaveSWSet(); }, "switch");
  net.CloudSaveSW = b.Add(NodeKind::kImage, sw, "CloudSaveSW", "icon");
  b.Button(
      cloud, "云存档", "?", [&s] { s.help.SwitchHelp(""); }, "button help");
  net.CloudSaveDate = b.Add(NodeKind::kLabel, net.LoginT, "CloudSaveDate", "date");
  b.Button(
      net.LoginT, "LogoutButton", "退出登录", [&net] { net.退出登录(); }, "button");
  net.LoginMSG = b.Add(NodeKind::kLabel, account, "LoginMSG", "message");
  net.IDTxt = b.Add(NodeKind::kLabel, account, "IDTxt", "device-id");
  b.Button(account, "CopyIDButton", "复制设备号", [&net] { net.复制设备号(); });
}

// Advertising page: the two boosts and the lifetime bonus; and their quick entry in the header,
// shown once the player agreed to videos.
void BuildBoosts(SceneBuilder& b) {
  GameScreen& s = b.s;
  services::ADbuff& ad = s.adBuff;
  const NodeId adPage = s.mainShip.MainShipMenu[3];
  b.Add(NodeKind::kLabel, adPage, "ADPageTitle", "title", "外部资本");
  b.Button(
      adPage, "外部资本介入", "外部资本介入", [&ad] { ad.外部资本介入(); }, "button primary");
  b.Button(
      adPage, "时间填充", "时间填充", [&ad] { ad.时间填充(); }, "button primary");
  ad.ADAllTimesTxt = b.Add(NodeKind::kLabel, adPage, "ADAllTimesTxt", "rich");
  b.Button(
      adPage, "投资加成计算方法", "加成说明", [&s] { s.help.SwitchHelp(""); }, "button help");

  const NodeId header = b.sc.Find("HeaderTools");
  ad.ADStart = b.Hidden(b.Add(NodeKind::kContainer, header, "ADStart", "ad-entry"));
  b.Button(
      ad.ADStart, "ADStartCapital", "加速", [&ad] { ad.外部资本介入(); }, "button icon boost");
  b.Button(
      ad.ADStart, "ADStartTime", "能量", [&ad] { ad.时间填充(); }, "button icon energy");
}

// The consent question, the ad panel and the network message panel.
void BuildAdPanels(SceneBuilder& b) {
  GameScreen& s = b.s;
  ui::Scene& sc = b.sc;
  services::Net& net = s.net;
  services::ADbuff& ad = s.adBuff;
  services::VideoAd& video = s.videoAd;

  NodeId consent = b.Popup("ADAllowMenu", "consent");
  ad.ADAllowMenu = sc.Get(consent).parent;
  b.Add(NodeKind::kLabel, consent, "ADAllowTxt", "rich",
        "观看视频广告可以获得外部资本介入（加速）或时间填充（超时空能量）。\n是否同意使用视频广告功"
        "能？");
  b.Button(
      consent, "ADAllowYes", "同意", [&ad] { ad.ADUseAllow(); }, "button primary");
  b.Button(consent, "ADAllowNo", "不同意", [&ad] { ad.ADUseNOAllow(); });

  NodeId panel = b.Popup("ADMenu", "ad-panel");
  ad.ADMenu = sc.Get(panel).parent;
  ad.ADMenuBox = panel;
  ad.中心位置 = b.Hidden(b.Add(NodeKind::kContainer, ad.ADMenu, "中心位置", "anchor"));
  ad.ADTitle = b.Add(NodeKind::kLabel, panel, "ADTitle", "title");
  ad.ADInf = b.Add(NodeKind::kLabel, panel, "ADInf", "rich");
  ad.ADUseTimesTxt = b.Add(NodeKind::kLabel, panel, "ADUseTimesTxt", "count");
  ad.ADCDTxt = b.Hidden(b.Add(NodeKind::kLabel, panel, "ADCDTxt", "cooldown"));
  video.MSG = b.Add(NodeKind::kLabel, panel, "MSG", "status");
  NodeId actions = b.Add(NodeKind::kContainer, panel, "ADActions", "actions");
  ad.ADOKButton = b.Hidden(b.Button(
      actions, "ADOKButton", "观看视频", [&video] { video.showAutoAd(); }, "button primary"));
  ad.NOAD = b.Hidden(b.Button(
      actions, "NOAD", "免广告", [&net] { net.Do消耗次数(); }, "button"));
  ad.NOADTxt = b.Add(NodeKind::kLabel, ad.NOAD, "NOADTxt", "count");
  b.Button(actions, "ADMenuClose", "关闭", [&sc, &ad] { sc.SetVisible(ad.ADMenu, false); });

  NodeId news = b.Popup("NethelpPanel", "message");
  net.NethelpPanel = sc.Get(news).parent;
  net.NethelpPanelTxt = b.Add(NodeKind::kLabel, news, "NethelpPanelTxt", "rich");
  b.Button(news, "NethelpClose", "关闭", [&sc, &net] { sc.SetVisible(net.NethelpPanel, false); });
}

// The save panel's cloud read, and the consent question again from the settings.
void WireSavePanelAndSettings(SceneBuilder& b) {
  GameScreen& s = b.s;
  ui::Scene& sc = b.sc;
  services::Net& net = s.net;
  services::ADbuff& ad = s.adBuff;
  if (s.save.CloudSaveReadButton != ui::kNoNode) {
    sc.AddListener(s.save.CloudSaveReadButton, ui::EventKind::kClick,
                   [&net](const ui::Event&) { net.ReadFromCloud(); });
    s.save.CloudReadWired = true;
  }
  const NodeId setBox = sc.Find("SetBox");
  if (setBox != ui::kNoNode) {
    b.Button(setBox, "ADAllowSetting", "视频广告设置",
             [&sc, &ad] { sc.SetVisible(ad.ADAllowMenu, true); });
  }
}

}  // namespace

void BuildOnlineViews(SceneBuilder& b) {
  BuildPageButtons(b);
  BuildAccountPage(b);
  BuildBoosts(b);
  BuildAdPanels(b);
  WireSavePanelAndSettings(b);
}

}  // namespace game
