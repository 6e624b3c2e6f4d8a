// The map view standing still: a view that has not changed is not composed
// or put again, yet the loop still waits its retrace, and every change that
// shows (a step, a turn, the pointer, a cell, new pictures, a window drawn
// over the view) is shown on the frame it happens, exactly as a view
// composed afresh.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "menu/screen_boxes.h"
#include "roam/map_view.h"
#include "roam/roam_state.h"
#include "tests/roam_fixtures.h"
#include "tests/support/game_dir.h"
#include "tudo/picture.h"
#include "tudo/platform/machine.h"
#include "tudo/video.h"

namespace {

using namespace roam_fixtures;
using testing_support::GameDir;

std::vector<uint8_t> ViewOnScreen() {
    std::vector<uint8_t> view;
    for (int y = 0; y < roam::kViewHeight; ++y)
        for (int x = 0; x < roam::kViewWidth; ++x) view.push_back(ViewPixel(x, y));
    return view;
}

// A world with a pointer and followers to change, the view shown once.
void ShownWorld() {
    SmallWorld(50, 50);
    for (int k = 1; k <= 4; ++k) Solid(roam::state.cursorPics[k], 16, 12, uint8_t(80 + k));
    roam::state.party[2] = {2, 50, 49, 0, 0};
    roam::Cell(52, 52) = 'h';
    roam::state.pointerMode = 5;
    roam::state.mouseX = 30;
    roam::state.mouseY = 20;
    roam::DrawView();
}

bool AtRetraceStart(uint64_t us) {
    const uint64_t k = us * tudo::platform::kRetraceHz / 1000000;
    for (uint64_t j = k; j <= k + 1; ++j)
        if (j * 1000000 / tudo::platform::kRetraceHz == us) return true;
    return false;
}

TEST(RoamViewRedraw, AViewUnchangedIsNotComposedAgainButTheLoopStillWaitsItsRetrace) {
    GameDir dir;
    ShownWorld();
    ASSERT_EQ(roam::state.viewsComposed, 1u);
    const std::vector<uint8_t> shown = ViewOnScreen();
    for (int frame = 0; frame < 3; ++frame) {
        const uint64_t before = tudo::platform::NowUs();
        roam::DrawView();
        const uint64_t after = tudo::platform::NowUs();
        EXPECT_GT(after, before);
        EXPECT_LE(after - before, 1000000 / tudo::platform::kRetraceHz + 1);
        EXPECT_TRUE(AtRetraceStart(after)) << after;
    }
    EXPECT_EQ(roam::state.viewsComposed, 1u);
    EXPECT_EQ(ViewOnScreen(), shown);
}

TEST(RoamViewRedraw, EveryChangeIsShownOnItsFrameAsAFreshViewShowsIt) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool composed;
    };
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a step scrolls the view", [] { roam::state.scrollX = -6; }, true},
        {"the party moved a cell", [] { ++roam::state.mainState.posY; }, true},
        {"the leader turned", [] { roam::state.facing = 3; }, true},
        {"the walk frame changed", [] { roam::state.walkFrame = 1; }, true},
        {"a follower moved", [] { roam::state.party[2].dy = -4; }, true},
        {"a follower's pose changed", [] { roam::state.party[2].pose = 1; }, true},
        {"the pointer appeared", [] { roam::state.pointerMode = 0; }, true},
        {"the hidden pointer's mouse moved", [] { roam::state.mouseX = 90; }, false},
        {"a cell in view changed", [] { roam::Cell(53, 54) = 'P'; }, true},
        {"a cell out of view changed", [] { roam::Cell(70, 70) = 'P'; }, false},
        {"pictures were loaded", [] {
             Solid(roam::state.tilePics[0], 24, 16, 55);
             ++roam::state.picturesLoaded;
         }, true},
        {"a window was drawn over the view", [] { menu::FillBox(100, 60, 180, 90, 7); }, true},
        {"the buffer was written", [] { roam::state.viewBuffer.pixels()[0] = 33; }, true},
        {"the screen was captured into the buffer", [] {
             menu::FillBox(100, 60, 180, 90, 7);
             tudo::CapturePicture(roam::kViewX, roam::kViewY, roam::kViewX + roam::kViewWidth - 1,
                                  roam::kViewY + roam::kViewHeight - 1, roam::state.viewBuffer);
             roam::ForgetView();
         }, true},
    };
    GameDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownWorld();
        c.change();
        roam::DrawView();
        EXPECT_EQ(roam::state.viewsComposed, c.composed ? 2u : 1u);
        const std::vector<uint8_t> shown = ViewOnScreen();
        // The same state composed from scratch over the same buffer.
        roam::ForgetView();
        roam::DrawView();
        EXPECT_EQ(ViewOnScreen(), shown);
    }
}

TEST(RoamViewRedraw, TheMovingPointerIsDrawnAtEachPlace) {
    GameDir dir;
    ShownWorld();
    roam::state.pointerMode = 0;
    for (int16_t x : {30, 31, 40, 40}) {
        roam::state.mouseX = x;
        roam::DrawView();
        EXPECT_EQ(ViewPixel(x + 3, 25), 81) << x;
        EXPECT_EQ(ViewPixel(x - 1, 25), kTileColour) << x;
    }
    // The first view and three places; the pointer standing at 40 drew nothing new.
    EXPECT_EQ(roam::state.viewsComposed, 4u);
}

}  // namespace
