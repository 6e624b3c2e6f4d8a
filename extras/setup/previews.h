// What the player hears on the set-up screen when switching the sound
// effects or the music on, so they know at once that it works.
#pragma once

namespace setup {

// Lets the sound effects play again (as far as the sound card allows) and
// plays one.
void PlayTestSample();

// A few seconds of the title music, cut short by a confirming key or
// button; the music is stopped again before it returns.
void PlayTestMusic();

}  // namespace setup
