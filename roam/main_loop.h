// The exploration program's start, its main loop and the ways it ends.
#pragma once
#include <cstdint>

namespace roam {

// Thrown to end the program once everything is written and the screen,
// music and keyboard are put back; the program's main catches it.
struct ProgramEnd {};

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

// Saves the party on the cell of the start of the turn and ends.
[[noreturn]] void SaveAndLeave();
// Fades out, stops the music, removes the keyboard handler, clears the
// screen and ends the program.
[[noreturn]] void FadeOutAndEnd();

}  // namespace roam
