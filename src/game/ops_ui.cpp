// Runner access to the presentation controllers: Help, Story, Set.
#include <string>

#include "game/game.h"
#include "game/operations.h"

namespace game {

void RegisterUiOperations(Operations& ops) {
  ops.Add("Help.GetHelp", [](OpCall& c) {
    c.s.help.GetHelp(c.Str(0));
    return Json();
  });
  ops.Add("Help.SwitchHelp", [](OpCall& c) {
    c.s.help.SwitchHelp(c.args.empty() ? "" : c.Str(0));
    return Json();
  });
  ops.Add("Help.ShowNum", [](OpCall& c) { return Json(c.s.help.ShowNum(c.Double(0))); });

  for (int k = 1; k <= 14; ++k) {
    ops.Add("Story.Teach" + std::to_string(k), [k](OpCall& c) {
      c.s.story.Teach(k, c.args.empty() ? 0 : c.Int(0));
      return Json();
    });
  }
  ops.Add("Story.ShowTeachMenu", [](OpCall& c) {
    c.s.story.ShowTeachMenu(c.Str(0), c.Int(1), c.Int(2));
    return Json();
  });
  ops.Add("Story.NextDialogue", [](OpCall& c) {
    c.s.story.NextDialogue();
    return Json();
  });
  ops.Add("Story.SwitchStory", [](OpCall& c) {
    c.s.story.SwitchStory(c.args.empty() ? "" : c.Str(0));
    return Json();
  });
  ops.Add("Story.ShowStoryMenu", [](OpCall& c) {
    c.s.story.ShowStoryMenu();
    return Json();
  });
  ops.Add("Story.StoryID", [](OpCall& c) { return Json(c.s.story.StoryID); });
  ops.Add("Story.StoryStep", [](OpCall& c) { return Json(c.s.story.StoryStep); });

  ops.Add("Set.版本号", [](OpCall& c) {
    c.s.set.版本号();
    return Json();
  });
  ops.Add("Set.ScreenSleep", [](OpCall& c) {
    c.s.set.ScreenSleep();
    return Json();
  });
  ops.Add("Set.ShowSetMenu", [](OpCall& c) {
    c.s.set.ShowSetMenu();
    return Json();
  });
  ops.Add("Set.Set1", [](OpCall& c) {
    c.s.set.Set1();
    return Json();
  });
  ops.Add("Set.Set2", [](OpCall& c) {
    c.s.set.Set2();
    return Json();
  });
  ops.Add("Set.Set3", [](OpCall& c) {
    c.s.set.Set3();
    return Json();
  });
  ops.Add("Set.MenuClose", [](OpCall& c) {
    c.s.set.MenuClose(c.Node(0));
    return Json();
  });
  ops.Add("Set.OnCloseGame", [](OpCall& c) {
    c.s.set.OnCloseGame();
    return Json();
  });
  ops.Add("Set.VerCode", [](OpCall& c) { return Json(c.s.set.VerCode); });
}

}  // namespace game
