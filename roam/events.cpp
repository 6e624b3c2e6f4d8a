/*
 * Works out what a map cell or a used item sets off, from the spot tables and the party's position
 * in the shared roam state. LookAt tries signs, then people, then chests, and stops at the first
 * match. WalkOnTriggers only records its outcome in state.exitReason and the landing cell and
 * leaves the move to its caller. Travel and the story triggers open a change and do not close it
 * themselves, as roam is about to end.
 */
#include "roam/events.h"

#include <string>

#include "menu/formats/field_reader.h"
#include "menu/formats/hero_table.h"
#include "menu/formats/map_cells.h"
#include "menu/messages.h"
#include "menu/formats/mode_file.h"
#include "menu/formats/options.h"
#include "menu/formats/state_files.h"
#include "menu/waits.h"
#include "roam/chests.h"
#include "roam/leaving.h"
#include "roam/play_trace.h"
#include "roam/roam_state.h"
#include "tudo/journal.h"
#include "tudo/sound.h"
#include "tudo/video.h"

namespace roam {

namespace {

// Messages by person (rows 0..12) and story stage: 1, 2, 3, 7, any other.
constexpr int16_t kPersonMessages[13][5] = {
    {2, 3, 4, 4, 4},           {26, 53, 53, 53, 53},     {79, 79, 82, 108, 108}, {26, 53, 26, 26, 26},
    {26, 53, 26, 26, 26},      {26, 53, 26, 26, 26},     {26, 53, 26, 26, 26},   {29, 29, 29, 29, 29},
    {77, 77, 77, 77, 77},      {78, 78, 78, 78, 78},     {26, 53, 26, 26, 26},   {26, 53, 26, 26, 26},
    {117, 117, 117, 113, 117},
};

// Stages 4 to 6 share the last column with every other unlisted stage. Person 12 therefore says
// 113 at stage 7 and 117 at all others.
int StageColumn(int16_t stage) {
    switch (stage) {
        case 1: return 0;
        case 2: return 1;
        case 3: return 2;
        case 7: return 3;
        default: return 4;
    }
}

// The destination goes into the main state before it is written, so the saved game already stands
// there. The hero table is saved as well, because the program ends here and its copy in memory is
// lost.
void Travel(const char* map, int16_t x, int16_t y) {
    state.mainState.mapName = map;
    state.mainState.posX = x;
    state.mainState.posY = y;
    tudo::BeginChange();
    menu::SaveHeroTable(state.heroTable);
    menu::WriteMainState(state.mainState);
    FadeOutAndEnd();
}

}  // namespace

// The leader on column 1 looks at column 0, where the empty records (x = 0)
// lie; they never match.
void LookAt(int16_t x, int16_t y) {
    for (int k = 1; k <= 20; ++k)
        if (x != 0 && state.talkSpots[k].x == x && state.talkSpots[k].y == y) {
            int16_t message = state.talkSpots[k].message;
            TraceMessage(message);
            menu::ShowMessage(message);
            return;
        }
    for (int k = 1; k <= 5; ++k)
        if (x != 0 && state.personSpots[k].x == x && state.personSpots[k].y == y) {
            PersonTalk(state.personSpots[k].person);
            return;
        }
    for (int k = 1; k <= 5; ++k)
        if (x != 0 && state.chestSpots[k].x == x && state.chestSpots[k].y == y) {
            TraceChest(state.chestSpots[k].chest);
            OpenChest(state.chestSpots[k].chest);
            return;
        }
    int16_t nothing = 1;
    TraceMessage(nothing);
    menu::ShowMessage(nothing);
}

int16_t PersonMessage(int16_t p, int16_t stage) {
    // Keeps the row index inside the table. For a valid pair, person 2 at stage 3 reads row 2,
    // column 2, which is message 82.
    if (p < 0 || p > 12) return 0;
    return kPersonMessages[p][StageColumn(stage)];
}

void PersonTalk(int16_t p) {
    int16_t message = PersonMessage(p, state.mainState.storyStage);
    // A person outside the table says nothing and leaves no trace entry.
    if (message == 0) return;
    TraceMessage(message);
    menu::ShowMessage(message);
}

void WalkOnTriggers(int16_t& landX, int16_t& landY) {
    const int16_t x = state.mainState.posX, y = state.mainState.posY;
    for (int k = 1; k <= 5; ++k) {
        const StoryTrigger& t = state.storyTriggers[k];
        // A trigger with stage -1 fires at every story stage; the others need an exact match.
        if (t.x == x && t.y == y && (t.stage == state.mainState.storyStage || t.stage == -1)) {
            state.exitReason = kLeave;
            tudo::BeginChange();
            menu::WriteModeWord(menu::kQuotedHistWord, t.story);
        }
    }
    // Leaving for the story outranks an exit on the same cell, so the map name and the landing
    // cell stay untouched.
    if (state.exitReason == kLeave) return;
    for (int k = 1; k <= 20; ++k) {
        const MapExit& e = state.exits[k];
        if (e.x == x && e.y == y) {
            // The map name changes here, while the party's position stays as it was; the new cell
            // travels only in landX and landY, which keep their values when no exit matches.
            state.mainState.mapName = menu::PaddedText(e.targetMap, 8);
            landX = e.targetX;
            landY = e.targetY;
            state.exitReason = kChangeMap;
        }
    }
}

void FieldItemEffect(int16_t code, int16_t slot) {
    menu::HeroRecord& hero = state.heroTable.slot[slot];
    if (code == 1 || code == 2 || code == 55) {
        // Codes 1 and 2 need a living member, while 55 does not: with 0 of 40 points, code 1
        // leaves 0 and code 55 gives 40.
        if (code == 1 && hero.hp > 0) hero.hp = hero.hpMax;
        if (code == 2 && hero.hp > 0) hero.mp = hero.mpMax;
        if (code == 55) {
            hero.mp = hero.mpMax;
            hero.hp = hero.hpMax;
        }
        tudo::PlaySample("voc\\heal.voc", 11000);
        return;
    }
    // The remaining codes below 100 have no effect on the map.
    if (code < 100) return;
    int16_t message = 9;
    // The message, the pause and the sound come first because Travel does not come back to the
    // menu.
    menu::ShowMessage(message);
    tudo::DelayTicks(9);
    tudo::PlaySample("voc\\heal.voc", 18000);
    if (code == 100) Travel("t1", 23, 92);
    if (code == 101) Travel("t1", 60, 62);
    if (code == 102) Travel("dragon", 56, 94);
}

void StoreInChest(int16_t item, int16_t& stored) {
    ChestContents chests = ReadChestContents();
    int16_t x = state.mainState.posX, y = state.mainState.posY;
    // Turns the copies of the leader's position into the cell in front; the position itself stays
    // as it is.
    menu::CellAhead(state.facing, x, y);
    stored = 0;
    for (int k = 1; k <= 5 && stored == 0; ++k) {
        const ChestSpot& spot = state.chestSpots[k];
        if (spot.x == 0 || spot.x != x || spot.y != y || spot.chest < 1 || spot.chest > kChests) continue;
        // A chest that still holds something is passed over, so its content is never replaced.
        if (chests.content[spot.chest] != 0) continue;
        chests.content[spot.chest] = item;
        WriteChestContents(chests);
        menu::OpenMessageWindow();
        const bool portuguese = menu::ReadLanguage() != 0;
        menu::MessageWindow("", portuguese ? " Isto ficar'a seguro aqui." : " It will be safe here.", "", "");
        menu::WaitConfirm();
        // Ends the loop, so the item goes into one chest only, and tells the caller that it was
        // taken.
        stored = 1;
    }
    // Needed after a store, since the chest now filled must change from 'f' to 'e' on the map.
    SyncChestTiles();
}

}  // namespace roam
