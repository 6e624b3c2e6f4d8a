#include "roam/leaving.h"

#include "menu/formats/state_files.h"
#include "roam/roam_state.h"
#include "tudo/keyboard.h"
#include "tudo/music.h"
#include "tudo/video.h"

namespace roam {

void SaveAndLeave() {
    mainState.posX = prevX;
    mainState.posY = prevY;
    menu::WriteMainState(mainState);
    if (exitReason == kLeaveForBattle) tudo::FadeToWhite();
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
