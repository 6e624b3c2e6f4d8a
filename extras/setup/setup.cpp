// setup: the player's settings (language, sound effects, music, speed) on a
// screen of the game's own widgets; Save writes options.dat whole, Cancel
// leaves it as it was.
#include <cstdio>

#include "extras/setup/setup_screen.h"
#include "extras/setup/setup_texts.h"
#include "menu/formats/options.h"
#include "tudo/fatal.h"
#include "tudo/files.h"
#include "tudo/keyboard.h"
#include "tudo/music.h"
#include "tudo/programs.h"
#include "tudo/sound.h"
#include "tudo/video.h"

namespace {

// A fresh copy of the game's settings, as the game data ships them: speed 0
// is the pace at which a new player can stop where they want (about 5 cells
// a second with an arrow held; speed 2 crosses about 18).
constexpr menu::GameOptions kFreshOptions = {0, 1, 1, 0, 0};

// This is the program that puts a broken options.dat right, so instead of
// refusing it, it starts from the fresh settings and says so; nothing is
// written unless the player saves.
menu::GameOptions StartingOptions() {
    if (!tudo::FileExists(menu::kOptionsFile)) return kFreshOptions;
    menu::GameOptions options;
    try {
        options = menu::ReadGameOptions();
    } catch (const tudo::FatalError& e) {
        std::fprintf(stderr, "setup: %s; starting from the usual settings\n", e.what());
        return kFreshOptions;
    }
    if (options.speed < 0 || options.speed > 3) {
        std::fprintf(stderr, "setup: %s: speed %d is not 0..3; starting from speed %d\n", menu::kOptionsFile,
                     options.speed, kFreshOptions.speed);
        options.speed = kFreshOptions.speed;
    }
    // The game only asks whether these are 0.
    options.language = options.language != 0 ? 1 : 0;
    options.soundEffects = options.soundEffects != 0 ? 1 : 0;
    options.music = options.music != 0 ? 1 : 0;
    return options;
}

int SetupMain(int, char**) {
    menu::GameOptions options = StartingOptions();
    tudo::InitSound();
    if (options.soundEffects == 0) tudo::SoundEffectsOff();

    tudo::SetScreenBlack();
    tudo::LoadPalette("paleta.pal");
    tudo::MouseReset();
    setup::DrawSetupScreen(options, setup::TextsFor(options.language).help);
    tudo::FadeIn();

    if (setup::ChooseOptions(options)) menu::WriteOptions(options);

    tudo::FadeToBlack();
    tudo::StopMusic();
    tudo::RemoveKeyboard();
    tudo::ClearScreen();
    tudo::RestoreDefaultPalette();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tudo::RunGameProgram("setup", argc, argv, SetupMain); }
