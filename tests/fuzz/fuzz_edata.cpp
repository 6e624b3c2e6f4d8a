// The monster data "data\edata.dat": nine numbers per species; a species is
// read or the file refused, and a file that holds species n holds every
// species before it.
#include "fight/setup.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchGame();
    fuzz::WriteGameFile("data/edata.dat", data, size);
    bool later = false;
    for (int16_t species : {int16_t(300), int16_t(40), int16_t(12), int16_t(5), int16_t(2), int16_t(1)}) {
        const bool found = fuzz::ReadsOrRefuses("ReadMonsterRecord", [&] { fight::ReadMonsterRecord(species); });
        fuzz::Require(found || !later, "species " + std::to_string(species) + " is missing while a later one is there");
        later = later || found;
    }
    for (int16_t species : {int16_t(0), int16_t(-1), int16_t(-32768)})
        fuzz::Require(!fuzz::ReadsOrRefuses("ReadMonsterRecord", [&] { fight::ReadMonsterRecord(species); }),
                      "species " + std::to_string(species) + " was read");
    return 0;
}
