// The map data file "map\" + name + ".dat", as exploration loads it (with
// every picture and song it names) and as the battle reads its monsters:
// loaded, every exit in use leads to a cell of a map inside the map folder
// and every chest spot to one of the hundred chests; else it is refused.
#include <filesystem>

#include "fight/setup.h"
#include "menu/formats/map_names.h"
#include "roam/chests.h"
#include "roam/map_files.h"
#include "roam/roam_state.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchGame();
    static bool copied = false;
    if (!copied) {
        std::filesystem::copy_file("map/vila.map", "map/fuzz.map");
        copied = true;
    }
    fuzz::WriteGameFile("map/fuzz.dat", data, size);
    roam::state = roam::RoamState{};
    roam::state.mainState.mapName = "fuzz";
    if (fuzz::ReadsOrRefuses("LoadMap", [] { roam::LoadMap(); })) {
        for (int k = 1; k <= menu::kMapExits; ++k) {
            const menu::MapExit& e = roam::state.exits[k];
            if (e.x == 0) continue;
            fuzz::Require(e.targetX >= 1 && e.targetX <= 100 && e.targetY >= 1 && e.targetY <= 100 &&
                              menu::StaysInMapFolder(menu::MapBaseName(e.targetMap)),
                          "exit " + std::to_string(k) + " leads off the maps");
        }
        for (int k = 1; k <= menu::kMapChestSpots; ++k) {
            const menu::ChestSpot& spot = roam::state.chestSpots[k];
            fuzz::Require(spot.x == 0 || (spot.chest >= 1 && spot.chest <= roam::kChests),
                          "chest spot " + std::to_string(k) + " holds no chest of the game");
        }
    }
    fuzz::ReadsOrRefuses("ReadMapMonsters", [] { fight::ReadMapMonsters("fuzz"); });
    return 0;
}
