// The scene file: builds the start panel, header, tab bar, tab panels, pop-ups and row templates,
// hands every controller its view handles and binds the controls to their operations.
#pragma once

namespace game {

struct GameScreen;

void BuildScene(GameScreen& s);

}  // namespace game
