// The player's sound settings applied to the sound card and the music.
#pragma once

namespace menu {

// Only switches off: call it after the sound card and the music are set up.
void ApplySoundOptions();

}  // namespace menu
