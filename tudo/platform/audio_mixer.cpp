// The sound card and the MIDI driver of the session, inside the program that
// made the machine: one SDL audio device whose callback mixes the music
// driver's output with the current sample, and a small service thread that
// picks up the programs' requests from the machine's audio block. A quiet
// card closes its device, since SDL's audio thread keeps waking for every
// buffer even while a device is paused, and opens it again at the next
// sound; the service then sleeps until a program asks for something.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

#include "tudo/platform/audio.h"
#include "tudo/platform/audio_block.h"
#include "tudo/platform/machine.h"
#include "tudo/platform/music_driver.h"
#include "tudo/platform/trace.h"

namespace tudo::platform {
namespace {

constexpr int kWantedRate = 44100;
constexpr int kDeviceFrames = 1024;
constexpr float kSampleVolume = 0.55f;
// While something sounds the service looks this often whether it still
// does; once all is quiet it sleeps to the end of the quiet tail, and while
// the device is closed only a request wakes it. The device so closes a
// quarter of a second late at most, with four looks a second during music.
constexpr int64_t kAwakeCheckNs = 250 * 1000000;
// A card with nothing to play closes its device, so a quiet game costs no
// mixing and no wake-ups; it stays open this long after the last sound, for
// the notes' release.
constexpr int64_t kQuietTailNs = 2000000000;

SDL_AudioDeviceID device = 0;  // 0 while the card sleeps
bool cardOpen = false;         // OpenAudio found a device; it may sleep
bool reopenFailed = false;     // said once on standard error
int deviceRate = kWantedRate;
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

int64_t MonotonicNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// ALSA's library, which SDL loads for the sound, writes every step of an
// open that fails (a machine without a sound card: a dozen lines) to
// standard error. Its messages go nowhere instead; SDL's error says why
// the device did not open. The library is SDL's own, found at run time, so
// nothing more is linked; without it there is nothing to quieten.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void QuietenAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaMessage);
    dlclose(alsa);  // kept loaded (RTLD_NODELETE), for SDL to find the same library
}

// Said once a session, on standard error and in the trace.
void PlayInSilence(const std::string& why) {
    std::fprintf(stderr, "morvane: no sound card (%s); playing in silence\n", why.c_str());
    WriteTrace(M().nowUs, "sound silent: " + why);
}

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

// Opens the device at the rate the music driver was made for, playing at
// once. The first open may take another rate from the system; later ones
// keep it, and SDL converts if the system's rate has changed since.
SDL_AudioDeviceID OpenDevice(bool first) {
    SDL_AudioSpec want{}, have{};
    want.freq = deviceRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = Mix;
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, first ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE : 0);
    if (id && first) deviceRate = have.freq;
    return id;
}

// With the device closed no callback runs and the service is the only one
// that touches the card's state.
void LockCard() {
    if (device) SDL_LockAudioDevice(device);
}
void UnlockCard() {
    if (device) SDL_UnlockAudioDevice(device);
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
    LockCard();
    cardWave.swap(wave);
    cardPosition = 0;
    cardStep = rate > 0 ? double(rate) / deviceRate : 0;
    if (rate <= 0) cardWave.clear();
    UnlockCard();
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
    LockCard();
    music->stop();
    music->allNotesOff();
    if (restart) music->start(image.data(), uint32_t(image.size()));
    UnlockCard();
}

// Opens the device when a sample or a song sounds and closes it once both
// have been quiet for a while. Returns how long the service may sleep
// before it looks again, 0 for until a request.
int64_t SleepWhenQuiet() {
    LockCard();
    const bool sounding = cardPosition < double(cardWave.size()) || music->playing();
    UnlockCard();
    const int64_t now = MonotonicNs();
    if (sounding) lastSoundNs = now;
    const bool awake = sounding || now - lastSoundNs < kQuietTailNs;
    const int64_t look = sounding ? kAwakeCheckNs : std::max<int64_t>(lastSoundNs + kQuietTailNs - now, 1000000);
    if (awake == (device != 0)) return device ? look : 0;
    if (!awake) {
        SDL_CloseAudioDevice(device);
        device = 0;
        return 0;
    }
    device = OpenDevice(false);
    if (!device && !reopenFailed) {
        std::fprintf(stderr, "morvane: the sound device cannot be opened again (%s); playing in silence\n", SDL_GetError());
        reopenFailed = true;
    }
    // A card that cannot sound drops what it was given, so that it does not
    // try again at every look.
    if (!device) {
        cardWave.clear();
        music->stop();
        music->allNotesOff();
        return 0;
    }
    SDL_PauseAudioDevice(device, 0);
    return look;
}

// Sleeps until a program asks for something new, or for `ns` at most; with
// `ns` 0, until a program asks.
void WaitForRequest(int64_t ns) {
    Machine& m = M();
    AudioBlock& a = Audio();
    timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    int64_t end = int64_t(until.tv_sec) * 1000000000 + until.tv_nsec + ns;
    until.tv_sec = time_t(end / 1000000000);
    until.tv_nsec = long(end % 1000000000);
    MachineLock hold;
    while (!stopping && a.sampleSerial == seenSampleSerial && a.musicSerial == seenMusicSerial) {
        if (ns == 0) {
            pthread_cond_wait(&m.audioCond, &m.lock);
        } else if (pthread_cond_timedwait(&m.audioCond, &m.lock, &until) != 0) {
            break;
        }
    }
}

void Serve() {
    while (!stopping) {
        ServeSample();
        ServeMusic();
        WaitForRequest(SleepWhenQuiet());
    }
}

}  // namespace

void OpenAudio() {
    if (cardOpen) return;
    QuietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        PlayInSilence(SDL_GetError());
        return;
    }
    deviceRate = kWantedRate;
    device = OpenDevice(true);
    if (!device) {
        PlayInSilence(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    cardOpen = true;
    reopenFailed = false;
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
    // The device plays silence for the quiet tail and then sleeps.
    lastSoundNs = MonotonicNs();
    SDL_PauseAudioDevice(device, 0);
    service = std::thread(Serve);
}

void CloseAudio() {
    if (!cardOpen) return;
    stopping = true;
    {
        MachineLock hold;
        pthread_cond_broadcast(&M().audioCond);
    }
    if (service.joinable()) service.join();
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
    cardOpen = false;
    music->close();
    music = &kSilentMusic;
    cardWave.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace tudo::platform
