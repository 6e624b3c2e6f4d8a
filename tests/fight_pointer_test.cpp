// The battle's menus and pickers draw the pointer at every pass: before the
// mouse has moved, after an arrow key, and without leaving a trail where it
// was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fight/battle.h"
#include "fight/commands.h"
#include "tests/fight_fixtures.h"
#include "tests/support/png_reader.h"
#include "tests/support/script.h"
#include "tudo/picture.h"
#include "tudo/video.h"

namespace {

using fight_fixtures::Keys;
using testing_support::IndexedImage;
using testing_support::kEsc;
using testing_support::kRight;

struct Point {
    int x, y;
};

constexpr Point kStart{160, 100};  // where the mouse driver puts the pointer
constexpr Point kAway{250, 30};    // above the field, where nothing is drawn

// Every pixel of the pointer's 16x12 area at `at`: the pointer's own colour
// where it is opaque, else the screen as `plain` holds it.
void ExpectPointer(const IndexedImage& shot, Point at, const tudo::Picture& pointer, const uint8_t* plain,
                   const std::string& what) {
    int wrong = 0;
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 16; ++c) {
            const int x = at.x + c, y = at.y + r;
            if (x >= 320 || y >= 200) continue;
            const uint8_t own = pointer.pixels()[r * 16 + c];
            if (shot.At(x, y) != (own ? own : plain[y * 320 + x])) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << what << ": the pointer at " << at.x << ", " << at.y;
}

// The area at `at` holds the screen as `plain` holds it: no pointer left
// behind, nothing older than what was drawn below it.
void ExpectClear(const IndexedImage& shot, Point at, const uint8_t* plain, const std::string& what) {
    int wrong = 0;
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 16; ++c) {
            const int x = at.x + c, y = at.y + r;
            if (x < 320 && y < 200 && shot.At(x, y) != plain[y * 320 + x]) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << what << ": a trail at " << at.x << ", " << at.y;
}

struct Shots {
    IndexedImage still, arrow, moved;
    tudo::Picture pointer;
} shots;

struct Case {
    const char* what;
    std::function<int16_t()> run;
    int16_t cancelled;  // what Escape returns
    // Over the selection or the marker that the right arrow moves away.
    Point over;
};

// One run of a menu: a shot before the mouse moves, a move onto the
// selection, a right arrow that redraws what lies under the pointer, a shot,
// a move away, a shot, and Escape. Without `mouse` the pointer stays where
// it started, and the screen left after Escape is the plain screen the other
// run's shots are checked against.
std::vector<uint8_t> RunMenu(const Case& c, bool mouse) {
    fight_fixtures::BattleGame game;
    Keys keys;
    keys.events.Shot(500, "still.png");
    if (mouse) keys.events.Mouse(1000, c.over.x, c.over.y);
    keys.events.Press(kRight, 2000, 300).Shot(3000, "arrow.png");
    if (mouse) keys.events.Mouse(3500, kAway.x, kAway.y);
    keys.events.Shot(4000, "moved.png").Press(kEsc, 5000, 300);
    keys.t = 6000;
    fight_fixtures::StartScript(game.dir, keys);
    fight_fixtures::SetUpTables({1, 3, 4}, 2);
    EXPECT_EQ(c.run(), c.cancelled) << c.what;
    if (mouse) {
        tudo::Picture pointer(tudo::Picture::WordsFor(16, 12));
        tudo::LoadImage("gif\\mouse.p1", pointer);
        shots.still = testing_support::ReadIndexedPng(game.dir.path() + "/still.png");
        shots.arrow = testing_support::ReadIndexedPng(game.dir.path() + "/arrow.png");
        shots.moved = testing_support::ReadIndexedPng(game.dir.path() + "/moved.png");
        shots.pointer = pointer;
    }
    return std::vector<uint8_t>(tudo::ScreenMemory(), tudo::ScreenMemory() + 64000);
}

TEST(FightPointer, EveryMenuAndPickerDrawsThePointerAtEveryPass) {
    const Case cases[] = {
        {"fight or flee", fight::FightOrFlee, 2, {4, 120}},
        {"command box", [] { return fight::ChooseCommand(1); }, 0, {124, 120}},
        {"enemy picker", fight::PickEnemy, 0, {22, 128}},
        {"hero picker", fight::PickHero, 0, {150, 144}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> plain = RunMenu(c, false);
        const std::vector<uint8_t> after = RunMenu(c, true);
        int changed = 0;
        for (size_t i = 0; i < plain.size(); ++i) changed += after[i] != plain[i];
        EXPECT_EQ(changed, 0) << c.what << ": the pointer's last places are put back";
        const std::string what = c.what;
        ExpectPointer(shots.still, kStart, shots.pointer, plain.data(), what + ", before any movement");
        ExpectPointer(shots.arrow, c.over, shots.pointer, plain.data(), what + ", after an arrow key");
        ExpectClear(shots.arrow, kStart, plain.data(), what);
        ExpectPointer(shots.moved, kAway, shots.pointer, plain.data(), what + ", moved on");
        ExpectClear(shots.moved, c.over, plain.data(), what);
    }
}

}  // namespace
