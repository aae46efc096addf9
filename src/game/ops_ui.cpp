// Runner access to the presentation controllers: Help, Story, Set.
#include <string>

#include "game/game.h"
#include "game/op_helpers.h"
#include "game/operations.h"

namespace game {

// Registers the runner's operations on the help, story and settings controllers of the screen in
// c.s. Handlers either call a controller method or return one of its fields unchanged, and some
// fill in a default when the script gives no argument.
void RegisterUiOperations(Operations& ops) {
  ops.Add("Help.GetHelp", [](OpCall& c) {
    c.s.help.GetHelp(c.Str(0));
    return Json();
  });
  ops.Add("Help.SwitchHelp", [](OpCall& c) {
    // A call without arguments passes the empty string, as the on-screen help buttons do.
    c.s.help.SwitchHelp(c.args.empty() ? "" : c.Str(0));
    return Json();
  });
  ops.Add("Help.ShowNum", [](OpCall& c) { return Json(c.s.help.ShowNum(c.Double(0))); });

  for (int k = 1; k <= 14; ++k) {
    // Registers Story.Teach1 to Story.Teach14. The handler runs after the loop has ended, so k
    // must be captured by value.
    ops.Add("Story.Teach" + std::to_string(k), [k](OpCall& c) {
      // Story.Teach3 without an argument calls Teach(3, 0).
      c.s.story.Teach(k, c.args.empty() ? 0 : c.Int(0));
      return Json();
    });
  }
  ops.Add("Story.ShowTeachMenu", [](OpCall& c) {
    // All three arguments are read, in the order text, integer, integer.
    c.s.story.ShowTeachMenu(c.Str(0), c.Int(1), c.Int(2));
    return Json();
  });
  Void0(ops, "Story.NextDialogue", &GameScreen::story, &ui::Story::NextDialogue);
  ops.Add("Story.SwitchStory", [](OpCall& c) {
    c.s.story.SwitchStory(c.args.empty() ? "" : c.Str(0));
    return Json();
  });
  Void0(ops, "Story.ShowStoryMenu", &GameScreen::story, &ui::Story::ShowStoryMenu);
  ops.Add("Story.StoryID", [](OpCall& c) { return Json(c.s.story.StoryID); });
  ops.Add("Story.StoryStep", [](OpCall& c) { return Json(c.s.story.StoryStep); });

  Void0(ops, "Set.版本号", &GameScreen::set, &ui::Set::版本号);
  Void0(ops, "Set.ScreenSleep", &GameScreen::set, &ui::Set::ScreenSleep);
  Void0(ops, "Set.ShowSetMenu", &GameScreen::set, &ui::Set::ShowSetMenu);
  Void0(ops, "Set.Set1", &GameScreen::set, &ui::Set::Set1);
  Void0(ops, "Set.Set2", &GameScreen::set, &ui::Set::Set2);
  Void0(ops, "Set.Set3", &GameScreen::set, &ui::Set::Set3);
  ops.Add("Set.MenuClose", [](OpCall& c) {
    c.s.set.MenuClose(c.Node(0));
    return Json();
  });
  Void0(ops, "Set.OnCloseGame", &GameScreen::set, &ui::Set::OnCloseGame);
  ops.Add("Set.VerCode", [](OpCall& c) { return Json(c.s.set.VerCode); });
}

}  // namespace game
