// options.dat as the set-up program writes it: five number lines, read back
// by the game's own readers as they were written.
#include <gtest/gtest.h>

#include <string>

#include "menu/formats/options.h"
#include "tests/support/game_dir.h"
#include "tests/support/number_lines.h"

namespace {

using testing_support::GameDir;
using testing_support::Numbers;

TEST(OptionsWriter, WritesFiveNumberLinesTheReadersReadBack) {
    GameDir dir;
    dir.Write("options.dat", "left over from before, longer than five short lines\r\n\r\n\r\n\r\n\r\n\r\n");
    const menu::GameOptions cases[] = {{0, 1, 1, 0, 0}, {1, 0, 0, 3, -5}, {2, -1, 32767, 1, -32768}};
    for (const menu::GameOptions& o : cases) {
        menu::WriteOptions(o);
        EXPECT_EQ(dir.Read("options.dat"), Numbers({o.language, o.soundEffects, o.music, o.speed, o.spare}));
        menu::GameOptions back = menu::ReadGameOptions();
        EXPECT_EQ(back.language, o.language);
        EXPECT_EQ(back.soundEffects, o.soundEffects);
        EXPECT_EQ(back.music, o.music);
        EXPECT_EQ(back.speed, o.speed);
        EXPECT_EQ(back.spare, o.spare);
        EXPECT_EQ(menu::ReadLanguage(), o.language);
        EXPECT_EQ(menu::ReadSpeed(), o.speed);
    }
}

}  // namespace
