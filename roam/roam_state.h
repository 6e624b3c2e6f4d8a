// The exploration program's state: the party on the map, the map now loaded
// with its pictures and event tables, the view buffer and the pointer, all
// in one record with the values a fresh run of roam starts from. It lives
// for one run of roam; every run starts again from the state files.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "menu/formats/hero_table.h"
#include "menu/formats/map_data.h"
#include "menu/formats/state_files.h"
#include "tudo/picture.h"

namespace roam {

constexpr int16_t kMapSize = 100;
constexpr int kViewWidth = 270;
constexpr int kViewHeight = 162;
constexpr int16_t kViewX = 24;  // where the view goes on the screen
constexpr int16_t kViewY = 11;

// exitReason
constexpr int16_t kKeepExploring = 0;
constexpr int16_t kLeave = -1;
constexpr int16_t kLeaveForBattle = -2;
constexpr int16_t kChangeMap = -10;

// Party slots 1..5 (index 0 unused); the followers are slots 2..5.
struct Member {
    int16_t pose = 0;  // 0 none, else the direction of the last step
    int16_t x = 0, y = 0;
    int16_t dx = 0, dy = 0;  // pixel offsets while a step is shown
    bool operator==(const Member&) const = default;
};

// Everything the view is composed from, besides the pictures: a view whose
// key and pictures are those of the last one composed, over the buffer it
// left, and whose screen still shows it, is the same view, and is not
// composed again.
struct ViewKey {
    int16_t posX = 0, posY = 0, scrollX = 0, scrollY = 0, facing = 0, walkFrame = 0;
    int16_t pointerMode = 0, mouseX = 0, mouseY = 0;
    Member followers[4];
    std::array<char, 13 * 13> cells{};  // the cells round the party, '\0' off the map
    uint64_t pictures = 0;               // picturesLoaded when it was composed
    bool operator==(const ViewKey&) const = default;
};

// `count` pictures, each with exactly the room of a width x height picture,
// so that a file naming a larger picture is refused by the loader instead
// of spilling over.
template <size_t count>
std::array<tudo::Picture, count> PictureSlots(int width, int height) {
    std::array<tudo::Picture, count> slots;
    for (tudo::Picture& pic : slots) pic = tudo::Picture(tudo::Picture::WordsFor(width, height));
    return slots;
}

// A sprite set: pictures P1..P7 (index 0 unused).
struct SpriteSet {
    std::array<tudo::Picture, 8> pic = PictureSlots<8>(14, 29);
};

// The event tables of the map's data file, 1-based; a record with x = 0
// never matches.
using menu::ChestSpot;
using menu::MapExit;
using menu::PersonSpot;
using menu::StoryTrigger;
using menu::TalkSpot;

// Every cell blank.
std::array<uint8_t, kMapSize * kMapSize> BlankGrid();
// A full-size view buffer, all colour 0.
tudo::Picture EmptyView();

struct RoamState {
    // posX, posY, mapName, partySize and storyStage of the party are those
    // of mainState.
    menu::MainState mainState;
    menu::HeroTable heroTable;
    int16_t prevX = 1, prevY = 1;
    int16_t facing = 2;  // 1 up, 2 down, 3 left, 4 right
    Member party[6];

    int16_t scrollX = 0, scrollY = 0;  // the leader's offsets while a step is shown
    int16_t walkFrame = 0;
    int16_t speed = 2;
    int16_t stepStartY = 16;
    int16_t encounterRange = 0;
    int16_t lastStepDir = 0;
    int16_t exitReason = kKeepExploring;

    int16_t mouseX = 1, mouseY = 1, buttons = 0;
    int16_t pointerMode = 5;  // 0 centre, 1 up, 2 down, 3 left, 4 right, 5 hidden
    int16_t idleCount = 100;
    // Where the last "roam at" line of the trace put the party (play_trace.h).
    struct StandingPlace {
        bool traced = false;
        std::string map;
        int16_t x = 0, y = 0, facing = 0;
    } standingTraced;

    // The map: cell (x, y), both 1..100, is mapGrid[(y - 1) * 100 + x - 1].
    std::array<uint8_t, kMapSize * kMapSize> mapGrid = BlankGrid();
    std::string loadedMap;

    std::array<tudo::Picture, 16> tilePics = PictureSlots<16>(24, 16);
    tudo::Picture tallPic{tudo::Picture::WordsFor(24, 32)};
    SpriteSet objectSprites[3];  // sets 1 and 2
    SpriteSet partySprites[6];   // slots 1..5
    std::array<tudo::Picture, 5> cursorPics = PictureSlots<5>(16, 12);  // C1..C4
    tudo::Picture viewBuffer = EmptyView();
    // Counts the loads of map and party pictures, so that a view composed
    // before one is composed again.
    uint64_t picturesLoaded = 0;
    // The last view composed and how many have been composed in this run;
    // composedKeyValid is false once the buffer was written otherwise (a
    // capture at a map's start).
    ViewKey composedKey;
    bool composedKeyValid = false;
    uint64_t viewsComposed = 0;

    TalkSpot talkSpots[21];
    PersonSpot personSpots[6];
    ChestSpot chestSpots[6];
    StoryTrigger storyTriggers[6];
    MapExit exits[21];
};

// A fresh run starts from RoamState{}; a test puts one back the same way.
extern RoamState state;

char& Cell(int16_t x, int16_t y);
bool OnMap(int16_t x, int16_t y);

}  // namespace roam
