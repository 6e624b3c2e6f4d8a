// A program of the game that failed, told to the player on screen.
#pragma once

#include "launcher/dispatch.h"

namespace launcher {

// The message window, in the player's language, says which part of the game
// stopped and that the saved games are untouched; the player confirms and
// the screen goes black for the title. A program killed by a signal or not
// started at all could not tell why itself: in window mode a message box
// says which program and how it ended.
void ReportChildFailure(const DispatchResult& result);

}  // namespace launcher
