// A message box for the player: in window mode a fatal error is shown, not
// only written to standard error, which a player who started the game from
// a desktop never sees.
#pragma once
#include <string>

namespace tudo::platform {

// Shows `message` in a box with an OK button and waits for the player, in
// window mode only; nothing headless or when no box can be shown.
void ShowErrorBox(const std::string& message);

}  // namespace tudo::platform
