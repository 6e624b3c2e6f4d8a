// The real fight program, run headless on a small game, judged by the
// files it leaves.
#include <gtest/gtest.h>

#include "menu/formats/field_reader.h"
#include "tests/fight_fixtures.h"
#include "tests/support/run_program.h"

namespace {

using fight_fixtures::BattleGame;
using fight_fixtures::Keys;

int RunFight(BattleGame& game, const Keys& keys) {
    game.dir.Write("script.txt", keys.Finish());
    return testing_support::RunChild({.args = {"fight"},
                                      .folder = testing_support::GameBin(),
                                      .env = {{"MORVANE_SCRIPT", "script.txt"}, {"MORVANE_SEED", "11"}}})
        .status;
}

long Value(BattleGame& game, const std::string& file, int index) {
    menu::FieldReader in = menu::FieldsOfText(file, game.dir.Read(file));
    for (int k = 1; k < index; ++k) menu::ReadTextField(in);
    return menu::ReadLongField(in);
}

// One strong hero of level 10 (so no level-up) against a species that
// falls to one blow and gives 7 experience and 11 gold a head.
TEST(FightProgram, AWonBattleSharesTheExperienceAndTheGold) {
    BattleGame game;
    game.Party(1, {{1, 10, 0, 900, 900, 0, 0, 60, 10, 90, 5, 60, 0, 0, 0, 0}}, 100);
    game.dir.Write("current/pexp.dat", fight_fixtures::Numbers({1000, 0, 0, 0, 0}));
    game.Species({{5, 3, 0, 0, 0, 0, 0, 7, 11}});
    EXPECT_EQ(RunFight(game, Keys().Press(fight_fixtures::kEnter, 40)), 0);
    EXPECT_EQ(game.dir.Read("current/stat.dat"), "camp\r\n");
    long gained = Value(game, "current/pexp.dat", 1) - 1000, gold = Value(game, "current/main.dat", 2) - 100;
    EXPECT_TRUE(gained == 7 || gained == 14) << gained;  // one or two enemies
    EXPECT_EQ(gold * 7, gained * 11);
}

// The files are written unpadded, so a file the program wrote shows.
TEST(FightProgram, AFledBattleWritesCampAndThePartyOnly) {
    BattleGame game;
    game.Party(1, {});
    const std::string record = "1\r\n1\r\n0\r\n30\r\n30\r\n0\r\n0\r\n5\r\n5\r\n5\r\n5\r\n5\r\n0\r\n0\r\n0\r\n0\r\n";
    game.dir.Write("current/pdata.1", record);
    game.dir.Write("current/pexp.dat", "3\r\n0\r\n0\r\n0\r\n0\r\n");
    const std::string mainBefore = game.dir.Read("current/main.dat");
    game.Species({{500, 1, 0, 0, 0, 0, 0, 7, 11}});
    // Escape flees; after a failed try it confirms message 10 and the next
    // hero turn's Escape leads to the box again.
    EXPECT_EQ(RunFight(game, Keys().Press(fight_fixtures::kEsc, 30)), 0);
    EXPECT_EQ(game.dir.Read("current/stat.dat"), "camp\r\n");
    EXPECT_NE(game.dir.Read("current/pdata.1"), record);
    EXPECT_EQ(game.dir.Read("current/pexp.dat"), "3\r\n0\r\n0\r\n0\r\n0\r\n");
    EXPECT_EQ(game.dir.Read("current/main.dat"), mainBefore);
}

TEST(FightProgram, ALostBattleWritesQuitAndNothingElse) {
    BattleGame game;
    game.Party(1, {{1, 1, 0, 3, 30, 0, 0, 5, 0, 5, 5, 5, 0, 0, 0, 0}});
    game.Species({{900, 60, 50, 90, 0, 0, 0, 7, 11}});
    const std::string before[3] = {game.dir.Read("current/pdata.1"), game.dir.Read("current/pexp.dat"),
                                   game.dir.Read("current/main.dat")};
    EXPECT_EQ(RunFight(game, Keys().Press(fight_fixtures::kEnter, 40)), 0);
    EXPECT_EQ(game.dir.Read("current/stat.dat"), "quit\r\n");
    EXPECT_EQ(game.dir.Read("current/pdata.1"), before[0]);
    EXPECT_EQ(game.dir.Read("current/pexp.dat"), before[1]);
    EXPECT_EQ(game.dir.Read("current/main.dat"), before[2]);
}

}  // namespace
