/*
 * Composes the battlefield in memory and puts it on the screen in a separate step. DrawEnemies
 * starts the live field afresh from the clean background, which also wipes markers and effects
 * drawn there, and ShowField then makes the result visible. The idle field is built the same way
 * but kept apart.
 */
#include "fight/field.h"

#include <algorithm>

#include "fight/battle.h"
#include "menu/party_bar.h"
#include "menu/screen_boxes.h"

namespace fight {

namespace {

// Position 1 starts at x 0 and position 5 at 260.
int16_t PositionLeft(int16_t position) { return int16_t(65 * (position - 1)); }

// Positions 4 and 5 stand on the right and face the middle.
bool Mirrored(int16_t position) { return position >= 4; }

void PutEnemyFrame(int16_t position, int16_t frame, tudo::Picture& field) {
    const tudo::Picture& picture = state.enemyPic[SpeciesSlotAt(position)][frame];
    if (Mirrored(position))
        tudo::MirroredMaskedPut(PositionLeft(position), 0, picture, field);
    else
        tudo::MaskedPut(PositionLeft(position), 0, picture, field);
}

void PutSilhouette(int16_t position, tudo::Picture& field) {
    const tudo::Picture& picture = state.enemyPic[SpeciesSlotAt(position)][1];
    if (Mirrored(position))
        tudo::MirroredSilhouettePut(PositionLeft(position), 0, 1, picture, field);
    else
        tudo::SilhouettePut(PositionLeft(position), 0, 1, picture, field);
}

}  // namespace

// Poses are indexed by position, with index 0 unused. Pose 0 is a silhouette and others are held
// to frames 1 to 3, so 4 would draw frame 3. A defeated enemy shows frame 5 whatever its pose.
void DrawEnemies(const int16_t pose[6]) {
    state.liveField.words = state.cleanField.words;
    for (int16_t i = 1; i <= 5; ++i) {
        if (state.enemyState[i] == kFighting) {
            if (pose[i] == 0)
                PutSilhouette(i, state.liveField);
            else
                PutEnemyFrame(i, std::clamp<int16_t>(pose[i], 1, 3), state.liveField);
        } else if (state.enemyState[i] == kDefeated) {
            PutEnemyFrame(i, 5, state.liveField);
        }
    }
}

void PlainRedraw() {
    const int16_t pose[6] = {1, 1, 1, 1, 1, 1};
    DrawEnemies(pose);
}

void DrawEnemiesWith(int16_t position, int16_t pose) {
    int16_t poses[6] = {1, 1, 1, 1, 1, 1};
    // The position must be from 1 to 5, or the write leaves the array.
    poses[position] = pose;
    DrawEnemies(poses);
}

void DrawIdleEnemies() {
    state.idleField.words = state.cleanField.words;
    for (int16_t i = 1; i <= 5; ++i) {
        if (state.enemyState[i] == kFighting) PutEnemyFrame(i, 4, state.idleField);
        if (state.enemyState[i] == kDefeated) PutEnemyFrame(i, 5, state.idleField);
    }
}

void ShowField() { tudo::PutPicture(0, kFieldTop, state.liveField); }

void OutlineColumn(int16_t column, uint8_t colour) {
    // Column 1 is outlined from x 3 to 64 and column 5 from 255 to 316.
    int16_t x = int16_t(63 * (column - 1));
    menu::OutlineBox(x + 3, 157, x + 64, 197, colour);
}

void FrameHeroStates() {
    for (int16_t slot = 1; slot <= 5; ++slot) {
        uint8_t colour = 0;
        if (state.heroState[slot] == kFighting) colour = 3;
        if (state.heroState[slot] == kGuarding) colour = 1;
        if (state.heroState[slot] == kKnockedOut) colour = 6;
        // States belong to party slots, so the slot is turned into its column first. An empty slot
        // gets no outline.
        if (colour != 0) OutlineColumn(menu::HeroColumn(slot), colour);
    }
}

void DrawStatusPanel() {
    // The fill covers the columns' outlines too, so FrameHeroStates has to come after it.
    menu::FillBox(2, 156, 318, 198, 155);
    menu::OutlineBox(3, 157, 317, 197, 3);
}

}  // namespace fight
