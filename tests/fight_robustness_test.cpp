// Damaged battle data: the monster records, the map's monster fields and
// the boss number, then the pictures and the party the battle loads.
#include <gtest/gtest.h>

#include "fight/battle.h"
#include "fight/setup.h"
#include "tests/robustness_fixtures.h"
#include "tudo/picture.h"

namespace {

// StartBattle's loading without its screen: the group, the backdrop, each
// species' pictures and the party.
void LoadBattle() {
    const int16_t background = fight::ChooseEnemyGroup();
    tudo::Picture backdrop(tudo::Picture::WordsFor(320, 156));
    tudo::LoadImage(fight::BackgroundFile(background), backdrop);
    fight::LoadEnemyPictures();
    fight::SetUpHeroes();
}

TEST(FightRobustness, DamagedBattleDataIsRefusedOrLoaded) {
    robustness::BuiltGame game;
    game.dir.Write("current/stat.dat", "\"combat\"\r\n");
    LoadBattle();
    struct Case {
        const char* file;
        int count;
    };
    for (const Case& c : {Case{"data/edata.dat", 80}, Case{"map/vila.dat", 60}, Case{"current/stat.dat", 30},
                          Case{"current/pdata.2", 30}}) {
        int refused = robustness::EachMutation(game.dir, c.file, 23, c.count, true, LoadBattle);
        EXPECT_LT(refused, c.count) << c.file;
    }
    game.dir.Write("current/stat.dat", "boss\r\n 2 \r\n");
    robustness::EachMutation(game.dir, "data/edata.dat", 29, 20, true, LoadBattle);
}

// A species below 1 has no record; it used to fight as species 1.
TEST(FightRobustness, SpeciesBelowOneNamesTheMonsterFile) {
    robustness::BuiltGame game;
    for (int16_t species : {0, -1, -32768, 32767}) {
        try {
            fight::ReadMonsterRecord(species);
            ADD_FAILURE() << "species " << species << " was read";
        } catch (const tudo::FatalError& error) {
            EXPECT_NE(std::string(error.what()).find("edata.dat"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
