// Quick clicks: a button pressed and released between two reads of the
// mouse is not lost, by the mouse calls, by a menu, or by the real roam
// program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "menu/menus.h"
#include "tests/support/game_dir.h"
#include "tests/support/run_program.h"
#include "tests/support/script.h"
#include "tests/ui_fixtures.h"
#include "tudo/keyboard.h"
#include "tudo/platform/machine.h"
#include "tudo/video.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameDir;
using testing_support::kDown;
using testing_support::kEnter;
using tudo::platform::DeliverMouse;
using ui_fixtures::Script;
using ui_fixtures::UiGame;

constexpr uint32_t kFrameMs = 1000 / 70 + 1;  // a little over one frame

int16_t Buttons() {
    int16_t x = 0, y = 0, buttons = 0;
    tudo::MouseRead(x, y, buttons);
    return buttons;
}

TEST(MouseClicks, AClickReleasedBeforeAnyReadReadsAsHeldForTwoFrames) {
    GameDir dir;
    tudo::MouseReset();
    DeliverMouse(10, 10, 1);
    DeliverMouse(10, 10, 0);
    EXPECT_EQ(Buttons(), 1) << "the first read";
    EXPECT_EQ(Buttons(), 1) << "another read of the same pass";
    tudo::SleepMs(kFrameMs);
    EXPECT_EQ(Buttons(), 1) << "a read one frame later";
    tudo::SleepMs(kFrameMs);
    EXPECT_EQ(Buttons(), 0) << "two frames after the first read";
    EXPECT_EQ(Buttons(), 0);

    // Both buttons clicked, one after the other, before a read.
    DeliverMouse(10, 10, 2);
    DeliverMouse(10, 10, 0);
    DeliverMouse(10, 10, 1);
    DeliverMouse(10, 10, 0);
    EXPECT_EQ(Buttons(), 3);
    tudo::SleepMs(3 * kFrameMs);
    EXPECT_EQ(Buttons(), 0);
}

TEST(MouseClicks, AHeldButtonReadsReleasedAtOnceAndAResetForgetsAClick) {
    GameDir dir;
    tudo::MouseReset();
    DeliverMouse(10, 10, 1);
    EXPECT_EQ(Buttons(), 1);
    tudo::SleepMs(5 * kFrameMs);
    EXPECT_EQ(Buttons(), 1) << "held";
    DeliverMouse(10, 10, 0);
    EXPECT_EQ(Buttons(), 0) << "released after a long press";

    // A click that comes long after the last one has two frames of its own.
    tudo::SleepMs(5 * kFrameMs);
    DeliverMouse(10, 10, 2);
    DeliverMouse(10, 10, 0);
    tudo::SleepMs(5 * kFrameMs);
    EXPECT_EQ(Buttons(), 2) << "unread, however long ago";

    DeliverMouse(10, 10, 1);
    DeliverMouse(10, 10, 0);
    tudo::MouseReset();
    EXPECT_EQ(Buttons(), 0) << "forgotten by the reset";
}

// A menu reads the mouse three times a pass: the right button's cancel, the
// left button's pick and the pointer's step. A click pressed and released
// at one instant still picks or cancels.
TEST(MouseClicks, AQuickClickPicksOrCancelsInAMenu) {
    struct Case {
        const char* what;
        int button;
        int16_t expected;
    } cases[] = {
        {"left: picks the entry under the pointer", 1, 3},
        {"right: cancels", 2, 0},
    };
    for (const Case& c : cases) {
        UiGame game;
        Script script;
        script.Move(58, 65).Move(59, 65).Move(60, 65);
        script.events.Mouse(script.t, 60, 65, c.button).Mouse(script.t, 60, 65);
        script.t += 1000;
        script.Press(kEnter);  // had the click been lost: entry 1
        game.Start(script);
        EXPECT_EQ(menu::SmallMenu(3, 50, 40, "One", "Two", "Three", "", ""), c.expected) << c.what;
    }
}

// The real roam program on the built game: a click on the party that lasts
// no time opens the field menu, where System, Quit, Yes leaves "quit".
TEST(MouseClicks, AQuickClickOnThePartyOpensTheFieldMenuInRoam) {
    GameDir dir;
    testing_support::CopyBuiltGame(dir);
    // The new game's starting state, as Start loads it.
    testing_support::ChildRun load{.args = {"savegame", "L0"}, .folder = testing_support::GameBin()};
    ASSERT_EQ(testing_support::RunChild(load).status, 0);
    dir.Write("current/stat.dat", "camp\r\n");
    testing_support::Script script;
    script.Mouse(4000, 125, 75, 1).Mouse(4000, 125, 75);
    int t = 5000;
    for (int key : {kDown, kDown, kDown, kDown, kEnter, kDown, kEnter, kEnter}) {  // System, Quit, Yes
        script.Press(key, t, 300);
        t += 1000;
    }
    dir.Write("script.txt", script.Stop(t + 5000).text);
    testing_support::ChildRun run{.args = {"roam"},
                                  .folder = testing_support::GameBin(),
                                  .env = {{"MORVANE_SCRIPT", "script.txt"}, {"MORVANE_SEED", "7"}}};
    EXPECT_EQ(testing_support::RunChild(run).status, 0);
    EXPECT_EQ(dir.Read("current/stat.dat"), "quit\r\n");
}

}  // namespace
