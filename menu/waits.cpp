/*
 * Polls the keyboard and the mouse in loops that keep the music going, unless the launcher's flag
 * is set. WaitConfirm brackets its polling with installing and removing the keyboard, and ends
 * through WaitRelease so that one press cannot answer two waits.
 */
#include "menu/waits.h"

#include "menu/widget_state.h"
#include "tudo/keyboard.h"
#include "tudo/music.h"
#include "tudo/sound.h"
#include "tudo/video.h"

namespace menu {

namespace {

bool ConfirmKeyHeld() {
    return tudo::KeyState(tudo::kKeyDel) || tudo::KeyState(tudo::kKeyEnter) || tudo::KeyState(tudo::kKeyEsc);
}

}  // namespace

int16_t MouseButtons() {
    int16_t x = 0, y = 0, buttons = 0;
    tudo::MouseRead(x, y, buttons);
    return buttons;
}

int16_t AnyConfirm() { return ConfirmKeyHeld() || MouseButtons() != 0 ? -1 : 0; }

void WaitConfirm() {
    tudo::InstallKeyboard();
    for (;;) {
        if (!state.launcherWidgets) tudo::MusicKeepAlive();
        if (AnyConfirm()) break;
    }
    if (!state.launcherWidgets) tudo::DelayTicks(1);
    WaitRelease();
    tudo::RemoveKeyboard();
}

void WaitRelease() {
    for (;;) {
        if (!state.launcherWidgets) tudo::MusicKeepAlive();
        bool buttonHeld = MouseButtons() != 0;
        if (!buttonHeld && !ConfirmKeyHeld()) return;
    }
}

// Tests only after the first pause, so even with no arrow held it lasts one WaitRetrace(10).
void WaitNoArrow() {
    do {
        tudo::MusicKeepAlive();
        tudo::WaitRetrace(10);
    } while (tudo::ArrowDirection() != 0);
}

void Beep() { tudo::PlaySample("voc\\beep.voc", 11000); }

}  // namespace menu
