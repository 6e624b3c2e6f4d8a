// Which music the card mixes, decided once when its device opens.
#include <cstdio>

#include "tudo/platform/audio.h"
#include "tudo/platform/music_driver.h"

namespace tudo::platform {

// Silence is returned without its open being called, which would only return true, so on every
// path the card gets a driver that is ready to render.
const MusicDriver& OpenMusicDriver(int rate) {
    const MusicDriver* synth = SynthMusicDriver();
    if (!synth) {
        std::fprintf(stderr, "morvane: built without FluidSynth; playing without music\n");
        return kSilentMusic;
    }
    const std::string font = FindSoundFont();
    if (font.empty()) {
        std::fprintf(stderr, "morvane: no General MIDI SoundFont found (install timgm6mb-soundfont or set "
                             "MORVANE_SOUNDFONT); playing without music\n");
        return kSilentMusic;
    }
    // A failed open has already freed the synthesiser and its settings through CloseSynth, so no
    // close is needed here.
    if (!synth->open(font, rate)) {
        std::fprintf(stderr, "morvane: cannot load the SoundFont %s; playing without music\n", font.c_str());
        return kSilentMusic;
    }
    return *synth;
}

}  // namespace tudo::platform
