// The terminal play mode: the visible view tree as text, commands from standard input.
#pragma once

namespace native {

// Plays with the real clock and the save files in the user's data directory.
int PlayInTerminal();

}  // namespace native
