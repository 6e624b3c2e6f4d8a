#include "roam/leaving.h"

#include "menu/formats/state_files.h"
#include "roam/roam_state.h"
#include "tudo/journal.h"
#include "tudo/keyboard.h"
#include "tudo/music.h"
#include "tudo/video.h"

namespace roam {

void SaveAndLeave() {
    tudo::BeginChange();
    state.mainState.posX = state.prevX;
    state.mainState.posY = state.prevY;
    menu::WriteMainState(state.mainState);
    if (state.exitReason == kLeaveForBattle) tudo::FadeToWhite();
    FadeOutAndEnd();
}

void FadeOutAndEnd() {
    // What the way out wrote, the mode word with it, lands at once.
    tudo::CommitChange();
    tudo::FadeToBlack();
    tudo::StopMusic();
    tudo::RemoveKeyboard();
    tudo::ClearScreen();
    tudo::RestoreDefaultPalette();
    throw ProgramEnd{};
}

}  // namespace roam
