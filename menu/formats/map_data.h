// "map\" + name + ".dat": a map's pictures, music, event tables and battles,
// one value after another in this order (the builder puts each record of a
// table on one line, its values split by commas):
//   1..16     the tile pictures, gif\ + name + .xao
//   17        the tall picture, gif\ + name + .hao
//   18, 19    the two object sprite sets ("1" for none)
//   20, 21    the song, midi\ + name + .mid, and its length in ticks (0 or more)
//   22..36    5 people: x, y, person
//   37..96    20 signs and speakers: x, y, message
//   97..196   20 exits: x, y, landing x, landing y, map
//   197..216  5 story triggers: x, y, story, stage
//   217..231  5 chests: x, y, chest
//   232       random battles: 1 in this many, 0 for none (never negative)
//   233..235  the three monster species of the map
//   236       the battle background, gif\fundo + n + .scr
// Exploration reads values 1..232; the battle reads on to 236 the same way.
#pragma once
#include <cstdint>
#include <string>

#include "menu/formats/field_reader.h"

namespace menu {

constexpr int kMapTiles = 16;
constexpr int kMapPeople = 5;
constexpr int kMapTalkSpots = 20;
constexpr int kMapExits = 20;
constexpr int kMapStoryTriggers = 5;
constexpr int kMapChestSpots = 5;
constexpr int kMapSpecies = 3;

// The event tables, 1-based; a record with x = 0 is not in use and never
// matches.
struct TalkSpot {
    int16_t x = 0, y = 0, message = 0;
};
struct PersonSpot {
    int16_t x = 0, y = 0, person = 0;
};
struct ChestSpot {
    int16_t x = 0, y = 0, chest = 0;
};
struct StoryTrigger {
    int16_t x = 0, y = 0, story = 0, stage = 0;  // stage -1: any
};
struct MapExit {
    int16_t x = 0, y = 0, targetX = 0, targetY = 0;
    std::string targetMap;  // written "none" when the exit is not in use
};

// Values 1..232.
struct MapData {
    std::string tiles[kMapTiles];
    std::string tall, objectSet1, objectSet2, music;
    int32_t musicLength = 0;
    PersonSpot people[kMapPeople + 1];
    TalkSpot talks[kMapTalkSpots + 1];
    MapExit exits[kMapExits + 1];
    StoryTrigger stories[kMapStoryTriggers + 1];
    ChestSpot chests[kMapChestSpots + 1];
    int16_t encounterRange = 0;
};

// Values 233..236.
struct MapMonsters {
    int16_t species[kMapSpecies + 1] = {};  // 1..3
    int16_t background = 0;
};

// Each Fatal, naming the file, when it runs out or a number is not one, and
// for a picture or song name that would lead out of its folder (see
// StaysInMapFolder) or a song length or battle range below 0.
MapData ReadMapData(FieldReader& in);
// Read after ReadMapData, from where it stopped.
MapMonsters ReadMapMonsters(FieldReader& in);

// The whole file, CR LF line ends, numbers without blanks.
std::string MapDataText(const MapData& map, const MapMonsters& monsters);

}  // namespace menu
