// What every controller is built with: the one record, the port to the main controller, the
// screen's view tree and sprite table, the pop-up, and the host's services. A controller copies
// the parts it uses into its own fields (gameData, useMain, useHelp, useUI) and takes the peer
// controllers it calls beside the context.
#pragma once
#include "kit/main_port.h"
#include "platform/platform.h"
#include "scene/scene.h"
#include "scene/ui_table.h"
#include "state/game_data.h"

namespace ui {
class Help;
}

namespace core {

struct ControllerContext {
  GameData& data;
  MainPort& main;
  ui::Scene& scene;
  ui::UI& ui;
  ui::Help& help;
  platform::Platform& platform;
};

}  // namespace core
