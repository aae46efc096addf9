/*
 * Runs the pop-up message and its queue, finds help texts by name and formats numbers through a
 * small cache. GetHelp either shows a text or queues it behind one from the same turn, and
 * ShowWaiting brings up the next once the panel is hidden. Both go through Show, whose turn stamp
 * decides how the next text is treated.
 */
#include "presentation/help.h"

#include <cstring>

#include "scene/show_num.h"

namespace ui {

void Help::GetHelp(std::string_view helpText) {
  if (!scene_.Visible(helpPanel)) {
    // Hidden by something other than its close controls (a new game): what waited is stale.
    waiting_.clear();
  } else if (shownTurn_ == turn_) {
    // Compares with the newest text only, so A, A shows once but A, B, A shows all three.
    const std::string_view last =
        waiting_.empty() ? std::string_view(scene_.Text(helpPanelTxt)) : waiting_.back();
    if (helpText != last) waiting_.emplace_back(helpText);
    return;
  }
  Show(helpText);
}

void Help::ShowWaiting() {
  if (scene_.Visible(helpPanel)) return;
  if (waiting_.empty()) {
    Changed();
    return;
  }
  // Moved out before pop_front, since Show takes a view that would otherwise point into a
  // destroyed string.
  const std::string next = std::move(waiting_.front());
  waiting_.pop_front();
  Show(next);
}

void Help::Show(std::string_view helpText) {
  // A text from the queue gets the current turn too, so another raised in this turn waits behind
  // it.
  shownTurn_ = turn_;
  scene_.SetText(helpPanelTxt, helpText);
  scene_.SetVisible(helpPanel, true);
  Changed();
}

void Help::SwitchHelp(std::string_view Name) {
  const std::string name =
      Name.empty() ? WithoutClone(scene_.LastPressedName()) : std::string(Name);
  if (auto text = HelpText(name + "help")) GetHelp(*text);
}

std::string Help::ShowNum(double Cost) const {
  // Comparing bits lets a NaN hit the cache, which == would never allow, and keeps 0.0 and -0.0
  // apart.
  uint64_t bits;
  std::memcpy(&bits, &Cost, sizeof bits);
  // The shift leaves the top 8 bits, an index from 0 to 255 for the 256 slots. Numbers that share
  // a slot simply overwrite each other.
  ShownNumber& shown = shownNumbers_[(bits * 0x9e3779b97f4a7c15u) >> 56];
  // An unused slot has bits 0 and style 0; without "made" it would match 0.0 in style 0 and return
  // empty text.
  if (!shown.made || shown.bits != bits || shown.style != gameData.Set2) {
    shown = {true, gameData.Set2, bits, FormatNumber(Cost, gameData.Set2)};
  }
  return shown.text;
}

std::optional<std::string> Help::HelpText(std::string_view name) const {
  if (name == "野望计算公式help") {
    // Stage 12 still names one tech tree in item 2; from 13 on it names two.
    const char* x =
        gameData.GameStage < 13 ? "硅基科技树合计等级" : "硅基科技树、二足兽科技树合计等级";
    return std::string(
               "1.每个数据类型产物生产数量达到10、100、1000……获得野望+"
               "1（即使产物被消耗，也不影响统计）\n") +
           "2." + x + "每达到20，野望+1\n" +
           "3.地标合计等级每达到10，野望+1（小数点也参与计算，与项目2累加）\n" +
           "4.根据本周目广告播放总次数（外部资本介入或时间充能），每次+5%野望获取量，上限5次\n" +
           "首次重启固定获得5野望，不受其他任何因素影响\n";
  }
  if (name == "真理说明help") {
    return std::string(
               "每级真理升级可以增加该区间1.7%的产量加成（采集为2%"
               "），可以点击切换显示按钮查看当前区间加成数值\n") +
           "（由于为后续平衡性考虑v1.40版起将逐渐从原本的2%加成，分版本下调至1%）\n" +
           "达到一定进度后可以解锁产量以外的真理项目，点击名字可以查看效果\n" +
           "升级消耗的宇宙结晶，每生产100个，工艺难度增加10000，回滚后工艺难度重置回10000\n" +
           "50级后需要消耗更高级结晶素材，其他结晶素材工艺难度也会随生产量递增\n" +
           "真理升级不会因回滚而重置，并且回滚后初期也立即适用该加成\n";
  }
  if (name == "投资加成计算方法help") {
    return std::string(
               "1-100次 每次+0.1%，\n101-500次 每次+0.05%\n501-1000次 每次+0.04%\n1001-3500次 "
               "每次+0.02%（上限+100%）") +
           "\n效果与其他全局倍率效果叠加，与科技等加成叠乘\n游戏的平衡设计上，即使不使用该加成，也"
           "可以完成游戏全部内容";
  }
  if (name == "云存档help") {
    return std::string(
               "如果本功能开启，则会在每天第一次使用免广告功能的时候，将当前存档上传至网络服务器") +
           "\n这个效果每天只会触发1次（以+8区时间为准），并且每个游戏各只有1个云存档档位" +
           "\n在登录状态下，存档管理-导入菜单 "
           "会出现读取云存档按钮，可以将网络存档文本读取到导入框中" +
           "\n无论是否拥有免广告次数，都可以使用读取功能，但存储功能只有在消耗免广告次数时会执行";
  }
  return std::nullopt;
}

}  // namespace ui
