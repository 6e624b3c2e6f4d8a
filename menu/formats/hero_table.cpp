#include "menu/formats/hero_table.h"

#include <utility>
#include <vector>

#include "menu/formats/catalogues.h"
#include "menu/formats/field_reader.h"
#include "menu/formats/state_files.h"
#include "tudo/fatal.h"
#include "tudo/files.h"

namespace menu {

namespace {

constexpr int16_t HeroRecord::* kFieldOf[kHeroFields + 1] = {
    nullptr,
    &HeroRecord::charId,
    &HeroRecord::level,
    &HeroRecord::spare3,
    &HeroRecord::hp,
    &HeroRecord::hpMax,
    &HeroRecord::mp,
    &HeroRecord::mpMax,
    &HeroRecord::strength,
    &HeroRecord::agility,
    &HeroRecord::dexterity,
    &HeroRecord::intelligence,
    &HeroRecord::attack,
    &HeroRecord::defense,
    &HeroRecord::hand1,
    &HeroRecord::hand2,
    &HeroRecord::wear,
};

// Character 1 is named by the player; the others carry their own names,
// which are also their picture names.
const char* const kCharacterNames[10] = {
    "", "", "Kamyla", "Jackie", "Draco", "Lou", "Fang", "Gwen", "Tigger", "Vruno",
};
constexpr const char* kTransitName = "current\\trans.dat";

// A stored -1 in hand2 is the blocked second hand and adds nothing, so a
// two-handed weapon counts once.
void WorkOutAttackAndDefense(HeroRecord& hero) {
    hero.attack = hero.strength;
    hero.defense = 0;
    for (int16_t id : {hero.hand1, hero.hand2, hero.wear}) {
        int16_t attack, defense;
        ItemBonuses(id, attack, defense);
        hero.attack = int16_t(hero.attack + attack);
        hero.defense = int16_t(hero.defense + defense);
    }
}

void ExchangeFiles(const std::string& first, const std::string& second) {
    tudo::RenameFile(first, kTransitName);
    tudo::RenameFile(second, first);
    tudo::RenameFile(kTransitName, second);
}

// The equipment fields hold item ids (0 empty); only the second hand may
// hold -1, the hand a two-handed item takes.
void CheckEquipment(const HeroRecord& hero, int16_t slot) {
    const int16_t lowest[3] = {0, -1, 0};
    const int16_t held[3] = {hero.hand1, hero.hand2, hero.wear};
    for (int f = 0; f < 3; ++f)
        if (held[f] < lowest[f])
            tudo::Fatal(HeroFile(slot) + ": line " + std::to_string(14 + f) + " holds item " +
                        std::to_string(held[f]) + ", not an id of the catalogue");
}

}  // namespace

int16_t& HeroField(HeroRecord& hero, int16_t k) {
    if (k < 1 || k > kHeroFields) tudo::Fatal("hero field " + std::to_string(k) + " does not exist");
    return hero.*kFieldOf[k];
}

void LoadHeroTable(HeroTable& table) {
    HeroTable loaded;
    for (int16_t slot = 1; slot <= kPartySlots; ++slot) {
        FieldReader in = OpenFieldFile(HeroFile(slot));
        for (int16_t k = 1; k <= kHeroFields; ++k) HeroField(loaded.slot[slot], k) = ReadIntegerField(in);
        CheckEquipment(loaded.slot[slot], slot);
    }
    for (int16_t slot = 1; slot <= kPartySlots; ++slot) WorkOutAttackAndDefense(loaded.slot[slot]);
    table = loaded;
}

void SaveHeroTable(const HeroTable& table) {
    for (int16_t slot = 1; slot <= kPartySlots; ++slot) {
        HeroRecord hero = table.slot[slot];
        std::string text;
        for (int16_t k = 1; k <= kHeroFields; ++k) text += NumberLine(HeroField(hero, k));
        tudo::WriteFileText(HeroFile(slot), text);
    }
}

void SwapPartySlots(int16_t a, int16_t b, HeroTable& table, int16_t& exitReason) {
    const bool inMemory = a >= 1 && a <= kPartySlots && b >= 1 && b <= kPartySlots;
    std::vector<std::string (*)(int16_t)> families = {BackpackFile, BattleSpellFile, FieldSpellFile};
    if (!inMemory) families.insert(families.begin(), HeroFile);
    // Every file is checked before the first change, so a missing one stops
    // the swap with the party still in its old order.
    for (auto family : families)
        for (int16_t slot : {a, b})
            if (!tudo::FileExists(family(slot))) tudo::Fatal(family(slot) + " is missing");

    if (inMemory) {
        PartyExperience experience = ReadExperience();
        std::swap(experience.points[a], experience.points[b]);
        WriteExperience(experience);
        std::swap(table.slot[a], table.slot[b]);
    }
    if (a != b)
        for (auto family : families) ExchangeFiles(family(a), family(b));
    exitReason = -1;
}

std::string HeroDisplayName(int16_t charId) {
    if (charId == 1) return StripTrailingBlanks(ReadHeroOneName());
    if (charId < 1 || charId > 9) return "";
    return kCharacterNames[charId];
}

std::string HeroPictureName(int16_t charId) {
    if (charId == 1) return "Ryahn";
    if (charId < 1 || charId > 9) return "";
    return kCharacterNames[charId];
}

}  // namespace menu
