#include "roam/leaving.h"

#include "menu/formats/state_files.h"
#include "roam/roam_state.h"
#include "tudo/keyboard.h"
#include "tudo/music.h"
#include "tudo/video.h"

namespace roam {

void SaveAndLeave() {
    state.mainState.posX = state.prevX;
    state.mainState.posY = state.prevY;
    menu::WriteMainState(state.mainState);
    if (state.exitReason == kLeaveForBattle) tudo::FadeToWhite();
    FadeOutAndEnd();
}

void FadeOutAndEnd() {
    tudo::FadeToBlack();
    tudo::StopMusic();
    tudo::RemoveKeyboard();
    tudo::ClearScreen();
    tudo::RestoreDefaultPalette();
    throw ProgramEnd{};
}

}  // namespace roam
