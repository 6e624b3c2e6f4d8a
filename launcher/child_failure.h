// A program of the game that failed, told to the player on screen.
#pragma once

#include "launcher/dispatch.h"

namespace launcher {

// The message window, in the player's language, says which part of the game
// stopped and that the saved games are untouched; the player confirms and
// the screen goes black for the title.
void ReportChildFailure(const DispatchResult& result);

}  // namespace launcher
