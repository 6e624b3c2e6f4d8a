// The title-menu actions that start a game and hand it to the dispatcher.
#pragma once

#include "launcher/dispatch.h"

namespace launcher {

// Start: the starting state from slot 0, story scene 0, then the dispatcher.
DispatchResult StartNewGame();

}  // namespace launcher
