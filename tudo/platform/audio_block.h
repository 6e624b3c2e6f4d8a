// The layout of the machine's audio block: what programs ask the sound card
// and the MIDI driver to do. A writer fills the fields and bumps the serial
// under the machine's lock and signals the machine's audioCond; the
// creator's audio service sees the new serial and copies the request out,
// also under the lock.
#pragma once
#include <atomic>
#include <cstdint>

#include "tudo/platform/machine.h"

namespace tudo::platform {

constexpr int32_t kMaxSampleBytes = 32767;  // one DMA transfer of the card
constexpr uint32_t kMaxImageBytes = 65536;  // one read request, rounded to whole words

struct AudioBlock {
    uint32_t sampleSerial;
    int32_t sampleRate;
    int32_t sampleCount;  // 0: the card is silent
    uint8_t sample[kMaxSampleBytes];

    uint32_t musicSerial;
    uint32_t startCount;  // one more at every start from the beginning
    uint8_t playing;
    uint32_t imageBytes;
    uint8_t image[kMaxImageBytes];
};
static_assert(sizeof(AudioBlock) <= sizeof(Machine::audio), "the audio block outgrew the machine's room for it");

// The machine starts all zero, which is an idle card and a stopped driver.
inline AudioBlock& Audio() { return *reinterpret_cast<AudioBlock*>(M().audio); }

inline uint32_t LoadSerial(uint32_t& serial) { return std::atomic_ref<uint32_t>(serial).load(std::memory_order_acquire); }
inline void BumpSerial(uint32_t& serial) { std::atomic_ref<uint32_t>(serial).fetch_add(1, std::memory_order_release); }

}  // namespace tudo::platform
