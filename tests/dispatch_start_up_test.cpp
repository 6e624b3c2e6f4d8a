// The launcher's screen set-up: it leaves mode 13h with a clear screen and
// the colours a fresh mode-13h screen has, not a black colour table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "launcher/start_up.h"
#include "tests/support/game_dir.h"
#include "tests/support/number_lines.h"
#include "tudo/platform/default_palette.h"
#include "tudo/video.h"

namespace {

TEST(StartUp, SetsUpMode13hWithTheDefaultColours) {
    testing_support::GameDir dir;
    dir.Write("options.dat", testing_support::Numbers({0, 0, 0, 2, 0}));
    ASSERT_FALSE(tudo::InMode13h());
    // Whatever the text screen left in the table must not survive.
    for (int i = 0; i < 256; ++i) tudo::WriteDacEntry(i, {int16_t(i % 64), 7, 7});

    launcher::SetUpScreen();

    EXPECT_TRUE(tudo::InMode13h());
    const uint8_t* screen = tudo::ScreenMemory();
    for (int i = 0; i < tudo::kScreenWidth * tudo::kScreenHeight; ++i) ASSERT_EQ(screen[i], 0) << "pixel " << i;
    uint8_t expected[768];
    tudo::platform::DefaultPalette(expected);
    for (int i = 0; i < 256; ++i) {
        tudo::PaletteEntry e;
        tudo::ReadDacEntry(i, e);
        ASSERT_EQ(e.red, expected[3 * i]) << "colour " << i;
        ASSERT_EQ(e.green, expected[3 * i + 1]) << "colour " << i;
        ASSERT_EQ(e.blue, expected[3 * i + 2]) << "colour " << i;
    }
    // The default table is the text colours and more, not black.
    tudo::PaletteEntry white;
    tudo::ReadDacEntry(15, white);
    EXPECT_EQ(white.red + white.green + white.blue, 3 * 63);
}

}  // namespace
