// MIDI songs: the driver is handed the file's bytes (one read request at
// most, padded to whole words) whatever they hold, and an empty file loads
// no song.
#include <algorithm>
#include <cstdlib>

#include "tests/fuzz/fuzz_support.h"
#include "tudo/music.h"
#include "tudo/platform/audio.h"

// Loads, starts and stops the input as a song, then compares the request the audio layer recorded
// with the input bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchGame();
    setenv("BLASTER", "A220 I5 D1 T4", 1);
    fuzz::WriteGameFile("midi/fuzz.mid", data, size);
    // The count carries over from earlier inputs in the same process, so only its rise by one
    // shows that this song was started.
    const uint32_t startsBefore = tudo::platform::ReadAudioRequests().startCount;
    fuzz::ReadsOrRefuses("LoadMusic", [] {
        tudo::LoadMusic("midi\\fuzz.mid");
        tudo::StartMusic();
        tudo::StopMusic();
    });
    const tudo::platform::AudioRequests asked = tudo::platform::ReadAudioRequests();
    if (size == 0) {
        fuzz::Require(tudo::musicOn == 0 && asked.startCount == startsBefore, "an empty song was started");
        return 0;
    }
    fuzz::Require(tudo::musicOn == -1 && asked.startCount == startsBefore + 1, "the song was not started");
    // A song of 70000 bytes is cut to 65535, and padding that odd count to a whole word gives the
    // upper limit of 65536. The size check has to come before the comparison, which reads `kept`
    // bytes from the image.
    const size_t kept = std::min<size_t>(size, 65535);
    fuzz::Require(asked.image.size() >= kept && asked.image.size() <= 65536, "the driver was handed " +
                      std::to_string(asked.image.size()) + " bytes of a song of " + std::to_string(size));
    fuzz::Require(std::equal(data, data + kept, asked.image.begin()), "the driver was handed other bytes than the song's");
    fuzz::Require(std::all_of(asked.image.begin() + long(kept), asked.image.end(), [](uint8_t b) { return b == 0; }),
                  "the song's padding is not zero");
    return 0;
}
