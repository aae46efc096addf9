// Control over the screen and the application's life.
#pragma once

namespace platform {

class Screen {
 public:
  virtual ~Screen() = default;
  // true: the screen never sleeps while the game runs; false: the system setting applies.
  virtual void SetKeepAwake(bool on) = 0;
  // Ends the application.
  virtual void Quit() = 0;
  // Rebuilds the game screen; the state record survives. Takes effect after the running handler.
  virtual void ReloadGameScreen() = 0;
};

}  // namespace platform
