// MIDI music through the session's MIDI driver.
#pragma once
#include <cstdint>
#include <string>

namespace tudo {

extern int16_t musicOn;

void LoadMusic(const std::string& fileName);
void StartMusic();
void StopMusic();
void SetMusicLength(int32_t ticks);
void MusicKeepAlive();
int32_t MusicElapsed();
void MusicOff();

}  // namespace tudo
