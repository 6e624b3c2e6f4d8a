// A battle spell whose effect frames are gone from the built game's copy:
// the effect shows the frames up to the first missing one (none when the
// first is gone), and the spell strikes all the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fight/battle.h"
#include "fight/spells.h"
#include "tests/fight_fixtures.h"

namespace {

using fight_fixtures::BattleGame;
using fight_fixtures::Keys;

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(FightFallbacks, ASpellPlaysTheFramesThereAreAndStrikes) {
    struct Case {
        const char* removed;  // frame file of spell 17's effects "tfball" then "txplo"
        const char* played;   // the trace of both effects
        bool told;            // the player reads that the effect is left out
    };
    const Case cases[] = {
        {"", " effect tfball 6 frames\n", false},
        {"tfball.3", " effect tfball 2 frames\n", false},
        {"tfball.1", " effect tfball 0 frames\n", true},
        {"txplo.1", " effect txplo 0 frames\n", true},
        {"txplo.7", " effect txplo 6 frames\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        BattleGame game;
        if (*c.removed) {
            ASSERT_TRUE(std::filesystem::remove(std::filesystem::path(game.dir.path()) / "ani" / c.removed));
        }
        game.dir.Write("current/pftech.1", fight_fixtures::Numbers({0, 17, 0, 0, 0, 0, 0, 0, 0}));
        fight_fixtures::StartScript(game.dir, Keys().Press(fight_fixtures::kEnter, 2));  // the spell, the enemy
        fight_fixtures::SetUpTables({3}, 1);
        fight::state.heroStats.slot[1] = {.charId = 1, .hp = 30, .hpMax = 30, .mp = 50, .intelligence = 40};
        fight::state.enemyStats[3] = {200, 5, 0, 0, 0, 0, 0, 3, 4};
        setenv("MORVANE_TRACE", (game.dir.path() + "/trace.txt").c_str(), 1);
        testing::internal::CaptureStderr();
        const fight::CastResult result = fight::CastSpell(1);
        const std::string told = testing::internal::GetCapturedStderr();
        unsetenv("MORVANE_TRACE");
        EXPECT_EQ(result, fight::CastResult::TurnOver);
        EXPECT_LT(fight::state.enemyStats[3].hp, 200) << "the spell struck";
        const std::string trace = game.dir.Read("trace.txt");
        EXPECT_EQ(Count(trace, c.played), 1u) << trace;
        EXPECT_EQ(Count(trace, " effect "), 2u) << trace;
        EXPECT_EQ(Count(told, " is missing; the effect is left out"), c.told ? 1u : 0u) << told;
        if (c.told) {
            const std::string effect = std::string(c.removed).substr(0, std::string(c.removed).find('.'));
            EXPECT_NE(told.find("ani\\" + effect + ".1 is missing"), std::string::npos) << told;
        }
    }
}

}  // namespace
