// Every text of the set-up screen, in the language the player has chosen
// on it (not yet the one in options.dat, which only changes on Save).
#pragma once
#include <cstdint>

namespace setup {

// The list's entries: the four settings, then the two ways out.
constexpr int16_t kLanguageEntry = 1, kEffectsEntry = 2, kMusicEntry = 3, kSpeedEntry = 4, kSaveEntry = 5,
                  kCancelEntry = 6;

struct SetupTexts {
    const char* title;
    const char* entries[7];     // 1..6, as numbered above
    const char* languages[3];   // 1 English, 2 Portuguese
    const char* onOff[3];       // 1 on, 2 off
    const char* speeds[4];      // speeds 0..3
    const char* help[3];        // the message window while the list is open
    const char* about[5][3];    // the message window while setting 1..4 is chosen
};

// English for 0, Portuguese for any other value, as the game tells them apart.
const SetupTexts& TextsFor(int16_t language);

}  // namespace setup
