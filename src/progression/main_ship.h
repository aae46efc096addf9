// The main ship tab (主舰): its five pages and the switcher between them, the statistics page, and
// the automation page whose settings drive the automatic facility level-ups of every tick. The
// time page belongs to SpaceTime, the advertising page to the rewarded-video boosts.
//
// [SECTION] Views
// [SECTION] Operations
#pragma once
#include <array>
#include <cmath>
#include <string>

#include "kit/controller_context.h"
#include "kit/main_port.h"
#include "platform/device.h"
#include "presentation/set.h"
#include "rules/stat_history.h"
#include "scene/scene.h"
#include "state/game_data.h"

namespace facilities {
class Planet;
class Machining;
}  // namespace facilities

namespace progression {

using ui::kNoNode;
using ui::NodeId;

// Parses an automation field as a finite decimal number (surrounding spaces allowed); false for
// anything else, hexadecimal, infinities, NaN and overflowing exponents included.
bool ParseAutoSetting(const std::string& text, double& out);

class MainShip {
 public:
  static constexpr int kPages = 5;
  // Pages: statistics, time, (not drawn), advertising, automation.
  enum Page : int { kPageData = 0, kPageTime = 1, kPageAD = 3, kPageAuto = 4 };
  // AutoSet holds five triples (target level, reserve, count): collectors, refineries, machining
  // plants, computing rooms, ranches; AutoSetScience entries 0..2 are edited here.
  static constexpr int kAutoFields = 21;
  static constexpr int kAutoFieldsUsed = 15;
  static constexpr int kScienceFields = 3;

  MainShip(const core::ControllerContext& c, ui::Set& set, facilities::Planet& planet,
           facilities::Machining& machining)
      : gameData(c.data),
        useMain(c.main),
        useSet(set),
        usePlanet(planet),
        useMachining(machining),
        scene_(c.scene),
        device_(c.platform.device) {
    AutoSet.fill(kNoNode);
    AutoSetSc.fill(kNoNode);
  }

  core::GameData& gameData;
  core::MainPort& useMain;
  ui::Set& useSet;                      // holds the build's VerCode
  facilities::Planet& usePlanet;        // the automatic collector level-ups
  facilities::Machining& useMachining;  // the automatic factory level-ups

  // [SECTION] Views
  std::array<NodeId, kPages> MainShipMenu{kNoNode, kNoNode, kNoNode, kNoNode, kNoNode};
  NodeId DataTxt = kNoNode;
  // The statistics page's charts of the last hour (style `chart`, their series as options); the
  // history is the main controller's, bound when the views are built.
  NodeId PowerChart = kNoNode, LandChart = kNoNode;
  const core::StatHistory* useHistory = nullptr;
  NodeId AutoSetMenuButton = kNoNode;  // opens the automation page; shown once it is unlocked
  NodeId 牧场自动 = kNoNode, 硅基科技自动 = kNoNode, 二足兽科技自动 = kNoNode;
  // Input fields by AutoSet entry (15..20 have no field) and by AutoSetScience entry.
  std::array<NodeId, kAutoFields> AutoSet{};
  std::array<NodeId, kScienceFields> AutoSetSc{};

  // [SECTION] Operations
  // Shows page ID and hides the other four.
  void SelectMenu(int ID);
  // The page shown now, or -1.
  int ShownPage() const;
  // Fills the statistics label.
  void ShowData();
  // Writes the latest samples into the statistics page's charts while it is shown.
  void ShowCharts();
  // Refreshes the automation fields and reveals the rows that are unlocked.
  void ShowAutoSetMenu();
  // End of editing of field ID: stores its value (invalid input stores 0).
  void AutoSetChange(int ID);
  void AutoSetChangeSc(int ID);
  // One automatic upgrade pass over the five facility kinds.
  void AutoLvUpAll();

 private:
  ui::Scene& scene_;
  platform::Device& device_;
  // The newest samples the chart texts show (power, land), so an unchanged text is not rebuilt.
  std::array<std::array<float, 2>, 2> chartShown_{{{NAN, NAN}, {NAN, NAN}}};
};

}  // namespace progression
