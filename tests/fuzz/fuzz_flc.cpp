// FLC animations: played to their end whatever their chunks say; the screen
// and the DAC stay in range and a damaged file ends the animation.
#include "tests/fuzz/fuzz_support.h"
#include "tudo/flc.h"
#include "tudo/video.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchGame();
    fuzz::WriteGameFile("ani/fuzz.flc", data, size);
    tudo::SetScreenBlack();
    fuzz::ReadsOrRefuses("PlayFlc", [] { tudo::PlayFlc("ani\\fuzz.flc", 0); });
    fuzz::RequireMachineInRange("PlayFlc");
    return 0;
}
