// The party: five hero records, one per "current\pdata." + slot file, and
// the nine characters a record can be.
#pragma once
#include <cstdint>
#include <string>

namespace menu {

// Field k of the record is line k of its file.
struct HeroRecord {
    int16_t charId = 0;  // 1..9
    int16_t level = 0;
    int16_t spare3 = 0;
    int16_t hp = 0;  // 0: down
    int16_t hpMax = 0;
    int16_t mp = 0;
    int16_t mpMax = 0;
    int16_t strength = 0;
    int16_t agility = 0;
    int16_t dexterity = 0;
    int16_t intelligence = 0;
    int16_t attack = 0;   // strength plus the equipment's attack bonuses
    int16_t defense = 0;  // the equipment's defense bonuses
    int16_t hand1 = 0;
    int16_t hand2 = 0;  // -1: held by the two-handed item in hand1
    int16_t wear = 0;
};

constexpr int16_t kHeroFields = 16;
// Field k (1..16) of a record.
int16_t& HeroField(HeroRecord& hero, int16_t k);

// Party slots 1..5 (index 0 unused). Slots above the party size are loaded
// and saved like the others.
struct HeroTable {
    HeroRecord slot[6];
};

// Reads all five files, then works out attack and defense from the item
// catalogue of the language in force.
void LoadHeroTable(HeroTable& table);
void SaveHeroTable(const HeroTable& table);

// Exchanges two party members: their experience lines, their records (in
// memory), their backpacks and both spell lists (files renamed through
// "current\trans.dat"). Sets exitReason to -1 so the field menu saves the
// table and the exploration program starts again in the new order.
void SwapPartySlots(int16_t a, int16_t b, HeroTable& table, int16_t& exitReason);

// The character table: id 1 is the hero the player named.
std::string HeroDisplayName(int16_t charId);
std::string HeroPictureName(int16_t charId);

}  // namespace menu
