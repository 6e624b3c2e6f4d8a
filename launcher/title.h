// The title: its music and animations, the title pictures, the idle wait
// with its attract mode, and the five-entry main menu.
#pragma once
#include <cstdint>

namespace launcher {

// TitleLoop's answer when the attract mode ran: the title sequence starts
// again instead of a menu choice.
constexpr int16_t kTitleAgain = -1;

// Title music, the sword and title animations and a white flash; ends on a
// black screen. Deletes whatever game is left in current\.
void TitleSequence();

// A title picture, the idle wait, then the menu: 0 cancelled, 1 Continue,
// 2 Start, 3 Erase, 4 Vs Battle, 5 Setup; or kTitleAgain after the attract
// mode.
int16_t TitleLoop();

// The attract mode: three pages of five lines of the story over its
// picture; a confirming key or button ends it after the line being shown.
void IntroText();

}  // namespace launcher
