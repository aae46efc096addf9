// The save panel (export, import, save path, the save history with its restore confirmation, data
// reset with its confirmation, the cloud read button), the first-start panel AllowMenu, and the
// buttons that open the save panel from the start panel and the header.
#include <string>

#include "game/game.h"
#include "game/scene_builder.h"

namespace game {

using ui::NodeId;
using ui::NodeKind;

// Must run after the start panel is built: its two buttons are looked up by name and StartMenu is
// used as a parent without a check. Only the header's tools may be absent.
void BuildSaveViews(SceneBuilder& b) {
  GameScreen& s = b.s;
  ui::Scene& sc = b.sc;
  services::Save& save = s.save;
  save.ButtonNewGame = sc.Find("NewGameButton");
  save.ButtonContinueGame = sc.Find("ContinueButton");

  NodeId box = b.Popup("SaveMenu", "form save");
  save.SaveMenu = sc.Get(box).parent;
  // Shared by the start panel, the header and the welcome panel, so each way in also calls
  // ShowSaveWay and none shows the panel without it.
  auto open = [&sc, &save] {
    sc.SetVisible(save.SaveMenu, true);
    save.ShowSaveWay();
  };
  b.Add(NodeKind::kLabel, box, "SaveTitle", "title", "存档管理");
  save.SaveWayTxt = b.Add(NodeKind::kLabel, box, "SaveWayTxt", "path");
  b.Button(
      box, "OutPutSaveButton", "导出存档", [&save] { save.OutPutSave(); }, "button primary");
  b.Add(NodeKind::kLabel, box, "SaveTxtTitle", "section", "导入存档：粘贴存档文本");
  // The script runner's loadtext command fills this field and then calls InPortSave, the same call
  // the import button makes, so both take the text from here.
  save.SaveTxt = b.Add(NodeKind::kInputField, box, "SaveTxt", "textarea");
  NodeId actions = b.Add(NodeKind::kContainer, box, "SaveActions", "actions");
  b.Button(actions, "InPortSaveButton", "导入", [&save] { save.InPortSave(); });
  save.CloudSaveReadButton =
      b.Hidden(b.Add(NodeKind::kButton, actions, "CloudSaveReadButton", "button", "读取云存档"));
  b.Add(NodeKind::kLabel, box, "SaveHistoryTitle", "section", "存档历史");
  NodeId list = b.Add(NodeKind::kContainer, box, "SaveHistoryList", "list history");
  save.HistoryEmpty = b.Add(NodeKind::kLabel, list, "SaveHistoryEmpty", "hint", "还没有存档历史");
  // All rows are created once and start hidden. Names count from 1 and handlers from 0: k = 0
  // builds SaveHistory1, whose button calls AskRestore(0). k is captured by value because the loop
  // variable is gone when the button is pressed.
  for (size_t k = 0; k < services::Save::kHistoryMax; ++k) {
    const std::string n = std::to_string(k + 1);
    save.HistoryRow[k] = b.Hidden(b.Add(NodeKind::kContainer, list, "SaveHistory" + n, "row"));
    save.HistoryTxt[k] = b.Add(NodeKind::kLabel, save.HistoryRow[k], "SaveHistoryTxt" + n, "text");
    save.HistoryRestore[k] = b.Button(
        save.HistoryRow[k], "SaveHistoryRestore" + n, "恢复", [&save, k] { save.AskRestore(k); },
        "button small");
  }
  // ReSetDataMenu is assigned just below; the handler reads it at the press, so the order of
  // building does not matter here.
  b.Button(
      box, "ReSetDataButton", "重置数据", [&sc, &save] { sc.SetVisible(save.ReSetDataMenu, true); },
      "button danger");
  b.Button(box, "SaveMenuClose", "关闭", [&sc, &save] { sc.SetVisible(save.SaveMenu, false); });

  NodeId confirm = b.Popup("ReSetDataMenu", "confirm");
  save.ReSetDataMenu = sc.Get(confirm).parent;
  b.Add(
      NodeKind::kLabel, confirm, "ReSetDataTxt", "rich",
      "确定要清除全部游戏数据，从头开始吗？\n当前存档会另存一份在存档目录中，游戏将回到开始界面。");
  NodeId answers = b.Add(NodeKind::kContainer, confirm, "ReSetDataActions", "actions");
  b.Button(
      answers, "ReSetDataOK", "确定重置", [&save] { save.ReSetData(); }, "button danger");
  b.Button(answers, "ReSetDataCancel", "取消",
           [&sc, &save] { sc.SetVisible(save.ReSetDataMenu, false); });

  NodeId restore = b.Popup("RestoreSaveMenu", "confirm");
  save.RestoreMenu = sc.Get(restore).parent;
  save.RestoreTxt = b.Add(NodeKind::kLabel, restore, "RestoreSaveTxt", "rich");
  NodeId restoreAnswers = b.Add(NodeKind::kContainer, restore, "RestoreSaveActions", "actions");
  // AskRestore receives the row number but ConfirmRestore receives none, so which entry is
  // restored depends on what save keeps between the two presses.
  b.Button(
      restoreAnswers, "RestoreSaveOK", "确定恢复", [&save] { save.ConfirmRestore(); },
      "button danger");
  b.Button(restoreAnswers, "RestoreSaveCancel", "取消",
           [&sc, &save] { sc.SetVisible(save.RestoreMenu, false); });
  // A rollback resets the run: its last state goes into the history first.
  s.reStart.BeforeReStart = [&save] { save.TakeHistory(services::Save::HistoryReason::kRollback); };

  NodeId allow = b.Popup("AllowMenu", "welcome");
  save.AllowMenu = sc.Get(allow).parent;
  b.Add(NodeKind::kLabel, allow, "AllowTitle", "title", "欢迎");
  b.Add(NodeKind::kLabel, allow, "AllowTxt", "rich",
        "游戏进度保存在本设备上，从教程第2阶段起每5秒自动存档。\n"
        "可以在“存档”中导出存档文本备份，或导入其他设备的存档文本。");
  NodeId choices = b.Add(NodeKind::kContainer, allow, "AllowActions", "actions");
  b.Button(
      choices, "AllowOK", "开始", [&sc, &save] { sc.SetVisible(save.AllowMenu, false); },
      "button primary");
  // open is a local, so it is captured by value; a reference to it would dangle once this function
  // returns. The welcome panel is hidden first so that the two panels are not shown together.
  b.Button(choices, "AllowImport", "导入存档", [&sc, &save, open] {
    sc.SetVisible(save.AllowMenu, false);
    open();
  });

  // Entry points: the start panel (import instead of a new game) and the header's tools.
  b.Button(s.main.StartMenu, "StartImportButton", "导入存档", open);
  NodeId tools = sc.Find("HeaderTools");
  // Without a HeaderTools node the header just gets no save button, and the start and welcome
  // panels still lead to the save panel.
  if (tools != ui::kNoNode) b.Button(tools, "SaveButton", "存档", open, "button icon save");
}

}  // namespace game
