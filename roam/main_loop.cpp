/*
 * Runs exploration over the shared state: a turn reads the mouse and keys, may roll an encounter,
 * then steps the party or, with no direction, acts, opens the menu or redraws. The menu, for one,
 * asks to leave by setting exitReason, which is acted on at the start of the next turn: a map
 * change restarts through MapStart, and any other reason ends in SaveAndLeave, which throws.
 * ProgramStart has to come before the first turn.
 */
#include "roam/main_loop.h"

#include "menu/formats/field_reader.h"
#include "menu/formats/hero_table.h"
#include "menu/formats/map_cells.h"
#include "menu/formats/mode_file.h"
#include "menu/formats/options.h"
#include "menu/sound_options.h"
#include "menu/formats/state_files.h"
#include "roam/chests.h"
#include "roam/encounters.h"
#include "roam/events.h"
#include "roam/field_menu.h"
#include "roam/leaving.h"
#include "roam/map_files.h"
#include "roam/map_view.h"
#include "roam/movement.h"
#include "roam/play_trace.h"
#include "roam/roam_state.h"
#include "tudo/journal.h"
#include "tudo/keyboard.h"
#include "tudo/music.h"
#include "tudo/picture.h"
#include "tudo/sound.h"
#include "tudo/video.h"

namespace roam {

namespace {

// Trailing blanks do not count, so "cave" and "cave  " are one map.
bool SameMap(const std::string& a, const std::string& b) {
    return menu::StripTrailingBlanks(a) == menu::StripTrailingBlanks(b);
}

}  // namespace

void ProgramStart() {
    tudo::InstallKeyboard();
    tudo::InitSound();
    // Read first: the sprites below depend on partySize and MapStart on mapName.
    state.mainState = menu::ReadMainState();
    LoadPartySprites();
    menu::LoadHeroTable(state.heroTable);
    MapStart();
}

void MapStart() {
    for (Member& m : state.party) m.pose = 0;
    state.loadedMap = state.mainState.mapName;
    LoadMap();
    SyncChestTiles();
    menu::ApplySoundOptions();
    state.speed = menu::ReadSpeed();
    // At speed 1 the vertical rate is 3, so the start has to be a multiple of it: 15 ends on 0
    // after five frames.
    state.stepStartY = state.speed == 1 ? 15 : 16;

    tudo::SetMode13h();
    tudo::ClearScreen();
    // Cells off the map draw nothing, so the buffer is blanked from the cleared screen, or pixels
    // of the previous map would stay there.
    tudo::CapturePicture(0, 0, kViewWidth - 1, kViewHeight - 1, state.viewBuffer);
    ForgetView();
    state.facing = 2;
    state.scrollX = state.scrollY = 0;
    for (int16_t k = 2; k <= 5; ++k) state.party[k] = {0, state.mainState.posX, state.mainState.posY, 0, 0};

    tudo::SetScreenBlack();
    tudo::LoadPalette("paleta.pal");
    tudo::MouseReset();
    tudo::MouseSetRange(1, 253, 1, 149);
    tudo::MouseRead(state.mouseX, state.mouseY, state.buttons);
    state.pointerMode = 5;
    state.idleCount = 100;

    DrawViewOutlines();
    DrawView();
    tudo::StartMusic();
    tudo::FadeIn();
}

void UpdatePointer() {
    const int16_t oldX = state.mouseX, oldY = state.mouseY;
    tudo::MouseRead(state.mouseX, state.mouseY, state.buttons);
    if (state.mouseX != oldX || state.mouseY != oldY || state.buttons != 0) {
        state.idleCount = 0;
        state.pointerMode = 0;
    } else {
        ++state.idleCount;
    }
    if (state.pointerMode != 5) {
        // Up and down are tested last and win in the corners: (50, 30) is set to 3, then to 1.
        if (state.mouseX < 101) state.pointerMode = 3;
        if (state.mouseX > 148) state.pointerMode = 4;
        if (state.mouseY < 56) state.pointerMode = 1;
        if (state.mouseY > 93) state.pointerMode = 2;
    }
    if (state.idleCount >= 100) {
        state.pointerMode = 5;
        state.idleCount = 100;
    }
}

void MainLoopTurn() {
    tudo::MusicKeepAlive();
    if (state.exitReason == kChangeMap) {
        state.pointerMode = 5;
        DrawView();
        tudo::FadeToBlack();
        // The new map is entered at prevX, prevY, so they must hold the arrival cell by the time
        // kChangeMap is seen.
        state.mainState.posX = state.prevX;
        state.mainState.posY = state.prevY;
        tudo::StopMusic();
        tudo::ClearScreen();
        tudo::RestoreDefaultPalette();
        tudo::StopMusic();
        state.exitReason = kKeepExploring;
        MapStart();
        return;
    }
    if (state.exitReason != kKeepExploring) {
        state.pointerMode = 5;
        DrawView();
        SaveAndLeave();
    }
    if (tudo::KeyState(tudo::kKeyF10)) {
        tudo::RemoveKeyboard();
        tudo::DelayTicks(54);
        tudo::InstallKeyboard();
    }
    state.prevX = state.mainState.posX;
    state.prevY = state.mainState.posY;
    int16_t d = tudo::ArrowDirection();

    UpdatePointer();
    if (state.buttons == 1 && state.pointerMode >= 1 && state.pointerMode <= 4) {
        state.facing = state.pointerMode;
        DrawView();
        Interact();
    }
    if (state.buttons == 2 && state.pointerMode >= 1 && state.pointerMode <= 4) d = state.pointerMode;

    // Must come before prevX and prevY are taken again, since SaveAndLeave writes the party back
    // on them.
    if (!SameMap(state.mainState.mapName, state.loadedMap)) SaveAndLeave();

    state.prevX = state.mainState.posX;
    state.prevY = state.mainState.posY;
    if (RollEncounter() == 1) {
        state.exitReason = kLeaveForBattle;
        tudo::BeginChange();
        menu::WriteModeWord(menu::kQuotedCombatWord);
        SaveAndLeave();
    }

    // Set after the roll, when the field still holds the last turn's direction; TakeStep puts 0
    // here when the way is blocked.
    state.lastStepDir = d;
    if (d >= 1 && d <= 8) {
        TakeStep(d);
        return;
    }
    TraceStandingStill();
    if (tudo::KeyState(tudo::kKeyDel)) Interact();
    if (tudo::KeyState(tudo::kKeyEnter)) OpenFieldMenu();
    if ((state.pointerMode == 0 && state.buttons == 1) || state.buttons == 3) OpenFieldMenu();
    DrawView();
}

void Interact() {
    tudo::RemoveKeyboard();
    state.pointerMode = 5;
    DrawView();
    int16_t x = state.mainState.posX, y = state.mainState.posY;
    menu::CellAhead(state.facing, x, y);
    LookAt(x, y);
    SyncChestTiles();
    DrawView();
    // Taking the mouse's present place keeps movement during the dialog from waking the hidden
    // pointer next turn.
    tudo::MouseRead(state.mouseX, state.mouseY, state.buttons);
    state.pointerMode = 5;
    state.idleCount = 100;
    ForgetStanding();
    tudo::InstallKeyboard();
}

void OpenFieldMenu() {
    tudo::RemoveKeyboard();
    state.pointerMode = 5;
    state.idleCount = 100;
    // Composed without the pointer, as DrawViewFrame puts this buffer back after the menu.
    DrawView();
    FieldMenu();
    DrawViewFrame();
    tudo::MouseSetRange(1, 253, 1, 149);
    tudo::MouseRead(state.mouseX, state.mouseY, state.buttons);
    state.pointerMode = 5;
    state.idleCount = 100;
    ForgetStanding();
    tudo::InstallKeyboard();
}

}  // namespace roam
