// The set-up screen: the values of the four settings beside the list that
// changes them, and the message window that explains the one at hand.
#pragma once
#include "menu/formats/options.h"

namespace setup {

// The whole screen for `options`, with three lines in the message window.
void DrawSetupScreen(const menu::GameOptions& options, const char* const (&lines)[3]);

// Lets the player change `options` until Save (true) or Cancel (false).
// The sound effects follow the choice at once; the music is only heard in
// its short preview.
bool ChooseOptions(menu::GameOptions& options);

}  // namespace setup
