// The map view: which cells land where, how each cell character draws, and
// the order that keeps walking figures in front of the right tiles.
#include <gtest/gtest.h>

#include "roam/map_files.h"
#include "roam/map_view.h"
#include "roam/roam_state.h"
#include "tests/roam_fixtures.h"
#include "tests/support/game_dir.h"

namespace {

using namespace roam_fixtures;
using testing_support::GameDir;

TEST(RoamView, AtTheCornerOnlyTheMapsCellsAreDrawn) {
    GameDir dir;
    SmallWorld(1, 1);
    roam::DrawView();
    // Cell (1, 1) is view column 5, row 5; (6, 6) is column 10, row 10.
    EXPECT_EQ(ViewPixel(24 * 5 + 20, 16 * 5 + 14), kTileColour);
    EXPECT_EQ(ViewPixel(24 * 10 + 2, 16 * 10 + 1), kTileColour);
    // Columns and rows 0..4 lie off the map and keep the buffer's colour 0.
    EXPECT_EQ(ViewPixel(24 * 4 + 23, 16 * 7), 0);
    EXPECT_EQ(ViewPixel(24 * 7, 16 * 4 + 15), 0);
    EXPECT_EQ(ViewPixel(0, 0), 0);
}

TEST(RoamView, CellCharactersDrawTheirTilesAndTheTallOnesReachUp) {
    struct Case {
        char cell;
        uint8_t above;  // middle of the cell above
        uint8_t self;   // middle of the cell itself
        bool walkable;
    };
    const Case cases[] = {
        {' ', kTileColour, kTileColour, true},
        {'i', kTileColour, kTileColour + 1, true},
        {'o', kTileColour, kTileColour + 7, true},
        {'|', kTileColour, kTileColour + 8, false},
        {'O', kTileColour, kTileColour + 15, false},
        {'p', kTileColour + 9, kTileColour + 8, false},
        {'P', kTileColour + 9, kTileColour + 9, false},
        {'h', kTallTop, kTallBottom, false},
        {'.', kTileColour, 77, true},  // keeps what the buffer held
        {'#', kTileColour, 77, false},
    };
    GameDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("cell '") + c.cell + "'");
        SmallWorld(50, 50);
        for (int i = 0; i < 270 * 162; ++i) roam::state.viewBuffer.pixels()[i] = 77;
        roam::Cell(52, 52) = c.cell;  // view column 7, row 7
        roam::DrawView();
        EXPECT_EQ(ViewPixel(24 * 7 + 12, 16 * 6 + 8), c.above);
        EXPECT_EQ(ViewPixel(24 * 7 + 12, 16 * 7 + 8), c.self);
        EXPECT_EQ(roam::IsWalkable(c.cell), c.walkable);
    }
    // The tall picture's transparent corner shows the cell above through it.
    SmallWorld(50, 50);
    roam::Cell(52, 52) = 'h';
    roam::DrawView();
    EXPECT_EQ(ViewPixel(24 * 7, 16 * 6), kTileColour);
}

TEST(RoamView, ObjectCellsStandOnTheirGround) {
    GameDir dir;
    SmallWorld(50, 50);
    Solid(roam::state.objectSprites[1].pic[5], 14, 29, 90);
    Solid(roam::state.objectSprites[2].pic[6], 14, 29, 91);
    roam::Cell(52, 52) = 'e';
    roam::Cell(48, 52) = 'F';
    roam::DrawView();
    EXPECT_EQ(ViewPixel(24 * 7 + 2, 16 * 7 + 8), kTileColour);      // T0 beside the picture
    EXPECT_EQ(ViewPixel(24 * 7 + 5, 16 * 7 - 15), 90);               // picture 5 at (px + 5, py - 15)
    EXPECT_EQ(ViewPixel(24 * 3 + 2, 16 * 7 + 8), kTileColour + 7);  // T7 under set 2
    EXPECT_EQ(ViewPixel(24 * 3 + 18, 16 * 7 + 13), 91);
}

// A figure walking up is drawn after the row below its cell; one walking
// down (or standing) is drawn in its own row and the tree below covers it.
TEST(RoamView, FiguresWalkingUpAreDrawnInFrontOfTheRowBelow) {
    struct Case {
        int16_t offset;
        bool visible;
    };
    const Case cases[] = {{-8, true}, {8, false}, {0, false}};
    GameDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset));
        // The leader: with scrollY < 0 after row 6, a tree in row 6 below it.
        SmallWorld(50, 50);
        for (int k = 2; k <= 5; ++k) roam::state.party[k].x = 20;  // out of the view
        roam::state.scrollY = c.offset;
        roam::Cell(50, 51) = 'h';
        roam::DrawView();
        EXPECT_EQ(ViewPixel(125, 65), kLeaderColour);  // always drawn at (125, 65)
        EXPECT_EQ(ViewPixel(130, 92) == kLeaderColour, c.visible);

        // Follower 2 two columns right of the leader, one row down, a tree below it.
        SmallWorld(50, 50);
        for (int k = 3; k <= 5; ++k) roam::state.party[k].x = 20;
        roam::state.party[2] = {1, 52, 51, 0, c.offset};
        roam::Cell(52, 52) = 'h';
        roam::DrawView();
        const int top = 16 * 6 - c.offset - 15;
        EXPECT_EQ(ViewPixel(24 * 7 + 5, top), kLeaderColour + 1);
        EXPECT_EQ(ViewPixel(24 * 7 + 8, top + 27) == kLeaderColour + 1, c.visible);
    }
}

