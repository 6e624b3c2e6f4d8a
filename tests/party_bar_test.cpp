#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "menu/party_bar.h"
#include "menu/text.h"
#include "menu/formats/state_files.h"
#include "tests/support/game_dir.h"
#include "tests/ui_fixtures.h"
#include "tudo/files.h"
#include "tudo/video.h"

namespace {

using ui_fixtures::ReadLine;
using ui_fixtures::UiGame;

uint8_t Pixel(int x, int y) { return tudo::ScreenMemory()[y * tudo::kScreenWidth + x]; }

void WriteParty(int16_t partySize) {
    menu::MainState state;
    state.heroName = "Ryahn";
    state.partySize = partySize;
    state.mapName = "t1";
    tudo::MakeFolder("current");
    menu::WriteMainState(state);
}

TEST(PartyBar, ColumnsStandOutwardsFromTheLeader) {
    const int16_t slotOfColumn[6] = {0, 4, 2, 1, 3, 5};
    for (int16_t column = 1; column <= 5; ++column) {
        EXPECT_EQ(menu::ColumnHero(column), slotOfColumn[column]) << column;
        EXPECT_EQ(menu::HeroColumn(menu::ColumnHero(column)), column) << column;
    }
}

// Neighbouring columns share their edge pixel, so the probes stay inside.
TEST(PartyBar, FramesOnlyTheColumnsOfTheParty) {
    struct Case {
        int16_t partySize;
        std::vector<int> shown;  // columns 1..5
    };
    const Case cases[] = {{1, {3}}, {2, {2, 3}}, {4, {1, 2, 3, 4}}, {5, {1, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
        UiGame game;
        WriteParty(c.partySize);
        std::memset(tudo::ScreenMemory(), 0, tudo::kScreenWidth * tudo::kScreenHeight);
        menu::DrawPartyFrames();
        for (int column = 1; column <= 5; ++column) {
            int x = 63 * (column - 1);
            bool shown = std::find(c.shown.begin(), c.shown.end(), column) != c.shown.end();
            EXPECT_EQ(Pixel(x + 10, 156), shown ? 4 : 0) << "size " << c.partySize << " column " << column;
            EXPECT_EQ(Pixel(x + 3, 180), shown ? 3 : 0) << "size " << c.partySize << " column " << column;
            EXPECT_EQ(Pixel(x + 64, 197), shown ? 3 : 0) << "size " << c.partySize << " column " << column;
        }
    }
}

// The marker font puts one pixel per glyph; a down hero's name is drawn in
// colours 6, 5 and the marker pixels themselves are not colours 1..3, so the
// names are read back by their glyphs.
TEST(PartyBar, NamesAndPointsStandInTheirColumns) {
    UiGame game;
    WriteParty(3);
    menu::HeroTable table;
    table.slot[1] = {.charId = 1, .hp = 25, .mp = -3};
    table.slot[2] = {.charId = 2, .hp = 0, .mp = 7};
    table.slot[3] = {.charId = 4, .hp = 12, .mp = 0};
    table.slot[4] = {.charId = 5, .hp = 9, .mp = 9};
    menu::DrawPartyFrames();
    menu::DrawPartyNames(table);
    menu::DrawPartyPoints(table);
    // The marker font is 6 pixels wide: names advance 6, points 7.
    EXPECT_EQ(ReadLine(63 * 2 + 6, 159, 6).substr(0, 5), "Ryahn");
    EXPECT_EQ(ReadLine(63 * 1 + 6, 159, 6).substr(0, 6), "Kamyla");
    EXPECT_EQ(ReadLine(63 * 3 + 6, 159, 6).substr(0, 5), "Draco");
    EXPECT_EQ(ReadLine(63 * 2 + 6, 175, 7).substr(0, 6), "HP= 25");
    EXPECT_EQ(ReadLine(63 * 2 + 6, 184, 7).substr(0, 5), "MP=-3");
    EXPECT_EQ(ReadLine(63 * 3 + 6, 184, 7).substr(0, 5), "MP= 0");
    EXPECT_EQ(Pixel(4, 170), 0) << "column 1 stays empty for a party of three";
}

// A font whose every glyph starts with font pixels 1, 2, 3 shows the three
// colours a name is drawn in.
TEST(PartyBar, AMemberWhoIsDownIsNamedInTheDownColours) {
    UiGame game;
    WriteParty(2);
    game.dir.Write("fonte.fnt", ui_fixtures::FontImage([](int, int r, int c) { return uint8_t(r == 0 && c < 3 ? c + 1 : 0); }));
    // The font in memory is read again once the other font has been used.
    menu::DrawText(0, 0, 0, 1, 2, 3, "A", menu::kMenuFont);
    menu::HeroTable table;
    table.slot[1] = {.charId = 1, .hp = 25};
    table.slot[2] = {.charId = 2, .hp = 0};
    menu::DrawPartyNames(table);
    auto colours = [](int column) {
        int x = 63 * (column - 1) + 7;
        return std::vector<int>{Pixel(x, 160), Pixel(x + 1, 160), Pixel(x + 2, 160)};
    };
    EXPECT_EQ(colours(3), (std::vector<int>{2, 1, 31})) << "the leader stands";
    EXPECT_EQ(colours(2), (std::vector<int>{6, 5, 31})) << "slot 2 is down";
    // Leaves the marker font of the next test to be read afresh.
    menu::DrawText(0, 0, 0, 1, 2, 3, "A", menu::kMenuFont);
}

}  // namespace
