#include "fight/battle.h"

#include "tudo/journal.h"
#include "tudo/music.h"
#include "tudo/video.h"

namespace fight {

BattleState state;

int16_t SpeciesSlotAt(int16_t position) { return position % 2 == 1 ? 1 : 2; }

void CommonExit() {
    // Everything the battle wrote lands at once, the mode word with it.
    tudo::CommitChange();
    tudo::FadeToBlack();
    tudo::StopMusic();
    tudo::ClearScreen();
    tudo::RestoreDefaultPalette();
    throw ProgramEnd{};
}

}  // namespace fight
