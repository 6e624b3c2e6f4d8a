/*
 * Checks menu::DrawText by drawing with small made-up fonts, written into a fresh game directory,
 * and reading the pixels back from screen memory. The tests share that screen and the font
 * DrawText keeps in memory, so a test that looks for untouched pixels fills the screen first, and
 * a font name used by two tests must stand for the same contents in both.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "menu/text.h"
#include "tests/support/game_dir.h"
#include "tests/ui_fixtures.h"
#include "tudo/fatal.h"
#include "tudo/video.h"

namespace {

using testing_support::GameDir;
using ui_fixtures::ReadCells;

uint8_t Pixel(int x, int y) { return tudo::ScreenMemory()[y * tudo::kScreenWidth + x]; }

struct CellCase {
    std::string text;
    std::vector<std::string> cells;
};

TEST(DrawText, AccentsAndCedillaShareTheCellOfTheirLetter) {
    GameDir dir;
    dir.Write("marker.fnt", ui_fixtures::MarkerFont());
    // A mark joins the next character only where the pair has a glyph: ",C" is one cell, ",b" is
    // two, and a mark at the end stands alone. A space, &, % and the byte C3 each take an empty
    // cell. The last literal but one is split because "\xC3e" would read the e as part of the hex
    // number.
    const CellCase cases[] = {
        {"N~ao", {"N", "~a", "o"}},
        {"Voc^e", {"V", "o", "c", "^e"}},
        {"Invent'ario", {"I", "n", "v", "e", "n", "t", "'a", "r", "i", "o"}},
        {"espa,co", {"e", "s", "p", "a", ",c", "o"}},
        {"A,CO", {"A", ",C", "O"}},
        {"a,b", {"a", ",", "b"}},
        {"ab,", {"a", "b", ","}},
        {"ab~", {"a", "b", "~"}},
        {"a`e", {"a", "`", "e"}},
        {"a b&c%d\xC3" "e", {"a", "", "b", "", "c", "", "d", "", "e"}},
        {"09.!?()@#$/*-+=:;", {"0", "9", ".", "!", "?", "(", ")", "@", "#", "$", "/", "*", "-", "+", "=", ":", ";"}},
    };
    for (const CellCase& c : cases) {
        std::memset(tudo::ScreenMemory(), 0, 64000);
        menu::DrawText(20, 50, 1, 1, 2, 3, c.text, "marker.fnt");
        EXPECT_EQ(ReadCells(20, 50, ui_fixtures::kFontWidth + 1), c.cells) << c.text;
    }
}

TEST(DrawText, CellAdvanceIsGlyphWidthPlusSpacing) {
    GameDir dir;
    dir.Write("marker.fnt", ui_fixtures::MarkerFont());
    for (int spacing : {0, 1, 3}) {
        std::memset(tudo::ScreenMemory(), 0, 64000);
        menu::DrawText(10, 30, int16_t(spacing), 1, 2, 3, "ab", "marker.fnt");
        // The first glyph's top-left pixel is one right of and one below (x, y).
        EXPECT_EQ(Pixel(11, 32), ui_fixtures::kMarkerBase + 26) << spacing;
        // With spacing 3 the second glyph starts at x 11 + 6 + 3 = 20.
        EXPECT_EQ(Pixel(11 + 6 + spacing, 32), ui_fixtures::kMarkerBase + 27) << spacing;
    }
}

TEST(DrawText, ValuesOneToThreeTakeTheCallersColoursOthersStayFixed) {
    GameDir dir;
    const uint8_t row[6] = {1, 2, 3, 31, 0, 200};
    dir.Write("roles.fnt", ui_fixtures::FontImage([&](int, int r, int c) { return r == 0 ? row[c] : 0; }));
    // The 9 is a background no glyph pixel has, so it shows that value 0 leaves the screen as it
    // was.
    std::memset(tudo::ScreenMemory(), 9, 64000);
    menu::DrawText(0, 0, 0, 40, 41, 42, "A", "roles.fnt");
    const uint8_t expected[6] = {40, 41, 42, 31, 9, 200};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(Pixel(1 + c, 1), expected[c]) << c;
    EXPECT_EQ(Pixel(1, 2), 9);
}

TEST(DrawText, PixelsBeyondTheScreenEdgesAreDropped) {
    GameDir dir;
    dir.Write("solid.fnt", ui_fixtures::FontImage([](int, int, int) { return uint8_t(200); }));
    std::memset(tudo::ScreenMemory(), 0, 64000);
    // The glyph starts at x 317, so three of its six columns fit. Unclipped, the rest of A and all
    // of B would land at x 0 to 8 one row down, which the loop below looks through.
    menu::DrawText(316, 10, 0, 1, 2, 3, "AB", "solid.fnt");
    EXPECT_EQ(Pixel(317, 11), 200);
    EXPECT_EQ(Pixel(319, 18), 200);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(Pixel(x, 12), 0) << "wrapped into the next row at " << x;

    // Here the columns run from -3 to 2 and the rows start at 196, so only x 0 to 2 and the last
    // four rows of the screen may change.
    menu::DrawText(-4, 195, 0, 1, 2, 3, "A", "solid.fnt");
    EXPECT_EQ(Pixel(0, 199), 200);
    EXPECT_EQ(Pixel(2, 199), 200);
    EXPECT_EQ(Pixel(3, 199), 0);
    EXPECT_EQ(Pixel(0, 195), 0);
}

// The cache shows itself when a file changes on disk: the font in memory is
// only replaced when another file is named.
TEST(DrawText, ReadsTheFontOnlyWhenAnotherFileIsNamed) {
    GameDir dir;
    auto solid = [](uint8_t v) { return ui_fixtures::FontImage([v](int, int, int) { return v; }); };
    dir.Write("cache1.fnt", solid(60));
    dir.Write("cache2.fnt", solid(70));
    menu::DrawText(0, 0, 0, 1, 2, 3, "A", "cache1.fnt");
    dir.Write("cache1.fnt", solid(61));
    menu::DrawText(0, 0, 0, 1, 2, 3, "A", "cache1.fnt");
    EXPECT_EQ(Pixel(1, 1), 60);
    menu::DrawText(0, 0, 0, 1, 2, 3, "A", "cache2.fnt");
    EXPECT_EQ(Pixel(1, 1), 70);
    // Naming cache2 replaced the font in memory, so cache1 is read afresh and its rewritten 61
    // shows at last.
    menu::DrawText(0, 0, 0, 1, 2, 3, "A", "cache1.fnt");
    EXPECT_EQ(Pixel(1, 1), 61);
}

TEST(DrawText, MissingOrShortFontStopsTheProgram) {
    GameDir dir;
    EXPECT_THROW(menu::DrawText(0, 0, 0, 1, 2, 3, "A", "absent.fnt"), tudo::FatalError);
    // The failed read must not leave a new file behind.
    EXPECT_FALSE(dir.Exists("absent.fnt"));
    dir.Write("short.fnt", ui_fixtures::FontImage([](int, int, int) { return uint8_t(1); }, 81));
    EXPECT_THROW(menu::DrawText(0, 0, 0, 1, 2, 3, "A", "short.fnt"), tudo::FatalError);
}

}  // namespace
