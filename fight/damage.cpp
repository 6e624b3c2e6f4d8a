/*
 * Works out hits and damage for both sides and plays the blows that deliver them. The formulas
 * only read the two records: a margin below 0 misses, and otherwise the defender's share is taken
 * from the attacker's and the result held at 1 or more. The attack functions settle the damage for
 * a target, show the number, and lower hp in the shared battle state. They leave enemyState and
 * heroState alone, so hp can be below zero on return with the fighter still marked as fighting.
 * Animations end with the enemies redrawn in their plain pose.
 */
#include "fight/damage.h"

#include <algorithm>

#include "fight/effects.h"
#include "fight/field.h"
#include "fight/shapes.h"
#include "menu/half_to_full.h"
#include "menu/party_bar.h"
#include "menu/screen_boxes.h"
#include "menu/text.h"
#include "tudo/music.h"
#include "tudo/sound.h"
#include "tudo/video.h"

namespace fight {

using menu::HalfToFull;

namespace {

// Takes the wider type so that a difference can go negative before it is raised: -7 becomes 1.
int16_t AtLeastOne(int32_t damage) { return int16_t(std::max<int32_t>(damage, 1)); }

// The count is needed because 0 is also a real shape: pattern 3 plays shape 0 once. Patterns -1
// and -2 have no row, as AttackAll draws them itself.
struct PatternShapes {
    int16_t pattern;
    int16_t shapes[2];  // 0 after the first: none
    int16_t count;
};
constexpr PatternShapes kPatternShapes[] = {{1, {1, 0}, 1}, {2, {1, 2}, 2}, {3, {0, 0}, 1},
                                            {4, {4, 0}, 1}, {-3, {5, 0}, 1}, {-4, {5, 6}, 2}};

// Plays the row's shapes in order, so pattern 2 gives shape 1 and then shape 2. A pattern without
// a row draws nothing.
void PlayPatternShapes(int16_t pattern, int16_t target, bool hit) {
    for (const PatternShapes& row : kPatternShapes)
        if (row.pattern == pattern)
            for (int16_t k = 0; k < row.count; ++k) SlashAnimation(target, row.shapes[k], hit);
}

// Changing the palette entry recolours each pixel of colour 0 at once, with no redraw. It stays
// changed until it is written again, so a flash needs a second call with zeros.
void FlashEntryZero(int16_t red, int16_t green, int16_t blue) {
    tudo::WriteDacEntry(0, tudo::PaletteEntry{red, green, blue});
}

void AttackOne(int16_t hero, int16_t t) {
    const menu::HeroRecord& h = state.heroStats.slot[hero];
    // A miss still plays the pattern's shapes, but returns before any damage is worked out.
    if (HeroHitMargin(h, state.enemyStats[t]) < 0) {
        PlayPatternShapes(state.attackPattern[hero], t, false);
        return;
    }
    int16_t damage = HeroAttackDamage(h, state.enemyStats[t]);
    PlayPatternShapes(state.attackPattern[hero], t, true);
    ShowNumber(damage, int16_t(64 * t - 59), 130, 51, 53, 31);
    Pause(5);
    state.enemyStats[t].hp = int16_t(state.enemyStats[t].hp - damage);
}

void SweepAll(bool backwards) {
    for (int16_t k = 1; k <= 5; ++k) {
        // Backwards, k from 1 to 5 gives targets 5 down to 1.
        int16_t t = backwards ? int16_t(6 - k) : k;
        if (state.enemyState[t] > 0) SlashAnimation(t, 3, state.hitMargin[t] >= 0);
    }
}

void AttackAll(int16_t hero) {
    const menu::HeroRecord& h = state.heroStats.slot[hero];
    // The margins are worked out once and kept, so one or two sweeps and the damage below all
    // agree on who was hit.
    for (int16_t t = 1; t <= 5; ++t) state.hitMargin[t] = HeroHitMargin(h, state.enemyStats[t]);
    SweepAll(false);
    Pause(3);
    // Pattern -2 adds a return sweep for show; the damage is still taken once.
    if (state.attackPattern[hero] == -2) SweepAll(true);
    for (int16_t t = 1; t <= 5; ++t) {
        if (state.hitMargin[t] < 0) continue;
        int16_t damage = HeroAttackDamage(h, state.enemyStats[t]);
        state.enemyStats[t].hp = int16_t(state.enemyStats[t].hp - damage);
        if (state.enemyState[t] > 0) ShowNumber(damage, int16_t(64 * t - 59), 130, 51, 53, 31);
    }
    Pause(5);
}

// The attacker rears up (pose 2), strikes (3) and settles (2).
void StrikePoses(int16_t enemy, bool hit) {
    DrawEnemiesWith(enemy, 2);
    ShowField();
    if (hit) {
        // Entry 0 is still red when this function returns; EnemyAttack sets it back to black.
        FlashEntryZero(63, 0, 0);
        tudo::PlaySample("voc\\pah.voc", 11000);
    }
    tudo::DelayTicks(1);
    DrawEnemiesWith(enemy, 3);
    ShowField();
    tudo::MusicKeepAlive();
    tudo::DelayTicks(1);
    DrawEnemiesWith(enemy, 2);
    ShowField();
    if (hit) {
        tudo::DelayTicks(1);
        tudo::MusicKeepAlive();
    } else {
        tudo::MusicKeepAlive();
        tudo::DelayTicks(1);
    }
    PlainRedraw();
    ShowField();
}

}  // namespace

// Equal shares give 0, which is a hit.
int16_t HitMargin(int16_t accuracy, int16_t evasion) { return int16_t(HalfToFull(accuracy) - HalfToFull(evasion)); }

int16_t HeroHitMargin(const menu::HeroRecord& hero, const MonsterRecord& enemy) {
    // The enemy's agility is halved in whole numbers, so 31 gives an evasion of 15. The hero's
    // accuracy is dexterity; his own agility counts only when he is the target.
    return HitMargin(hero.dexterity, int16_t(enemy.agility / 2));
}

int16_t EnemyHitMargin(const MonsterRecord& enemy, const menu::HeroRecord& hero) {
    return HitMargin(enemy.agility, int16_t(hero.agility / 2));
}

int16_t HeroAttackDamage(const menu::HeroRecord& hero, const MonsterRecord& enemy) {
    return AtLeastOne(HalfToFull(hero.attack) - HalfToFull(enemy.defense));
}

int16_t EnemyAttackDamage(const MonsterRecord& enemy, const menu::HeroRecord& hero, bool guarding) {
    int32_t damage = HalfToFull(enemy.attack) - HalfToFull(hero.defense);
    // The guard's share comes off before the floor of 1, so a strong guard cannot turn a blow into
    // healing.
    if (guarding) damage -= HalfToFull(hero.agility);
    return AtLeastOne(damage);
}

int16_t EnemySpellDamage(const MonsterRecord& enemy, const menu::HeroRecord& hero, bool guarding) {
    int32_t damage = HalfToFull(enemy.magicPower) - HalfToFull(hero.defense);
    if (guarding) damage -= HalfToFull(hero.agility);
    return AtLeastOne(damage);
}

int16_t AttackSpellDamage(const menu::HeroRecord& hero, const MonsterRecord& enemy, int16_t offset, int16_t element) {
    if (enemy.immuneElement == element) return 1;
    // Doubled intelligence goes through HalfToFull, but the offset is taken off whole.
    return AtLeastOne(HalfToFull(int16_t(2 * hero.intelligence)) - offset);
}

// With a speedDelay of 7 and n of 5 the pause is 3 + 5 = 8 ticks.
void Pause(int16_t n) { tudo::DelayTicks(uint16_t(state.speedDelay / 2 + n)); }

void ShowNumber(int32_t value, int16_t x, int16_t y, int16_t colour1, int16_t colour2, int16_t colour3) {
    menu::DrawText(x, y, 1, colour1, colour2, colour3, menu::LabelledNumber("", value), menu::kMessageFont);
}

void SlashAnimation(int16_t target, int16_t shape, bool hit) {
    if (!hit) {
        tudo::PlaySample("voc\\shh.voc", 11000);
        DrawSlashShape(target, shape);
        tudo::DelayTicks(1);
        PlainRedraw();
        ShowField();
        tudo::DelayTicks(1);
        return;
    }
    // Pose 0 draws the target as a silhouette. It appears before and after the slash with the
    // plain picture between, so the target blinks.
    DrawEnemiesWith(target, 0);
    ShowField();
    FlashEntryZero(63, 63, 63);
    PlaySlashSound(shape);
    DrawSlashShape(target, shape);
    tudo::DelayTicks(1);
    PlainRedraw();
    ShowField();
    FlashEntryZero(0, 0, 0);
    tudo::MusicKeepAlive();
    tudo::DelayTicks(1);
    DrawEnemiesWith(target, 0);
    ShowField();
    tudo::DelayTicks(1);
    tudo::MusicKeepAlive();
    PlainRedraw();
    ShowField();
}

void HeroAttack(int16_t hero, int16_t target) {
    if (state.attackPattern[hero] == -1 || state.attackPattern[hero] == -2)
        AttackAll(hero);
    else
        AttackOne(hero, target);
}

void EnemyAttack(int16_t enemy, int16_t hero) {
    // The column places the number on the screen, while the slot finds the record; the two must
    // not be swapped.
    const int16_t c = menu::HeroColumn(hero);
    menu::HeroRecord& h = state.heroStats.slot[hero];
    if (EnemyHitMargin(state.enemyStats[enemy], h) < 0) {
        tudo::PlaySample("voc\\shh.voc", 11000);
        StrikePoses(enemy, false);
        return;
    }
    int16_t damage = EnemyAttackDamage(state.enemyStats[enemy], h, state.heroState[hero] == kGuarding);
    StrikePoses(enemy, true);
    FlashEntryZero(0, 0, 0);
    tudo::DelayTicks(4);
    tudo::MusicKeepAlive();
    ShowNumber(damage, int16_t(64 * c - 56), 145, 5, 6, 31);
    Pause(7);
    h.hp = int16_t(h.hp - damage);
}

void EnemySpell(int16_t enemy, int16_t hero) {
    const int16_t c = menu::HeroColumn(hero);
    menu::HeroRecord& h = state.heroStats.slot[hero];
    // No hit margin is asked for, so a spell lands each time it is cast.
    int16_t damage = EnemySpellDamage(state.enemyStats[enemy], h, state.heroState[hero] == kGuarding);
    DrawEnemiesWith(enemy, 2);
    ShowField();
    tudo::DelayTicks(4);
    tudo::MusicKeepAlive();
    tudo::PlaySample("voc\\vush.voc", 8000);
    // Kind 1 plays the fire frames and any other value the ice frames, so a caller must rule out
    // enemies without a spell.
    PlayEffect(state.enemyStats[enemy].spellKind == 1 ? "tefire" : "teice", int16_t(64 * c - 61), 15, 35);
    PlainRedraw();
    ShowField();
    ShowNumber(damage, int16_t(64 * c - 56), 145, 5, 6, 31);
    Pause(7);
    h.hp = int16_t(h.hp - damage);
}

}  // namespace fight
