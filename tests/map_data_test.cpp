// The map data file: where each value lies, how exploration and the battle
// read it (one way, numbers past empty lines), and what the builder writes.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "menu/formats/field_reader.h"
#include "menu/formats/map_data.h"
#include "tudo/fatal.h"

namespace {

// Value n of the file is the number n, one a line.
std::string NumberedValues(int count) {
    // A count of 3 gives "1\r\n2\r\n3\r\n", so a value read from the wrong place shows in the
    // failure which place it came from.
    std::string text;
    for (int n = 1; n <= count; ++n) text += std::to_string(n) + "\r\n";
    return text;
}

TEST(MapData, EachValueHasItsPlaceInTheFile) {
    // Both readers share this one FieldReader. ReadMapData leaves it after value 232 and
    // ReadMapMonsters goes on from 233, so the order of the two calls matters.
    menu::FieldReader in = menu::FieldsOfText("map\\test.dat", NumberedValues(236));
    const menu::MapData map = menu::ReadMapData(in);
    const menu::MapMonsters monsters = menu::ReadMapMonsters(in);
    struct Case {
        const char* what;
        long got, value;
    } cases[] = {
        {"first tile", std::stol(map.tiles[0]), 1},
        {"last tile", std::stol(map.tiles[15]), 16},
        {"tall picture", std::stol(map.tall), 17},
        {"object set 1", std::stol(map.objectSet1), 18},
        {"object set 2", std::stol(map.objectSet2), 19},
        {"song", std::stol(map.music), 20},
        {"song length", map.musicLength, 21},
        {"person 1 x", map.people[1].x, 22},
        {"person 5 person", map.people[5].person, 36},
        {"talk 1 x", map.talks[1].x, 37},
        {"talk 20 message", map.talks[20].message, 96},
        {"exit 1 x", map.exits[1].x, 97},
        {"exit 1 landing y", map.exits[1].targetY, 100},
        {"exit 1 map", std::stol(map.exits[1].targetMap), 101},
        {"exit 20 x", map.exits[20].x, 192},
        {"exit 20 map", std::stol(map.exits[20].targetMap), 196},
        {"story 1 x", map.stories[1].x, 197},
        {"story 5 stage", map.stories[5].stage, 216},
        {"chest 1 x", map.chests[1].x, 217},
        {"chest 5 chest", map.chests[5].chest, 231},
        {"encounter range", map.encounterRange, 232},
        {"species 1", monsters.species[1], 233},
        {"species 3", monsters.species[3], 235},
        {"background", monsters.background, 236},
    };
    // The expected numbers follow from the record sizes. Exits start at value 97 and take five
    // values each, so exit 20 starts at 97 + 19 * 5 = 192 and its map is 192 + 4 = 196. Stories
    // take four: story 5 starts at 197 + 4 * 4 = 213 and its stage is value 216.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.value) << c.what;
    // With 236 values written and both parts read, nothing may be left over; a reader that stopped
    // early would be caught here.
    EXPECT_TRUE(menu::AtEndOfFields(in));
}

// Fills one record of each kind and leaves the rest at their defaults, so the written text also
// shows what unused records look like. The records sit at different indexes, first, second or
// last, and count from 1, while tiles count from 0.
menu::MapData SampleMap() {
    menu::MapData map;
    for (int t = 0; t < menu::kMapTiles; ++t) map.tiles[t] = "tile" + std::to_string(t);
    map.tall = "arvore";
    map.objectSet1 = "aldeoes";
    map.objectSet2 = "1";
    map.music = "vila";
    map.musicLength = 728;
    // Written as "60,50,1". The tests below search for this line and for 728 and 40, so changing
    // these values means changing the searches too.
    map.people[1] = {60, 50, 1};
    map.talks[2] = {47, 52, 11};
    map.exits[1] = {50, 100, 23, 92, "t1"};
    // The stage of -1 checks that a minus sign survives both writing and reading.
    map.stories[1] = {10, 11, 3, -1};
    map.chests[5] = {5, 6, 100};
    map.encounterRange = 40;
    return map;
}

// Compares the maps value by value. Each record is compared as a tuple, so a mismatch gives one
// failure that names the record's kind and index.
void ExpectSameMap(const menu::MapData& a, const menu::MapData& b) {
    for (int t = 0; t < menu::kMapTiles; ++t) EXPECT_EQ(a.tiles[t], b.tiles[t]);
    EXPECT_EQ(a.tall, b.tall);
    EXPECT_EQ(a.objectSet1, b.objectSet1);
    EXPECT_EQ(a.objectSet2, b.objectSet2);
    EXPECT_EQ(a.music, b.music);
    EXPECT_EQ(a.musicLength, b.musicLength);
    // Record lists run from 1 up to and including their count, unlike the tiles above; index 0 is
    // not compared.
    for (int k = 1; k <= menu::kMapPeople; ++k)
        EXPECT_EQ((std::tuple(a.people[k].x, a.people[k].y, a.people[k].person)),
                  (std::tuple(b.people[k].x, b.people[k].y, b.people[k].person))) << "person " << k;
    for (int k = 1; k <= menu::kMapTalkSpots; ++k)
        EXPECT_EQ((std::tuple(a.talks[k].x, a.talks[k].y, a.talks[k].message)),
                  (std::tuple(b.talks[k].x, b.talks[k].y, b.talks[k].message))) << "talk " << k;
    for (int k = 1; k <= menu::kMapExits; ++k)
        EXPECT_EQ((std::tuple(a.exits[k].x, a.exits[k].y, a.exits[k].targetX, a.exits[k].targetY)),
                  (std::tuple(b.exits[k].x, b.exits[k].y, b.exits[k].targetX, b.exits[k].targetY))) << "exit " << k;
    for (int k = 1; k <= menu::kMapStoryTriggers; ++k)
        EXPECT_EQ((std::tuple(a.stories[k].x, a.stories[k].y, a.stories[k].story, a.stories[k].stage)),
                  (std::tuple(b.stories[k].x, b.stories[k].y, b.stories[k].story, b.stories[k].stage))) << "story " << k;
    for (int k = 1; k <= menu::kMapChestSpots; ++k)
        EXPECT_EQ((std::tuple(a.chests[k].x, a.chests[k].y, a.chests[k].chest)),
                  (std::tuple(b.chests[k].x, b.chests[k].y, b.chests[k].chest))) << "chest " << k;
    EXPECT_EQ(a.encounterRange, b.encounterRange);
}

// The bytes are the builder's: a record a line, its values split by commas,
// numbers without blanks, and "none" for the map of an exit not in use.
TEST(MapData, TheBuildersFileReadsBackAsItWasMade) {
    const menu::MapData map = SampleMap();
    menu::MapMonsters monsters;
    // The 0 between two used species must be written as a line of its own; if it were left out, 7
    // would move up into its place.
    monsters.species[1] = 4, monsters.species[2] = 0, monsters.species[3] = 7;
    monsters.background = 2;
    const std::string text = menu::MapDataText(map, monsters);

    std::string expectedStart;
    for (int t = 0; t < menu::kMapTiles; ++t) expectedStart += "tile" + std::to_string(t) + "\r\n";
    // After the tiles come the three picture and object names, the song and its length, then
    // person 1 as set and person 2 as zeros.
    expectedStart += "arvore\r\naldeoes\r\n1\r\nvila\r\n728\r\n60,50,1\r\n0,0,0\r\n";
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    // Talk 1 is unused but still written, which keeps talk 2 in its place.
    EXPECT_NE(text.find("0,0,0\r\n47,52,11\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n50,100,23,92,t1\r\n0,0,0,0,none\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n10,11,3,-1\r\n"), std::string::npos);
    // Chest 5 is the last record, followed by the encounter range, the three species and the
    // background: values 229 to 236 of the file.
    const std::string expectedEnd = "5,6,100\r\n40\r\n4\r\n0\r\n7\r\n2\r\n";
    // Taken from the back, so that anything written after the background would make this fail.
    EXPECT_EQ(text.substr(text.size() - expectedEnd.size()), expectedEnd);

    // The same text goes back through the readers, which shows that a comma parts two values just
    // as a line end does.
    menu::FieldReader in = menu::FieldsOfText("map\\test.dat", text);
    ExpectSameMap(menu::ReadMapData(in), map);
    const menu::MapMonsters back = menu::ReadMapMonsters(in);
    EXPECT_EQ((std::tuple(back.species[1], back.species[2], back.species[3], back.background)),
              (std::tuple(4, 0, 7, 2)));
    EXPECT_TRUE(menu::AtEndOfFields(in));
}

// Numbers are read past empty lines in front of them, by exploration and the
// battle alike, so an edited file with a blank line still gives the battle
// the species the map names instead of the value before them.
TEST(MapData, TheBattleFindsTheSpeciesPastEmptyLines) {
    menu::MapMonsters monsters;
    // These numbers occur nowhere else in the sample, so the search for "812" below can only hit
    // the species line, and a value read from a wrong place cannot pass for a species.
    monsters.species[1] = 811, monsters.species[2] = 812, monsters.species[3] = 813;
    monsters.background = 5;
    // The text is then edited in place. Each search includes the line end in front of the number,
    // and the insertion goes right after it, so "vila\r\n728" becomes "vila\r\n\r\n\r\n728": two
    // empty lines, with the song's name untouched.
    std::string text = menu::MapDataText(SampleMap(), monsters);
    // Empty lines before the song's length, a person, the range and a species.
    for (const char* line : {"728\r\n", "60,50,1\r\n", "40\r\n", "812\r\n"})
        text.insert(text.find(std::string("\r\n") + line) + 2, "\r\n\r\n");
    menu::FieldReader in = menu::FieldsOfText("map\\test.dat", text);
    // The map part must be right first: a blank line counted as a value there would shift the
    // species read after it.
    ExpectSameMap(menu::ReadMapData(in), SampleMap());
    const menu::MapMonsters back = menu::ReadMapMonsters(in);
    EXPECT_EQ((std::tuple(back.species[1], back.species[2], back.species[3], back.background)),
              (std::tuple(811, 812, 813, 5)));
}

// Gives the message of the FatalError that reading raises, or an empty text when the file is
// accepted. Another kind of exception is not caught and fails the test.
std::string FatalOf(const std::string& text, bool withMonsters) {
    menu::FieldReader in = menu::FieldsOfText("map\\cut.dat", text);
    try {
        // The map itself is dropped; what counts is whether reading throws and how far it moves
        // the reader.
        menu::ReadMapData(in);
        if (withMonsters) menu::ReadMapMonsters(in);
    } catch (const tudo::FatalError& error) {
        return error.what();
    }
    return "";
}

// Exploration needs values 1..232 only; the battle needs all 236. A short
// file or a word where a number goes is refused naming the file and value.
TEST(MapData, AShortOrWrongFileNamesTheFileAndTheValue) {
    // Value 232 is the encounter range, the last one exploration reads, so a file ending there is
    // long enough without the monsters.
    EXPECT_EQ(FatalOf(NumberedValues(232), false), "");
    struct Case {
        std::string text;
        bool withMonsters;
        const char* message;
    } cases[] = {
        {NumberedValues(231), false, "map\\cut.dat is too short: value 232 is missing"},
        {NumberedValues(232), true, "map\\cut.dat is too short: value 233 is missing"},
        {NumberedValues(235), true, "map\\cut.dat is too short: value 236 is missing"},
        {NumberedValues(20) + "long\r\n" + NumberedValues(215), true, "value 21 of map\\cut.dat is not a number"},
        {NumberedValues(232) + "many\r\n1\r\n2\r\n3\r\n", true, "value 233 of map\\cut.dat is not a number"},
    };
    // The two files with a word in them still hold 236 values, 20 + 1 + 215 and 232 + 1 + 3, so
    // they can only be refused for the word and not for their length.
    for (const Case& c : cases) {
        const std::string message = FatalOf(c.text, c.withMonsters);
        // A file accepted by mistake gives an empty message, in which none of the expected texts
        // is found, so that fails here as well.
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

}  // namespace
