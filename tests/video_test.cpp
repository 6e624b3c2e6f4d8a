#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/game_dir.h"
#include "tests/support/png_reader.h"
#include "tudo/fatal.h"
#include "tudo/keyboard.h"
#include "tudo/platform/machine.h"
#include "tudo/platform/testing.h"
#include "tudo/video.h"

using testing_support::GameDir;
using testing_support::MemoryImage;

namespace {

tudo::PaletteEntry Dac(int i) {
    tudo::PaletteEntry e;
    tudo::ReadDacEntry(i, e);
    return e;
}

std::vector<uint8_t> PaletteFile(size_t count) {
    std::vector<uint8_t> data;
    for (size_t i = 0; i < count / 2; ++i) {
        data.push_back(uint8_t(i % 64));
        data.push_back(0);
    }
    return MemoryImage(data);
}

constexpr uint64_t kFrameUs = 1000000 / 70;

}  // namespace

TEST(Fades, FadeInReachesTargetIn64FramesAndLeavesBrighterComponents) {
    GameDir dir;
    tudo::SetScreenBlack();
    for (int i = 0; i < 256; ++i) {
        tudo::targetPalette.red[i] = int16_t(i % 64);
        tudo::targetPalette.green[i] = 63;
        tudo::targetPalette.blue[i] = 0;
    }
    tudo::WriteDacEntry(5, {40, 10, 20});  // brighter than its target in red and blue
    uint64_t start = tudo::platform::NowUs();
    tudo::FadeIn();
    uint64_t frames = (tudo::platform::NowUs() - start + kFrameUs / 2) / kFrameUs;
    EXPECT_EQ(frames, 64u);
    for (int i = 0; i < 256; ++i) {
        if (i == 5) continue;
        ASSERT_EQ(Dac(i).red, i % 64) << i;
        ASSERT_EQ(Dac(i).green, 63) << i;
        ASSERT_EQ(Dac(i).blue, 0) << i;
    }
    EXPECT_EQ(Dac(5).red, 40);
    EXPECT_EQ(Dac(5).green, 63);
    EXPECT_EQ(Dac(5).blue, 20);
}

TEST(Fades, BlackThenInRestoresAndWhiteKeepsTheColoursBefore) {
    GameDir dir;
    tudo::SetScreenBlack();
    for (int i = 0; i < 256; ++i) tudo::WriteDacEntry(i, {int16_t(i % 64), int16_t(63 - i % 64), int16_t(i / 4)});
    uint8_t before[768];
    std::memcpy(before, tudo::platform::M().dac, 768);

    tudo::FadeToBlack();
    for (int i = 0; i < 256; ++i) ASSERT_EQ(Dac(i).red + Dac(i).green + Dac(i).blue, 0);
    tudo::FadeIn();
    EXPECT_EQ(std::memcmp(before, tudo::platform::M().dac, 768), 0);

    tudo::FadeToWhite();
    for (int i = 0; i < 256; ++i) ASSERT_EQ(Dac(i).red + Dac(i).green + Dac(i).blue, 3 * 63);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(tudo::targetPalette.red[i], i % 64);
    // White then black leaves a white target: a later FadeIn goes to white.
    tudo::FadeToBlack();
    EXPECT_EQ(tudo::targetPalette.blue[0], 63);
}

TEST(Fades, EachStepChangesTheTableOnlyAfterItsRetrace) {
    GameDir dir;
    dir.Write("s.txt", "100 shot mid.png\n");
    setenv("MORVANE_SCRIPT", "s.txt", 1);
    tudo::SetScreenBlack();
    unsetenv("MORVANE_SCRIPT");
    for (int i = 0; i < 256; ++i) tudo::targetPalette.red[i] = tudo::targetPalette.green[i] = tudo::targetPalette.blue[i] = 63;
    tudo::FadeIn();
    // Retraces fall every 1/70 s from time 0; the seventh begins at 100 ms,
    // when the shot is taken, before that step's change.
    auto shot = testing_support::ReadIndexedPng("mid.png");
    EXPECT_EQ(shot.palette[0], 6 << 2);
}

TEST(Waits, WaitRetraceReturnsInsideARetraceAndZeroDoesNothing) {
    GameDir dir;
    uint64_t t0 = tudo::platform::NowUs();
    tudo::WaitRetrace(0);
    EXPECT_EQ(tudo::platform::NowUs(), t0);
    tudo::SleepMs(3);
    tudo::WaitRetrace(1);
    EXPECT_EQ(tudo::platform::NowUs(), kFrameUs);  // the first retrace after 3 ms
    tudo::WaitNextRetrace();
    uint64_t at = tudo::platform::NowUs();
    EXPECT_EQ(at, 2 * 1000000 / 70);
    tudo::WaitRetrace(10);  // a retrace in progress that no WaitRetrace used: at once
    EXPECT_EQ(tudo::platform::NowUs(), at);
    tudo::WaitRetrace(1);  // the one it returned in is used up: the next
    EXPECT_EQ(tudo::platform::NowUs(), 3 * 1000000 / 70);
}

// Steps of an animation with nothing between their waits take a frame each;
// a loop that polls the input before each wait keeps its one pass a frame,
// however many polls the pass makes.
TEST(Waits, EachWaitRetraceTakesAFrameWithOrWithoutPollsBetween) {
    struct Case {
        const char* what;
        int polls;  // per pass, before the wait
        uint16_t n;
    } cases[] = {
        {"animation steps", 0, 1},
        {"a key poll then a wait", 1, 10},
        {"a pointer's step and four keys, then a wait", 5, 10},
        {"a wait of 1 after a poll", 1, 1},
    };
    for (const Case& c : cases) {
        GameDir dir;
        tudo::InstallKeyboard();
        tudo::SleepMs(3);
        for (int pass = 1; pass <= 26; ++pass) {
            for (int p = 0; p < c.polls; ++p) tudo::KeyState(tudo::kKeyEsc);
            tudo::WaitRetrace(c.n);
            ASSERT_EQ(tudo::platform::NowUs(), uint64_t(pass) * 1000000 / 70) << c.what << ", pass " << pass;
        }
        tudo::RemoveKeyboard();
    }
}

