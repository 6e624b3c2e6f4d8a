// The title-menu actions that start a game and hand it to the dispatcher.
#pragma once

namespace launcher {

// Start: the starting state from slot 0, story scene 0, then the dispatcher.
void StartNewGame();

// Until the title menu exists, the launcher starts a new game at once and
// ends when the game leaves the dispatcher.
void PlayWithoutTitle();

}  // namespace launcher
