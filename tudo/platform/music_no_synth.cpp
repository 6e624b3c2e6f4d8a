// A game built where FluidSynth is not installed has no synthesiser; the
// build puts this file in place of the FluidSynth driver.
#include "tudo/platform/music_driver.h"

namespace tudo::platform {

const MusicDriver* SynthMusicDriver() { return nullptr; }

}  // namespace tudo::platform
