/*
 * Pages through tutorials: SwitchStory or Teach opens one, and NextDialogue continues it from the
 * shared StoryID and StoryStep. StoryStep holds the page the next button will open, not the one on
 * display.
 */
#include "presentation/story.h"

#include <string>

#include "tables/story_pages.h"

namespace ui {

void Story::Teach(int n, int Step) {
  if (n < 1 || n > kTutorialCount) return;
  const Tutorial& t = kTutorials[static_cast<size_t>(n - 1)];
  StoryID = n;
  const bool in_range = Step >= 0 && Step <= t.max_step;
  ShowTeachMenu(in_range ? t.pages[static_cast<size_t>(Step)] : "", Step, t.max_step);
}

void Story::ShowTeachMenu(std::string_view Txt, int Step, int MaxStep) {
  // Page 0 restarts the count. With a max_step of 2, showing page 0 leaves StoryStep at 1 and page
  // 1 leaves it at 2; page 2 then offers the end button.
  if (Step == 0) StoryStep = 0;
  scene_.SetVisible(StoryPanel, true);
  scene_.SetText(StoryTxt, Txt);
  if (Step < MaxStep) {
    StoryStep += 1;
    scene_.SetVisible(NextButton, true);
    scene_.SetVisible(EndButton, false);
  } else {
    scene_.SetVisible(NextButton, false);
    scene_.SetVisible(EndButton, true);
  }
}

void Story::NextDialogue() { Teach(StoryID, StoryStep); }

void Story::SwitchStory(std::string_view Name) {
  // An empty Name falls back to the control pressed last; a name matching no tutorial does
  // nothing.
  const std::string name =
      WithoutClone(Name.empty() ? std::string_view(scene_.LastPressedName()) : Name);
  for (int k = 1; k <= kTutorialCount; ++k) {
    if (name == kTutorials[static_cast<size_t>(k - 1)].name) {
      Teach(k, 0);
      return;
    }
  }
}

void Story::ShowStoryMenu() {
  for (int k = 1; k <= kTutorialCount; ++k) {
    if (k <= gameData.GameStage) scene_.SetVisible(StoryButton[static_cast<size_t>(k)], true);
  }
}

void Story::EndDialogue() { scene_.SetVisible(StoryPanel, false); }

}  // namespace ui
