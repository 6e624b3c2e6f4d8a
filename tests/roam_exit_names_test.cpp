// The map names of exits and of the state: a name is cut or padded to 8
// characters when it is taken, any character a DOS name may hold is taken,
// and only a name that could lead out of the map folder is refused, naming
// the file that holds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "menu/formats/field_reader.h"
#include "menu/formats/state_files.h"
#include "roam/events.h"
#include "roam/map_files.h"
#include "roam/roam_state.h"
#include "tests/robustness_fixtures.h"

namespace {

namespace fs = std::filesystem;
using robustness::BuiltGame;

// Line 47 of the town's data file is its exit on (50, 68) to the fields.
std::string WithExitTo(const std::string& data, const std::string& name) {
    size_t begin = 0;
    for (int l = 1; l < 47; ++l) begin = data.find('\n', begin) + 1;
    return std::string(data).replace(begin, data.find('\r', begin) - begin, "50,68,60,62," + name);
}

// The map files of the fields under another name.
void CopyFieldsAs(const BuiltGame& game, const std::string& base) {
    for (const char* ext : {".map", ".dat"})
        fs::copy_file(fs::path(game.dir.path()) / "map" / (std::string("t1") + ext),
                      fs::path(game.dir.path()) / "map" / (base + ext));
}

std::string LoadFailure() {
    try {
        roam::LoadMap();
    } catch (const tudo::FatalError& error) {
        return error.what();
    }
    return "";
}

TEST(RoamExitNames, AreCutOrPaddedToEightAndRefusedOnlyWhenTheyLeaveTheMapFolder) {
    struct Case {
        std::string name;     // as the exit's record holds it
        const char* mapName;  // what the walk leaves in main.dat; nullptr: the town is refused
    };
    const Case cases[] = {
        {"t1", "t1      "},
        {"abcdefghi", "abcdefgh"},           // nine characters: the ninth is cut
        {"fields~1", "fields~1"},            // characters DOS names may hold
        {"(a)!$#&@", "(a)!$#&@"},
        {"{x}^_'%-", "{x}^_'%-"},
        {"caf\x82", "caf\x82    "},
        {"abcdefgh\\x", "abcdefgh"},         // what is cut cannot lead anywhere
        {"..\\..\\etc", nullptr},
        {"..", nullptr},
        {"a/b", nullptr},
        {"t1\\x", nullptr},
        {"abcdefg\\x", nullptr},             // the separator is within the eight
        {"c:t1", nullptr},
        {"t\x01", nullptr},
        {"t\x7f", nullptr},
        {"", nullptr},
        {"\"\"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("exit to \"" + c.name + "\"");
        BuiltGame game;
        game.dir.Write("map/vila.dat", WithExitTo(game.dir.Read("map/vila.dat"), c.name));
        roam::state = roam::RoamState{};
        roam::state.mainState = menu::ReadMainState();
        const std::string failure = LoadFailure();
        if (!c.mapName) {
            EXPECT_NE(failure.find("map\\vila.dat: exit 1"), std::string::npos) << failure;
            continue;
        }
        ASSERT_EQ(failure, "");
        roam::state.mainState.posX = 50;
        roam::state.mainState.posY = 68;
        int16_t landX = 0, landY = 0;
        roam::WalkOnTriggers(landX, landY);
        EXPECT_EQ(roam::state.exitReason, roam::kChangeMap);
        EXPECT_EQ(roam::state.mainState.mapName, c.mapName);
        // The next map is looked for by that name: here the fields under it.
        const std::string base = menu::StripTrailingBlanks(c.mapName);
        if (base != "t1") {
            EXPECT_NE(LoadFailure().find("map\\" + base + ".map"), std::string::npos);
            CopyFieldsAs(game, base);
        }
        EXPECT_EQ(LoadFailure(), "");
    }
}

TEST(RoamExitNames, TheStateNamesItsMapTheSameWay) {
    struct Case {
        const char* mapName;  // in current\main.dat
        bool loads;
    };
    const Case cases[] = {{"vila", true}, {"vila    x", true}, {"fields~1", true}, {"..\\vila", false},
                          {"map/vila", false}, {"c:vila", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapName);
        BuiltGame game;
        CopyFieldsAs(game, "fields~1");
        game.dir.Write("current/main.dat", "Ryahn  \r\n 100 \r\n 0 \r\n 1 \r\n 50 \r\n 50 \r\n" +
                                               std::string(c.mapName) + "\r\n 1 \r\n");
        roam::state = roam::RoamState{};
        roam::state.mainState = menu::ReadMainState();
        const std::string failure = LoadFailure();
        if (c.loads) {
            EXPECT_EQ(failure, "");
        } else {
            EXPECT_NE(failure.find("current\\main.dat names the map"), std::string::npos) << failure;
        }
    }
}

}  // namespace
