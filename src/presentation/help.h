// The pop-up message, the help texts and the number formatter.
#pragma once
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

  // Shows the pop-up with this text, replacing whatever it showed.
  void GetHelp(std::string_view helpText);
  // Shows the help text Name + "help"; an empty Name means the control just pressed.
  void SwitchHelp(std::string_view Name);
  // Formats a number in the player's style (Set2).
  std::string ShowNum(double Cost) const;
  // The help text of a name such as "云存档help", if there is one.
  std::optional<std::string> HelpText(std::string_view name) const;

 private:
  Scene& scene_;
};

}  // namespace ui
