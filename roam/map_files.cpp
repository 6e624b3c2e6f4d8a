#include "roam/map_files.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "menu/formats/field_reader.h"
#include "menu/formats/hero_table.h"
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
    if (cells.size() < sizeof mapGrid)
        tudo::Fatal(fileName + " holds " + std::to_string(cells.size()) + " cells, not the 10000 of a map");
    std::memcpy(mapGrid, cells.data(), sizeof mapGrid);
}

// Exits and chests in use (x not 0) must lead somewhere real: a walk onto a
// bad exit would load a file outside "map\" or land off the grid, and a bad
// chest would be read past the hundred of "current\chest.dat". An exit's
// name is cut to 8 characters when it is taken, so that is what must stay
// in the folder.
void CheckTables(const std::string& fileName) {
    for (int k = 1; k <= 20; ++k) {
        const MapExit& e = exits[k];
        if (e.x == 0) continue;
        if (!OnMap(e.targetX, e.targetY) || !menu::StaysInMapFolder(menu::MapBaseName(e.targetMap)))
            tudo::Fatal(fileName + ": exit " + std::to_string(k) + " leads to \"" + e.targetMap + "\" (" +
                        std::to_string(e.targetX) + ", " + std::to_string(e.targetY) + "), not a cell of a map");
    }
    for (int k = 1; k <= 5; ++k) {
        const ChestSpot& spot = chestSpots[k];
        if (spot.x != 0 && (spot.chest < 1 || spot.chest > kChests))
            tudo::Fatal(fileName + ": chest spot " + std::to_string(k) + " holds chest " + std::to_string(spot.chest) +
                        ", not 1.." + std::to_string(kChests));
    }
}

void ReadRecordXY(menu::FieldReader& in, int16_t& x, int16_t& y) {
    x = menu::ReadIntegerField(in);
    y = menu::ReadIntegerField(in);
}

struct MapNames {
    std::string tiles[16], tall, objectSet1, objectSet2, music;
    int32_t musicLength = 0;
};

// Fields 1..232 of the data file; 233..236 are the battle's.
MapNames ReadMapData(const std::string& fileName) {
    menu::FieldReader in = menu::OpenFieldFile(fileName);
    MapNames names;
    for (std::string& tile : names.tiles) tile = menu::ReadTextField(in);
    names.tall = menu::ReadTextField(in);
    names.objectSet1 = menu::ReadTextField(in);
    names.objectSet2 = menu::ReadTextField(in);
    names.music = menu::ReadTextField(in);
    names.musicLength = menu::ReadLongField(in);
    for (int k = 1; k <= 5; ++k) {
        ReadRecordXY(in, personSpots[k].x, personSpots[k].y);
        personSpots[k].person = menu::ReadIntegerField(in);
    }
    for (int k = 1; k <= 20; ++k) {
        ReadRecordXY(in, talkSpots[k].x, talkSpots[k].y);
        talkSpots[k].message = menu::ReadIntegerField(in);
    }
    for (int k = 1; k <= 20; ++k) {
        ReadRecordXY(in, exits[k].x, exits[k].y);
        exits[k].targetX = menu::ReadIntegerField(in);
        exits[k].targetY = menu::ReadIntegerField(in);
        exits[k].targetMap = menu::ReadTextField(in);
    }
    for (int k = 1; k <= 5; ++k) {
        ReadRecordXY(in, storyTriggers[k].x, storyTriggers[k].y);
        storyTriggers[k].story = menu::ReadIntegerField(in);
        storyTriggers[k].stage = menu::ReadIntegerField(in);
    }
    for (int k = 1; k <= 5; ++k) {
        ReadRecordXY(in, chestSpots[k].x, chestSpots[k].y);
        chestSpots[k].chest = menu::ReadIntegerField(in);
    }
    encounterRange = menu::ReadIntegerField(in);
    CheckTables(fileName);
    return names;
}

}  // namespace

void LoadMap() {
    const std::string base = menu::MapFileBase(mainState.mapName);
    LoadGrid(base + ".map");
    MapNames names = ReadMapData(base + ".dat");

    // Without its song the map is explored in silence.
    tudo::LoadMusic("midi\\" + names.music + ".mid");
    tudo::SetMusicLength(names.musicLength);

    for (int t = 0; t < 16; ++t) tudo::LoadImage("gif\\" + names.tiles[t] + ".xao", tilePics[t]);
    tudo::LoadImage("gif\\" + names.tall + ".hao", tallPic);
    for (int c = 1; c <= 4; ++c) tudo::LoadImage("gif\\mouse.p" + std::to_string(c), cursorPics[c]);
    LoadSpriteSet(names.objectSet1, objectSprites[1]);
    LoadSpriteSet(names.objectSet2, objectSprites[2]);
    menu::WriteModeWord("camp");
}

void LoadSpriteSet(const std::string& name, SpriteSet& set) {
    if (name == "1") return;
    for (int p = 1; p <= 7; ++p) tudo::LoadImage("gif\\" + name + ".p" + std::to_string(p), set.pic[p]);
}

void LoadPartySprites() {
    for (int16_t j = 1; j <= menu::kPartySlots; ++j) {
        int16_t id = 0;
        if (j == 1 || mainState.partySize >= j) {
            menu::FieldReader in = menu::OpenFieldFile(menu::HeroFile(j));
            id = menu::ReadIntegerField(in);
        }
        LoadSpriteSet(menu::HeroPictureName(id) + "1", partySprites[j]);
    }
}

}  // namespace roam
