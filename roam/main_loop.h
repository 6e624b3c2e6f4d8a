// The exploration program's start and its main loop, which ends the program
// by throwing ProgramEnd.
#pragma once
#include <cstdint>

#include "roam/leaving.h"

namespace roam {

// Everything after the check for a game: the handlers, the state files and
// the first map.
void ProgramStart();
// Loads mainState.mapName and shows it, the party gathered on its cell.
void MapStart();
// One turn of the main loop.
void MainLoopTurn();

// The pointer for this turn: idle count, mode by zone, hidden when idle.
void UpdatePointer();

// Acts on the cell the leader faces.
void Interact();
void OpenFieldMenu();

}  // namespace roam
