// The battle's state: the two sides, their states, the pictures and the
// three field buffers, in one record. It lives for the whole run of the
// program.
#pragma once
#include <cstdint>

#include "menu/formats/hero_table.h"
#include "tudo/picture.h"

namespace fight {

// One record of "data\edata.dat", in the order of the file.
struct MonsterRecord {
    int16_t hp = 0;
    int16_t attack = 0;
    int16_t defense = 0;
    int16_t agility = 0;  // accuracy; half of it is evasion
    int16_t magicPower = 0;
    int16_t spellKind = 0;      // 1 fire, 2 ice, 0 or less none
    int16_t immuneElement = 0;  // 1 fire, 2 ice, 3 thunder, 0 none
    int16_t expValue = 0;
    int16_t goldValue = 0;
};

constexpr int16_t kFighting = 1;
constexpr int16_t kGuarding = 3;
constexpr int16_t kKnockedOut = -1;
constexpr int16_t kDefeated = -1;

// The battle's state, with the values the program starts from.
struct BattleState {
    // Party slots and enemy positions 1..5; actors 1..5 are the heroes, 6..10
    // enemy positions 1..5 (index 0 unused everywhere).
    menu::HeroTable heroStats;
    MonsterRecord enemyStats[6];
    int16_t heroState[6] = {};   // 0 empty, 1 fighting, 3 guarding, -1 knocked out
    int16_t enemyState[6] = {};  // 0 empty, 1 fighting, -1 defeated
    int16_t actedThisCycle[11] = {};
    int16_t attackPattern[6] = {};
    int16_t hitMargin[6] = {};
    int32_t heroExp[6] = {};
    int16_t speciesNo[3] = {};
    int16_t bossNo = 0;
    int16_t speedDelay = 0;
    int16_t currentActor = 0;

    // 1 fight, 2 flee, 3 enemy marker, 4 hero marker, 5 attack, 6 magic,
    // 7 guard; each at most 410 bytes.
    tudo::Picture battleIcons[8] = {tudo::Picture(205), tudo::Picture(205), tudo::Picture(205), tudo::Picture(205),
                                    tudo::Picture(205), tudo::Picture(205), tudo::Picture(205), tudo::Picture(205)};
    // Species slot 1..2, frame 1..5: standing, two attack frames, the second
    // standing frame, defeated; at most 64 x 75.
    tudo::Picture enemyPic[3][6];
    // The field, screen rows 61..155: what is shown, its second idle frame,
    // and the background alone.
    tudo::Picture liveField{tudo::Picture::WordsFor(320, 95)};
    tudo::Picture idleField{tudo::Picture::WordsFor(320, 95)};
    tudo::Picture cleanField{tudo::Picture::WordsFor(320, 95)};
};

extern BattleState state;

constexpr int16_t kFieldTop = 61;

// Thrown by the common exit once the battle's end is written; main returns.
struct ProgramEnd {};

// The species slot (1 or 2) of an enemy position: species 1 stands at
// positions 1, 3 and 5, species 2 at 2 and 4.
int16_t SpeciesSlotAt(int16_t position);

// Fade out, silence, clear, default colours, and the end of the program.
[[noreturn]] void CommonExit();

}  // namespace fight
