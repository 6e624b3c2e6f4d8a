/*
 * Draws the party's columns at the bottom of the screen in three separate passes: frames, names
 * and points. Each pass goes through the columns from left to right, finds the slot a column holds
 * and skips it when the party is smaller. The passes share only the column layout, and each clears
 * its own area first, so names or points can be drawn again alone.
 */
#include "menu/party_bar.h"

#include "menu/screen_boxes.h"
#include "menu/formats/state_files.h"
#include "menu/text.h"
#include "menu/windows.h"

namespace menu {

namespace {

// Each table is the inverse of the other and has to change with it: column 1 holds slot 4, and
// slot 4 stands in column 1. Index 0 is unused.
constexpr int16_t kColumnSlot[6] = {0, 4, 2, 1, 3, 5};
constexpr int16_t kSlotColumn[6] = {0, 3, 2, 4, 1, 5};

// Columns start 63 pixels apart, at 0, 63, 126, 189 and 252.
int16_t ColumnLeft(int16_t column) { return int16_t(63 * (column - 1)); }

// A column is shown when the party reaches the slot it holds.
bool ColumnShown(int16_t column, int16_t partySize) { return ColumnHero(column) <= partySize; }

}  // namespace

// A slot outside 1..5 gives column 0, which is no column.
int16_t HeroColumn(int16_t slot) { return slot >= 1 && slot <= 5 ? kSlotColumn[slot] : 0; }
int16_t ColumnHero(int16_t column) { return column >= 1 && column <= 5 ? kColumnSlot[column] : 0; }

void DrawPartyFrames() {
    int16_t partySize = ReadPartySize();
    for (int16_t c = 1; c <= 5; ++c) {
        // A party of 3 fills columns 2, 3 and 4 with slots 2, 1 and 3; the outer two are skipped.
        if (!ColumnShown(c, partySize)) continue;
        int16_t x = ColumnLeft(c);
        // Covers the whole column, so frames drawn after the names or points would wipe them out.
        FillBox(x + 2, 156, x + 65, 198, kWindowFill);
        OutlineBox(x + 3, 157, x + 64, 197, kInnerOutline);
    }
}

void DrawPartyNames(const HeroTable& table) {
    int16_t partySize = ReadPartySize();
    for (int16_t c = 1; c <= 5; ++c) {
        if (!ColumnShown(c, partySize)) continue;
        const HeroRecord& hero = table.slot[ColumnHero(c)];
        int16_t x = ColumnLeft(c);
        FillBox(x + 4, 158, x + 63, 176, kWindowFill);
        // A member who is down is named in the darker pair of colours.
        bool down = hero.hp == 0;
        DrawText(x + 6, 159, 0, down ? 6 : 2, down ? 5 : 1, 31, HeroDisplayName(hero.charId), kMessageFont);
    }
}

void DrawPartyPoints(const HeroTable& table) {
    int16_t partySize = ReadPartySize();
    for (int16_t c = 1; c <= 5; ++c) {
        if (!ColumnShown(c, partySize)) continue;
        const HeroRecord& hero = table.slot[ColumnHero(c)];
        int16_t x = ColumnLeft(c);
        // Clearing first keeps digits of a longer old number from showing behind a shorter new
        // one.
        FillBox(x + 4, 176, x + 63, 183, kWindowFill);
        DrawText(x + 6, 175, 1, 1, 2, 3, LabelledNumber("HP=", hero.hp), kMenuFont);
        FillBox(x + 4, 183, x + 63, 196, kWindowFill);
        DrawText(x + 6, 184, 1, 1, 2, 3, LabelledNumber("MP=", hero.mp), kMenuFont);
    }
}

}  // namespace menu
