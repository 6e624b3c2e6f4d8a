// The chest file and the backpack a chest fills, damaged: opening a chest
// refuses what it cannot hold, naming the file, before it shows anything
// or writes a byte.
#include <gtest/gtest.h>

#include <string>

#include "menu/formats/state_files.h"
#include "roam/chests.h"
#include "roam/roam_state.h"
#include "tests/support/game_dir.h"
#include "tests/support/number_lines.h"
#include "tudo/fatal.h"

namespace {

using testing_support::GameDir;
using testing_support::Numbers;

// Chest 7 holds `content` (as text, so that it may be too big for any
// number), the others nothing.
std::string ChestFile(const std::string& content) {
    std::string text;
    for (int n = 1; n <= 100; ++n) text += n == 7 ? content + " \r\n" : Numbers({0});
    return text;
}

struct Damage {
    const char* file;
    std::string bytes;
};

// Opens chest 7 over the damaged file and returns the Fatal message.
std::string OpenChestSeven(const GameDir& dir, const Damage& damage) {
    dir.Write("current/chest.dat", ChestFile("1"));
    dir.Write("current/pitem.1", Numbers({0, 0, 0, 0, 0, 0, 0, 0, 0}));
    dir.Write(damage.file, damage.bytes);
    roam::state = roam::RoamState{};
    roam::state.loadedMap = "vila";
    try {
        roam::OpenChest(7);
    } catch (const tudo::FatalError& error) {
        return error.what();
    }
    return "";
}

TEST(ChestCounts, AChestOrBackpackOutOfRangeIsRefusedNamingTheFile) {
    const Damage cases[] = {
        // Found items always go to the leader's backpack, at its count + 1.
        {"current/pitem.1", " -5 \r\n" + Numbers({0, 0, 0, 0, 0, 0, 0, 0})},
        {"current/pitem.1", " -2 \r\n" + Numbers({0, 0, 0, 0, 0, 0, 0, 0})},
        {"current/pitem.1", " 9 \r\n" + Numbers({1, 1, 1, 1, 1, 1, 1, 1})},
        {"current/pitem.1", " 99999999999 \r\n" + Numbers({0, 0, 0, 0, 0, 0, 0, 0})},
        // An item id is 16 bits and a chest's money no more than a purse
        // holds; the most negative long has no amount at all.
        {"current/chest.dat", ChestFile("40000")},
        {"current/chest.dat", ChestFile("-2100000001")},
        {"current/chest.dat", ChestFile("-2147483648")},
        {"current/chest.dat", ChestFile("99999999999")},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.bytes.substr(0, 20));
        GameDir dir;
        std::string dosName = c.file;
        dosName[dosName.find('/')] = '\\';
        const std::string message = OpenChestSeven(dir, c);
        EXPECT_NE(message.find(dosName), std::string::npos) << "[" << message << "]";
        EXPECT_EQ(dir.Read(c.file), c.bytes);
        // Making the chests' cells agree reads the chest file too.
        if (std::string(c.file) == "current/chest.dat") {
            EXPECT_THROW(roam::SyncChestTiles(), tudo::FatalError);
        }
    }
}

TEST(ChestCounts, TheLargestItemAndTheLargestSumAreChestContents) {
    GameDir dir;
    std::string text;
    for (int n = 1; n <= 100; ++n) text += Numbers({n == 1 ? 32767 : n == 2 ? -2100000000 : 0});
    dir.Write("current/chest.dat", text);
    roam::ChestContents chests = roam::ReadChestContents();
    EXPECT_EQ(chests.content[1], 32767);
    EXPECT_EQ(chests.content[2], -2100000000);
}

// A chest number comes from the map's data file; one out of 1..100 would
// read past the chest file's hundred lines.
TEST(ChestCounts, AChestNumberOutOf1To100NamesTheMapFile) {
    for (int16_t chest : {-5, -2, 0, 101, 32767}) {
        SCOPED_TRACE(chest);
        GameDir dir;
        dir.Write("current/chest.dat", ChestFile("1"));
        dir.Write("current/pitem.1", Numbers({0, 0, 0, 0, 0, 0, 0, 0, 0}));
        roam::state = roam::RoamState{};
        roam::state.loadedMap = "vila    ";
        try {
            roam::OpenChest(chest);
            ADD_FAILURE() << "opened";
        } catch (const tudo::FatalError& error) {
            EXPECT_NE(std::string(error.what()).find("map\\vila.dat"), std::string::npos) << error.what();
        }
        EXPECT_EQ(dir.Read("current/chest.dat"), ChestFile("1"));
    }
}

}  // namespace