TEST(RoamView, PosesPickTheirPicturesByOffsetAndWalkFrame) {
    struct Case {
        int16_t pose, dx, dy, walkFrame;
        int picture;
        bool mirrored;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 1, false},   {1, 0, -8, 0, 5, false}, {1, 0, -14, 0, 6, false}, {1, 0, -14, 1, 5, true},
        {1, 0, 0, 1, 6, false},   {2, 0, 12, 0, 7, false}, {2, 0, 14, 1, 7, true},   {2, 0, 1, 1, 1, false},
        {3, -6, 0, 0, 3, true},   {3, -4, 0, 1, 4, true},  {3, -2, 0, 0, 2, true},   {4, 26, 0, 0, 4, false},
        {4, 28, 0, 1, 3, false},  {4, 2, 0, 1, 2, false},
    };
    GameDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE("pose " + std::to_string(c.pose) + " dx " + std::to_string(c.dx) + " dy " + std::to_string(c.dy) +
                     " frame " + std::to_string(c.walkFrame));
        SmallWorld(50, 50);
        roam::SpriteSet set;
        for (int p = 1; p <= 7; ++p) {
            Solid(set.pic[p], 14, 29, uint8_t(60 + p));
            set.pic[p].pixels()[0] = 0;  // the top-left pixel tells plain from mirrored
        }
        roam::state.walkFrame = c.walkFrame;
        for (int i = 0; i < 270 * 162; ++i) roam::state.viewBuffer.pixels()[i] = 0;
        roam::DrawCharacter(c.pose, c.dx, c.dy, 5, 5, set);
        const int x = 125 - c.dx, y = 65 - c.dy;
        const uint8_t* buffer = roam::state.viewBuffer.pixels();
        EXPECT_EQ(buffer[(y + 5) * 270 + x + 5], 60 + c.picture);
        EXPECT_EQ(buffer[y * 270 + x], c.mirrored ? 60 + c.picture : 0);
        EXPECT_EQ(buffer[y * 270 + x + 13], c.mirrored ? 0 : 60 + c.picture);
    }
}

// Each pointer mode shows its picture at the pointer: C1 in the centre, C4
// up, C3 down, C2 left and C2 mirrored right; mode 5 shows none.
TEST(RoamView, ThePointerShowsItsModesPicture) {
    struct Case {
        int16_t mode;
        uint8_t colour;  // 0: nothing drawn
        bool mirrored;
    };
    const Case cases[] = {{0, 81, false}, {1, 84, false}, {2, 83, false}, {3, 82, false}, {4, 82, true}, {5, 0, false}};
    GameDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        SmallWorld(50, 50);
        for (int k = 1; k <= 4; ++k) {
            Solid(roam::state.cursorPics[k], 16, 12, uint8_t(80 + k));
            roam::state.cursorPics[k].pixels()[0] = 0;
        }
        roam::state.pointerMode = c.mode;
        roam::state.mouseX = 30;
        roam::state.mouseY = 20;
        roam::DrawView();
        // The picture's transparent top-left corner lands on the right when mirrored.
        const uint8_t shown = c.colour ? c.colour : kTileColour;
        EXPECT_EQ(ViewPixel(37, 25), shown);
        EXPECT_EQ(ViewPixel(30, 20), c.mirrored ? shown : kTileColour);
        EXPECT_EQ(ViewPixel(45, 20), c.mirrored ? kTileColour : shown);
    }
}

TEST(RoamView, TheFrameIsRedrawnRoundTheView) {
    GameDir dir;
    SmallWorld(50, 50);
    for (int i = 0; i < 270 * 162; ++i) roam::state.viewBuffer.pixels()[i] = 77;
    for (int i = 0; i < tudo::kScreenWidth * tudo::kScreenHeight; ++i) tudo::ScreenMemory()[i] = 9;
    roam::DrawViewFrame();
    auto at = [](int x, int y) { return tudo::ScreenMemory()[y * tudo::kScreenWidth + x]; };
    for (auto [x, y] : {std::pair{0, 100}, {20, 199}, {160, 7}, {297, 50}, {319, 0}, {160, 176}, {0, 199}})
        EXPECT_EQ(at(x, y), 0) << x << ", " << y;
    EXPECT_EQ(at(23, 10), 1);
    EXPECT_EQ(at(294, 173), 1);
    EXPECT_EQ(at(22, 100), 3);
    EXPECT_EQ(at(296, 8), 28);
    EXPECT_EQ(at(24, 11), 77);
    EXPECT_EQ(at(293, 172), 77);
}

// The set name "1" loads nothing (this game directory holds no pictures)
// and leaves the pictures as they were.
TEST(RoamView, TheSetNamedOneKeepsItsPictures) {
    GameDir dir;
    SmallWorld(50, 50);
    roam::LoadSpriteSet("1", roam::state.partySprites[3]);
    EXPECT_EQ(roam::state.partySprites[3].pic[7].width(), 14);
    EXPECT_EQ(roam::state.partySprites[3].pic[7].pixels()[0], kLeaderColour + 2);
}

}  // namespace
