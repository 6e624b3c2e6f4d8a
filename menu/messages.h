// The message window at the bottom of the screen, with an optional portrait
// above its left end, and the numbered messages shown in it.
#pragma once
#include <cstdint>
#include <string>

namespace menu {

// Draws the window and returns at once; an empty portrait shows none.
void MessageWindow(const std::string& portrait, const std::string& line1, const std::string& line2,
                   const std::string& line3);

// The window grows from the middle outwards.
void OpenMessageWindow();

// Shows message `number` and every message it chains to, waiting for a
// confirmation after each, then gives back the screen area it covered.
// `number` ends on the last message shown.
void ShowMessage(int16_t& number);

}  // namespace menu
