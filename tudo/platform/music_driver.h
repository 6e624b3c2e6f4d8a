// The music drivers the sound card can mix: a synthesiser that plays
// standard MIDI file images, or silence. The card chooses one when its
// device opens and keeps it until the device closes; it calls render from
// the device's own thread and everything else with the device locked, so a
// driver needs no lock of its own. Only the audio files use this header.
#pragma once
#include <cstdint>
#include <string>

namespace tudo::platform {

struct MusicDriver {
    // Loads the SoundFont for a device that plays `rate` frames a second;
    // false when it cannot, and the driver is then not used.
    bool (*open)(const std::string& soundFont, int rate);
    // Starts a standard MIDI file image from its beginning, whether it is
    // the song that played last or a new one. The driver keeps its own copy.
    void (*start)(const uint8_t* image, uint32_t bytes);
    void (*stop)();
    void (*allNotesOff)();
    // Whether the song still plays, so the card may sleep once it is over.
    bool (*playing)();
    // Writes `frames` stereo frames, left and right interleaved, of levels
    // around 0 into `out`, whatever was there before.
    void (*render)(float* out, int frames);
    void (*close)();
};

// Plays nothing and renders silence.
extern const MusicDriver kSilentMusic;

// The synthesiser the game was built with, or null when it has none.
const MusicDriver* SynthMusicDriver();

// The synthesiser with the SoundFont the player installed, else silence
// with one line on standard error that says why.
const MusicDriver& OpenMusicDriver(int rate);

}  // namespace tudo::platform
