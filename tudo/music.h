// MIDI music through the session's MIDI driver. The game loads a song,
// tells how many clock ticks it lasts, starts it, and its polling loops keep
// it alive: when the length has passed the song starts again.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tudo {

extern int16_t musicOn;                   // -1 when a song is loaded and may play
extern std::vector<uint16_t> musicBuffer; // the file's bytes, file size / 2 + 1 words
extern int32_t musicStart;                // the BIOS clock at the last start, 0 before any
extern int32_t musicLength;               // ticks after which the song starts again; 0 never

// Without BLASTER, or when the file is missing or empty, no song is loaded
// and the other calls do nothing.
void LoadMusic(const std::string& fileName);
void StartMusic();
void StopMusic();
void SetMusicLength(int32_t ticks);
void MusicKeepAlive();
int32_t MusicElapsed();
void MusicOff();

// The clock's low 16 bits wrap about once an hour; a count below the start
// has this added first, so the song starts again at once.
constexpr int32_t kClockWrapTicks = 1555200;

}  // namespace tudo
