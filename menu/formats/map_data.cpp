/*
 * Turns map text into structs and back purely by position: a value has no label, so its place in
 * the sequence alone gives its meaning. ReadMapData and ReadMapMonsters take turns on one
 * FieldReader, whose position is the only state they share. MapDataText walks the same tables in
 * the same order, so a field added, dropped or moved on one side must change on the other too.
 * Names, song length and battle range are checked on reading only.
 */
#include "menu/formats/map_data.h"

#include <limits>
#include <vector>

#include "menu/formats/map_names.h"
#include "tudo/fatal.h"

namespace menu {

namespace {

void ReadXY(FieldReader& in, int16_t& x, int16_t& y) {
    // Two statements fix the order, x before y; as two arguments of one call the reads could
    // happen either way round.
    x = ReadIntegerField(in);
    y = ReadIntegerField(in);
}

std::string Line(const std::string& text) { return text + "\r\n"; }

// Each value brings its own comma and the last one is taken off again: {5, 7, 2} without a name
// gives "5,7,2". At least one number or a name is needed, as pop_back on an empty line is
// undefined.
std::string RecordLine(std::vector<int32_t> numbers, const std::string& name = "") {
    std::string line;
    for (int32_t n : numbers) line += std::to_string(n) + ",";
    if (!name.empty()) line += name + ",";
    line.pop_back();
    return Line(line);
}

// The pictures and the song are files of gif\ and midi\ by their bare
// names: one that holds a separator, "..", a drive or a control character
// is refused here, naming the map's file, before any file is looked for.
std::string ReadFileNameField(FieldReader& in, const char* folder) {
    // Taken before the read, so it numbers the value about to come: with 16 values read, a bad
    // name is reported as value 17.
    const int valueNumber = in.valuesRead + 1;
    std::string name = ReadTextField(in);
    if (!StaysInMapFolder(name))
        tudo::Fatal("value " + std::to_string(valueNumber) + " of " + in.fileName + " names the file \"" + name +
                    "\", not a file of " + folder);
    return name;
}

}  // namespace

MapData ReadMapData(FieldReader& in) {
    MapData map;
    for (std::string& tile : map.tiles) tile = ReadFileNameField(in, "gif\\");
    map.tall = ReadFileNameField(in, "gif\\");
    map.objectSet1 = ReadFileNameField(in, "gif\\");
    map.objectSet2 = ReadFileNameField(in, "gif\\");
    map.music = ReadFileNameField(in, "midi\\");
    // A negative length would restart the song at every turn of the main
    // loop, a negative range roll battles 1 in nothing: both are refused.
    map.musicLength = ReadCountField(in, 0, std::numeric_limits<int32_t>::max());
    // The tables count from 1, so element 0 keeps its zeros and is neither read nor written.
    for (int k = 1; k <= kMapPeople; ++k) {
        ReadXY(in, map.people[k].x, map.people[k].y);
        map.people[k].person = ReadIntegerField(in);
    }
    for (int k = 1; k <= kMapTalkSpots; ++k) {
        ReadXY(in, map.talks[k].x, map.talks[k].y);
        map.talks[k].message = ReadIntegerField(in);
    }
    for (int k = 1; k <= kMapExits; ++k) {
        MapExit& e = map.exits[k];
        ReadXY(in, e.x, e.y);
        e.targetX = ReadIntegerField(in);
        e.targetY = ReadIntegerField(in);
        e.targetMap = ReadTextField(in);
    }
    for (int k = 1; k <= kMapStoryTriggers; ++k) {
        StoryTrigger& t = map.stories[k];
        ReadXY(in, t.x, t.y);
        t.story = ReadIntegerField(in);
        t.stage = ReadIntegerField(in);
    }
    for (int k = 1; k <= kMapChestSpots; ++k) {
        ReadXY(in, map.chests[k].x, map.chests[k].y);
        map.chests[k].chest = ReadIntegerField(in);
    }
    // The upper bound of 32767 is what lets the cast to 16 bits keep the value.
    map.encounterRange = int16_t(ReadCountField(in, 0, std::numeric_limits<int16_t>::max()));
    return map;
}

MapMonsters ReadMapMonsters(FieldReader& in) {
    MapMonsters monsters;
    for (int k = 1; k <= kMapSpecies; ++k) monsters.species[k] = ReadIntegerField(in);
    monsters.background = ReadIntegerField(in);
    return monsters;
}

std::string MapDataText(const MapData& map, const MapMonsters& monsters) {
    std::string out;
    for (const std::string& tile : map.tiles) out += Line(tile);
    out += Line(map.tall) + Line(map.objectSet1) + Line(map.objectSet2) + Line(map.music);
    out += Line(std::to_string(map.musicLength));
    for (int k = 1; k <= kMapPeople; ++k) {
        const PersonSpot& p = map.people[k];
        out += RecordLine({p.x, p.y, p.person});
    }
    for (int k = 1; k <= kMapTalkSpots; ++k) {
        const TalkSpot& t = map.talks[k];
        out += RecordLine({t.x, t.y, t.message});
    }
    for (int k = 1; k <= kMapExits; ++k) {
        const MapExit& e = map.exits[k];
        // RecordLine drops an empty name, which would leave four values in the record and make the
        // reader take the next record's x as the map. The word keeps it at five.
        out += RecordLine({e.x, e.y, e.targetX, e.targetY}, e.targetMap.empty() ? "none" : e.targetMap);
    }
    for (int k = 1; k <= kMapStoryTriggers; ++k) {
        const StoryTrigger& t = map.stories[k];
        out += RecordLine({t.x, t.y, t.story, t.stage});
    }
    for (int k = 1; k <= kMapChestSpots; ++k) {
        const ChestSpot& c = map.chests[k];
        out += RecordLine({c.x, c.y, c.chest});
    }
    out += Line(std::to_string(map.encounterRange));
    for (int k = 1; k <= kMapSpecies; ++k) out += Line(std::to_string(monsters.species[k]));
    out += Line(std::to_string(monsters.background));
    return out;
}

}  // namespace menu
