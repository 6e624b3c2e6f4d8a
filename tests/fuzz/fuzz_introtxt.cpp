// The intro text "data\introtxt.dat", shown page by page over its picture as
// the launcher shows it: each line is drawn or the file refused, and the
// screen and the colours stay in range.
#include "launcher/title.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchGame();
    fuzz::WriteGameFile("data/introtxt.dat", data, size);
    fuzz::ReadsOrRefuses("IntroText", [] { launcher::IntroText(); });
    fuzz::RequireMachineInRange("IntroText");
    return 0;
}
