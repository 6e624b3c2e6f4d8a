// The launcher between games: the title, the player's menu choice and what
// each choice does, until the player leaves the menu.
#pragma once

namespace launcher {

// From the first title sequence to the cancelled menu; the screen is then
// black with the default colours and current\ is empty.
void RunTitle();

}  // namespace launcher
