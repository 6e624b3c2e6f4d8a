// The title-menu actions that start a game and hand it to the dispatcher.
#pragma once

#include "launcher/dispatch.h"

namespace launcher {

// Start: the starting state from slot 0, story scene 0, then the dispatcher.
DispatchResult StartNewGame();

// Until the title menu exists, the launcher starts a new game at once and
// ends when the game leaves the dispatcher; the result says whether a
// program failed.
DispatchResult PlayWithoutTitle();

}  // namespace launcher
