// The map grid "map\" + name + ".map": its first 10000 bytes become the
// cells, or the map is refused; loaded beside a real data file.
#include <cstring>
#include <filesystem>

#include "roam/map_files.h"
#include "roam/roam_state.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchGame();
    static bool copied = false;
    if (!copied) {
        std::filesystem::copy_file("map/vila.dat", "map/fuzz.dat");
        copied = true;
    }
    fuzz::WriteGameFile("map/fuzz.map", data, size);
    roam::state = roam::RoamState{};
    roam::state.mainState.mapName = "fuzz";
    if (fuzz::ReadsOrRefuses("LoadMap", [] { roam::LoadMap(); })) {
        const size_t count = size >= 7 ? (size_t(data[5]) | size_t(data[6]) << 8) : 0;
        fuzz::Require(size >= 7 && data[0] == 0xFD && count >= 10000 && count + 7 <= size,
                      "a grid that is not a whole memory image of 10000 cells was loaded");
        fuzz::Require(std::memcmp(roam::state.mapGrid.data(), data + 7, 10000) == 0,
                      "the cells are not the grid's first 10000 bytes");
    }
    return 0;
}
