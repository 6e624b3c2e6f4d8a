/*
 * Draws three-line messages at the bottom of the screen. ShowMessage saves the area, lets the
 * window grow, then draws each record of the chain with MessageWindow and waits for the player.
 * Only ShowMessage puts the screen back; after a direct call of MessageWindow the window stays.
 */
#include "menu/messages.h"

#include "menu/formats/message_catalogue.h"
#include "menu/text.h"
#include "menu/waits.h"
#include "menu/windows.h"
#include "tudo/picture.h"
#include "tudo/sound.h"
#include "tudo/video.h"

namespace menu {

namespace {

void DrawMessageLine(int16_t x, int16_t y, const std::string& text) { DrawText(x, y, 0, 2, 1, 31, text, kMessageFont); }

}  // namespace

void MessageWindow(const std::string& portrait, const std::string& line1, const std::string& line2,
                   const std::string& line3) {
    if (!portrait.empty()) {
        tudo::Picture picture(tudo::Picture::WordsFor(56, 46));
        tudo::LoadImage("gif\\" + portrait + ".ros", picture);
        // The frame leaves a border around the 56x46 picture, which covers 14..69 across and
        // 99..144 down.
        DrawFrame(12, 97, 71, 146);
        tudo::PutPicture(14, 99, picture);
    }
    DrawFrame(3, 150, 316, 197);
    DrawMessageLine(0, 154, line1);
    DrawMessageLine(8, 168, line2);
    DrawMessageLine(8, 182, line3);
    tudo::WaitRetrace(10);
}

void OpenMessageWindow() {
    // Grows from 158..161 to 8..311; MessageWindow then draws the full width of 3..316.
    for (int16_t a = 155; a >= 5; a -= 6) {
        DrawFrame(a + 3, 150, 316 - a, 197);
        tudo::WaitRetrace(1);
    }
}

void ShowMessage(int16_t& number) {
    // 103 rows from 97 down to 199 take in both the portrait frame and the window.
    tudo::Picture saved(tudo::Picture::WordsFor(320, 103));
    tudo::CapturePicture(0, 97, 319, 199, saved);
    OpenMessageWindow();
    for (;;) {
        MessageRecord record = ReadMessageRecord(number);
        tudo::PlaySample("voc\\click.voc", 11000);
        MessageWindow(record.portrait, record.line1, record.line2, record.line3);
        WaitRelease();
        WaitConfirm();
        if (!ChainsToNext(record)) break;
        // Reached only when another message follows, which is why `number` stays on the last one
        // shown.
        ++number;
    }
    tudo::PutPicture(0, 97, saved);
}

}  // namespace menu
