// options.dat: read afresh at every use, no defaults.
#include <gtest/gtest.h>

#include <string>

#include "menu/formats/options.h"
#include "menu/sound_options.h"
#include "tests/support/game_dir.h"
#include "tudo/fatal.h"
#include "tudo/music.h"
#include "tudo/sound.h"

namespace {

using testing_support::GameDir;

// Language is the first number and speed the fourth. Commas separate numbers as line ends do, so
// "0,1,1,1,0" gives language 0 and speed 1.
TEST(Options, LanguageIsPortugueseForAnyNonZeroValue) {
    GameDir dir;
    struct Case {
        const char* bytes;
        bool portuguese;
        int16_t speed;
    } cases[] = {{" 1 \r\n 1 \r\n 1 \r\n 3 \r\n 0 \r\n", true, 3},
                 {" 2 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n", true, 0},
                 {" 0 \r\n 0 \r\n 0 \r\n 2 \r\n 9 \r\n", false, 2},
                 {"0,1,1,1,0\r\n", false, 1}};
    for (const Case& c : cases) {
        dir.Write("options.dat", c.bytes);
        // Compared as zero or not, because the second row's language is 2 rather than 1.
        EXPECT_EQ(menu::ReadLanguage() != 0, c.portuguese) << c.bytes;
        EXPECT_EQ(menu::ReadSpeed(), c.speed) << c.bytes;
    }
}

// The second number governs sound and the third music: zero clears the flag, and any other value,
// such as 5, leaves it as it was.
TEST(Options, ApplySoundOptionsOnlySwitchesOff) {
    GameDir dir;
    struct Case {
        const char* bytes;
        bool soundOn, musicOn;
    } cases[] = {{" 1 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n", false, true},
                 {" 1 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n", true, false},
                 {" 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n", false, false},
                 {" 1 \r\n 5 \r\n 5 \r\n 0 \r\n 0 \r\n", true, true}};
    for (const Case& c : cases) {
        dir.Write("options.dat", c.bytes);
        // As after the card was found and a song was loaded.
        tudo::soundOn = -1;
        // Both flags are globals that the previous row may have cleared, so they are set again for
        // each row.
        tudo::musicOn = -1;
        menu::ApplySoundOptions();
        EXPECT_EQ(tudo::soundOn != 0, c.soundOn) << c.bytes;
        EXPECT_EQ(tudo::musicOn != 0, c.musicOn) << c.bytes;
    }
    // Switched off, it is never switched on again by the options.
    dir.Write("options.dat", " 1 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n");
    // The last row left both flags on, so they must be cleared by hand here.
    tudo::soundOn = 0;
    tudo::musicOn = 0;
    menu::ApplySoundOptions();
    EXPECT_EQ(tudo::soundOn, 0);
    EXPECT_EQ(tudo::musicOn, 0);
}

TEST(Options, AMissingOrShortFileIsFatal) {
    GameDir dir;
    EXPECT_THROW(menu::ReadLanguage(), tudo::FatalError);
    // Caught by hand rather than with EXPECT_THROW, since the message must name the file.
    try {
        menu::ApplySoundOptions();
        ADD_FAILURE() << "no fatal error";
    } catch (const tudo::FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("options.dat"), std::string::npos) << e.what();
    }
    // Each reader needs only its own lines.
    dir.Write("options.dat", " 1 \r\n 1 \r\n 1 \r\n");
    EXPECT_EQ(menu::ReadLanguage(), 1);
    // Speed is the fourth number, and the file has three.
    EXPECT_THROW(menu::ReadSpeed(), tudo::FatalError);
    dir.Write("options.dat", " 1 \r\n 1 \r\n 1 \r\n 2 \r\n");
    EXPECT_EQ(menu::ReadSpeed(), 2);
    // Four numbers are still too few here, although sound and music are the second and third.
    EXPECT_THROW(menu::ApplySoundOptions(), tudo::FatalError);
}

}  // namespace
