// The scene file: builds the start panel, header, tab bar, tab panels, pop-ups and row templates,
// hands every controller its view handles and binds the controls to their operations.
#pragma once
#include <functional>
#include <span>
#include <string>

#include "scene/scene.h"

namespace game {

struct GameScreen;

// Small helpers shared by the area builders.
class SceneBuilder {
 public:
  explicit SceneBuilder(GameScreen& screen);

  // A node with an optional text.
  ui::NodeId Add(ui::NodeKind kind, ui::NodeId parent, std::string name, std::string style = "",
                 const std::string& text = "");
  // A button whose click runs fn.
  ui::NodeId Button(ui::NodeId parent, std::string name, const std::string& text,
                    std::function<void()> fn, std::string style = "button");
  ui::NodeId Hidden(ui::NodeId id);
  // A hidden pop-up panel `name` over everything, closed by a tap outside when Set3 allows;
  // returns its content box (the panel is the box's parent).
  ui::NodeId Popup(const std::string& name, const std::string& style);
  // A detail panel's three cost lines in a box costsName: line k is <prefix>Cost<k> holding the
  // icon <prefix>CostIcon<k> and the amount <prefix>CostNum<k>, handed over as icon, amount, ...
  void CostLines(ui::NodeId box, const std::string& costsName, const std::string& prefix,
                 std::span<ui::NodeId, 6> views);

  GameScreen& s;
  ui::Scene& sc;
};

// The stock panel in the header, its row templates and the production statistics pop-ups.
void BuildStockViews(SceneBuilder& b, ui::NodeId header);

// The facility tabs: collectors, factories, power plants, with their panels and templates.
void BuildFacilityViews(SceneBuilder& b);
// The science tab: tree selector, the three tree panels and the detail panel.
void BuildScienceViews(SceneBuilder& b);
// The program and landmark tabs with their detail panels and the demolition confirmation.
void BuildProgramViews(SceneBuilder& b);

// The save panel with its reset confirmation, the first-start panel and their entry points.
void BuildSaveViews(SceneBuilder& b);

// The main ship tab's page switcher and pages, with the time page and the fast-forward label.
void BuildMainShipViews(SceneBuilder& b);
// The truth tab: the truth grid, the EX list and its row template.
void BuildTruthViews(SceneBuilder& b);
// The rollback panel behind the science tab's rollback button, with its confirmation.
void BuildReStartViews(SceneBuilder& b);

// The account page, the advertising page and panels, the network message panel.
void BuildOnlineViews(SceneBuilder& b);
// The cloud comparison shown after a cloud read, above the save panel.
void BuildCloudCompareViews(SceneBuilder& b);

// The time-away report, a section of the message panel's box under the message: SpaceTime fills
// it after a payout or a fast-forward and shows it while that batch's message is shown.
void BuildAwayReportViews(SceneBuilder& b, ui::NodeId helpBox);

// Builds the whole scene.
void BuildScene(GameScreen& s);

}  // namespace game
