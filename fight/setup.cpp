/*
 * Sets up one battle and puts its first screen up. StartBattle drives the rest: ChooseEnemyGroup
 * settles who fights, and the species numbers it leaves in the shared state then decide which
 * pictures LoadEnemyPictures fetches. SetUpHeroes turns the saved party into states and attack
 * patterns, which the turn cycle later reads. Positions, slots and species slots count from 1, so
 * index 0 of their arrays is filler. The screen is kept black until everything is drawn, and the
 * fade-in comes last.
 */
#include "fight/setup.h"

#include <algorithm>

#include "fight/field.h"
#include "menu/formats/catalogues.h"
#include "menu/formats/field_reader.h"
#include "menu/formats/map_data.h"
#include "menu/formats/map_names.h"
#include "menu/formats/mode_file.h"
#include "menu/formats/options.h"
#include "menu/sound_options.h"
#include "menu/party_bar.h"
#include "menu/formats/state_files.h"
#include "tudo/fatal.h"
#include "tudo/files.h"
#include "tudo/keyboard.h"
#include "tudo/music.h"
#include "tudo/random.h"
#include "tudo/skipped_files.h"
#include "tudo/sound.h"
#include "tudo/video.h"

namespace fight {

namespace {

// Indexed by how many enemies are placed so far: a count of 3 takes positions 3, 2 and 4.
constexpr int16_t kFillOrder[6] = {0, 3, 2, 4, 1, 5};

// The fights flags are indexed by position 1..5, like enemyState.
struct BossGroup {
    int16_t species1, species2, background;
    bool fights[6];
};
// Boss 2 is the pair of the last battle; every other boss number is the
// lone beast of the first.
constexpr BossGroup kSecondBoss = {23, 24, 16, {false, false, true, true, true, false}};
// Records and pictures are loaded for both species whoever fights, so even a lone beast needs a
// second species that exists in the data.
constexpr BossGroup kFirstBoss = {19, 1, 13, {false, false, false, true, false, false}};

// Reduces an item kind to the code that AttackPatternOf looks up. Kinds 1 and 4 count only in the
// first hand, kinds 2, 3 and 5 count the same in either, and an unlisted kind is treated like -1.
int16_t HandCode(int16_t kind, bool firstHand) {
    switch (kind) {
        case -1: return firstHand ? 3 : 0;
        case 0: return 0;
        case 1: return firstHand ? 4 : 0;
        case 2: return -3;
        case 3: return -1;
        case 4: return firstHand ? 4 : 0;
        case 5: return 1;
        default: return firstHand ? 3 : 0;
    }
}

// Both 0 and -1 stand for no item, so neither is looked up in the catalogue.
int16_t KindInHand(int16_t item) { return item == 0 || item == -1 ? 0 : menu::ItemKind(item); }

}  // namespace

// RandomInt counts from 1, so a fight has at least one enemy. A party of 5 draws from 1..6, and
// both 5 and 6 end as five enemies.
int16_t EnemyCount(int16_t partySize) { return std::min<int16_t>(tudo::RandomInt(int16_t(partySize + 1)), 5); }

// Clears all five positions first, so nobody is left over from an earlier placing; a count of 0
// leaves the field empty.
void PlaceEnemies(int16_t count) {
    for (int16_t i = 1; i <= 5; ++i) state.enemyState[i] = 0;
    for (int16_t k = 1; k <= std::min<int16_t>(count, 5); ++k) state.enemyState[kFillOrder[k]] = kFighting;
}

menu::MapMonsters ReadMapMonsters(const std::string& mapName) {
    menu::FieldReader in = menu::OpenFieldFile(menu::MapFileBase(mapName) + ".dat");
    // The result is not used: the call moves the reader past the map to the monster values, so it
    // has to come before the next one.
    menu::ReadMapData(in);
    return menu::ReadMapMonsters(in);
}

MonsterRecord ReadMonsterRecord(int16_t species) {
    menu::FieldReader in = menu::OpenFieldFile("data\\edata.dat");
    // Species count from 1; a lower number would silently fight as the first.
    if (species < 1) tudo::Fatal(in.fileName + " has no monster " + std::to_string(species));
    // A record is nine integers and can only be reached by reading past those before it: species 3
    // skips 18 values.
    for (int32_t i = 1; i <= 9 * int32_t(species - 1); ++i) menu::ReadIntegerField(in);
    // The order of this list is the order of the values in the file.
    MonsterRecord r;
    for (int16_t* field : {&r.hp, &r.attack, &r.defense, &r.agility, &r.magicPower, &r.spellKind,
                           &r.immuneElement, &r.expValue, &r.goldValue})
        *field = menu::ReadIntegerField(in);
    return r;
}

// Makes a random group first and lets a boss battle overwrite species, background and every
// position, so nothing of the random group shows through.
int16_t ChooseEnemyGroup() {
    PlaceEnemies(EnemyCount(menu::ReadPartySize()));

    const menu::MapMonsters map = ReadMapMonsters(menu::ReadMainState().mapName);
    for (int16_t s = 1; s <= 2; ++s) {
        // The two draws are independent and may give the same species twice. An empty entry
        // becomes species 1, because ReadMonsterRecord stops the program on 0.
        state.speciesNo[s] = map.species[tudo::RandomInt(3)];
        if (state.speciesNo[s] == 0) state.speciesNo[s] = 1;
    }
    int16_t background = map.background;

    std::string word = menu::ReadModeWord();
    // Kept for the whole battle: a number other than 0 makes TryFlee fail, and WinBattle passes it
    // to BossReward.
    state.bossNo = menu::ReadModeNumber();
    if (word == menu::kBossWord) {
        tudo::LoadMusic("midi\\nerves.mid");
        tudo::SetMusicLength(1978);
        const BossGroup& group = state.bossNo == 2 ? kSecondBoss : kFirstBoss;
        state.speciesNo[1] = group.species1;
        state.speciesNo[2] = group.species2;
        background = group.background;
        for (int16_t i = 1; i <= 5; ++i) state.enemyState[i] = group.fights[i] ? kFighting : 0;
    } else {
        tudo::LoadMusic("midi\\mvbattle.mid");
        tudo::SetMusicLength(1110);
    }

    // The blank first element lets the species slot serve as the index. Positions with the same
    // species get their own copy of the record and lose HP separately, while an empty position
    // gets a blank one, since AllEnemiesDown looks at all five.
    MonsterRecord records[3] = {{}, ReadMonsterRecord(state.speciesNo[1]), ReadMonsterRecord(state.speciesNo[2])};
    for (int16_t i = 1; i <= 5; ++i) state.enemyStats[i] = state.enemyState[i] == 0 ? MonsterRecord{} : records[SpeciesSlotAt(i)];
    return background;
}

// A missing background is reported and replaced, so it does not stop the battle.
std::string BackgroundFile(int16_t number) {
    const std::string name = "gif\\fundo" + std::to_string(number) + ".scr";
    if (tudo::FileExists(name)) return name;
    tudo::ReportSkippedFile(name, "is missing", "gif\\fundo1.scr is shown instead");
    return "gif\\fundo1.scr";
}

void LoadEnemyPictures() {
    for (int16_t s = 1; s <= 2; ++s)
        for (int16_t f = 1; f <= 5; ++f) {
            // The buffer needs its size before LoadImage fills it; the width of 64 matches the
            // 64-pixel spacing of the enemy positions.
            state.enemyPic[s][f] = tudo::Picture(tudo::Picture::WordsFor(64, 75));
            tudo::LoadImage("gif\\e" + std::to_string(state.speciesNo[s]) + ".en" + std::to_string(f), state.enemyPic[s][f]);
        }
}

// Turns both kinds into hand codes and searches the table for the pair. Kind 5 in both hands gives
// codes 1 and 1, hence pattern 2; kinds 1 and 3 give 4 and -1, which no row holds, hence 0.
// HeroTurn asks for no target on patterns -1 and -2, which come from kind 3.
int16_t AttackPatternOf(int16_t kind1, int16_t kind2) {
    struct Row {
        int16_t hand1, hand2, pattern;
    };
    static constexpr Row kRows[] = {{0, 0, 3},   {1, 0, 1},   {3, 0, 3},   {4, 0, 4},  {-1, 0, -1},  {-3, 0, -3},
                                    {0, 1, 1},   {0, -1, -1}, {0, -3, -3}, {1, 1, 2},  {-1, -1, -2}, {-3, -3, -4}};
    int16_t code1 = HandCode(kind1, true), code2 = HandCode(kind2, false);
    for (const Row& row : kRows)
        if (row.hand1 == code1 && row.hand2 == code2) return row.pattern;
    return 0;
}

// The hero table has to be loaded first, since the states depend on its HP and the patterns on its
// hands.
void SetUpHeroes() {
    menu::LoadHeroTable(state.heroStats);
    int16_t partySize = menu::ReadPartySize();
    for (int16_t slot = 1; slot <= 5; ++slot) {
        state.heroState[slot] = slot <= partySize ? kFighting : 0;
        if (state.heroState[slot] == kFighting && state.heroStats.slot[slot].hp == 0) state.heroState[slot] = kKnockedOut;
        const menu::HeroRecord& hero = state.heroStats.slot[slot];
        state.attackPattern[slot] = AttackPatternOf(KindInHand(hero.hand1), KindInHand(hero.hand2));
    }
}

// The result is the number of rounds in IdleAnimation, each two ticks long: speed 0 waits 16 ticks
// between turns, and a speed outside 0..3 does not wait at all.
int16_t SpeedDelayOf(int16_t speed) {
    switch (speed) {
        case 0: return 8;
        case 1: return 6;
        case 2: return 4;
        case 3: return 2;
        default: return 0;
    }
}

void StartBattle() {
    tudo::InitSound();
    tudo::MouseReset();
    tudo::MouseSetRange(1, 302, 1, 185);

    tudo::ClearScreen();
    int16_t background = ChooseEnemyGroup();
    tudo::Picture backdrop(tudo::Picture::WordsFor(320, 156));
    tudo::LoadImage(BackgroundFile(background), backdrop);
    // Black before the first picture goes up, so the player does not see the screen being put
    // together.
    tudo::SetScreenBlack();
    tudo::PutPicture(0, 0, backdrop);
    menu::ApplySoundOptions();

    LoadEnemyPictures();
    for (int16_t k = 1; k <= 7; ++k) tudo::LoadImage("gif\\cbtpics1.p" + std::to_string(k), state.battleIcons[k]);

    SetUpHeroes();
    state.speedDelay = SpeedDelayOf(menu::ReadSpeed());

    // The three fields start as the same capture of the backdrop.
    tudo::CapturePicture(0, 61, 319, 155, state.liveField);
    // Copied before any enemy is drawn, because cleanField has to hold the bare backdrop that
    // later frames are built from.
    state.idleField.words = state.liveField.words;
    state.cleanField.words = state.liveField.words;

    DrawStatusPanel();
    DrawIdleEnemies();
    menu::DrawPartyFrames();
    menu::DrawPartyNames(state.heroStats);
    menu::DrawPartyPoints(state.heroStats);
    PlainRedraw();
    ShowField();

    tudo::LoadPalette("paleta.pal");
    tudo::StartMusic();
    tudo::FadeIn();
    tudo::MouseSetRange(1, 302, 1, 185);
}

}  // namespace fight
