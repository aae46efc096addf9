// Research: costs checked and paid, levels raised with their immediate effects (new facilities,
// formula rows, programs, story milestones), the automatic research and the max-level caches. The
// tree panels and the detail panel it redraws are ScienceTrees (science_trees.h).
//
// [SECTION] State
// [SECTION] Research
#pragma once
#include <string_view>

#include "facilities/machining.h"
#include "kit/controller_context.h"
#include "kit/main_port.h"
#include "presentation/help.h"
#include "presentation/item.h"
#include "presentation/story.h"
#include "progression/science_trees.h"
#include "state/game_data.h"

namespace progression {

class Science : public ScienceTrees {
 public:
  Science(const core::ControllerContext& c, facilities::Machining& machining, core::Item& item,
          ui::Story& story)
      : ScienceTrees(c, [this](int ID) { ScienceLvUp(ID); }),
        useMain(c.main),
        useMachining(machining),
        useHelp(c.help),
        useItem(item),
        useStory(story) {}

  // [SECTION] State
  core::MainPort& useMain;
  facilities::Machining& useMachining;
  ui::Help& useHelp;
  core::Item& useItem;
  ui::Story& useStory;

  // [SECTION] Research
  bool ScienceCostOK(int ID) const;
  void ScienceLvUp(int ID);
  void ScienceAuto();
  bool 可升级(int i) const;
  void AllScienceMaxSet();
  void SiMaxSet(int ID);
  void HumanMaxSet(int ID);
  void BitMaxSet(int ID);
  void YabouMaxSet(int ID);
  void 解锁新采集器();
  void 解锁新冶炼厂();
  void 解锁新加工厂();
  void 解锁新演算室();
  void 解锁新牧场();
  void 解锁新电厂();
  // Calls the parameterless operation a button names (empty: the last pressed control's name).
  void SwitchScience(std::string_view Name);

 private:
  // What the new level n of science ID brings at once: facilities, programs, formula rows, story.
  void ApplyResearchEffects(int ID, int n);
  // The stock covers every cost line of the next level with `reserve` to spare.
  bool CostMet(int ID, double reserve) const;
  void UnlockIn(core::IntArray& levels, int value);

  bool batching_ = false;  // inside ScienceAuto: research skips its own tree redraw
};

}  // namespace progression
