// The pop-up message, the help texts and the number formatter.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "scene/scene.h"
#include "state/game_data.h"

namespace ui {

class Help {
 public:
  Help(core::GameData& data, Scene& scene) : gameData(data), scene_(scene) {}

  core::GameData& gameData;
  NodeId helpPanel = kNoNode;
  NodeId helpPanelTxt = kNoNode;

  // Shows the pop-up with this text. Texts raised in the same host turn as the one shown wait
  // and follow it one after the other as the player closes each (a repeat of the text just before
  // shows once); a text from a later turn replaces the one shown, and what waits still follows.
  void GetHelp(std::string_view helpText);
  // The host starts a new turn (a frame, an input event, a runner line).
  void NewTurn() { ++turn_; }
  // After the pop-up was closed: shows the next waiting text, if any (the close controls call
  // this after hiding the panel).
  void ShowWaiting();
  // Called each time the pop-up shows a text and when its close controls leave it closed: the
  // time-away report, which belongs under one message, follows the pop-up through it.
  void OnChange(std::function<void()> listener) { changed_ = std::move(listener); }
  // Shows the help text Name + "help"; an empty Name means the control just pressed.
  void SwitchHelp(std::string_view Name);
  // Formats a number in the player's style (Set2).
  std::string ShowNum(double Cost) const;
  // The help text of a name such as "云存档help", if there is one.
  std::optional<std::string> HelpText(std::string_view name) const;

 private:
  void Show(std::string_view helpText);

  Scene& scene_;
  void Changed() const {
    if (changed_) changed_();
  }

  std::function<void()> changed_;
  std::deque<std::string> waiting_;  // oldest first
  // The latest texts ShowNum made, by the number's bits and style: a tick formats the same stocks
  // and cycle figures again and again, and the text depends on nothing else.
  struct ShownNumber {
    bool made = false;
    int style = 0;
    uint64_t bits = 0;
    std::string text;
  };
  mutable std::array<ShownNumber, 256> shownNumbers_{};
  uint64_t turn_ = 0;
  uint64_t shownTurn_ = 0;
};

}  // namespace ui
