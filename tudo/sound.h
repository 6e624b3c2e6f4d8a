// Sound effects: 8-bit samples on the session's sound card, found through
// the BLASTER variable ("A220 I5 D1 T4": port, interrupt, DMA channel).
#pragma once
#include <cstdint>
#include <string>

namespace tudo {

extern int16_t soundOn;       // -1 when effects may play, 0 when not
extern int16_t sbBase;        // the card's port, 220h for A220
extern int16_t sbIrq;         // read but never needed
extern int16_t sbDma;         // 8-bit DMA channel 0..3
extern int16_t dmaCountPort;  // the count register of that channel

void InitSound();
void SoundEffectsOff();
// Starts playing the sample file and returns at once; the next sample cuts
// it off. The first 43 bytes are skipped and the last one left out. A file
// that is missing or holds no sample (44 bytes or less) plays nothing.
void PlaySample(const std::string& fileName, int32_t rate);

// Hands `length` samples to the card on the DMA channel of `sbDma`.
void StartDma(const uint8_t* buffer, int32_t length, int32_t rate);
// The DSP's time constant for a rate below 23000: 256 - 1000000 / rate.
uint8_t TimeConstant(int32_t rate);
// The rate the card really plays at: what the time constant gives below
// 23000, the rate itself from there on.
int32_t CardRate(int32_t rate);

}  // namespace tudo
