#include "roam/map_files.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "menu/formats/field_reader.h"
#include "menu/formats/hero_table.h"
#include "menu/formats/map_data.h"
#include "menu/formats/map_names.h"
#include "menu/formats/mode_file.h"
#include "menu/formats/state_files.h"
#include "roam/chests.h"
#include "tudo/fatal.h"
#include "tudo/files.h"
#include "tudo/music.h"
#include "tudo/picture.h"

namespace roam {

namespace {

// The grid's data block may be longer than the map: the first 10000 bytes
// are the cells and the rest is ignored.
void LoadGrid(const std::string& fileName) {
    std::vector<uint8_t> cells = tudo::ReadMemoryImage(fileName);
    // A short grid would leave the cells of the last map in its tail.
    if (cells.size() < state.mapGrid.size())
        tudo::Fatal(fileName + " holds " + std::to_string(cells.size()) + " cells, not the 10000 of a map");
    std::memcpy(state.mapGrid.data(), cells.data(), state.mapGrid.size());
}

// Exits and chests in use (x not 0) must lead somewhere real: a walk onto a
// bad exit would load a file outside "map\" or land off the grid, and a bad
// chest would be read past the hundred of "current\chest.dat". An exit's
// name is cut to 8 characters when it is taken, so that is what must stay
// in the folder.
void CheckTables(const std::string& fileName) {
    for (int k = 1; k <= menu::kMapExits; ++k) {
        const MapExit& e = state.exits[k];
        if (e.x == 0) continue;
        if (!OnMap(e.targetX, e.targetY) || !menu::StaysInMapFolder(menu::MapBaseName(e.targetMap)))
            tudo::Fatal(fileName + ": exit " + std::to_string(k) + " leads to \"" + e.targetMap + "\" (" +
                        std::to_string(e.targetX) + ", " + std::to_string(e.targetY) + "), not a cell of a map");
    }
    for (int k = 1; k <= menu::kMapChestSpots; ++k) {
        const ChestSpot& spot = state.chestSpots[k];
        if (spot.x != 0 && (spot.chest < 1 || spot.chest > kChests))
            tudo::Fatal(fileName + ": chest spot " + std::to_string(k) + " holds chest " + std::to_string(spot.chest) +
                        ", not 1.." + std::to_string(kChests));
    }
}

// Values 1..232 of the data file; the rest are the battle's. The event
// tables and the chance of battle go to the tables of the running map.
menu::MapData LoadMapData(const std::string& fileName) {
    menu::FieldReader in = menu::OpenFieldFile(fileName);
    menu::MapData map = menu::ReadMapData(in);
    std::copy(std::begin(map.people), std::end(map.people), state.personSpots);
    std::copy(std::begin(map.talks), std::end(map.talks), state.talkSpots);
    std::copy(std::begin(map.exits), std::end(map.exits), state.exits);
    std::copy(std::begin(map.stories), std::end(map.stories), state.storyTriggers);
    std::copy(std::begin(map.chests), std::end(map.chests), state.chestSpots);
    state.encounterRange = map.encounterRange;
    CheckTables(fileName);
    return map;
}

}  // namespace

void LoadMap() {
    const std::string base = menu::MapFileBase(state.mainState.mapName);
    LoadGrid(base + ".map");
    const menu::MapData map = LoadMapData(base + ".dat");

    // Without its song the map is explored in silence.
    tudo::LoadMusic("midi\\" + map.music + ".mid");
    tudo::SetMusicLength(map.musicLength);

    for (int t = 0; t < 16; ++t) tudo::LoadImage("gif\\" + map.tiles[t] + ".xao", state.tilePics[t]);
    tudo::LoadImage("gif\\" + map.tall + ".hao", state.tallPic);
    for (int c = 1; c <= 4; ++c) tudo::LoadImage("gif\\mouse.p" + std::to_string(c), state.cursorPics[c]);
    LoadSpriteSet(map.objectSet1, state.objectSprites[1]);
    LoadSpriteSet(map.objectSet2, state.objectSprites[2]);
    ++state.picturesLoaded;
    menu::WriteModeWord(menu::kCampWord);
}

void LoadSpriteSet(const std::string& name, SpriteSet& set) {
    if (name == "1") return;
    for (int p = 1; p <= 7; ++p) tudo::LoadImage("gif\\" + name + ".p" + std::to_string(p), set.pic[p]);
    ++state.picturesLoaded;
}

void LoadPartySprites() {
    for (int16_t j = 1; j <= menu::kPartySlots; ++j) {
        int16_t id = 0;
        if (j == 1 || state.mainState.partySize >= j) {
            menu::FieldReader in = menu::OpenFieldFile(menu::HeroFile(j));
            id = menu::ReadIntegerField(in);
        }
        LoadSpriteSet(menu::HeroPictureName(id) + "1", state.partySprites[j]);
    }
}

}  // namespace roam
