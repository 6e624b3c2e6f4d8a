// Sound effects: 8-bit samples on the session's sound card.
#pragma once
#include <cstdint>
#include <string>

namespace tudo {

extern int16_t soundOn;

void InitSound();
void SoundEffectsOff();
// Starts playing the sample file and returns at once.
void PlaySample(const std::string& fileName, int32_t rate);

}  // namespace tudo
