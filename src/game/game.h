// The game: the one state record, the screen with every controller, and the host-facing loop.
#pragma once
#include <memory>
#include <vector>

#include "facilities/build.h"
#include "facilities/electric.h"
#include "facilities/exe.h"
#include "facilities/machining.h"
#include "facilities/planet.h"
#include "game/main.h"
#include "game/settings.h"
#include "kit/controller_context.h"
#include "platform/platform.h"
#include "presentation/help.h"
#include "presentation/item.h"
#include "presentation/set.h"
#include "presentation/story.h"
#include "progression/main_ship.h"
#include "progression/re_start.h"
#include "progression/science.h"
#include "progression/space_time.h"
#include "progression/truth.h"
#include "scene/long_press.h"
#include "scene/scene.h"
#include "scene/ui_table.h"
#include "services/ad_buff.h"
#include "services/net.h"
#include "services/save.h"
#include "services/video_ad.h"
#include "state/game_data.h"

namespace game {

// Everything that lives as long as one game screen: the view tree and the controllers wired to
// the record. A reload builds a new one over the same record.
struct GameScreen {
  GameScreen(core::GameData& data, platform::Platform& platform, const Settings& settings);

  core::GameData& data;
  platform::Platform& platform;
  ui::Scene scene;
  ui::UI ui;
  ui::Help help;
  ui::Story story;
  ui::Set set;
  core::Main main;
  // Declared after main: its MainPort reference is taken from the constructed Main.
  core::ControllerContext context;
  core::Item item;
  facilities::Planet planet;
  facilities::Machining machining;
  facilities::Electric electric;
  progression::Science science;
  facilities::Exe exe;
  facilities::Build build;
  progression::MainShip mainShip;
  progression::Truth truth;
  progression::ReStart reStart;
  progression::SpaceTime spaceTime;
  services::Save save;
  services::Net net;
  services::VideoAd videoAd;
  services::ADbuff adBuff;
  services::MainScenes mainScenes;
  std::vector<std::unique_ptr<ui::LongPressEventTrigger>> longPresses;

  // Attaches a long-press trigger to a control: pointer events drive it, frames update it.
  ui::LongPressEventTrigger& AttachLongPress(ui::NodeId node, std::function<void()> onLongPress,
                                             float threshold = 0.5f);
  // Seconds of frames since the screen was built (the long-press clock).
  float time = 0;

  // Press-and-hold on the controls styled `hold` (level-up and step buttons): held past the
  // threshold, the control repeats its click every 0.1 s of frame time. Pointer events reach it
  // through Game::Dispatch, since price refreshes strip a button's listeners; one trigger serves
  // them all, as there is one press at a time.
  ui::LongPressEventTrigger holdRepeat;
  ui::NodeId held = ui::kNoNode;
  // A press that repeated ended on the control: the click that follows is the release.
  bool releaseClickPending = false;
  void TrackHold(const ui::Event& e, bool delivered);
};

class Game {
 public:
  // The host's platform; its Screen receives keep-awake and quit, while reloads are handled here.
  explicit Game(platform::Platform& host);

  // The service address and advertising identifiers; a host may change them before Start.
  Settings settings = Settings::FromBuild();

  core::GameData& Data() { return data_; }
  GameScreen& Screen() { return *screen_; }
  platform::Platform& Platform() { return platform_; }

  // Builds the screen and runs the start-up of every controller (the start panel is up).
  void Start();
  // One engine frame: completions, long presses, the clock; then a requested reload.
  void Frame(float deltaSeconds);
  // The host's pause callback (true: to the background); resuming pays the time away.
  void ApplicationPause(bool paused);
  // The host is about to lose the page or the process: one save through the normal save path,
  // when a game is running and the auto-save would save (never behind the start panel, where the
  // file may be a damaged save waiting for the player's choice).
  void SaveOnLeave();
  // Rebuilds the screen now if an operation asked for it (hosts and the runner call this after
  // anything that may have asked outside a frame or an event).
  void ApplyPendingReload();
  // Delivers an input event (a turn of its own); a reload it requested happens before this
  // returns.
  bool Dispatch(const ui::Event& e);
  // Starts a host turn: pop-ups raised within one turn are all shown, one after the other.
  // Frames and input events start their own; a host that acts otherwise (the runner's lines)
  // calls this first.
  void BeginTurn();
  // A fresh record with construction defaults and a new screen, as at process start.
  void Restart();
  // Rebuilds the screen over the same record.
  void Reload();

 private:
  // Keeps reloads inside the game: they must not run in the middle of a button handler.
  class ScreenAdapter : public platform::Screen {
   public:
    explicit ScreenAdapter(Game& g) : game_(g) {}
    void SetKeepAwake(bool on) override { game_.host_.screen.SetKeepAwake(on); }
    void Quit() override { game_.host_.screen.Quit(); }
    void ReloadGameScreen() override { game_.reload_pending_ = true; }

   private:
    Game& game_;
  };

  platform::Platform& host_;
  ScreenAdapter screen_adapter_;
  platform::Platform platform_;
  core::GameData data_;
  std::unique_ptr<GameScreen> screen_;
  bool reload_pending_ = false;
};

}  // namespace game
