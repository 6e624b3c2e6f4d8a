// The widgets' own mouse pointer: a 16x12 picture swapped in and out of the
// screen at every poll, shown only once the mouse has moved in three polls.
// The battle's menus use the same pointer but draw it at every pass.
#pragma once
#include <cstdint>

#include "tudo/picture.h"

namespace menu {

struct MouseCursor {
    tudo::Picture picture{tudo::Picture::WordsFor(16, 12)};
    tudo::Picture under{tudo::Picture::WordsFor(16, 12)};      // the screen below the pointer
    tudo::Picture composite{tudo::Picture::WordsFor(16, 12)};  // that screen with the pointer on it
    int16_t x = 0, y = 0;
    int16_t moveCount = 0;  // visible while 3
    bool drawn = false;     // the battle's pointer is on the screen
};

extern MouseCursor cursor;

// Loads "gif\mouse.p1" and puts the pointer, hidden, at (0, 0).
void LoadCursor();
// Remembers the screen under the pointer's position.
void CaptureUnder();
// Gives the screen under the pointer back.
void PutUnder();
// Hides the pointer until the mouse has moved in three polls again; the
// arrow keys do this.
void HideCursorUntilMoved();
// One poll's pointer work: takes the pointer off, reads the mouse and puts
// the pointer back at its new position.
void CursorStep();

// The battle's pointer. A menu takes it off before it draws anything, so
// that what it puts back is never older than the screen below it.
void TakePointerOff();
// One pass of a battle menu: off at the old place, the mouse read, the
// screen under the new place kept and the pointer drawn there, moved or not.
void DrawnPointerStep();

}  // namespace menu
