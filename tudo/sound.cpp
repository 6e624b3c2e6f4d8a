#include "tudo/sound.h"

namespace tudo {

int16_t soundOn = 0;

// The sound card arrives with the audio work; until then effects are silent
// but the switch is real.
void InitSound() { soundOn = 1; }
void SoundEffectsOff() { soundOn = 0; }
void PlaySample(const std::string&, int32_t) {}

}  // namespace tudo
