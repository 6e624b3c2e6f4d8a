// The exploration program's module-wide tables: the party on the map, the
// map now loaded with its pictures and event tables, the view buffer and
// the pointer. They live for one run of roam; every run starts again from
// the state files.
#pragma once
#include <cstdint>
#include <string>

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

// posX, posY, mapName, partySize and storyStage of the party are those of
// mainState.
extern menu::MainState mainState;
extern int16_t prevX, prevY;
extern int16_t facing;  // 1 up, 2 down, 3 left, 4 right

// Party slots 1..5 (index 0 unused); the followers are slots 2..5.
struct Member {
    int16_t pose = 0;  // 0 none, else the direction of the last step
    int16_t x = 0, y = 0;
    int16_t dx = 0, dy = 0;  // pixel offsets while a step is shown
};
extern Member party[6];

extern int16_t scrollX, scrollY;  // the leader's offsets while a step is shown
extern int16_t walkFrame;
extern int16_t speed;
extern int16_t stepStartY;
extern int16_t encounterRange;
extern int16_t lastStepDir;
extern int16_t exitReason;

extern int16_t mouseX, mouseY, buttons;
extern int16_t pointerMode;  // 0 centre, 1 up, 2 down, 3 left, 4 right, 5 hidden
extern int16_t idleCount;

// The map: cell (x, y), both 1..100, is mapGrid[(y - 1) * 100 + x - 1].
extern uint8_t mapGrid[kMapSize * kMapSize];
extern std::string loadedMap;
char& Cell(int16_t x, int16_t y);
bool OnMap(int16_t x, int16_t y);

// A sprite set: pictures P1..P7 (index 0 unused).
struct SpriteSet {
    tudo::Picture pic[8];
};

extern tudo::Picture tilePics[16];
extern tudo::Picture tallPic;
extern SpriteSet objectSprites[3];  // sets 1 and 2
extern SpriteSet partySprites[6];   // slots 1..5
extern tudo::Picture cursorPics[5];  // C1..C4
extern tudo::Picture viewBuffer;

// The event tables of the map's data file, 1-based; a record with x = 0
// never matches.
using menu::ChestSpot;
using menu::MapExit;
using menu::PersonSpot;
using menu::StoryTrigger;
using menu::TalkSpot;

extern TalkSpot talkSpots[21];
extern PersonSpot personSpots[6];
extern ChestSpot chestSpots[6];
extern StoryTrigger storyTriggers[6];
extern MapExit exits[21];

// Puts every table back as a fresh run of roam finds it (for tests).
void ResetRoamState();

}  // namespace roam
