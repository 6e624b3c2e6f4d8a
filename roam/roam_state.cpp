#include "roam/roam_state.h"

namespace roam {

menu::MainState mainState;
int16_t prevX = 1, prevY = 1;
int16_t facing = 2;
Member party[6];
int16_t scrollX = 0, scrollY = 0;
int16_t walkFrame = 0;
int16_t speed = 2;
int16_t stepStartY = 16;
int16_t encounterRange = 0;
int16_t lastStepDir = 0;
int16_t exitReason = kKeepExploring;
int16_t mouseX = 1, mouseY = 1, buttons = 0;
int16_t pointerMode = 5;
int16_t idleCount = 100;

uint8_t mapGrid[kMapSize * kMapSize];
std::string loadedMap;

tudo::Picture tilePics[16];
tudo::Picture tallPic;
SpriteSet objectSprites[3];
SpriteSet partySprites[6];
tudo::Picture cursorPics[5];
tudo::Picture viewBuffer;

TalkSpot talkSpots[21];
PersonSpot personSpots[6];
ChestSpot chestSpots[6];
StoryTrigger storyTriggers[6];
MapExit exits[21];

namespace {

// Each picture gets exactly the room its slot has, so a file naming a
// larger picture is refused by the loader instead of spilling over.
void EmptySet(SpriteSet& set) {
    for (tudo::Picture& pic : set.pic) pic = tudo::Picture(tudo::Picture::WordsFor(14, 29));
}

struct Reset {
    Reset() { ResetRoamState(); }
} resetAtStart;

}  // namespace

char& Cell(int16_t x, int16_t y) { return reinterpret_cast<char&>(mapGrid[(y - 1) * kMapSize + (x - 1)]); }

bool OnMap(int16_t x, int16_t y) { return x >= 1 && x <= kMapSize && y >= 1 && y <= kMapSize; }

void ResetRoamState() {
    mainState = {};
    prevX = prevY = 1;
    facing = 2;
    for (Member& m : party) m = {};
    scrollX = scrollY = 0;
    walkFrame = 0;
    speed = 2;
    stepStartY = 16;
    encounterRange = 0;
    lastStepDir = 0;
    exitReason = kKeepExploring;
    mouseX = mouseY = 1;
    buttons = 0;
    pointerMode = 5;
    idleCount = 100;
    for (uint8_t& c : mapGrid) c = ' ';
    loadedMap.clear();
    for (tudo::Picture& pic : tilePics) pic = tudo::Picture(tudo::Picture::WordsFor(24, 16));
    tallPic = tudo::Picture(tudo::Picture::WordsFor(24, 32));
    for (SpriteSet& set : objectSprites) EmptySet(set);
    for (SpriteSet& set : partySprites) EmptySet(set);
    for (tudo::Picture& pic : cursorPics) pic = tudo::Picture(tudo::Picture::WordsFor(16, 12));
    viewBuffer = tudo::Picture(tudo::Picture::WordsFor(kViewWidth, kViewHeight));
    viewBuffer.SetSize(kViewWidth, kViewHeight);
    for (TalkSpot& s : talkSpots) s = {};
    for (PersonSpot& s : personSpots) s = {};
    for (ChestSpot& s : chestSpots) s = {};
    for (StoryTrigger& s : storyTriggers) s = {};
    for (MapExit& e : exits) e = {};
}

}  // namespace roam
