// GIF pictures: drawn straight onto the screen, whatever the file says
// about its sizes, places, colour tables and codes; the DAC stays 0..63.
#include "tests/fuzz/fuzz_support.h"
#include "tudo/gif.h"
#include "tudo/video.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchGame();
    fuzz::WriteGameFile("gif/fuzz.gif", data, size);
    tudo::SetScreenBlack();
    fuzz::ReadsOrRefuses("ShowGif", [] { tudo::ShowGif("gif\\fuzz.gif"); });
    fuzz::RequireMachineInRange("ShowGif");
    return 0;
}
