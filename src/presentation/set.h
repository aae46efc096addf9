// The settings panel: screen sleep, number style, panel closing, version text and quitting.
#pragma once
#include "platform/device.h"
#include "platform/screen.h"
#include "scene/scene.h"
#include "state/game_data.h"

namespace ui {

class Set {
 public:
  Set(core::GameData& data, Scene& scene, platform::Screen& screen, platform::Device& device)
      : gameData(data), scene_(scene), screen_(screen), device_(device) {}

  core::GameData& gameData;
  int VerCode = 21;
  NodeId VersionTxt = kNoNode, SetMenu = kNoNode, Toggle1 = kNoNode, Toggle3 = kNoNode,
         Dropdown2 = kNoNode;

  // Start-up: version text and the screen-sleep setting.
  void Start();
  // "V" + application version + " VersionCode " + VerCode.
  void 版本号();
  void ScreenSleep();
  void ShowSetMenu();
  // Toggle 1 changed: keep the screen awake or not, at once.
  void Set1();
  // Dropdown changed: the number style.
  void Set2();
  // Toggle 3 changed: whether tapping a panel's closing area closes it.
  void Set3();
  // Hides the panel, but only when Set3 is 1.
  void MenuClose(NodeId menu);
  void OnCloseGame();

 private:
  Scene& scene_;
  platform::Screen& screen_;
  platform::Device& device_;
};

}  // namespace ui
