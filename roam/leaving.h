// The ways the exploration program ends: saving the party where the turn
// began, or fading out once everything is written.
#pragma once

namespace roam {

// Thrown to end the program once everything is written and the screen,
// music and keyboard are put back; the program's main catches it.
struct ProgramEnd {};

// Saves the party on the cell of the start of the turn and ends. Every way
// out opens a change (tudo/journal.h) before its first write, so that the
// mode word, main.dat and the party files land together;
// FadeOutAndEnd puts it in place.
[[noreturn]] void SaveAndLeave();
// Fades out, stops the music, removes the keyboard handler, clears the
// screen and ends the program.
[[noreturn]] void FadeOutAndEnd();

}  // namespace roam
