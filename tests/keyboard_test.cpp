/*
 * Feeds key and mouse events in at the platform layer and checks what the game's input functions
 * report. With the handler installed a key goes to the table that KeyState and ArrowDirection
 * read; without it a press goes to the buffer of typed keys. Reading the table can change what the
 * next read gives, so the number and order of reads matter in these tests.
 */
#include <gtest/gtest.h>

#include "tests/support/game_dir.h"
#include "tudo/keyboard.h"
#include "tudo/platform/machine.h"
#include "tudo/video.h"

using testing_support::GameDir;
using tudo::platform::DeliverKey;

TEST(KeyTable, OddArgumentsReadZero) {
    GameDir dir;
    tudo::InstallKeyboard();
    DeliverKey(1, true, 27);
    // Numbers on both sides of the table, next to its ends and far from them, must read as a key
    // that is up.
    for (int16_t n : {0, 129, -3, 300}) EXPECT_EQ(tudo::KeyState(n), 0) << n;
    EXPECT_EQ(tudo::KeyState(1), 1);
    EXPECT_EQ(tudo::KeyState(128), 0);
    tudo::RemoveKeyboard();
}

TEST(KeyTable, ArrowDirectionPriorities) {
    GameDir dir;
    tudo::InstallKeyboard();
    // Directions 1 to 4 are up, down, left and right; 5 to 8 are up-left, up-right, down-right and
    // down-left. With all four held, down and left win their pairs, which gives 8.
    struct Case {
        bool up, down, left, right;
        int16_t direction;
    } cases[] = {
        {0, 0, 0, 0, 0}, {1, 0, 0, 0, 1}, {0, 1, 0, 0, 2}, {0, 0, 1, 0, 3}, {0, 0, 0, 1, 4},
        {1, 0, 1, 0, 5}, {1, 0, 0, 1, 6}, {0, 1, 0, 1, 7}, {0, 1, 1, 0, 8},
        {1, 1, 0, 0, 2},  // down wins over up
        {0, 0, 1, 1, 3},  // left wins over right
        {1, 1, 1, 1, 8},
    };
    for (const Case& c : cases) {
        // All four keys are sent in every case, so nothing stays held from the case before.
        DeliverKey(tudo::kKeyUp, c.up, 0);
        DeliverKey(tudo::kKeyDown, c.down, 0);
        DeliverKey(tudo::kKeyLeft, c.left, 0);
        DeliverKey(tudo::kKeyRight, c.right, 0);
        // Read twice: a press and release between reads shows once, then settles.
        tudo::ArrowDirection();
        EXPECT_EQ(tudo::ArrowDirection(), c.direction) << c.up << c.down << c.left << c.right;
    }
}

TEST(KeyTable, NoPressIsLostAndRepeatsChangeNothing) {
    GameDir dir;
    tudo::InstallKeyboard();
    DeliverKey(28, true, 13);
    DeliverKey(28, false, 13);
    EXPECT_EQ(tudo::KeyState(28), 1);  // pressed and released between reads
    EXPECT_EQ(tudo::KeyState(28), 0);

    DeliverKey(57, true, ' ');
    EXPECT_EQ(tudo::KeyState(57), 1);
    // If the repeat counted as a new press, the read after the release would still show 1.
    DeliverKey(57, true, ' ');  // the held key repeating
    DeliverKey(57, false, ' ');
    EXPECT_EQ(tudo::KeyState(57), 0);
    tudo::RemoveKeyboard();
}

TEST(KeyTable, TypedKeysGoToTheBufferOnlyWithoutTheHandler) {
    GameDir dir;
    for (int i = 0; i < 20; ++i) {
        DeliverKey(30, true, 'a');
        DeliverKey(30, false, 'a');
    }
    EXPECT_TRUE(tudo::KeyPressed());
    int count = 0;
    // The scan code is in the high byte and the character in the low one: 30 * 256 + 97 = 7777. A
    // 0 means the buffer is empty and ends the loop.
    while (uint16_t key = tudo::ReadTypedKey()) {
        EXPECT_EQ(key, 30 << 8 | 'a');
        ++count;
    }
    EXPECT_EQ(count, 16);  // the buffer holds 16

    tudo::InstallKeyboard();
    DeliverKey(31, true, 's');
    EXPECT_EQ(tudo::KeyState(31), 1);
    tudo::RemoveKeyboard();
    EXPECT_FALSE(tudo::KeyPressed());

    DeliverKey(31, false, 's');
    DeliverKey(32, true, 'd');
    tudo::DrainTypedKeys();
    EXPECT_FALSE(tudo::KeyPressed());
}

TEST(KeyTable, HeldKeyKeepsItsStateWhileRemovedOnlyUntilTheTableIsRebuilt) {
    GameDir dir;
    tudo::InstallKeyboard();
    DeliverKey(1, true, 27);
    EXPECT_EQ(tudo::KeyState(1), 1);
    tudo::RemoveKeyboard();   // releases the table
    EXPECT_EQ(tudo::KeyState(1), 0);  // a fresh table
    tudo::RemoveKeyboard();   // without a handler: changes nothing
    tudo::InstallKeyboard();
    // The release comes first so that the 1 read below can only come from the new press.
    DeliverKey(1, false, 27);
    DeliverKey(1, true, 27);
    EXPECT_EQ(tudo::KeyState(1), 1);
}

TEST(Mouse, ResetRangeAndTheNoMouseCase) {
    GameDir dir;
    // Unlikely values, so that a read which wrote anything would show.
    int16_t x = -7, y = -8, b = -9;
    tudo::MouseRead(x, y, b);  // no driver found yet: untouched
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -8);
    EXPECT_EQ(b, -9);

    tudo::platform::DeliverMouse(10, 10, 1);
    // The reset moves the pointer to the middle of the 320x200 screen and clears the buttons,
    // whatever was delivered before.
    tudo::MouseReset();
    EXPECT_NE(tudo::mousePresent, 0);
    tudo::MouseRead(x, y, b);
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 100);
    EXPECT_EQ(b, 0);

    // The arguments are the lowest and highest x, then the lowest and highest y: 300 is held at
    // 253 and 0 is raised to 1.
    tudo::MouseSetRange(1, 253, 1, 149);
    tudo::platform::DeliverMouse(300, 0, 3);
    tudo::MouseRead(x, y, b);
    EXPECT_EQ(x, 253);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(b, 3);
}

TEST(Polling, ALoopWithoutWaitsStillSeesTimeMove) {
    GameDir dir;
    dir.Write("s.txt", "250 key 28 down\n300 key 28 up\n");
    // The variable is set only around InstallKeyboard, which has to pick the script up there;
    // later tests then run without it.
    setenv("MORVANE_SCRIPT", "s.txt", 1);
    tudo::InstallKeyboard();
    unsetenv("MORVANE_SCRIPT");
    // Neither loop waits, so if polling did not move the clock the first would not end. The
    // script's times are milliseconds, hence 250 against 250000 microseconds. More than 100 polls
    // shows that time moves in small steps and does not jump to the next event.
    int polls = 0;
    while (tudo::KeyState(28) == 0) ++polls;
    EXPECT_GE(tudo::platform::NowUs(), 250000u);
    while (tudo::KeyState(28) == 1) ++polls;
    EXPECT_GE(tudo::platform::NowUs(), 300000u);
    EXPECT_GT(polls, 100);
}
