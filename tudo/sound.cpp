#include "tudo/sound.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "tudo/files.h"
#include "tudo/platform/audio.h"
#include "tudo/programs.h"
#include "tudo/skipped_files.h"

namespace tudo {

int16_t soundOn = 0;
int16_t sbBase = 0;
int16_t sbIrq = 0;
int16_t sbDma = 0;
int16_t dmaCountPort = 0;

namespace {

constexpr int32_t kMaxSamples = 32767;
constexpr int32_t kSampleStart = 43;

// Stays allocated until the next sample replaces it, as the card's buffer did.
std::vector<uint8_t> sampleBuffer;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Up to three hexadecimal digits from `at`; the number ends at the first
// character that is not one.
int16_t ThreeHexDigits(const std::string& text, size_t at) {
    int value = 0;
    for (size_t i = at; i < at + 3 && i < text.size() && HexDigit(text[i]) >= 0; ++i) value = value * 16 + HexDigit(text[i]);
    return int16_t(value);
}

// One decimal digit at `at`; anything else leaves the value as it was.
void OneDigit(const std::string& text, size_t at, int16_t& value) {
    if (at < text.size() && text[at] >= '0' && text[at] <= '9') value = int16_t(text[at] - '0');
}

// The count register of each 8-bit DMA channel.
constexpr int16_t kCountPorts[4] = {0x01, 0x03, 0x05, 0x07};

}  // namespace

void InitSound() {
    soundOn = -1;
    const char* blaster = std::getenv("BLASTER");
    std::string value = blaster ? blaster : "";
    if (value.empty()) {
        soundOn = 0;
        return;
    }
    bool haveBase = false;
    // Every character is looked at, also those inside a field's value.
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == 'A') {
            sbBase = ThreeHexDigits(value, i + 1);
            haveBase = true;
        } else if (value[i] == 'I') {
            OneDigit(value, i + 1, sbIrq);
        } else if (value[i] == 'D') {
            OneDigit(value, i + 1, sbDma);
        }
    }
    if (!haveBase) soundOn = 0;
}

void SoundEffectsOff() { soundOn = 0; }

void PlaySample(const std::string& fileName, int32_t rate) {
    if (soundOn == 0) return;
    // The DSP reset silences whatever is still playing, even when nothing
    // new follows.
    platform::CardPlaySample(nullptr, 0, 0);
    if (!FileExists(fileName)) {
        ReportSkippedFile(fileName, "is missing", "no sound");
        return;
    }
    std::ifstream in(HostPath(fileName), std::ios::binary | std::ios::ate);
    if (!in) {
        ReportSkippedFile(fileName, "cannot be read", "no sound");
        return;
    }
    const int64_t length = int64_t(in.tellg());
    if (length <= 44) {
        ReportSkippedFile(fileName, "is too short to hold a sound", "no sound");
        return;
    }
    sampleBuffer.assign(size_t(kMaxSamples), 0x80);
    in.seekg(kSampleStart);
    in.read(reinterpret_cast<char*>(sampleBuffer.data()), kMaxSamples);
    const int32_t n = int32_t(std::min<int64_t>(length - 44, kMaxSamples));
    StartDma(sampleBuffer.data(), n, rate);
    if (sbDma >= 0 && sbDma <= 3)
        Trace("sample " + fileName + " " + std::to_string(rate) + " " + std::to_string(n));
}

void StartDma(const uint8_t* buffer, int32_t length, int32_t rate) {
    if (sbDma < 0 || sbDma > 3) return;
    dmaCountPort = kCountPorts[sbDma];
    platform::CardPlaySample(buffer, length, CardRate(rate));
}

uint8_t TimeConstant(int32_t rate) { return uint8_t(256 - 1000000 / rate); }

int32_t CardRate(int32_t rate) {
    if (rate <= 0) return 0;
    if (rate >= 23000) return rate;
    return 1000000 / (256 - TimeConstant(rate));
}

}  // namespace tudo
