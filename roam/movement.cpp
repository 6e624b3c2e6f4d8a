/*
 * Moves the party on the grid at once, then shows the move as offsets shrinking to 0. TakeStep has
 * the followers copy the member ahead, moves the leader, runs the triggers and only then animates.
 * scrollX and scrollY are the leader's offsets and shift the whole view, so the animation runs
 * until both are 0.
 */
#include "roam/movement.h"

#include "menu/formats/map_cells.h"
#include "roam/events.h"
#include "roam/map_view.h"
#include "roam/roam_state.h"
#include "tudo/video.h"

namespace roam {

namespace {

// A rate has to divide the start offset exactly: 24 sideways, 16 up and down, or 15 at speed 1.
// With 3 from 16, TowardsZero would swing between 1 and -2 forever.
constexpr StepRates kStepRates[4] = {
    {2, 1, 2, 1},
    {4, 3, 4, 3},
    {6, 4, 6, 4},
    {12, 8, 12, 8},
};

int16_t TowardsZero(int16_t value, int16_t step) {
    if (value < 0) return value + step;
    if (value > 0) return value - step;
    return 0;
}

// The start offset of a member whose last step went in direction `pose`.
void StartOffset(int16_t pose, int16_t& dx, int16_t& dy) {
    dx = dy = 0;
    if (pose == 1) dy = -state.stepStartY;
    if (pose == 2) dy = state.stepStartY;
    if (pose == 3) dx = -24;
    if (pose == 4) dx = 24;
}

void AnimateStep() {
    const StepRates rates = StepRatesFor(state.speed);
    while (state.scrollX != 0 || state.scrollY != 0) {
        for (int16_t k = 2; k <= 5; ++k) {
            state.party[k].dx = TowardsZero(state.party[k].dx, rates.followerDx);
            state.party[k].dy = TowardsZero(state.party[k].dy, rates.followerDy);
        }
        const int16_t oldScrollX = state.scrollX;
        state.scrollX = TowardsZero(state.scrollX, rates.scrollX);
        state.scrollY = TowardsZero(state.scrollY, rates.scrollY);
        // The slowest speed steps sideways in time with the retrace; the
        // other speeds are paced by DrawView's own wait for the retrace.
        if (state.speed == 0 && state.scrollX != oldScrollX) tudo::WaitRetrace(1);
        // The frame at 0 is left to TakeStep, which first clears the follower offsets.
        if (state.scrollX != 0 || state.scrollY != 0) DrawView();
    }
}

}  // namespace

int16_t FoldDirection(int16_t d) {
    switch (d) {
        case 2: case 8: return 2;
        case 1: case 6: return 1;
        case 3: case 5: return 3;
        case 4: case 7: return 4;
        default: return 0;
    }
}

StepRates StepRatesFor(int16_t walkingSpeed) {
    if (walkingSpeed < 0 || walkingSpeed > 3) walkingSpeed = 2;
    return kStepRates[walkingSpeed];
}

void FollowersStep() {
    state.walkFrame ^= 1;
    // From the tail forward, so that a member is copied before it changes itself. Slot 2 takes the
    // leader's place from mainState, as party[1] gets no x and y.
    for (int16_t k = 5; k >= 2; --k) {
        state.party[k].pose = state.party[k - 1].pose;
        if (k > 2) {
            state.party[k].x = state.party[k - 1].x;
            state.party[k].y = state.party[k - 1].y;
        }
    }
    state.party[2].x = state.mainState.posX;
    state.party[2].y = state.mainState.posY;
    for (int16_t k = 2; k <= 5; ++k) StartOffset(state.party[k].pose, state.party[k].dx, state.party[k].dy);
}

void TakeStep(int16_t d) {
    const int16_t direction = FoldDirection(d);
    int16_t x = state.mainState.posX, y = state.mainState.posY;
    menu::CellAhead(direction, x, y);
    // OnMap has to come before Cell, which indexes the grid unchecked.
    if (direction != 0 && OnMap(x, y) && menu::IsWalkable(Cell(x, y))) {
        FollowersStep();
        state.party[1].pose = direction;
        StartOffset(direction, state.scrollX, state.scrollY);
        state.mainState.posX = x;
        state.mainState.posY = y;
    } else {
        state.lastStepDir = 0;
    }
    // A blocked party still turns, so Interact can act on the cell that stopped it.
    if (direction != 0) state.facing = direction;
    WalkOnTriggers(state.prevX, state.prevY);
    AnimateStep();
    for (int16_t k = 2; k <= 5; ++k) state.party[k].dx = state.party[k].dy = 0;
    DrawView();
}

}  // namespace roam
