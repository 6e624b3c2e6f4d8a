#include "roam/movement.h"

#include "menu/formats/map_cells.h"
#include "roam/events.h"
#include "roam/map_view.h"
#include "roam/roam_state.h"
#include "tudo/video.h"

namespace roam {

namespace {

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
    if (pose == 1) dy = -stepStartY;
    if (pose == 2) dy = stepStartY;
    if (pose == 3) dx = -24;
    if (pose == 4) dx = 24;
}

void AnimateStep() {
    const StepRates rates = StepRatesFor(speed);
    while (scrollX != 0 || scrollY != 0) {
        for (int16_t k = 2; k <= 5; ++k) {
            party[k].dx = TowardsZero(party[k].dx, rates.followerDx);
            party[k].dy = TowardsZero(party[k].dy, rates.followerDy);
        }
        const int16_t oldScrollX = scrollX;
        scrollX = TowardsZero(scrollX, rates.scrollX);
        scrollY = TowardsZero(scrollY, rates.scrollY);
        // The slowest speed steps sideways in time with the retrace; the
        // other speeds are paced by DrawView's own wait for the retrace.
        if (speed == 0 && scrollX != oldScrollX) tudo::WaitRetrace(1);
        if (scrollX != 0 || scrollY != 0) DrawView();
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
    walkFrame ^= 1;
    for (int16_t k = 5; k >= 2; --k) {
        party[k].pose = party[k - 1].pose;
        if (k > 2) {
            party[k].x = party[k - 1].x;
            party[k].y = party[k - 1].y;
        }
    }
    party[2].x = mainState.posX;
    party[2].y = mainState.posY;
    for (int16_t k = 2; k <= 5; ++k) StartOffset(party[k].pose, party[k].dx, party[k].dy);
}

void TakeStep(int16_t d) {
    const int16_t direction = FoldDirection(d);
    int16_t x = mainState.posX, y = mainState.posY;
    menu::CellAhead(direction, x, y);
    if (direction != 0 && OnMap(x, y) && menu::IsWalkable(Cell(x, y))) {
        FollowersStep();
        party[1].pose = direction;
        StartOffset(direction, scrollX, scrollY);
        mainState.posX = x;
        mainState.posY = y;
    } else {
        lastStepDir = 0;
    }
    if (direction != 0) facing = direction;
    WalkOnTriggers(prevX, prevY);
    AnimateStep();
    for (int16_t k = 2; k <= 5; ++k) party[k].dx = party[k].dy = 0;
    DrawView();
}

}  // namespace roam
