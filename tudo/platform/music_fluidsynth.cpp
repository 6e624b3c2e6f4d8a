// The music driver that plays the songs through FluidSynth with a General
// MIDI SoundFont. The build compiles it only where FluidSynth is installed.
#include <dlfcn.h>
#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include "tudo/platform/music_driver.h"
#include "tudo/platform/rate_doubler.h"

namespace tudo::platform {
namespace {

constexpr double kMusicGain = 0.5;
// The game's songs hold up to about 120 voices at once, most of them notes
// dying away; 32, as many as the wavetable cards of the day had, keeps the
// notes that are heard (the level and the spectrum of a battle song stay
// the same) at a third of the cost. Reverb and chorus stay on: they cost
// little, and without them the songs lose the room they were written for
// and 2 dB of their level; FluidSynth's 4th-order interpolation stays too,
// as linear dulls the highs of the small SoundFont's samples.
constexpr int kPolyphony = 32;
// The songs are synthesised at half the device's rate and doubled to it,
// since FluidSynth's cost goes with its rate: a window session idle at the
// battle command box with its music took 3.4 % of a core at 44100 and takes
// 2.6 % at 22050 (0.4 % with the music off); 32000 saves little more than
// half as much. Half of 44100 keeps the songs up to 10 kHz, and they hold
// little above it: the battle song, the brightest, -28 dB of its energy
// (its cymbals), the others -37 to -69 dB. A device slower than 44100
// frames a second gets its own rate, since half of it would dull the music.
constexpr int kLeastDoubledRate = 44100;
// FluidSynth's reverb keeps the lengths of its delay lines in frames at
// rates up to 44100, so at half the rate each trip round its loop takes
// twice as long and loses more: the reverb comes out 4.6 dB softer, and is
// mixed in that much louder. The songs then keep their level within 0.4 dB.
constexpr float kHalfRateReverbLift = 1.7f;

// FluidSynth reads a SoundFont's samples with a team of OpenMP threads, one
// for each core, which spin a while after the load and then stay for good;
// the loading thread alone reads a General MIDI SoundFont soon enough. The
// OpenMP library comes with FluidSynth and is looked up, not linked.
void LoadOnOneThread() {
    void* omp = dlopen("libgomp.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!omp) return;
    using SetThreads = void (*)(int);
    if (auto set = reinterpret_cast<SetThreads>(dlsym(omp, "omp_set_num_threads"))) set(1);
    dlclose(omp);
}

fluid_settings_t* settings = nullptr;
fluid_synth_t* synth = nullptr;
fluid_player_t* player = nullptr;
std::vector<uint8_t> playerImage;  // the song the player was made from
bool doubling = false;             // synthesised at half the device's rate
RateDoubler doubler;
// FluidSynth's output on its way to the doubler: the voices with the
// chorus, the reverb, and both mixed into stereo frames.
std::array<float, kDoublerPiece> dryLeft, dryRight, reverbLeft, reverbRight;
std::array<float, 2 * kDoublerPiece> synthFrames;

void CloseSynth() {
    if (player) delete_fluid_player(player);
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
    player = nullptr;
    synth = nullptr;
    settings = nullptr;
    playerImage.clear();
}

bool OpenSynth(const std::string& soundFont, int rate) {
    // FluidSynth's notes about the SoundFont are not the player's business;
    // a SoundFont that cannot be loaded gets the card's own one line.
    fluid_set_log_function(FLUID_ERR, nullptr, nullptr);
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    doubling = rate >= kLeastDoubledRate;
    doubler = NewRateDoubler();
    settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", doubling ? rate / 2.0 : double(rate));
    fluid_settings_setnum(settings, "synth.gain", kMusicGain);
    fluid_settings_setint(settings, "synth.polyphony", kPolyphony);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    LoadOnOneThread();
    synth = new_fluid_synth(settings);
    if (!synth || fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED) {
        CloseSynth();
        return false;
    }
    return true;
}

void StartSong(const uint8_t* image, uint32_t bytes) {
    // Every start gets a new player: FluidSynth's player only appends to its
    // playlist, and one that is stopped and sought back to the beginning
    // plays no notes again, so a song kept alive would fall silent after its
    // first pass.
    std::vector<uint8_t> song(image, image + bytes);
    if (player) delete_fluid_player(player);
    player = new_fluid_player(synth);
    if (player && fluid_player_add_mem(player, song.data(), song.size()) != FLUID_OK) {
        delete_fluid_player(player);
        player = nullptr;
    }
    playerImage.swap(song);
    if (player) fluid_player_play(player);
}

void StopSong() {
    if (player) fluid_player_stop(player);
}

void AllNotesOff() { fluid_synth_all_notes_off(synth, -1); }

bool SongPlays() { return player && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING; }

// `frames` (at most kDoublerPiece) frames at FluidSynth's half rate into
// synthFrames, the reverb lifted.
void SynthesiseHalfRate(int frames) {
    for (auto* buffer : {&dryLeft, &dryRight, &reverbLeft, &reverbRight}) std::fill_n(buffer->begin(), frames, 0.0f);
    // FluidSynth mixes into the buffers it is given: the reverb into the
    // first pair of effect buffers, the chorus into the second.
    float* effects[4] = {reverbLeft.data(), reverbRight.data(), dryLeft.data(), dryRight.data()};
    float* dry[2] = {dryLeft.data(), dryRight.data()};
    fluid_synth_process(synth, frames, 4, effects, 2, dry);
    for (int i = 0; i < frames; ++i) {
        synthFrames[2 * size_t(i)] = dryLeft[size_t(i)] + kHalfRateReverbLift * reverbLeft[size_t(i)];
        synthFrames[2 * size_t(i) + 1] = dryRight[size_t(i)] + kHalfRateReverbLift * reverbRight[size_t(i)];
    }
}

void RenderSong(float* out, int frames) {
    if (!doubling) {
        fluid_synth_write_float(synth, frames, out, 0, 2, out, 1, 2);
        return;
    }
    while (frames > 0) {
        const int now = std::min(frames, 2 * kDoublerPiece);
        const int needed = InputFramesFor(doubler, now);
        SynthesiseHalfRate(needed);
        DoubleRate(doubler, synthFrames.data(), needed, out, now);
        out += 2 * now;
        frames -= now;
    }
}

const MusicDriver kFluidSynthMusic = {
    .open = OpenSynth,
    .start = StartSong,
    .stop = StopSong,
    .allNotesOff = AllNotesOff,
    .playing = SongPlays,
    .render = RenderSong,
    .close = CloseSynth,
};

}  // namespace

const MusicDriver* SynthMusicDriver() { return &kFluidSynthMusic; }

}  // namespace tudo::platform
