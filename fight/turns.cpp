/*
 * Runs the battle turn by turn on the shared state. RunTurnCycle settles who is down, redraws,
 * tests for the end and then hands one turn to an actor drawn by NextActor. Actors 1..5 are the
 * hero slots and 6..10 the enemy positions 1..5. The way out is through TryFlee, WinBattle or
 * LoseBattle, which end the program by way of CommonExit. HP may drop below 0 during a turn, so
 * ClampStates has to run before the tests for the end.
 */
#include "fight/turns.h"

#include "fight/battle.h"
#include "fight/battle_trace.h"
#include "fight/commands.h"
#include "fight/damage.h"
#include "fight/field.h"
#include "fight/spells.h"
#include "fight/victory.h"
#include "menu/formats/hero_table.h"
#include "menu/messages.h"
#include "menu/formats/mode_file.h"
#include "menu/party_bar.h"
#include "tudo/journal.h"
#include "tudo/music.h"
#include "tudo/random.h"
#include "tudo/video.h"

namespace fight {

namespace {

void RedrawField() {
    DrawIdleEnemies();
    PlainRedraw();
    ShowField();
}

// Shows the idle and the live picture in turn, one tick each, and ends on the live one. The music
// is serviced after each tick so that the wait does not hold it up.
void IdleAnimation() {
    for (int16_t k = 1; k <= state.speedDelay; ++k) {
        tudo::PutPicture(0, kFieldTop, state.idleField);
        tudo::DelayTicks(1);
        tudo::MusicKeepAlive();
        ShowField();
        tudo::DelayTicks(1);
        tudo::MusicKeepAlive();
    }
}

bool CanAct(int16_t actor) {
    if (actor <= 5) return state.heroState[actor] == kFighting || state.heroState[actor] == kGuarding;
    return state.enemyState[actor - 5] == kFighting;
}

// Slots with state 0 are empty and stay 0; without that test they would turn into knocked-out
// heroes.
void KnockOutFallenHeroes() {
    for (int16_t h = 1; h <= 5; ++h)
        if (state.heroStats.slot[h].hp < 1 && state.heroState[h] != 0) {
            state.heroStats.slot[h].hp = 0;
            state.heroState[h] = kKnockedOut;
        }
}

void DefeatFallenEnemies() {
    for (int16_t e = 1; e <= 5; ++e)
        if (state.enemyStats[e].hp < 1 && state.enemyState[e] != 0) {
            state.enemyStats[e].hp = 0;
            state.enemyState[e] = kDefeated;
        }
}

void MarkTarget(int16_t hero) { OutlineColumn(menu::HeroColumn(hero), 6); }

}  // namespace

// Does the work of both functions above for all five places at once. It also catches enemies
// felled by a spell, since HeroTurn calls DefeatFallenEnemies only after a plain attack.
void ClampStates() {
    for (int16_t i = 1; i <= 5; ++i) {
        if (state.enemyStats[i].hp < 0) state.enemyStats[i].hp = 0;
        if (state.enemyStats[i].hp <= 0 && state.enemyState[i] != 0) state.enemyState[i] = kDefeated;
        menu::HeroRecord& hero = state.heroStats.slot[i];
        if (hero.hp < 0) hero.hp = 0;
        if (hero.hp <= 0 && state.heroState[i] != 0) state.heroState[i] = kKnockedOut;
    }
}

// Tests for exactly 0, so a negative HP would count as still fighting; ClampStates must come
// first.
bool AllEnemiesDown() {
    for (int16_t i = 1; i <= 5; ++i)
        if (state.enemyStats[i].hp != 0) return false;
    return true;
}

// Goes by state and not by HP, so a knocked-out hero who got HP back from a spell still does not
// count as standing.
bool NoHeroStanding() {
    for (int16_t h = 1; h <= 5; ++h)
        if (state.heroState[h] >= 1) return false;
    return true;
}

int16_t NextActor() {
    bool allActed = true;
    for (int16_t a = 1; a <= 10; ++a) allActed = allActed && state.actedThisCycle[a] != 0;
    // Without the reset the search below would find no free actor and would not end.
    if (allActed)
        for (int16_t a = 1; a <= 10; ++a) state.actedThisCycle[a] = 0;
    // Draws again until it hits someone not yet marked. Empty places and fallen fighters are drawn
    // and marked too; RunTurnCycle passes over them.
    int16_t a = tudo::RandomInt(10);
    while (state.actedThisCycle[a] != 0) a = tudo::RandomInt(10);
    state.actedThisCycle[a] = 1;
    state.currentActor = a;
    return a;
}

FlightResult TryFlee() {
    DrawIdleEnemies();
    PlainRedraw();
    menu::DrawPartyPoints(state.heroStats);
    ShowField();
    TraceFightOrFlee();
    if (FightOrFlee() == 1) {
        ShowField();
        return FlightResult::FightOn;
    }
    // Against a boss the flight fails without a draw; otherwise one result in three fails.
    bool fails = state.bossNo != 0 || tudo::RandomInt(3) == 1;
    if (!fails) {
        TraceBattleEnd("fled");
        ShowField();
        // The camp word and the hero table belong together, so both are written inside one change.
        tudo::BeginChange();
        menu::WriteModeWord(menu::kCampWord);
        menu::SaveHeroTable(state.heroStats);
        CommonExit();
    }
    int16_t message = 10;
    menu::ShowMessage(message);
    // Marks only the heroes, so enemies who have not acted yet get their turns next. If they all
    // have, NextActor starts a new cycle.
    for (int16_t a = 1; a <= 5; ++a) state.actedThisCycle[a] = 1;
    return FlightResult::Failed;
}

// Loops until a command really uses the turn: a cancelled spell or target, or deciding to fight on
// after all, leads back to the command box.
void HeroTurn(int16_t hero) {
    for (;;) {
        // Guarding lasts from the command until the hero's next turn begins.
        if (state.heroState[hero] == kGuarding) state.heroState[hero] = kFighting;
        DrawIdleEnemies();
        PlainRedraw();
        menu::DrawPartyNames(state.heroStats);
        menu::DrawPartyPoints(state.heroStats);
        ShowField();
        TraceCommandBox(hero);
        int16_t command = ChooseCommand(hero);
        if (command == 0) {
            if (TryFlee() == FlightResult::Failed) return;
            continue;
        }
        if (command == 3) {
            state.heroState[hero] = kGuarding;
            return;
        }
        if (command == 2) {
            if (CastSpell(hero) == CastResult::ChooseAgain) continue;
            return;
        }
        int16_t target = 0;
        // Patterns -1 and -2 need no chosen enemy, and HeroAttack gets target 0 for them.
        if (state.attackPattern[hero] != -1 && state.attackPattern[hero] != -2) {
            target = PickEnemy();
            if (target == 0) continue;
        }
        HeroAttack(hero, target);
        DefeatFallenEnemies();
        return;
    }
}

// Draws until it finds a hero who can be struck, so at least one must be standing. RunTurnCycle
// makes sure of that before each turn.
int16_t EnemyTarget() {
    int16_t t = tudo::RandomInt(5);
    while (state.heroState[t] != kFighting && state.heroState[t] != kGuarding) t = tudo::RandomInt(5);
    return t;
}

void EnemyTurn(int16_t enemy) {
    RedrawField();
    menu::DrawPartyPoints(state.heroStats);
    // An enemy without a spell attacks without this draw; one with a spell casts on one result in
    // two.
    bool casts = state.enemyStats[enemy].spellKind > 0 && tudo::RandomInt(2) == 2;
    if (!casts) {
        int16_t t = EnemyTarget();
        MarkTarget(t);
        EnemyAttack(enemy, t);
    } else if (state.enemyStats[enemy].spellKind == 1 || state.enemyStats[enemy].spellKind == 2) {
        int16_t t = EnemyTarget();
        MarkTarget(t);
        EnemySpell(enemy, t);
    }
    KnockOutFallenHeroes();
    menu::DrawPartyNames(state.heroStats);
}

void RunTurnCycle() {
    for (;;) {
        ClampStates();
        RedrawField();
        menu::DrawPartyPoints(state.heroStats);
        FrameHeroStates();
        // Victory is tested first, so a turn that leaves both sides down counts as won.
        if (AllEnemiesDown()) WinBattle();
        if (NoHeroStanding()) LoseBattle();
        IdleAnimation();
        for (;;) {
            int16_t a = NextActor();
            // The skipped actor is already marked, so the loop moves on to others and the idle
            // animation is not played again for it.
            if (!CanAct(a)) continue;
            if (a <= 5)
                HeroTurn(a);
            else
                EnemyTurn(int16_t(a - 5));
            break;
        }
    }
}

}  // namespace fight