TEST(Waits, DelayTicksLastsNPlusOneTicksAndEndsAtTheWrap) {
    GameDir dir;
    struct Case {
        uint16_t startTicks, n, endTicks;
    } cases[] = {
        {100, 0, 101},
        {100, 15, 116},
        {65530, 20, 0},  // the count wraps after 6 ticks: the delay ends there
        {65535, 0, 0},
    };
    for (const Case& c : cases) {
        tudo::SleepMs(1);
        tudo::platform::SetTicksForTest(c.startTicks);
        ASSERT_EQ(tudo::BiosTicks(), c.startTicks);
        tudo::DelayTicks(c.n);
        EXPECT_EQ(tudo::BiosTicks(), c.endTicks) << "start " << c.startTicks << " n " << c.n;
    }
    // The clock runs at 18.2065 ticks a second.
    tudo::platform::SetTicksForTest(1000);
    uint64_t t0 = tudo::platform::NowUs();
    tudo::DelayTicks(181);
    double seconds = double(tudo::platform::NowUs() - t0) / 1e6;
    EXPECT_NEAR(seconds, 182 / 18.2065, 0.06);
}

TEST(Screen, SetScreenBlackSetsTheModeOnceAndBlanksEverything) {
    GameDir dir;
    EXPECT_FALSE(tudo::InMode13h());
    EXPECT_EQ(Dac(15).red, 63);  // the default colours before any mode set: white text colour
    tudo::ScreenMemory()[123] = 9;
    tudo::SetScreenBlack();
    EXPECT_TRUE(tudo::InMode13h());
    EXPECT_EQ(tudo::ScreenMemory()[123], 0);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(Dac(i).red + Dac(i).green + Dac(i).blue, 0);
    tudo::RestoreDefaultPalette();
    EXPECT_EQ(Dac(1).blue, 42);
    EXPECT_EQ(Dac(31).red, 63);
}

TEST(PaletteFile, LoadsTheFileIntoTheTargetOnly) {
    GameDir dir;
    dir.Write("paleta.pal", PaletteFile(1536));
    dir.Write("short.pal", PaletteFile(8));
    dir.Write("big.pal", PaletteFile(1538));
    dir.Write("bad.pal", std::string("\xFE\0\0\0\0\2\0ab", 9));
    tudo::SetScreenBlack();
    tudo::LoadPalette("PALETA.PAL");
    EXPECT_EQ(tudo::targetPalette.red[0], 0);
    EXPECT_EQ(tudo::targetPalette.red[1], 1);
    EXPECT_EQ(tudo::targetPalette.green[0], 256 % 64);  // the 257th value
    EXPECT_EQ(tudo::targetPalette.blue[255], 767 % 64);
    EXPECT_EQ(Dac(1).red, 0);  // the colour table itself is untouched

    tudo::targetPalette.red[5] = 50;
    tudo::LoadPalette("short.pal");
    EXPECT_EQ(tudo::targetPalette.red[3], 3);
    EXPECT_EQ(tudo::targetPalette.red[5], 50);  // beyond the 8 bytes: unchanged

    for (const char* bad : {"big.pal", "bad.pal", "missing.pal"}) {
        try {
            tudo::LoadPalette(bad);
            ADD_FAILURE() << bad << " loaded";
        } catch (const tudo::FatalError& e) {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
    }
}

// A colour outside the DAC's 0..63 would make the fades wrap round: the
// palette is refused whole, naming the value, and the one in force stays.
TEST(PaletteFile, RefusesAColourComponentOutsideTheDacRange) {
    GameDir dir;
    tudo::SetScreenBlack();
    struct Case {
        size_t index;
        uint8_t low, high;  // the value, low byte first
        const char* says;
    };
    for (const Case& c : {Case{0, 64, 0, "value 1 is 64"}, Case{300, 0xE1, 0xFF, "value 301 is -31"},
                          Case{767, 0, 1, "value 768 is 256"}}) {
        std::vector<uint8_t> block(1536, 0);
        for (size_t i = 0; i < 768; ++i) block[2 * i] = uint8_t(i % 64);
        block[2 * c.index] = c.low;
        block[2 * c.index + 1] = c.high;
        dir.Write("paleta.pal", MemoryImage(block));
        for (int i = 0; i < 256; ++i) tudo::targetPalette.red[i] = tudo::targetPalette.green[i] = tudo::targetPalette.blue[i] = 7;
        try {
            tudo::LoadPalette("paleta.pal");
            ADD_FAILURE() << c.says << ": loaded";
        } catch (const tudo::FatalError& e) {
            EXPECT_NE(std::string(e.what()).find("paleta.pal"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        EXPECT_EQ(tudo::targetPalette.red[1], 7) << c.says;
        EXPECT_EQ(tudo::targetPalette.blue[255], 7) << c.says;
    }
    // An odd count sets the low byte of its last value only; the high byte
    // it keeps is in range.
    dir.Write("odd.pal", MemoryImage({5, 0, 63}));
    tudo::LoadPalette("odd.pal");
    EXPECT_EQ(tudo::targetPalette.red[0], 5);
    EXPECT_EQ(tudo::targetPalette.red[1], 63);
}
