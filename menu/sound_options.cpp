/*
 * Reads the options record once, then silences the sound effects and the music independently, each
 * when its own field is 0.
 */
#include "menu/sound_options.h"

#include "menu/formats/options.h"
#include "tudo/music.h"
#include "tudo/sound.h"

namespace menu {

void ApplySoundOptions() {
    GameOptions options = ReadGameOptions();
    if (options.soundEffects == 0) tudo::SoundEffectsOff();
    if (options.music == 0) tudo::MusicOff();
}

}  // namespace menu
