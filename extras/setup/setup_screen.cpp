#include "extras/setup/setup_screen.h"

#include "extras/setup/previews.h"
#include "extras/setup/setup_texts.h"
#include "menu/menus.h"
#include "menu/messages.h"
#include "menu/screen_boxes.h"
#include "menu/windows.h"
#include "tudo/sound.h"

namespace setup {
namespace {

// The values stand in a panel left of the list, each on its entry's row;
// the choices of a setting open below the title.
constexpr int16_t kPanelX = 100, kTop = 15;
constexpr int16_t kTitleX = 10;
constexpr int16_t kChoiceX = 10, kChoiceY = 32;

// 1 for on, 2 for off: the entry of the on/off menus.
int16_t OnOffEntry(int16_t value) { return value != 0 ? 1 : 2; }

void DrawValues(const menu::GameOptions& options) {
    const SetupTexts& t = TextsFor(options.language);
    menu::TextPanel(4, kPanelX, kTop, t.languages[options.language != 0 ? 2 : 1],
                    t.onOff[OnOffEntry(options.soundEffects)], t.onOff[OnOffEntry(options.music)],
                    t.speeds[options.speed], "", "", "", "", "");
}

void ChooseLanguage(menu::GameOptions& options, const SetupTexts& t) {
    int16_t choice = menu::SmallMenu(2, kChoiceX, kChoiceY, t.languages[1], t.languages[2], "", "", "");
    if (choice != 0) options.language = choice == 2 ? 1 : 0;
}

void ChooseEffects(menu::GameOptions& options, const SetupTexts& t) {
    int16_t choice = menu::SmallMenu(2, kChoiceX, kChoiceY, t.onOff[1], t.onOff[2], "", "", "");
    if (choice == 1) {
        options.soundEffects = 1;
        PlayTestSample();
    } else if (choice == 2) {
        options.soundEffects = 0;
        tudo::SoundEffectsOff();
    }
}

void ChooseMusic(menu::GameOptions& options, const SetupTexts& t) {
    int16_t choice = menu::SmallMenu(2, kChoiceX, kChoiceY, t.onOff[1], t.onOff[2], "", "", "");
    if (choice == 1) {
        options.music = 1;
        DrawValues(options);
        PlayTestMusic();
    } else if (choice == 2) {
        options.music = 0;
    }
}

void ChooseSpeed(menu::GameOptions& options, const SetupTexts& t) {
    int16_t choice = menu::SmallMenu(4, kChoiceX, kChoiceY, t.speeds[0], t.speeds[1], t.speeds[2], t.speeds[3], "");
    if (choice != 0) options.speed = int16_t(choice - 1);
}

}  // namespace

void DrawSetupScreen(const menu::GameOptions& options, const char* const (&lines)[3]) {
    const SetupTexts& t = TextsFor(options.language);
    menu::FillBox(0, 0, 319, 199, 0);
    menu::LabelBox(kTitleX, kTop, t.title);
    DrawValues(options);
    menu::MessageWindow("", lines[0], lines[1], lines[2]);
}

// The list stays on the screen, its entry lit, while that setting's
// choices are open; then the whole screen is drawn again, in the language
// just chosen.
bool ChooseOptions(menu::GameOptions& options) {
    for (;;) {
        const SetupTexts& t = TextsFor(options.language);
        const char* const* e = t.entries;
        int16_t entry = menu::ListMenu(6, e[1], e[2], e[3], e[4], e[5], e[6], "", "", "");
        if (entry == 0 || entry == kCancelEntry) return false;
        if (entry == kSaveEntry) return true;
        menu::MessageWindow("", t.about[entry][0], t.about[entry][1], t.about[entry][2]);
        if (entry == kLanguageEntry) ChooseLanguage(options, t);
        if (entry == kEffectsEntry) ChooseEffects(options, t);
        if (entry == kMusicEntry) ChooseMusic(options, t);
        if (entry == kSpeedEntry) ChooseSpeed(options, t);
        DrawSetupScreen(options, TextsFor(options.language).help);
    }
}

}  // namespace setup
