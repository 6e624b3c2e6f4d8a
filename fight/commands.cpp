/*
 * Runs the two icon boxes and the two target pickers of a battle. Each draws its box or marker,
 * calls OpenMenu, then loops on MenuPass until an input settles the answer, and calls CloseMenu
 * before it returns. The enemy picker works through the shared live field and the hero picker
 * through its own copy of a screen strip, so both can remove their marker again. They only read
 * the fighters' states; the answer goes back as a number, with 0 for cancel everywhere except in
 * FightOrFlee.
 */
#include "fight/commands.h"

#include <algorithm>

#include "fight/battle.h"
#include "fight/field.h"
#include "menu/mouse_cursor.h"
#include "menu/party_bar.h"
#include "menu/screen_boxes.h"
#include "menu/waits.h"
#include "menu/windows.h"
#include "tudo/keyboard.h"
#include "tudo/music.h"
#include "tudo/video.h"

namespace fight {

namespace {

enum class Input { None, Left, Right, Enter, Cancel, Click };

// One pass of the shared loop; the pointer's position is menu::cursor. The
// pointer is drawn at every pass, whether the mouse moved or an arrow key
// was used, so a battle always shows it.
Input MenuPass() {
    tudo::MusicKeepAlive();
    menu::DrawnPointerStep();
    tudo::WaitRetrace(10);
    // The tests report what is held down now, not a fresh press, so callers must wait for the
    // release before looping again. Cancel comes first and wins when several inputs are down
    // together, followed by click, Enter and the arrows.
    if (tudo::KeyState(tudo::kKeyEsc) || tudo::KeyState(tudo::kKeyDel) || menu::MouseButtons() == 2)
        return Input::Cancel;
    if (menu::MouseButtons() == 1) return Input::Click;
    if (tudo::KeyState(tudo::kKeyEnter)) return Input::Enter;
    int16_t direction = tudo::ArrowDirection();
    if (direction == 3) return Input::Left;
    if (direction == 4) return Input::Right;
    return Input::None;
}

// The wait at the end keeps the press that closed the previous box from answering this one. Each
// path out of a menu needs CloseMenu, which undoes InstallKeyboard.
void OpenMenu() {
    menu::LoadCursor();
    tudo::InstallKeyboard();
    menu::WaitRelease();
}

// Takes the pointer off the screen, waits for the release and gives the
// keyboard back.
void CloseMenu() {
    menu::TakePointerOff();
    menu::WaitRelease();
    tudo::RemoveKeyboard();
}

void DrawBox(int16_t x1, int16_t x2) { menu::DrawFrame(x1, 121, x2, 154); }

// The icon outlines of a box: the chosen one in colour 5, the others in 4.
void DrawSelection(const int16_t left[], const int16_t right[], int16_t count, int16_t chosen) {
    menu::TakePointerOff();
    // All the outlines are drawn each time, so the icon chosen before goes back to colour 4. Index
    // 0 of both arrays is unused.
    for (int16_t i = 1; i <= count; ++i) menu::OutlineBox(left[i], 124, right[i], 151, i == chosen ? 5 : 4);
}

bool EnemyFighting(int16_t p) { return p >= 1 && p <= 5 && state.enemyState[p] == kFighting; }

// Steps to the next fighting enemy and wraps round the ends: from 5 a step of 1 gives 1, from 1 a
// step of -1 gives 5. The added 5 keeps the remainder from going negative. After five steps it is
// back at the start, so with a single enemy left the marker stays where it is.
int16_t NextFighting(int16_t p, int16_t step) {
    for (int16_t k = 1; k <= 5; ++k) {
        p = int16_t((p - 1 + step + 5) % 5 + 1);
        if (EnemyFighting(p)) return p;
    }
    return p;
}

}  // namespace

int16_t PositionFromX(int16_t x) {
    if (x <= 60) return 1;
    if (x <= 120) return 2;
    if (x <= 180) return 3;
    if (x <= 240) return 4;
    return 5;
}

int16_t FightOrFlee() {
    static const int16_t left[3] = {0, 6, 30}, right[3] = {0, 28, 51};
    DrawBox(3, 54);
    tudo::PutPicture(10, 125, state.battleIcons[1]);
    tudo::PutPicture(34, 125, state.battleIcons[2]);
    int16_t choice = 1;
    DrawSelection(left, right, 2, choice);
    OpenMenu();
    for (;;) {
        Input input = MenuPass();
        switch (input) {
            case Input::Cancel:
                // The outline moves to the flee icon first, so the screen shows the answer that
                // cancelling gives.
                choice = 2;
                DrawSelection(left, right, 2, choice);
                menu::Beep();
                CloseMenu();
                return choice;
            case Input::Click:
                // Clicks count only for x from 1 to 41: up to 20 is fight, from 21 on is flee. A
                // click elsewhere leaves the box open.
                if (menu::cursor.x > 0 && menu::cursor.x < 42) {
                    choice = menu::cursor.x < 21 ? 1 : 2;
                    DrawSelection(left, right, 2, choice);
                    menu::Beep();
                    CloseMenu();
                    return choice;
                }
                break;
            case Input::Enter:
                menu::Beep();
                CloseMenu();
                return choice;
            case Input::Left:
            case Input::Right:
                choice = input == Input::Left ? 1 : 2;
                DrawSelection(left, right, 2, choice);
                menu::WaitNoArrow();
                break;
            case Input::None: break;
        }
    }
}

int16_t ChooseCommand(int16_t hero) {
    // The box opens by the hero's status column, which need not equal the party slot. For column 3
    // the base is 120, so the box spans 123 to 198.
    const int16_t base = int16_t(60 * (menu::HeroColumn(hero) - 1));
    const int16_t left[4] = {0, int16_t(base + 6), int16_t(base + 30), int16_t(base + 54)};
    const int16_t right[4] = {0, int16_t(base + 28), int16_t(base + 51), int16_t(base + 75)};
    DrawBox(base + 3, base + 78);
    for (int16_t i = 1; i <= 3; ++i) tudo::PutPicture(int16_t(base + 10 + 24 * (i - 1)), 125, state.battleIcons[4 + i]);
    int16_t choice = 1;
    DrawSelection(left, right, 3, choice);
    OpenMenu();
    for (;;) {
        Input input = MenuPass();
        if (input == Input::Cancel) {
            menu::Beep();
            CloseMenu();
            return 0;
        }
        if (input == Input::Click && menu::cursor.x > base && menu::cursor.x < base + 63) {
            // With base 120, x from 121 to 140 is attack, 141 to 161 magic and 162 to 182 guard.
            choice = menu::cursor.x < base + 21 ? 1 : menu::cursor.x < base + 42 ? 2 : 3;
            DrawSelection(left, right, 3, choice);
            // Leaves the new outline on the screen for a tick before the menu closes.
            tudo::DelayTicks(1);
            menu::Beep();
            CloseMenu();
            return choice;
        }
        if (input == Input::Enter) {
            menu::Beep();
            CloseMenu();
            return choice;
        }
        if (input == Input::Left || input == Input::Right) {
            // The choice stops at either end instead of wrapping, unlike the enemy marker.
            choice = std::clamp<int16_t>(choice + (input == Input::Left ? -1 : 1), 1, 3);
            DrawSelection(left, right, 3, choice);
            menu::WaitNoArrow();
        }
    }
}

int16_t PickEnemy() {
    // Starts on the first fighting enemy; if none of 1 to 4 is fighting, p ends at 5 unchecked.
    int16_t p = 1;
    while (p < 5 && !EnemyFighting(p)) ++p;
    OpenMenu();
    for (;;) {
        menu::TakePointerOff();
        tudo::MaskedPut(int16_t(64 * p - 39), 70, state.battleIcons[3], state.liveField);
        ShowField();
        // The marker is already on the screen, so the live field is rebuilt without it at once.
        // The next pass then starts from a clean field, and the ShowField on the way out removes
        // the marker.
        PlainRedraw();
        Input input = MenuPass();
        if (input == Input::Cancel) {
            menu::Beep();
            break;
        }
        if (input == Input::Enter || input == Input::Click) {
            // A click chooses the position under the pointer and leaves p alone, so after a click
            // on an empty or defeated position the marker stays put.
            int16_t picked = input == Input::Click ? PositionFromX(menu::cursor.x) : p;
            menu::Beep();
            if (EnemyFighting(picked)) {
                CloseMenu();
                ShowField();
                return picked;
            }
            // Without this wait the same refused press would beep again on each pass.
            menu::WaitRelease();
        }
        if (input == Input::Left || input == Input::Right) {
            p = NextFighting(p, input == Input::Left ? -1 : 1);
            menu::WaitNoArrow();
        }
    }
    CloseMenu();
    ShowField();
    return 0;
}

int16_t PickHero() {
    tudo::Picture strip(tudo::Picture::WordsFor(320, 20)), work(tudo::Picture::WordsFor(320, 20));
    // The marker is drawn over screen rows 146 to 165, so they are captured first and put back on
    // both ways out.
    tudo::CapturePicture(0, 146, 319, 165, strip);
    int16_t column = 3;
    OpenMenu();
    for (;;) {
        menu::TakePointerOff();
        // Each pass starts from the captured strip, so no marker is left behind at the previous
        // column.
        work.words = strip.words;
        tudo::MaskedPut(int16_t(64 * column - 39), -12, state.battleIcons[4], work);
        tudo::PutPicture(0, 146, work);
        Input input = MenuPass();
        if (input == Input::Cancel) {
            menu::Beep();
            CloseMenu();
            tudo::PutPicture(0, 146, strip);
            return 0;
        }
        if (input == Input::Enter || input == Input::Click) {
            if (input == Input::Click) column = PositionFromX(menu::cursor.x);
            int16_t hero = menu::ColumnHero(column);
            menu::Beep();
            // Only an empty slot is refused; a knocked-out hero has state -1 and can be picked.
            if (state.heroState[hero] != 0) {
                CloseMenu();
                tudo::PutPicture(0, 146, strip);
                return hero;
            }
            menu::WaitRelease();
        }
        if (input == Input::Left || input == Input::Right) {
            column = std::clamp<int16_t>(column + (input == Input::Left ? -1 : 1), 1, 5);
            menu::WaitNoArrow();
        }
    }
}

}  // namespace fight
