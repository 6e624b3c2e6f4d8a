/*
 * Lets a party member cast a spell outside battle and works out its effect. A cast runs from the
 * choice in the slot's spell list, through payment and the choice of a target, to the sound and
 * the effect. The target flag and sound rate come from one table and the effects from a switch
 * over the same ids, so a new spell needs an entry in both. The effect changes just the hero table
 * and the encounter range passed in.
 */
#include "menu/field_spells.h"

#include <algorithm>
#include <cmath>

#include "menu/formats/catalogues.h"
#include "menu/menus.h"
#include "menu/messages.h"
#include "menu/formats/options.h"
#include "menu/formats/state_files.h"
#include "menu/windows.h"
#include "tudo/random.h"
#include "tudo/sound.h"

namespace menu {

namespace {

struct FieldSpell {
    int16_t id;
    bool target;
    int32_t soundRate;
};

constexpr FieldSpell kFieldSpells[] = {
    {1, true, 11000},   {2, false, 11000},  {13, false, 18000}, {25, false, 18000}, {26, true, 15000},
    {27, true, 15000},  {28, false, 15000}, {29, true, 11000},  {30, false, 11000}, {31, true, 11000},
    {32, false, 11000}, {33, true, 11000},  {34, false, 11000},
};

// Null for an id outside the table, which the two lookups below turn into no target and rate 0.
const FieldSpell* FindFieldSpell(int16_t id) {
    for (const FieldSpell& spell : kFieldSpells)
        if (spell.id == id) return &spell;
    return nullptr;
}

constexpr int32_t kMaxPoints = 32767;

// A sum that is not capped can still never pass what a game value holds.
int16_t Raised(int16_t value, int32_t amount) {
    // Added in 32 bits, so 32700 + 100 stops at 32767 instead of wrapping to a negative value.
    return int16_t(std::clamp<int32_t>(int32_t(value) + amount, -32768, kMaxPoints));
}

// Above the maximum the maximum is stored, even when the value was already
// past it (spell 26 lifts hit points beyond their maximum).
int16_t RaisedCapped(int16_t value, int32_t amount, int16_t maximum) {
    int32_t sum = int32_t(value) + amount;
    return sum > maximum ? maximum : int16_t(std::max<int32_t>(sum, -32768));
}

// Four fifths of the intelligence are certain and the last fifth is drawn: 52 gives 42 plus a
// share of 10, so a draw of 0.5 heals 47. A hero who is down gets nothing.
void Heal(HeroRecord& hero, int16_t intelligence) {
    if (hero.hp <= 0) return;
    int32_t fifth = intelligence / 5;
    int32_t amount = (intelligence - fifth) + int32_t(std::floor(tudo::RandomReal() * fifth));
    hero.hp = RaisedCapped(hero.hp, amount, hero.hpMax);
}

}  // namespace

bool SpellTakesTarget(int16_t id) {
    const FieldSpell* spell = FindFieldSpell(id);
    return spell != nullptr && spell->target;
}

int32_t SpellSoundRate(int16_t id) {
    const FieldSpell* spell = FindFieldSpell(id);
    return spell == nullptr ? 0 : spell->soundRate;
}

void ApplyFieldSpell(int16_t id, int16_t caster, int16_t target, int16_t cost, HeroTable& table,
                     int16_t& encounterRange) {
    HeroRecord* party = table.slot;
    HeroRecord& by = party[caster];
    HeroRecord& to = party[target];
    int16_t intelligence = by.intelligence;
    switch (id) {
    case 1:
        Heal(to, intelligence);
        break;
    case 2:
        for (int16_t s = 1; s <= kPartySlots; ++s) Heal(party[s], intelligence);
        break;
    case 13:
        // A range of 0 stays 0 under both range spells.
        if (encounterRange != 0) encounterRange = Raised(encounterRange, intelligence);
        break;
    case 25:
        // The floor of 1 keeps a shortened range from reaching 0, after which neither spell could
        // change it: 20 less 30 gives 1.
        if (encounterRange != 0) encounterRange = std::max<int16_t>(Raised(encounterRange, -intelligence), 1);
        break;
    case 26:
        if (to.hp > 0) to.hp = Raised(to.hp, intelligence);
        break;
    case 27:
        // The caster has already paid the cost, so casting this on oneself ends one point down.
        to.mp = RaisedCapped(to.mp, cost - 1, to.mpMax);
        break;
    case 28:
        // Whole division: a cost of 30 gives each slot 5 points, a cost below 5 takes one away.
        for (int16_t s = 1; s <= kPartySlots; ++s) party[s].mp = RaisedCapped(party[s].mp, cost / 5 - 1, party[s].mpMax);
        break;
    case 29:
        to.hp = RaisedCapped(to.hp, by.hp, to.hpMax);
        by.hp = 0;
        break;
    case 30:
        // The caster's points are taken afresh for every slot, so a slot after
        // the caster's own gets a fifth of the already raised value.
        for (int16_t s = 1; s <= kPartySlots; ++s) party[s].hp = RaisedCapped(party[s].hp, by.hp / 5, party[s].hpMax);
        by.hp = 0;
        break;
    case 31:
        if (to.hp == 0) to.hp = 1;
        break;
    case 32:
        for (int16_t s = 1; s <= kPartySlots; ++s)
            if (party[s].hp == 0) party[s].hp = 1;
        break;
    case 33:
        // Between raising to 1 point (31) and to the maximum (34): half the
        // maximum, and never less than one point.
        if (to.hp == 0) to.hp = std::max<int16_t>(int16_t(to.hpMax / 2), 1);
        break;
    case 34:
        // Raises those who are down too, and brings hit points lifted by spell 26 back to the
        // maximum.
        for (int16_t s = 1; s <= kPartySlots; ++s) party[s].hp = party[s].hpMax;
        break;
    default:
        break;
    }
}

void CastFieldSpell(int16_t slot, HeroTable& table, int16_t& encounterRange) {
    LabelBox(200, 0, ReadLanguage() != 0 ? "Magia" : "Spell");
    SpellList spells = ReadSpellList(FieldSpellFile(slot));
    const int16_t* p = spells.place;
    int16_t choice = ListMenu(8, SpellName(p[1]), SpellName(p[2]), SpellName(p[3]), SpellName(p[4]), SpellName(p[5]),
                              SpellName(p[6]), SpellName(p[7]), SpellName(p[8]), "");
    // Choice 0 and an empty place both leave before anything is spent.
    if (choice == 0 || p[choice] == 0) return;
    int16_t id = p[choice];

    HeroRecord& caster = table.slot[slot];
    int16_t cost = SpellCost(id);
    if (cost > caster.mp) {
        int16_t message = 8;
        ShowMessage(message);
        return;
    }
    caster.mp = int16_t(caster.mp - cost);

    // Spells without a target still pass a valid slot, since ApplyFieldSpell indexes the party
    // with it.
    int16_t target = slot;
    if (SpellTakesTarget(id)) {
        target = ChoosePartyMember(120, 38, table);
        if (target == 0) {
            // The cost was taken before the target menu opened, so backing out returns it.
            caster.mp = int16_t(caster.mp + cost);
            return;
        }
    }
    int32_t rate = SpellSoundRate(id);
    if (rate != 0) tudo::PlaySample("voc\\heal.voc", rate);
    ApplyFieldSpell(id, slot, target, cost, table, encounterRange);
}

}  // namespace menu
