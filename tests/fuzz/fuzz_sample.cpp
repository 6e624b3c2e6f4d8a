// Sample files: the card is handed exactly the file's samples (from byte 43,
// the last byte left out, one DMA transfer at most), or nothing for a file
// too short to hold one.
#include <algorithm>
#include <cstdlib>

#include "tests/fuzz/fuzz_support.h"
#include "tudo/platform/audio.h"
#include "tudo/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchGame();
    setenv("BLASTER", "A220 I5 D1 T4", 1);
    tudo::InitSound();
    fuzz::WriteGameFile("voc/fuzz.voc", data, size);
    fuzz::ReadsOrRefuses("PlaySample", [] { tudo::PlaySample("voc\\fuzz.voc", 11000); });
    const tudo::platform::AudioRequests played = tudo::platform::ReadAudioRequests();
    const size_t expected = size <= 44 ? 0 : std::min<size_t>(size - 44, 32767);
    fuzz::Require(played.sample.size() == expected, "the card was handed " + std::to_string(played.sample.size()) +
                                                        " samples of a file of " + std::to_string(size) + " bytes");
    fuzz::Require(std::equal(played.sample.begin(), played.sample.end(), data + 43),
                  "the card was handed other bytes than the file's samples");
    return 0;
}
