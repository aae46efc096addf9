/*
 * Builds the game screen, joins its controllers, and drives them from the host's frames, input
 * events and pauses. Start makes a GameScreen over the record in data_, lets BuildScene fill it,
 * then runs the start-ups. A reload request only sets reload_pending_; the rebuild happens at
 * points where no controller code is running, since it destroys the screen and everything in it.
 * Start has to come before Frame, Dispatch or ApplicationPause, which use the screen directly.
 */
#include "game/game.h"

#include "game/scene_builder.h"
#include "scene/style_class.h"

namespace game {

GameScreen::GameScreen(core::GameData& d, platform::Platform& p, const Settings& settings)
    : data(d),
      platform(p),
      help(d, scene),
      story(d, scene),
      set(d, scene, p.screen, p.device),
      // The controllers are bound by reference before they are constructed; Main calls none of
      // them until Start.
      main(d, scene, p, help, story, set, ui,
           {item, planet, machining, electric, save, spaceTime, science, truth, mainShip, exe,
            build, adBuff}),
      context{d, main, scene, ui, help, p},
      item(context),
      planet(context, story),
      machining(context, story),
      electric(context),
      science(context, machining, item, story),
      exe(context, item),
      build(context, machining, science),
      mainShip(context, set, planet, machining),
      truth(context, item),
      reStart(context),
      spaceTime(context),
      save(context, set),
      net(context, settings.serviceBase),
      videoAd(scene, p, settings.adPlacement),
      adBuff(context),
      mainScenes(p, videoAd, settings.adAppId, settings.adAppKey) {
  // These services refer to one another in a circle, so no construction order could supply them
  // all; the pointers are set once every one exists.
  net.useSave = &save;
  net.useADbuff = &adBuff;
  adBuff.useNet = &net;
  adBuff.useSave = &save;
  adBuff.useVideoAd = &videoAd;
  videoAd.useADbuff = &adBuff;
  holdRepeat.repeatInterval = 0.1f;
  holdRepeat.onLongPress = [this] {
    // Goes straight to the scene and not through Game::Dispatch, so a repeat is not mistaken for
    // the release click and starts no new turn. held is read when the repeat fires, so one
    // callback serves whichever control is pressed.
    scene.Dispatch(ui::Event{held, ui::EventKind::kClick, 0, ""});
  };
}

void GameScreen::TrackHold(const ui::Event& e, bool delivered) {
  if (e.kind == ui::EventKind::kPointerDown) {
    // A new press drops a flag whose click never came; otherwise it would swallow the click of
    // this press.
    releaseClickPending = false;
    if (!delivered || !ui::HasStyleClass(scene.Get(e.node).style, "hold")) return;
    held = e.node;
    holdRepeat.OnPointerDown(time);
  } else if (e.node == held && e.kind == ui::EventKind::kPointerUp) {
    // Read before OnPointerUp, which ends the press and may change both flags.
    releaseClickPending = holdRepeat.longPressTriggered && holdRepeat.isPointerDown;
    holdRepeat.OnPointerUp();
  } else if (e.node == held && e.kind == ui::EventKind::kPointerExit) {
    releaseClickPending = false;  // released elsewhere: no click follows
    holdRepeat.OnPointerExit();
  }
}

// The screen owns the trigger through longPresses. The listeners keep a plain pointer, which stays
// valid when the vector grows because only the unique_ptr moves, not the trigger.
ui::LongPressEventTrigger& GameScreen::AttachLongPress(ui::NodeId node,
                                                       std::function<void()> onLongPress,
                                                       float threshold) {
  auto trigger = std::make_unique<ui::LongPressEventTrigger>();
  trigger->durationThreshold = threshold;
  trigger->onLongPress = std::move(onLongPress);
  ui::LongPressEventTrigger* t = trigger.get();
  scene.AddListener(node, ui::EventKind::kPointerDown,
                    [this, t](const ui::Event&) { t->OnPointerDown(time); });
  scene.AddListener(node, ui::EventKind::kPointerUp, [t](const ui::Event&) { t->OnPointerUp(); });
  scene.AddListener(node, ui::EventKind::kPointerExit,
                    [t](const ui::Event&) { t->OnPointerExit(); });
  longPresses.push_back(std::move(trigger));
  return *t;
}

// platform_ passes on the host's own services except the screen, where the adapter stands in. The
// adapter is declared before platform_ in the class, so it is constructed first.
Game::Game(platform::Platform& host)
    : host_(host), screen_adapter_(*this), platform_{host.clock,      host.files,  host.clipboard,
                                                     host.http,       host.video,  host.device,
                                                     screen_adapter_, host.digest, host.log,
                                                     host.random,     host.tasks} {
  core::Main::GameReLoad = false;  // process-wide: it starts cleared with the game
}

void Game::Start() {
  // The new screen is fully constructed before the assignment destroys the old one, so for a
  // moment both refer to the same record.
  screen_ = std::make_unique<GameScreen>(data_, platform_, settings);
  BuildScene(*screen_);
  ui::Help& help = screen_->help;
  for (const char* close : {"HelpClose", "HelpMask"}) {
    // After the builder's own handler has (maybe) hidden the panel.
    screen_->scene.AddListener(screen_->scene.Find(help.helpPanel, close), ui::EventKind::kClick,
                               [&help](const ui::Event&) { help.ShowWaiting(); });
  }
  // Controller start-ups, in the order the engine runs them.
  screen_->main.Start();
  screen_->save.SaveCheck();
  screen_->set.Start();
  screen_->mainScenes.Start();
}

void Game::BeginTurn() {
  if (screen_) screen_->help.NewTurn();
}

void Game::Frame(float deltaSeconds) {
  BeginTurn();
  platform_.tasks.Drain();
  // A completion run by Drain may have asked for a reload. It is applied before the screen
  // reference is taken, which would otherwise point at a destroyed screen for the rest of the
  // frame.
  ApplyPendingReload();
  GameScreen& s = *screen_;
  s.time += deltaSeconds;
  for (auto& lp : s.longPresses) lp->Update(s.time);
  s.holdRepeat.Update(s.time);
  s.science.Update(deltaSeconds);
  s.adBuff.ADF5(deltaSeconds);
  s.main.Frame(deltaSeconds);
  s.spaceTime.Frame();
  ApplyPendingReload();
}

void Game::SaveOnLeave() {
  if (!screen_) return;
  GameScreen& s = *screen_;
  // Stages below 2 are not saved, nor is anything while the start menu is visible.
  if (s.scene.Visible(s.main.StartMenu) || data_.GameStage < 2) return;
  // Stamped now, so the seconds since the last second-event are not paid out again on return;
  // the next auto-save counts from this save.
  s.main.TimeCheckLeave();
  s.main.AutoSaveCount = 0;
  s.save.SaveGame();
}

void Game::ApplicationPause(bool paused) {
  BeginTurn();
  screen_->spaceTime.OnApplicationPause(paused);
  ApplyPendingReload();
}

bool Game::Dispatch(const ui::Event& e) {
  BeginTurn();
  GameScreen& s = *screen_;
  // A browser ends every press with a click; after a press that already repeated, that click is
  // the player letting go, not one more purchase.
  if (e.kind == ui::EventKind::kClick && e.node == s.held && s.releaseClickPending) {
    s.releaseClickPending = false;
    // The swallowed click reports false, as an undelivered event does, and reaches neither the
    // scene nor TrackHold.
    return false;
  }
  const bool delivered = s.scene.Dispatch(e);
  // Runs after the scene's dispatch because it needs the result, and before the reload, which may
  // destroy s.
  s.TrackHold(e, delivered);
  ApplyPendingReload();
  return delivered;
}

void Game::Restart() {
  // Assigned in place, so data_ keeps its address for the old screen, which lives until Start
  // replaces it. The settings are kept.
  data_ = core::GameData{};
  core::Main::GameReLoad = false;  // a new process
  reload_pending_ = false;
  Start();
}

void Game::Reload() {
  // Cleared before Start, so a reload requested during the start-ups stays pending for the next
  // check instead of being lost.
  reload_pending_ = false;
  Start();
}

void Game::ApplyPendingReload() {
  if (reload_pending_) Reload();
}

}  // namespace game
