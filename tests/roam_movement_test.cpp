// Steps, the followers' trail, the encounter roll and the pointer zones.
#include <gtest/gtest.h>

#include <cstdlib>

#include "roam/encounters.h"
#include "roam/main_loop.h"
#include "roam/movement.h"
#include "roam/roam_state.h"
#include "tests/roam_fixtures.h"
#include "tests/support/game_dir.h"
#include "tests/support/script.h"
#include "tudo/journal.h"
#include "tudo/keyboard.h"
#include "tudo/platform/machine.h"
#include "tudo/video.h"

namespace {

using namespace roam_fixtures;
using testing_support::GameDir;

// Codes 1 to 4 are up, down, left and right and come back unchanged, as does 0. The diagonals 5 to
// 8 keep one of their two axes.
TEST(RoamMovement, DiagonalsFoldOntoOneAxis) {
    // up-left walks left, up-right up, down-right right, down-left down
    const int16_t folded[9] = {0, 1, 2, 3, 4, 3, 1, 4, 2};
    for (int16_t d = 0; d <= 8; ++d) EXPECT_EQ(roam::FoldDirection(d), folded[d]) << "code " << d;
}

// The leader goes from (50, 50) to (51, 50), (51, 51) and (51, 52). After three steps slot 2 is on
// the third of these cells, slot 3 on the second and slot 4 on the first, where slot 5 has been
// all along.
TEST(RoamMovement, AStepMovesTheLeaderAndTheFollowersTrailOneStepBehind) {
    GameDir dir;
    dir.Write("current/stat.dat", "camp\r\n");
    for (int16_t speed : {0, 1, 2, 3, 7}) {  // 7 walks as 2 instead of never ending
        SCOPED_TRACE("speed " + std::to_string(speed));
        SmallWorld(50, 50);
        roam::state.speed = speed;
        // At speed 1 a vertical step covers 15 pixels instead of 16, which its 5 frames divide
        // evenly into 3 each.
        roam::state.stepStartY = speed == 1 ? 15 : 16;
        roam::TakeStep(7);  // down-right: right
        roam::TakeStep(8);  // down-left: down
        roam::TakeStep(2);
        EXPECT_EQ(roam::state.mainState.posX, 51);
        EXPECT_EQ(roam::state.mainState.posY, 52);
        EXPECT_EQ(roam::state.facing, 2);
        // The scroll, like the followers' dx and dy below, has to run out to exactly 0, or the
        // next step would start off the grid.
        EXPECT_EQ(roam::state.scrollX, 0);
        EXPECT_EQ(roam::state.scrollY, 0);
        // Each follower stands where the member ahead stood, with its pose.
        const int16_t cells[6][2] = {{0, 0}, {0, 0}, {51, 51}, {51, 50}, {50, 50}, {50, 50}};
        const int16_t poses[6] = {0, 2, 2, 4, 0, 0};
        for (int k = 2; k <= 5; ++k) {
            EXPECT_EQ(roam::state.party[k].x, cells[k][0]) << "slot " << k;
            EXPECT_EQ(roam::state.party[k].y, cells[k][1]) << "slot " << k;
            EXPECT_EQ(roam::state.party[k].pose, poses[k]) << "slot " << k;
            EXPECT_EQ(roam::state.party[k].dx, 0);
            EXPECT_EQ(roam::state.party[k].dy, 0);
        }
        EXPECT_EQ(roam::state.party[1].pose, 2);
        EXPECT_EQ(roam::state.walkFrame, 1);  // flipped three times
    }
}

// Each frame of a step waits for one retrace, and nothing else waits, so a
// step takes the same time on every machine.
TEST(RoamMovement, AStepTakesAFixedNumberOfFramesAtEachSpeed) {
    struct Case {
        int16_t speed;
        int across, down;
    };
    // A step across is 24 pixels: 12 frames of 2 at speed 0, 6 of 4 at speed 1, 4 of 6 at speed 2,
    // 2 of 12 at speed 3. Speed 9 is out of range and walks as 2.
    const Case cases[] = {{0, 12, 16}, {1, 6, 5}, {2, 4, 4}, {3, 2, 2}, {9, 4, 4}};
    GameDir dir;
    dir.Write("current/stat.dat", "camp\r\n");
    for (const Case& c : cases) {
        SmallWorld(50, 50);
        roam::state.speed = c.speed;
        roam::state.stepStartY = c.speed == 1 ? 15 : 16;
        auto framesOf = [](int16_t d) {
            // Starts the count right on a retrace; begun between two, the first frame would be cut
            // short and the measured time with it.
            tudo::WaitNextRetrace();
            const uint64_t start = tudo::platform::NowUs();
            roam::TakeStep(d);
            // Microseconds times retraces per second over a million gives frames; adding 0.5
            // rounds to the nearest whole one.
            return int(double(tudo::platform::NowUs() - start) * tudo::platform::kRetraceHz / 1e6 + 0.5);
        };
        EXPECT_EQ(framesOf(4), c.across) << "speed " << c.speed;
        EXPECT_EQ(framesOf(2), c.down) << "speed " << c.speed;
    }
}

// A follower's offset comes from the pose of the member ahead, not its own: the leader's pose 1,
// up, gives slot 2 a dy of -15. All five share one cell here, so their positions cannot supply the
// direction. Sideways the offset is a cell's full 24 pixels, while up and down it is stepStartY.
TEST(RoamMovement, TheFollowersStartFromTheCellBehindThem) {
    GameDir dir;
    SmallWorld(50, 50);
    roam::state.stepStartY = 15;
    roam::state.party[1].pose = 1;
    roam::state.party[2].pose = 3;
    roam::state.party[3].pose = 4;
    roam::state.party[4].pose = 2;
    roam::FollowersStep();
    EXPECT_EQ(roam::state.party[2].dy, -15);
    EXPECT_EQ(roam::state.party[3].dx, -24);
    EXPECT_EQ(roam::state.party[4].dx, 24);
    EXPECT_EQ(roam::state.party[5].dy, 15);
}

// The wall is on the left, so the step to the left changes only the facing. The trigger on the
// leader's own cell still fires, and its stage of -1 fits any stage.
TEST(RoamMovement, ABlockedStepTurnsTheLeaderAndStillChecksItsCell) {
    GameDir dir;
    dir.Write("current/stat.dat", "camp\r\n");
    SmallWorld(50, 50);
    roam::Cell(49, 50) = '|';
    roam::state.storyTriggers[1] = {50, 50, 4, -1};
    // Set to the same direction so that its reset to 0 shows. With 0 there, RollEncounter rolls
    // nothing on that turn.
    roam::state.lastStepDir = 3;
    roam::state.prevX = 50;
    roam::state.prevY = 50;
    roam::TakeStep(3);
    tudo::CommitChange();  // as the way out that follows a trigger does
    EXPECT_EQ(roam::state.mainState.posX, 50);
    EXPECT_EQ(roam::state.facing, 3);
    EXPECT_EQ(roam::state.lastStepDir, 0);
    EXPECT_EQ(roam::state.party[2].x, 50);
    EXPECT_EQ(roam::state.walkFrame, 0);
    EXPECT_EQ(roam::state.exitReason, roam::kLeave);
    EXPECT_EQ(dir.Read("current/stat.dat"), "\"hist\"\r\n4\r\n");
}

// Each roll takes 3 off the range while it is above ten: 20 goes to 17, 14 and 11, and 12 goes to
// 9 and stays. A range of 0 gives 0 and is left alone.
TEST(RoamMovement, TheEncounterRangeShrinksToTenOrLess) {
    GameDir dir;
    struct Case {
        int16_t range, lastStep;
        int16_t after[3];  // the range after each of three rolls
    };
    const Case cases[] = {
        {12, 1, {9, 9, 9}},
        {20, 4, {17, 14, 11}},
        {0, 1, {0, 0, 0}},
        {15, 0, {15, 15, 15}},  // the first turn of a run: no step yet, no roll
    };
    for (const Case& c : cases) {
        // The two fields set here are the ones each case varies; the range then carries over from
        // roll to roll.
        roam::state.encounterRange = c.range;
        roam::state.lastStepDir = c.lastStep;
        for (int k = 0; k < 3; ++k) {
            int16_t roll = roam::RollEncounter();
            if (c.range == 0 || c.lastStep == 0) EXPECT_EQ(roll, 0);
            else EXPECT_TRUE(roll >= 1 && roll <= c.range) << roll;
            EXPECT_EQ(roam::state.encounterRange, c.after[k]) << "range " << c.range << " roll " << k;
        }
    }
    // With a range of 1 the roll can only be 1, so a roll that counted from 0 would show here.
    roam::state.encounterRange = 1;
    roam::state.lastStepDir = 2;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(roam::RollEncounter(), 1);
}

// A pointer position and the mode expected for it: 1 to 4 are the directions of a step, 0 is the
// middle.
struct PointerCase {
    int x, y;
    int16_t mode;
};

// (90, 120) is both left of the middle and below it and gives 2, down. (148, 93) still belongs to
// the middle, while one pixel further on both axes gives 2 again.
TEST(RoamMovement, ThePointerZonesLetTheVerticalTestsWin) {
    const PointerCase cases[] = {
        {120, 40, 1}, {90, 120, 2}, {90, 70, 3}, {200, 70, 4}, {120, 70, 0}, {101, 56, 0}, {148, 93, 0}, {149, 94, 2},
    };
    GameDir dir;
    testing_support::Script script;
    int t = 500;  // one move a second, each read in a turn of its own
    for (const PointerCase& c : cases) {
        script.Mouse(t, c.x, c.y);
        t += 1000;
    }
    dir.Write("script.txt", script.Stop(60000).text);
    setenv("MORVANE_SCRIPT", "script.txt", 1);
    tudo::MouseReset();
    unsetenv("MORVANE_SCRIPT");
    // All the scripted positions lie within this range, so none is moved to its edge.
    tudo::MouseSetRange(1, 253, 1, 149);
    roam::state = roam::RoamState{};
    for (const PointerCase& c : cases) {
        // The moves come at 500, 1500 and so on, so each one-second sleep ends about halfway
        // between two of them and the turn sees just one new position.
        tudo::SleepMs(1000);
        roam::UpdatePointer();
        EXPECT_EQ(roam::state.pointerMode, c.mode) << c.x << ", " << c.y;
        EXPECT_EQ(roam::state.idleCount, 0);
    }
    // Without movement the pointer hides after 100 turns.
    for (int turn = 1; turn <= 99; ++turn) roam::UpdatePointer();
    // Still the mode of the last position, (149, 94): 99 turns without movement are not enough.
    EXPECT_EQ(roam::state.pointerMode, 2);
    roam::UpdatePointer();
    EXPECT_EQ(roam::state.pointerMode, 5);
    EXPECT_EQ(roam::state.idleCount, 100);
}

}  // namespace
