// The sound card and the MIDI driver of the session, inside the program that
// made the machine: one SDL audio device whose callback mixes the music
// driver's output with the current sample, and a small service thread that
// picks up the programs' requests from the machine's audio block.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

#include "tudo/platform/audio.h"
#include "tudo/platform/audio_block.h"
#include "tudo/platform/music_driver.h"

namespace tudo::platform {
namespace {

constexpr int kWantedRate = 44100;
constexpr float kSampleVolume = 0.55f;
// The service wakes at every request; besides, while the card is awake it
// looks this often whether it can let it sleep, and while the card sleeps it
// looks now and then.
constexpr int64_t kAwakeCheckNs = 50 * 1000000;
constexpr int64_t kAsleepCheckNs = 1000 * 1000000;
// A card with nothing to play is paused, so a quiet game costs no mixing;
// it stays awake this long after the last sound, for the notes' release.
constexpr int64_t kQuietTailNs = 2000000000;

SDL_AudioDeviceID device = 0;
int deviceRate = kWantedRate;
bool devicePaused = true;
int64_t lastSoundNs = 0;
std::thread service;
std::atomic<bool> stopping{false};

// The sample on the card, as levels around 0; the callback reads it and the
// service replaces it with the device locked.
std::vector<float> cardWave;
double cardPosition = 0, cardStep = 0;
uint32_t seenSampleSerial = 0;

// The music driver chosen when the device opened.
const MusicDriver* music = &kSilentMusic;
uint32_t seenMusicSerial = 0, seenStartCount = 0;

void Mix(void*, Uint8* stream, int length) {
    float* out = reinterpret_cast<float*>(stream);
    const int frames = length / int(2 * sizeof(float));
    music->render(out, frames);
    const size_t n = cardWave.size();
    for (int f = 0; f < frames && cardPosition < double(n); ++f) {
        size_t i = size_t(cardPosition);
        float next = i + 1 < n ? cardWave[i + 1] : 0.0f;
        float level = cardWave[i] + (next - cardWave[i]) * float(cardPosition - double(i));
        out[2 * f] += level;
        out[2 * f + 1] += level;
        cardPosition += cardStep;
    }
    for (int k = 0; k < 2 * frames; ++k) out[k] = std::clamp(out[k], -1.0f, 1.0f);
}

void ServeSample() {
    AudioBlock& a = Audio();
    if (LoadSerial(a.sampleSerial) == seenSampleSerial) return;
    std::vector<float> wave;
    int32_t rate;
    {
        MachineLock hold;
        seenSampleSerial = a.sampleSerial;
        wave.resize(size_t(a.sampleCount));
        for (int32_t i = 0; i < a.sampleCount; ++i) wave[i] = (float(a.sample[i]) - 128.0f) / 128.0f * kSampleVolume;
        rate = a.sampleRate;
    }
    SDL_LockAudioDevice(device);
    cardWave.swap(wave);
    cardPosition = 0;
    cardStep = rate > 0 ? double(rate) / deviceRate : 0;
    if (rate <= 0) cardWave.clear();
    SDL_UnlockAudioDevice(device);
}

void ServeMusic() {
    AudioBlock& a = Audio();
    if (LoadSerial(a.musicSerial) == seenMusicSerial) return;
    std::vector<uint8_t> image;
    uint32_t startCount;
    bool playing;
    {
        MachineLock hold;
        seenMusicSerial = a.musicSerial;
        startCount = a.startCount;
        playing = a.playing;
        if (playing && startCount != seenStartCount) image.assign(a.image, a.image + a.imageBytes);
    }
    const bool restart = playing && startCount != seenStartCount;
    seenStartCount = startCount;
    if (playing && !restart) return;
    // A start from the beginning silences the song before it, like a stop.
    SDL_LockAudioDevice(device);
    music->stop();
    music->allNotesOff();
    if (restart) music->start(image.data(), uint32_t(image.size()));
    SDL_UnlockAudioDevice(device);
}

int64_t MonotonicNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Wakes the card when a sample or a song sounds and lets it sleep once both
// have been quiet for a while.
void PauseWhenQuiet() {
    SDL_LockAudioDevice(device);
    const bool sounding = cardPosition < double(cardWave.size()) || music->playing();
    SDL_UnlockAudioDevice(device);
    const int64_t now = MonotonicNs();
    if (sounding) lastSoundNs = now;
    const bool awake = sounding || now - lastSoundNs < kQuietTailNs;
    if (awake == !devicePaused) return;
    SDL_PauseAudioDevice(device, awake ? 0 : 1);
    devicePaused = !awake;
}

// Sleeps until a program asks for something new, or for `ns` at most.
void WaitForRequest(int64_t ns) {
    Machine& m = M();
    AudioBlock& a = Audio();
    timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    int64_t end = int64_t(until.tv_sec) * 1000000000 + until.tv_nsec + ns;
    until.tv_sec = time_t(end / 1000000000);
    until.tv_nsec = long(end % 1000000000);
    MachineLock hold;
    while (!stopping && a.sampleSerial == seenSampleSerial && a.musicSerial == seenMusicSerial)
        if (pthread_cond_timedwait(&m.audioCond, &m.lock, &until) != 0) break;
}

void Serve() {
    while (!stopping) {
        ServeSample();
        ServeMusic();
        PauseWhenQuiet();
        WaitForRequest(devicePaused ? kAsleepCheckNs : kAwakeCheckNs);
    }
}

}  // namespace

void OpenAudio() {
    if (device) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "morvane: no sound (%s); playing in silence\n", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kWantedRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Mix;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device) {
        std::fprintf(stderr, "morvane: no sound device (%s); playing in silence\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    deviceRate = have.freq;
    const MusicDriver& chosen = OpenMusicDriver(deviceRate);
    SDL_LockAudioDevice(device);
    music = &chosen;
    SDL_UnlockAudioDevice(device);
    // Whatever was asked before the card was there is history, not a request.
    AudioBlock& a = Audio();
    seenSampleSerial = LoadSerial(a.sampleSerial);
    seenMusicSerial = LoadSerial(a.musicSerial);
    seenStartCount = a.startCount;
    stopping = false;
    devicePaused = true;  // SDL opens a device paused; the service wakes it
    service = std::thread(Serve);
}

void CloseAudio() {
    if (!device) return;
    stopping = true;
    {
        MachineLock hold;
        pthread_cond_broadcast(&M().audioCond);
    }
    if (service.joinable()) service.join();
    SDL_CloseAudioDevice(device);
    device = 0;
    music->close();
    music = &kSilentMusic;
    cardWave.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace tudo::platform
