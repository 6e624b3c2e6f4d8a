// One step of the party: the leader's move, the followers trailing one step
// behind, and the smooth scroll that shows it.
#pragma once
#include <cstdint>

namespace roam {

// Diagonal codes go to one axis: 2 and 8 down, 1 and 6 up, 3 and 5 left,
// 4 and 7 right. Returns 1..4, or 0 for no direction.
int16_t FoldDirection(int16_t d);

// Offsets per frame of the step animation at the walking speed.
struct StepRates {
    int16_t followerDx, followerDy, scrollX, scrollY;
};
// A speed outside 0..3 walks as 2 rather than never finishing a step.
StepRates StepRatesFor(int16_t walkingSpeed);

// One step attempt in direction d (1..8) with its animation.
void TakeStep(int16_t d);

// Before the leader moves: every follower takes the place and pose of the
// member ahead of it.
void FollowersStep();

}  // namespace roam
