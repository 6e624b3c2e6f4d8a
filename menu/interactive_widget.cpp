/*
 * Runs a menu-like widget from its growing frame to the player's answer. RunInteractiveWidget asks
 * the small helpers for the frame, entry positions and click areas of the widget's kind, so a new
 * kind needs a case in each of them. It then polls keys and mouse in one loop, and redraws the
 * entries only when the highlight changes. The pointer works through the shared `cursor`, which
 * has to be taken off the screen before entries are drawn over it. Each way out removes the
 * keyboard handler.
 */
#include "menu/interactive_widget.h"

#include <algorithm>

#include "menu/mouse_cursor.h"
#include "menu/waits.h"
#include "menu/widget_state.h"
#include "menu/windows.h"
#include "tudo/keyboard.h"
#include "tudo/music.h"
#include "tudo/video.h"

namespace menu {

namespace {

struct Rect {
    int16_t x1, y1, x2, y2;
};

// Both starts are multiples of 4, so the growth loop, stepping by 4, ends exactly on 0. The yes/no
// box is only 36 pixels wide and starts 12 in, at 292..304; starting 32 in would cross its sides.
int16_t GrowthStart(const InteractiveWidget& w) { return w.kind == WidgetKind::YesNo ? 12 : 32; }

// The frame k pixels in from each side of the final one; k = 0 is the final
// frame.
Rect FrameAt(const InteractiveWidget& w, int16_t k) {
    // Only the left and right sides depend on k; the height is final from the first step. A small
    // menu of 3 entries at y = 15 has its bottom at 50.
    switch (w.kind) {
        case WidgetKind::SmallMenu:
            return {int16_t(w.x + k), w.y, int16_t(w.x + 68 - k), int16_t(w.y + 10 * w.count + 5)};
        case WidgetKind::ListMenu:
            return {int16_t(200 + k), 15, int16_t(298 - k), int16_t(20 + 10 * w.count)};
        case WidgetKind::YesNo:
            return {int16_t(280 + k), 123, int16_t(316 - k), 148};
        case WidgetKind::SlotChooser:
            return {int16_t(120 + k), 15, int16_t(298 - k), 110};
    }
    return {};
}

void EntryPosition(const InteractiveWidget& w, int16_t i, int16_t& x, int16_t& y) {
    switch (w.kind) {
        case WidgetKind::SmallMenu: x = w.x + 3, y = w.y + 3 + 10 * (i - 1); break;
        case WidgetKind::ListMenu: x = 203, y = 18 + 10 * (i - 1); break;
        case WidgetKind::YesNo: x = 285, y = 126 + 10 * (i - 1); break;
        case WidgetKind::SlotChooser: x = 123, y = 18 + 10 * (i - 1); break;
    }
}

// The two lists draw nine rows whatever `count` is, so their entries beyond it have to be empty to
// stay invisible.
int16_t EntriesDrawn(const InteractiveWidget& w) {
    switch (w.kind) {
        case WidgetKind::SmallMenu: return w.count;
        case WidgetKind::YesNo: return 2;
        default: return 9;
    }
}

void DrawEntries(InteractiveWidget& w) {
    // This is what stops the highlight at both ends: the arrow keys step without a test, and 0
    // becomes 1 here. `count` must be at least 1, as clamp needs ordered bounds.
    w.highlighted = std::clamp<int16_t>(w.highlighted, 1, w.count);
    for (int16_t i = 1; i <= EntriesDrawn(w); ++i) {
        int16_t x = 0, y = 0;
        EntryPosition(w, i, x, y);
        DrawEntry(x, y, w.entries[i], i == w.highlighted);
    }
}

// The lists test only the column, so a click at any height right of their limit counts.
bool InClickArea(const InteractiveWidget& w, int16_t cx, int16_t cy) {
    switch (w.kind) {
        case WidgetKind::SmallMenu:
            return w.y < cy && cy < w.y + 10 * w.count && w.x - 10 < cx && cx < w.x + 55;
        case WidgetKind::ListMenu: return cx > 190;
        case WidgetKind::YesNo: return 123 < cy && cy < 143 && cx > 270;
        case WidgetKind::SlotChooser: return cx > 110;
    }
    return false;
}

// The entry a click picks; on the lists, a click below the ninth row picks
// the highlighted entry.
int16_t EntryUnderCursor(const InteractiveWidget& w, int16_t cy) {
    // For a small menu at y = 15, rows 16..24 pick entry 1 and rows 25..34 entry 2. On a list of 3
    // entries, a click on the sixth row is clamped to 3.
    switch (w.kind) {
        case WidgetKind::SmallMenu:
            for (int16_t i = 1; i <= w.count; ++i)
                if (cy < w.y + 10 * i) return i;
            return w.count;
        case WidgetKind::YesNo: return cy < 133 ? 1 : 2;
        default:
            for (int16_t i = 1; i <= 9; ++i)
                if (cy < 15 + 10 * i) return std::clamp<int16_t>(i, 1, w.count);
            return w.highlighted;
    }
}

// The launcher's title music looks after itself; only its yes/no box keeps
// the music alive while it waits.
bool KeepsMusicAlive(const InteractiveWidget& w) { return !state.launcherWidgets || w.kind == WidgetKind::YesNo; }

bool CancelHeld() {
    return tudo::KeyState(tudo::kKeyDel) || tudo::KeyState(tudo::kKeyEsc) || MouseButtons() == 2;
}

}  // namespace

int16_t RunInteractiveWidget(InteractiveWidget& w) {
    LoadCursor();
    for (int16_t k = GrowthStart(w); k >= 0; k -= 4) {
        Rect r = FrameAt(w, k);
        DrawFrame(r.x1, r.y1, r.x2, r.y2);
        tudo::WaitRetrace(1);
    }
    tudo::InstallKeyboard();
    w.highlighted = 1;
    DrawEntries(w);
    // The first PutUnder may come before any CursorStep, so the screen under (0, 0) is kept now,
    // after the entries are drawn.
    CaptureUnder();
    // Keeps the key or click that opened the widget from answering it as well.
    WaitRelease();
    for (;;) {
        if (CancelHeld()) {
            Beep();
            WaitRelease();
            PutUnder();
            tudo::RemoveKeyboard();
            return 0;
        }
        // The position is the one read by the last CursorStep, so in the first pass it is still
        // (0, 0).
        if (MouseButtons() == 1 && InClickArea(w, cursor.x, cursor.y)) {
            w.highlighted = EntryUnderCursor(w, cursor.y);
            // The pointer goes off before the new highlight is drawn; the other way round, the old
            // pixels under it would come back over the entries.
            PutUnder();
            DrawEntries(w);
            Beep();
            WaitRelease();
            tudo::RemoveKeyboard();
            return w.highlighted;
        }
        if (tudo::KeyState(tudo::kKeyEnter)) {
            // With launcherWidgets off, the list menu takes the pointer off before the beep and
            // the wait; otherwise it goes after them.
            bool underFirst = w.kind == WidgetKind::ListMenu && !state.launcherWidgets;
            if (underFirst) PutUnder();
            Beep();
            WaitRelease();
            if (!underFirst) PutUnder();
            tudo::RemoveKeyboard();
            return w.highlighted;
        }
        if (tudo::KeyState(tudo::kKeyUp)) {
            // Puts the old screen back before the entries change; the next CursorStep then
            // captures the redrawn ones.
            HideCursorUntilMoved();
            --w.highlighted;
            DrawEntries(w);
            WaitNoArrow();
        }
        if (tudo::KeyState(tudo::kKeyDown)) {
            HideCursorUntilMoved();
            ++w.highlighted;
            DrawEntries(w);
            WaitNoArrow();
        }
        CursorStep();
        if (KeepsMusicAlive(w)) tudo::MusicKeepAlive();
        tudo::WaitRetrace(10);
    }
}

}  // namespace menu
