#include <algorithm>
#include <cstring>

#include "tudo/platform/audio.h"
#include "tudo/platform/audio_block.h"

namespace tudo::platform {

void CardPlaySample(const uint8_t* samples, int32_t count, int32_t rate) {
    AudioBlock& a = Audio();
    count = std::clamp(count, 0, kMaxSampleBytes);
    {
        MachineLock hold;
        if (count > 0) std::memcpy(a.sample, samples, size_t(count));
        a.sampleCount = count;
        a.sampleRate = rate;
        // Bumped and announced under the lock, so the audio service, which
        // looks at the serials under it before it waits, never sleeps
        // through a request.
        BumpSerial(a.sampleSerial);
        pthread_cond_broadcast(&M().audioCond);
    }
}

void DriverStopMusic() {
    AudioBlock& a = Audio();
    {
        MachineLock hold;
        a.playing = 0;
        // Bumped and announced under the lock, so the audio service, which
        // looks at the serials under it before it waits, never sleeps
        // through a request.
        BumpSerial(a.musicSerial);
        pthread_cond_broadcast(&M().audioCond);
    }
}

void DriverStartMusic(const uint8_t* image, uint32_t bytes) {
    AudioBlock& a = Audio();
    bytes = std::min(bytes, kMaxImageBytes);
    {
        MachineLock hold;
        std::memcpy(a.image, image, bytes);
        a.imageBytes = bytes;
        ++a.startCount;
        a.playing = 1;
        // Bumped and announced under the lock, so the audio service, which
        // looks at the serials under it before it waits, never sleeps
        // through a request.
        BumpSerial(a.musicSerial);
        pthread_cond_broadcast(&M().audioCond);
    }
}

AudioRequests ReadAudioRequests() {
    AudioBlock& a = Audio();
    AudioRequests r;
    MachineLock hold;
    r.sample.assign(a.sample, a.sample + a.sampleCount);
    r.sampleRate = a.sampleRate;
    r.sampleSerial = a.sampleSerial;
    r.image.assign(a.image, a.image + a.imageBytes);
    r.startCount = a.startCount;
    r.playing = a.playing;
    return r;
}

}  // namespace tudo::platform
