// What a controller may ask of the main controller: the derived figures the rate computation
// writes, the few flags of the running screen, and a handful of calls. Controllers hold a
// MainPort& (their useMain) so that none of them depends on the game layer that owns Main.
#pragma once

#include "rules/main_figures.h"
#include "scene/scene.h"

namespace core {

// Tabs of the bottom bar.
enum Tab : int {
  kTabMainShip = 0,
  kTabCollect,
  kTabRefining,
  kTabMachining,
  kTabScience,
  kTabComputer,
  kTabElectric,
  kTabExe,
  kTabBuild,
  kTabField,
  kTabTruth,
  kTabCount
};

class MainPort : public MainFigures {
 public:
  // Recomputes every derived figure now, then the header labels and the open tab.
  virtual void GrowSet() = 0;
  // One production step; times is ignored (every caller passes 1).
  virtual void Grow0(int times) = 0;
  // Shows the tabs and header controls the record has reached.
  virtual void MenuUnlock() = 0;
  // Opens a tab.
  virtual void SelectMenu(int ID) = 0;
  // True while time away is being paid out in one batch (no redraws then).
  virtual bool FastForwarding() const = 0;
  // After a rollback's reset: every controller hides and clears the views of what it took away.
  virtual void RollbackViews() = 0;

  ui::NodeId StartMenu = ui::kNoNode;
  bool MainIsBuild = false;   // the views have been built from their templates
  bool ClockSuspect = false;  // the wall clock was seen running fast during this session
  // Set by the save import just before the screen reloads; survives the reload.
  static inline bool GameReLoad = false;

 protected:
  MainPort() = default;
  ~MainPort() = default;
};

}  // namespace core
