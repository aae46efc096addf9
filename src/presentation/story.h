// The fourteen tutorials, told page by page in the story panel, and their replay list.
#pragma once
#include <array>
#include <string_view>

#include "scene/scene.h"
#include "state/game_data.h"

namespace ui {

class Story {
 public:
  Story(core::GameData& data, Scene& scene) : gameData(data), scene_(scene) {}

  core::GameData& gameData;
  int StoryID = 0;
  int StoryStep = 0;
  NodeId StoryPanel = kNoNode, StoryTxt = kNoNode, NextButton = kNoNode, EndButton = kNoNode;
  std::array<NodeId, 20> StoryButton{};  // 1..14: replay buttons "Teach1".."Teach14"

  // Tutorial n (1..14) at page Step; a step beyond its last page shows the empty text.
  void Teach(int n, int Step);
  void Teach1(int Step) { Teach(1, Step); }
  void Teach2(int Step) { Teach(2, Step); }
  void Teach3(int Step) { Teach(3, Step); }
  void Teach4(int Step) { Teach(4, Step); }
  void Teach5(int Step) { Teach(5, Step); }
  void Teach6(int Step) { Teach(6, Step); }
  void Teach7(int Step) { Teach(7, Step); }
  void Teach8(int Step) { Teach(8, Step); }
  void Teach9(int Step) { Teach(9, Step); }
  void Teach10(int Step) { Teach(10, Step); }
  void Teach11(int Step) { Teach(11, Step); }
  void Teach12(int Step) { Teach(12, Step); }
  void Teach13(int Step) { Teach(13, Step); }
  void Teach14(int Step) { Teach(14, Step); }
  // Shows one page and the next-page or the end button.
  void ShowTeachMenu(std::string_view Txt, int Step, int MaxStep);
  // The next-page button.
  void NextDialogue();
  // A replay button: starts the tutorial method called Name at page 0 (empty: the control pressed).
  void SwitchStory(std::string_view Name);
  // Reveals replay buttons 1..GameStage; never hides one.
  void ShowStoryMenu();
  // The end button: closes the story panel.
  void EndDialogue();

 private:
  Scene& scene_;
};

}  // namespace ui
