// Keys of the input script reach the program as the keyboard would send
// them: the scan code with the character a US keyboard types for it, in
// the script's order, once machine time passes them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/game_dir.h"
#include "tudo/keyboard.h"
#include "tudo/video.h"

namespace {

TEST(ScriptKeys, TypeTheCharactersOfTheirScanCodes) {
    testing_support::GameDir dir;
    struct Key {
        int code;
        uint8_t character;
    } keys[] = {{30, 'a'}, {16, 'q'}, {2, '1'}, {11, '0'}, {28, '\r'}, {57, ' '}, {14, '\b'},
                {1, 0x1B}, {43, '\\'}, {53, '/'}, {59, 0}, {72, 0}};
    std::string script;
    for (const Key& k : keys)  // all at one time: the order of the lines holds
        script += "100 key " + std::to_string(k.code) + " down\n100 key " + std::to_string(k.code) + " up\n";
    dir.Write("script.txt", script + "5000 stop\n");
    setenv("MORVANE_SCRIPT", "script.txt", 1);
    tudo::DrainTypedKeys();
    EXPECT_FALSE(tudo::KeyPressed());  // nothing before its time
    tudo::SleepMs(200);
    for (const Key& k : keys) EXPECT_EQ(tudo::ReadTypedKey(), uint16_t(k.code << 8 | k.character)) << k.code;
    EXPECT_EQ(tudo::ReadTypedKey(), 0);
    unsetenv("MORVANE_SCRIPT");
}

}  // namespace
