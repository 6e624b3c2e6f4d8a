#include "tudo/music.h"

namespace tudo {

int16_t musicOn = 0;

// The MIDI driver arrives with the audio work; until then the switch is real
// and the rest is silent.
void LoadMusic(const std::string&) { musicOn = 1; }
void StartMusic() {}
void StopMusic() {}
void SetMusicLength(int32_t) {}
void MusicKeepAlive() {}
int32_t MusicElapsed() { return 0; }
void MusicOff() { musicOn = 0; }

}  // namespace tudo
