// The session's sound card and MIDI driver. They live in the program that
// made the machine: one audio device that mixes the current sample with the
// songs of the music driver it chose when it opened. Every program, the
// creator included, reaches them only through requests in the machine's
// audio block, so a child never opens a device or loads a SoundFont, and a
// sample or a song goes on across a program switch. Only tudo's own files
// use this header.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tudo::platform {

// The creator opens the device in window mode (a missing sound card or
// SoundFont leaves the game running, silent, with one line on standard
// error) and closes it before the window goes.
void OpenAudio();
void CloseAudio();

// The card: cuts off the sample that is playing and starts `count` unsigned
// 8-bit mono samples at `rate` samples per second. A count of 0 only cuts off.
void CardPlaySample(const uint8_t* samples, int32_t count, int32_t rate);

// The MIDI driver's two calls: stop, and start a standard MIDI file image
// from its beginning. The driver keeps its own copy of the image.
void DriverStopMusic();
void DriverStartMusic(const uint8_t* image, uint32_t bytes);

// What the card and the driver were last asked to play, as they hold it.
struct AudioRequests {
    std::vector<uint8_t> sample;
    int32_t sampleRate = 0;
    uint32_t sampleSerial = 0;
    std::vector<uint8_t> image;
    uint32_t startCount = 0;
    bool playing = false;
};
AudioRequests ReadAudioRequests();

// The General MIDI SoundFont players expect: MORVANE_SOUNDFONT, else the
// first of FluidR3_GM.sf2, TimGM6mb.sf2, default.sf2 in the usual data
// folders. Empty when there is none.
std::string FindSoundFont();

}  // namespace tudo::platform
