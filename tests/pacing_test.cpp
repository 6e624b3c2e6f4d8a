// How long the growing windows take to open, frame by frame, and that the
// widgets' polling loops still answer within one pass.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "menu/menus.h"
#include "menu/messages.h"
#include "menu/save_slots.h"
#include "menu/windows.h"
#include "tests/support/game_dir.h"
#include "tests/support/png_reader.h"
#include "tests/support/script.h"
#include "tests/ui_fixtures.h"
#include "tudo/platform/machine.h"
#include "tudo/video.h"

namespace {

using testing_support::kEsc;
using ui_fixtures::Script;
using ui_fixtures::UiGame;

// Machine time of retrace j; the machine's retraces fall 70 times a second from 0.
uint64_t RetraceUs(int j) { return uint64_t(j) * 1000000 / 70; }

// A millisecond well inside frame j, between retraces j and j + 1.
int MidFrameMs(int j) { return int(RetraceUs(j) / 1000) + 7; }

// The leftmost pixel of the outer outline on a row of a shot, or -1.
int LeftOutline(const testing_support::IndexedImage& shot, int row) {
    for (int x = 0; x < shot.width; ++x)
        if (shot.At(x, row) == menu::kOuterOutline) return x;
    return -1;
}

struct GrowthCase {
    const char* what;
    std::function<void()> open;
    int row;        // the row of the frame's top edge
    int finalLeft;  // the final frame's left edge
    int steps;      // the frame's left edge starts 4 x (steps - 1) further in
};

// The menu opens 3 ms after a retrace, as after a poll; a shot in the middle
// of each frame then shows one more growth step than the frame before.
TEST(WindowGrowth, EachStepOfAGrowingMenuTakesOneFrame) {
    const GrowthCase cases[] = {
        {"small menu", [] { menu::SmallMenu(3, 50, 40, "One", "Two", "Three", "", ""); }, 40, 50, 9},
        {"list menu", [] { menu::ListMenu(4, "One", "Two", "Three", "Four", "", "", "", "", ""); }, 15, 200, 9},
        {"yes/no box", [] { menu::AskYesNo(); }, 123, 280, 4},
        {"slot chooser", [] { menu::ChooseSaveSlot(); }, 15, 120, 9},
    };
    for (const GrowthCase& c : cases) {
        UiGame game;
        Script script;
        for (int j = 0; j < c.steps; ++j) script.Shot(MidFrameMs(j), "frame" + std::to_string(j) + ".png");
        script.Press(kEsc);
        game.Start(script);
        tudo::SleepMs(3);
        c.open();
        for (int j = 0; j < c.steps; ++j) {
            auto shot = testing_support::ReadIndexedPng("frame" + std::to_string(j) + ".png");
            EXPECT_EQ(LeftOutline(shot, c.row), c.finalLeft + 4 * (c.steps - 1 - j)) << c.what << ", frame " << j;
        }
    }
}

// 26 steps from the middle outwards, one a frame.
TEST(WindowGrowth, TheMessageWindowOpensInTwentySixFrames) {
    testing_support::GameDir dir;
    tudo::SleepMs(3);
    menu::OpenMessageWindow();
    EXPECT_EQ(tudo::platform::NowUs(), RetraceUs(26));
    // Its last step: the outline from x 8 to 311 (the window drawn next is wider).
    const uint8_t* top = tudo::ScreenMemory() + 150 * 320;
    EXPECT_EQ(top[7], 0);
    EXPECT_EQ(top[8], menu::kOuterOutline);
    EXPECT_EQ(top[311], menu::kOuterOutline);
    EXPECT_EQ(top[312], 0);
}

// A key tapped (pressed and released at once) while a menu waits is seen by
// the next pass, within one frame, as before the growth steps were paced.
TEST(WindowGrowth, AnOpenMenuStillAnswersWithinAPass) {
    UiGame game;
    Script script;
    script.events.Press(kEsc, 1000, 0);
    game.Start(script);
    EXPECT_EQ(menu::SmallMenu(3, 50, 40, "One", "Two", "Three", "", ""), 0);
    EXPECT_GE(tudo::platform::NowUs(), 1000000u);
    EXPECT_LT(tudo::platform::NowUs(), 1000000u + RetraceUs(1) + 2000);
}

}  // namespace
