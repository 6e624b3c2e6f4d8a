#include "launcher/title.h"

#include "launcher/launcher_state.h"

#include <string>

#include "menu/formats/field_reader.h"
#include "menu/formats/options.h"
#include "menu/menus.h"
#include "menu/sound_options.h"
#include "menu/text.h"
#include "menu/waits.h"
#include "tudo/programs.h"
#include "tudo/files.h"
#include "tudo/flc.h"
#include "tudo/gif.h"
#include "tudo/keyboard.h"
#include "tudo/music.h"
#include "tudo/sound.h"
#include "tudo/video.h"

namespace launcher {

namespace {

constexpr const char* kTitlePictures[] = {"gif\\titulo.gif", "gif\\titulo1.gif", "gif\\titulo2.gif",
                                          "gif\\titulo3.gif", "gif\\titulo4.gif"};

// Pictures 0..4 in turn from a fresh start; past the last one the title
// shows the first picture and goes on from the fourth, so the order settles
// on titulo, titulo3, titulo4.
void ShowTitlePicture() {
    if (state.title.titlePicIndex >= 0 && state.title.titlePicIndex <= 4) {
        tudo::ShowGif(kTitlePictures[state.title.titlePicIndex]);
    } else {
        tudo::ShowGif(kTitlePictures[0]);
        state.title.titlePicIndex = 2;
    }
    if (state.title.titlePicIndex > 4)
        state.title.titlePicIndex = 0;
    else
        ++state.title.titlePicIndex;
}

}  // namespace

void TitleSequence() {
    tudo::FadeToBlack();
    tudo::ClearScreen();
    tudo::RestoreDefaultPalette();
    tudo::LoadMusic("midi\\mvintro.mid");
    tudo::SetMusicLength(650);
    tudo::DrainTypedKeys();
    tudo::DeleteMatching("current\\*.*");
    tudo::SetMode13h();
    tudo::InitSound();
    tudo::MouseReset();
    tudo::MouseSetRange(1, 302, 1, 185);
    menu::ApplySoundOptions();
    tudo::StartMusic();

    tudo::FadeToBlack();
    tudo::ClearScreen();
    tudo::FadeIn();
    tudo::PlayFlc("ani\\espada.flc", 1);
    tudo::PlayFlc("ani\\titulo.flc", 1);
    tudo::PlaySample("voc\\hahaha.voc", 11000);

    tudo::FadeToWhite();
    tudo::FadeToBlack();
    tudo::ClearScreen();
    tudo::DelayTicks(20);
}

int16_t TitleLoop() {
    ShowTitlePicture();
    tudo::InstallKeyboard();
    tudo::Trace("title wait");
    for (;;) {
        ++state.title.titleIdle;
        tudo::DelayTicks(1);
        // The count goes on over every visit and is not reset by a key: a
        // player who leaves the title alone long enough gets the story.
        if (state.title.titleIdle > 200) {
            state.title.titleIdle = 0;
            IntroText();
            tudo::RemoveKeyboard();
            return kTitleAgain;
        }
        tudo::MusicKeepAlive();
        if (menu::AnyConfirm()) break;
    }
    tudo::RemoveKeyboard();
    tudo::Trace("title menu");
    if (menu::ReadLanguage() != 0)
        return menu::SmallMenu(5, 120, 120, "Continua", "Inicia", "Apaga", "Batalha vs", "Setup");
    return menu::SmallMenu(5, 120, 120, "Continue", "Start", "Erase", "Vs Battle", "Setup");
}

void IntroText() {
    tudo::MusicKeepAlive();
    bool portuguese = menu::ReadLanguage() != 0;
    menu::FieldReader in = menu::OpenFieldFile("data\\introtxt.dat");
    // Fields 1..15 are the Portuguese pages, 16..30 the English ones.
    if (!portuguese)
        for (int field = 1; field <= 15; ++field) menu::ReadTextField(in);
    for (int page = 1; page <= 3; ++page) {
        tudo::ShowGif("gif\\lintro.gif");
        for (int16_t n = 1; n <= 5; ++n) {
            std::string line = menu::ReadTextField(in);
            menu::DrawText(27, int16_t(15 * n - 12), 1, 3, 2, 1, line, menu::kMenuFont);
            if (menu::AnyConfirm()) return;
            tudo::MusicKeepAlive();
            tudo::DelayTicks(60);
        }
    }
}

}  // namespace launcher
