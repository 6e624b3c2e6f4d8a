#include "launcher/title_menu.h"

#include <string>
#include <vector>

#include "launcher/child_failure.h"
#include "launcher/dispatch.h"
#include "launcher/launcher_state.h"
#include "launcher/new_game.h"
#include "launcher/title.h"
#include "menu/formats/options.h"
#include "menu/menus.h"
#include "menu/messages.h"
#include "menu/formats/slot_archive.h"
#include "menu/save_slots.h"
#include "menu/windows.h"
#include "tudo/files.h"
#include "tudo/music.h"
#include "tudo/programs.h"
#include "tudo/video.h"

namespace launcher {

namespace {

// How a menu choice leaves the title loop.
enum class After {
    TitleLoop,      // the same loop again, showing the picture before
    TitleSequence,  // the music and animations from their start
    End,            // the player left the menu: the program ends
};

bool Portuguese() { return menu::ReadLanguage() != 0; }

void LoadingBox() { menu::LabelBox(100, 100, Portuguese() ? "Lendo..." : "Loading..."); }

// Back from a game: a "quit" gives the next title a fresh start, a program
// that failed is reported before the title comes back.
After AfterGame(const DispatchResult& result) {
    if (result.end == DispatchEnd::Quit) state.title = TitleState{};
    if (result.Failed()) ReportChildFailure(result);
    return After::TitleSequence;
}

After Cancelled() {
    tudo::DeleteMatching("current\\*.*");
    tudo::FadeToBlack();
    tudo::ClearScreen();
    tudo::RestoreDefaultPalette();
    return After::End;
}

After Continue() {
    tudo::Trace("title slots");
    int16_t slot = menu::ChooseSaveSlot();
    if (slot == 0) return After::TitleLoop;
    LoadingBox();
    // An empty slot loads nothing and the title comes back; a slot that
    // holds a save and cannot be loaded is told.
    const std::vector<std::string> load{state.childPrograms.save, "L" + std::to_string(slot)};
    DispatchResult failure;
    if (!tudo::FileExists(menu::SlotArchiveFile(slot)))
        tudo::RunProgram(load);
    else if (!RunForTitle(load, "save program", failure))
        return AfterGame(failure);
    tudo::ClearScreen();
    return AfterGame(DispatchLoop());
}

After Start() {
    LoadingBox();
    return AfterGame(StartNewGame());
}

After Erase() {
    int16_t slot = menu::ChooseSaveSlot();
    if (slot == 0) return After::TitleLoop;
    menu::OpenMessageWindow();
    if (Portuguese())
        menu::MessageWindow("", " Voc^e tem certeza que quer apagar", "este jogo?", "");
    else
        menu::MessageWindow("", " Are you sure you want to erase", "this game?", "");
    if (menu::AskYesNo() != 1) return After::TitleLoop;
    menu::LabelBox(100, 100, Portuguese() ? "Apagando..." : "Erasing...");
    // Every file of the slot, whatever its extension; a slot with no files
    // is left as it is.
    tudo::DeleteMatching("savegame\\" + std::to_string(slot) + ".*");
    tudo::ClearScreen();
    return After::TitleSequence;
}

After VsBattle() {
    int16_t message = 5;
    menu::ShowMessage(message);
    return After::TitleLoop;
}

After Setup() {
    DispatchResult failure;
    if (!RunForTitle({state.childPrograms.setup}, "setup program", failure)) return AfterGame(failure);
    return After::TitleSequence;
}

After Act(int16_t choice) {
    switch (choice) {
        case 1: return Continue();
        case 2: return Start();
        case 3: return Erase();
        case 4: return VsBattle();
        case 5: return Setup();
        default: return Cancelled();
    }
}

}  // namespace

void RunTitle() {
    for (;;) {
        TitleSequence();
        for (;;) {
            int16_t choice = TitleLoop();
            if (choice == kTitleAgain) break;
            tudo::StopMusic();
            After next = Act(choice);
            if (next == After::End) return;
            if (next == After::TitleSequence) break;
            // The loop shows the picture it showed before the menu.
            --state.title.titlePicIndex;
        }
    }
}

}  // namespace launcher
