/*
 * Carries settings between gameData and the panel's controls, and passes screen and quit requests
 * to the platform.
 */
#include "presentation/set.h"

#include <string>

namespace ui {

void Set::Start() {
  VerCode = 21;
  版本号();
  ScreenSleep();
}

void Set::版本号() {
  scene_.SetText(VersionTxt,
                 "V" + device_.AppVersion() + " VersionCode " + std::to_string(VerCode));
}

// Any value of Set1 other than 1 lets the screen sleep.
void Set::ScreenSleep() { screen_.SetKeepAwake(gameData.Set1 == 1); }

void Set::ShowSetMenu() {
  scene_.SetVisible(SetMenu, true);
  scene_.SetValue(Toggle1, gameData.Set1 == 1 ? 1 : 0);
  scene_.SetValue(Toggle3, gameData.Set3 == 1 ? 1 : 0);
  scene_.SetValue(Dropdown2, gameData.Set2);
}

void Set::Set1() {
  gameData.Set1 = scene_.Value(Toggle1) != 0 ? 1 : 0;
  // Must follow the store above, because ScreenSleep reads the setting from gameData, not from the
  // toggle.
  ScreenSleep();
}

void Set::Set2() { gameData.Set2 = static_cast<int>(scene_.Value(Dropdown2)); }

void Set::Set3() { gameData.Set3 = scene_.Value(Toggle3) != 0 ? 1 : 0; }

void Set::MenuClose(NodeId menu) {
  if (gameData.Set3 == 1) scene_.SetVisible(menu, false);
}

void Set::OnCloseGame() { screen_.Quit(); }

}  // namespace ui
