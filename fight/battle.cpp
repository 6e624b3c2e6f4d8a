#include "fight/battle.h"

#include "tudo/music.h"
#include "tudo/video.h"

namespace fight {

menu::HeroTable heroStats;
MonsterRecord enemyStats[6];
int16_t heroState[6];
int16_t enemyState[6];
int16_t actedThisCycle[11];
int16_t attackPattern[6];
int16_t hitMargin[6];
int32_t heroExp[6];
int16_t speciesNo[3];
int16_t bossNo = 0;
int16_t speedDelay = 0;
int16_t currentActor = 0;

// The icons are at most 410 bytes and the monster frames 64 x 75.
tudo::Picture battleIcons[8] = {tudo::Picture(205), tudo::Picture(205), tudo::Picture(205), tudo::Picture(205),
                                tudo::Picture(205), tudo::Picture(205), tudo::Picture(205), tudo::Picture(205)};
tudo::Picture enemyPic[3][6];
tudo::Picture liveField(tudo::Picture::WordsFor(320, 95));
tudo::Picture idleField(tudo::Picture::WordsFor(320, 95));
tudo::Picture cleanField(tudo::Picture::WordsFor(320, 95));

int16_t SpeciesSlotAt(int16_t position) { return position % 2 == 1 ? 1 : 2; }

void CommonExit() {
    tudo::FadeToBlack();
    tudo::StopMusic();
    tudo::ClearScreen();
    tudo::RestoreDefaultPalette();
    throw ProgramEnd{};
}

}  // namespace fight
