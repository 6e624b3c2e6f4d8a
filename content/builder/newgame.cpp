// savegame\0.sav, the slot a new game starts from, packed from the state
// files under content/newgame by the save utility's own archive code.
#include "content/builder/makers.h"

namespace mkgame {

// Skipped until the save utility's archive code exists: without it there is
// no starting slot to pack.
void MakeNewGame(const BuildPaths&) {}

}  // namespace mkgame
