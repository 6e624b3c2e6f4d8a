// The player's settings in "options.dat", read afresh at every use: the
// set-up program may have changed them since the last program started.
#pragma once
#include <cstdint>

namespace menu {

constexpr const char* kOptionsFile = "options.dat";

struct GameOptions {
    int16_t language = 0;      // non-zero: Portuguese, the ".dat" catalogues
    int16_t soundEffects = 0;  // 0: off
    int16_t music = 0;         // 0: off
    int16_t speed = 0;         // 0..3
    int16_t spare = 0;         // read and ignored
};

GameOptions ReadGameOptions();
int16_t ReadLanguage();
int16_t ReadSpeed();
// Replaces "options.dat" whole with the five lines, one number each; a
// failed write leaves the old file as it was.
void WriteOptions(const GameOptions& options);

}  // namespace menu
