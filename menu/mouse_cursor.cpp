/*
 * Moves a mouse pointer by keeping the screen below it and putting that back later. All functions
 * share `cursor`, and its `under` picture belongs to the position x, y, so it has to be put back
 * before the mouse is read into them.
 */
#include "menu/mouse_cursor.h"

#include "tudo/keyboard.h"

namespace menu {

MouseCursor cursor;

void LoadCursor() {
    tudo::LoadImage("gif\\mouse.p1", cursor.picture);
    cursor.moveCount = 0;
    cursor.x = 0;
    cursor.y = 0;
    cursor.drawn = false;
}

// Both corners are inclusive: +15 and +11 make 16x12.
void CaptureUnder() { tudo::CapturePicture(cursor.x, cursor.y, cursor.x + 15, cursor.y + 11, cursor.under); }

void PutUnder() { tudo::PutPicture(cursor.x, cursor.y, cursor.under); }

void HideCursorUntilMoved() {
    cursor.moveCount = 0;
    PutUnder();
}

namespace {

// Keeps the screen under the pointer's new place and makes the composite.
void ReadAndCapture() {
    int16_t buttons = 0;
    tudo::MouseRead(cursor.x, cursor.y, buttons);
    CaptureUnder();
    // The pointer is laid over a copy, so `under` stays without it.
    cursor.composite = cursor.under;
    tudo::MaskedPut(0, 0, cursor.picture, cursor.composite);
}

}  // namespace

void CursorStep() {
    int16_t oldX = cursor.x, oldY = cursor.y;
    if (cursor.moveCount == 3) PutUnder();
    ReadAndCapture();
    if (cursor.moveCount == 3) tudo::PutPicture(cursor.x, cursor.y, cursor.composite);
    // Counted after drawing: the third poll with a movement sets 3, and the pointer appears in the
    // next poll.
    if ((cursor.x != oldX || cursor.y != oldY) && cursor.moveCount < 3) ++cursor.moveCount;
}

void TakePointerOff() {
    // The flag makes a second call in a row do nothing, so an old `under` is not put over newer
    // drawing.
    if (cursor.drawn) PutUnder();
    cursor.drawn = false;
}

void DrawnPointerStep() {
    TakePointerOff();
    ReadAndCapture();
    tudo::PutPicture(cursor.x, cursor.y, cursor.composite);
    cursor.drawn = true;
}

}  // namespace menu
