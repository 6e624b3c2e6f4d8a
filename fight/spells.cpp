/*
 * Carries out a hero's spell, from the menu to its effect on the shared battle state. CastSpell
 * lets the player choose, checks the cost and takes the MP; ApplySpell then asks for a target if
 * the spell needs one and does the work. A cancelled menu or target, or too little MP, returns
 * ChooseAgain, which makes HeroTurn offer the commands again. HP changes here but fighters' states
 * do not: ClampStates marks fallen enemies before the next turn.
 */
#include "fight/spells.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "fight/battle.h"
#include "fight/commands.h"
#include "fight/damage.h"
#include "fight/effects.h"
#include "fight/field.h"
#include "menu/formats/catalogues.h"
#include "menu/menus.h"
#include "menu/messages.h"
#include "menu/formats/options.h"
#include "menu/party_bar.h"
#include "menu/formats/state_files.h"
#include "menu/windows.h"
#include "tudo/random.h"
#include "tudo/sound.h"

namespace fight {

namespace {

// One row per spell that strikes an enemy; offset and element go unchanged to AttackSpellDamage.
struct AttackSpell {
    int16_t spell;
    const char* flight;     // the missile
    const char* explosion;  // what it does on arrival
    int16_t offset, element;
};
constexpr AttackSpell kAttackSpells[] = {
    {17, "tfball", "txplo", 3, 1},
    {18, "tiball", "tixplo", 2, 2},
    {19, "ttand", "ttand2", 4, 3},
    {22, "tflam", "tflam2", 5, 1},
};

// Null means the spell is not an attack, and ApplySpell then tries the support spells.
const AttackSpell* FindAttackSpell(int16_t spell) {
    for (const AttackSpell& s : kAttackSpells)
        if (s.spell == spell) return &s;
    return nullptr;
}

// Takes a column on the screen, not a party slot; a caller that holds a slot converts it with
// HeroColumn.
void SupportEffect(int16_t column) {
    tudo::PlaySample("voc\\heal.voc", 11000);
    PlayEffect("tespell", int16_t(64 * column - 61), 15, 5);
}

// Does nothing for a hero at 0 HP, who needs Revive, and stops at the maximum: 12 points on a hero
// at 40 of 45 give 45.
void Heal(menu::HeroRecord& target, int16_t intelligence) {
    if (target.hp > 0) target.hp = std::min<int16_t>(int16_t(target.hp + HealAmount(intelligence)), target.hpMax);
}

// Spells on a knocked-out hero give HP back but not the place in the fight.
void Revive(menu::HeroRecord& target, int16_t hp) {
    if (target.hp == 0) target.hp = hp;
}

// At least 1, so a hero with a maximum of 1 is still revived: 45 gives 22, and 1 gives 1 instead
// of 0.
int16_t HalfOfMaximum(const menu::HeroRecord& hero) { return std::max<int16_t>(int16_t(hero.hpMax / 2), 1); }

void CastAttackSpell(int16_t hero, const AttackSpell& s, int16_t t) {
    const int16_t x = int16_t(64 * t - 61);
    PlayEffect(s.flight, x, 15, 5);
    tudo::PlaySample("voc\\vush.voc", 8000);
    PlayEffect(s.explosion, x, 0, 5);
    // The damage is taken off in full and shown in full, even when it exceeds the HP left; the HP
    // is raised back to 0 only after the number has been shown.
    int16_t damage = AttackSpellDamage(state.heroStats.slot[hero], state.enemyStats[t], s.offset, s.element);
    state.enemyStats[t].hp = int16_t(state.enemyStats[t].hp - damage);
    ShowNumber(damage, int16_t(64 * t - 59), 130, 51, 53, 31);
    Pause(5);
    if (state.enemyStats[t].hp < 0) state.enemyStats[t].hp = 0;
}

}  // namespace

// With an intelligence of 23 the fifth is 4, so the result is 19 to 22. Below 5 the fifth is 0 and
// the result is the intelligence itself.
int16_t HealAmount(int16_t intelligence) {
    int16_t fifth = int16_t(intelligence / 5);
    return int16_t(intelligence - fifth + int16_t(std::floor(tudo::RandomReal() * fifth)));
}

CastResult CastSpell(int16_t hero) {
    // The menu covers this corner of the screen, so its pixels are saved and put back as soon as
    // the choice is made, cancelled or not.
    tudo::Picture saved(tudo::Picture::WordsFor(100, 61));
    tudo::CapturePicture(200, 0, 299, 60, saved);
    menu::LabelBox(200, 0, menu::ReadLanguage() != 0 ? "Magia" : "Spell");
    menu::SpellList list = menu::ReadSpellList(menu::BattleSpellFile(hero));
    std::string names[9];
    for (int16_t d = 1; d <= 8; ++d) names[d] = list.place[d] > 0 ? menu::SpellName(list.place[d]) : "-";
    int16_t d = menu::ListMenu(8, names[1], names[2], names[3], names[4], names[5], names[6], names[7], names[8], "");
    tudo::PutPicture(200, 0, saved);
    if (d == 0) return CastResult::ChooseAgain;

    const int16_t spell = list.place[d];
    const int16_t cost = menu::SpellCost(spell);
    menu::HeroRecord& caster = state.heroStats.slot[hero];
    // A hero may spend the last point: a cost equal to the MP left is accepted.
    if (cost > caster.mp) {
        ShowField();
        int16_t message = 8;
        menu::ShowMessage(message);
        return CastResult::ChooseAgain;
    }
    // Paid before the target is known, which is why ApplySpell needs the cost to refund a
    // cancelled choice.
    caster.mp = int16_t(caster.mp - cost);
    return ApplySpell(hero, spell, cost);
}

// Tries the attack spells first, then the support spells for one hero, then those for the whole
// party.
CastResult ApplySpell(int16_t hero, int16_t spell, int16_t cost) {
    menu::HeroRecord& caster = state.heroStats.slot[hero];
    const int16_t power = caster.intelligence;

    if (const AttackSpell* s = FindAttackSpell(spell)) {
        int16_t t = PickEnemy();
        if (t == 0) {
            caster.mp = int16_t(caster.mp + cost);
            return CastResult::ChooseAgain;
        }
        CastAttackSpell(hero, *s, t);
        return CastResult::TurnOver;
    }

    if (spell == 1 || spell == 31 || spell == 33) {
        int16_t target = PickHero();
        if (target == 0) {
            caster.mp = int16_t(caster.mp + cost);
            return CastResult::ChooseAgain;
        }
        menu::HeroRecord& h = state.heroStats.slot[target];
        // PickHero gives a slot, but the effect is drawn by column. The turn is used up even if
        // Heal or Revive finds nothing to change.
        SupportEffect(menu::HeroColumn(target));
        if (spell == 1) Heal(h, power);
        if (spell == 31) Revive(h, 1);
        if (spell == 33) Revive(h, HalfOfMaximum(h));
        return CastResult::TurnOver;
    }

    if (spell == 2 || spell == 32 || spell == 34) {
        // The effect walks the columns from the left while the spell
        // works on the slots in order.
        for (int16_t d = 1; d <= 5; ++d) {
            menu::HeroRecord& h = state.heroStats.slot[d];
            SupportEffect(d);
            if (spell == 2) Heal(h, power);
            if (spell == 32) Revive(h, 1);
            // Unlike Heal and Revive, spell 34 does not look at the present HP, so it fills up
            // both wounded and knocked-out heroes.
            if (spell == 34) h.hp = h.hpMax;
        }
        return CastResult::TurnOver;
    }
    return CastResult::ChooseAgain;
}

}  // namespace fight
