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
#include "roam/roam_state.h"
#include "tudo/keyboard.h"
#include "tudo/music.h"
#include "tudo/picture.h"
#include "tudo/sound.h"
#include "tudo/video.h"

namespace roam {

namespace {

bool SameMap(const std::string& a, const std::string& b) {
    return menu::StripTrailingBlanks(a) == menu::StripTrailingBlanks(b);
}

}  // namespace

void ProgramStart() {
    tudo::InstallKeyboard();
    tudo::InitSound();
    mainState = menu::ReadMainState();
    LoadPartySprites();
    menu::LoadHeroTable(menu::heroTable);
    MapStart();
}

void MapStart() {
    for (Member& m : party) m.pose = 0;
    loadedMap = mainState.mapName;
    LoadMap();
    SyncChestTiles();
    menu::ApplySoundOptions();
    speed = menu::ReadSpeed();
    stepStartY = speed == 1 ? 15 : 16;

    tudo::SetMode13h();
    tudo::ClearScreen();
    tudo::CapturePicture(0, 0, kViewWidth - 1, kViewHeight - 1, viewBuffer);
    facing = 2;
    scrollX = scrollY = 0;
    for (int16_t k = 2; k <= 5; ++k) party[k] = {0, mainState.posX, mainState.posY, 0, 0};

    tudo::SetScreenBlack();
    tudo::LoadPalette("paleta.pal");
    tudo::MouseReset();
    tudo::MouseSetRange(1, 253, 1, 149);
    tudo::MouseRead(mouseX, mouseY, buttons);
    pointerMode = 5;
    idleCount = 100;

    DrawViewOutlines();
    DrawView();
    tudo::StartMusic();
    tudo::FadeIn();
}

void UpdatePointer() {
    const int16_t oldX = mouseX, oldY = mouseY;
    tudo::MouseRead(mouseX, mouseY, buttons);
    if (mouseX != oldX || mouseY != oldY || buttons != 0) {
        idleCount = 0;
        pointerMode = 0;
    } else {
        ++idleCount;
    }
    if (pointerMode != 5) {
        if (mouseX < 101) pointerMode = 3;
        if (mouseX > 148) pointerMode = 4;
        if (mouseY < 56) pointerMode = 1;
        if (mouseY > 93) pointerMode = 2;
    }
    if (idleCount >= 100) {
        pointerMode = 5;
        idleCount = 100;
    }
}

void MainLoopTurn() {
    tudo::MusicKeepAlive();
    if (exitReason == kChangeMap) {
        pointerMode = 5;
        DrawView();
        tudo::FadeToBlack();
        mainState.posX = prevX;
        mainState.posY = prevY;
        tudo::StopMusic();
        tudo::ClearScreen();
        tudo::RestoreDefaultPalette();
        tudo::StopMusic();
        exitReason = kKeepExploring;
        MapStart();
        return;
    }
    if (exitReason != kKeepExploring) {
        pointerMode = 5;
        DrawView();
        SaveAndLeave();
    }
    if (tudo::KeyState(tudo::kKeyF10)) {
        tudo::RemoveKeyboard();
        tudo::DelayTicks(54);
        tudo::InstallKeyboard();
    }
    prevX = mainState.posX;
    prevY = mainState.posY;
    int16_t d = tudo::ArrowDirection();

    UpdatePointer();
    if (buttons == 1 && pointerMode >= 1 && pointerMode <= 4) {
        facing = pointerMode;
        DrawView();
        Interact();
    }
    if (buttons == 2 && pointerMode >= 1 && pointerMode <= 4) d = pointerMode;

    if (!SameMap(mainState.mapName, loadedMap)) SaveAndLeave();

    prevX = mainState.posX;
    prevY = mainState.posY;
    if (RollEncounter() == 1) {
        exitReason = kLeaveForBattle;
        menu::WriteModeWord(menu::kQuotedCombatWord);
        SaveAndLeave();
    }

    lastStepDir = d;
    if (d >= 1 && d <= 8) {
        TakeStep(d);
        return;
    }
    if (tudo::KeyState(tudo::kKeyDel)) Interact();
    if (tudo::KeyState(tudo::kKeyEnter)) OpenFieldMenu();
    if ((pointerMode == 0 && buttons == 1) || buttons == 3) OpenFieldMenu();
    DrawView();
}

void Interact() {
    tudo::RemoveKeyboard();
    pointerMode = 5;
    DrawView();
    int16_t x = mainState.posX, y = mainState.posY;
    menu::CellAhead(facing, x, y);
    LookAt(x, y);
    SyncChestTiles();
    DrawView();
    tudo::MouseRead(mouseX, mouseY, buttons);
    pointerMode = 5;
    idleCount = 100;
    tudo::InstallKeyboard();
}

void OpenFieldMenu() {
    tudo::RemoveKeyboard();
    pointerMode = 5;
    idleCount = 100;
    DrawView();
    FieldMenu();
    DrawViewFrame();
    tudo::MouseSetRange(1, 253, 1, 149);
    tudo::MouseRead(mouseX, mouseY, buttons);
    pointerMode = 5;
    idleCount = 100;
    tudo::InstallKeyboard();
}

}  // namespace roam
