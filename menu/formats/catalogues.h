// The item and spell catalogues ("data\items" and "data\magia", ".dat" in
// Portuguese, ".dt2" in English). Every lookup reads the catalogue of the
// language in force afresh and takes record id, the records before it read
// as the record is; a catalogue that holds the bytes of the one read last
// is not walked again from its start. Ids of 0 or less give the neutral
// answer without opening anything.
#pragma once
#include <cstdint>
#include <string>

namespace menu {

// "data\" + name + ".dat" in Portuguese, ".dt2" in English, by the language
// in force; every catalogue of the game comes in such a pair.
std::string CatalogueFile(const std::string& baseName);

struct ItemRecord {
    std::string name;
    int16_t kind = 0;       // 0 used up; 1..10 an equipment kind
    int16_t droppable = 0;  // 0 cannot be thrown away
    int16_t attackBonus = 0;
    int16_t defenseBonus = 0;
};

struct SpellRecord {
    std::string name;
    int16_t mpCost = 0;
};

// Fatal, naming the catalogue, for an id beyond its last record.
ItemRecord ReadItemRecord(int16_t id);
SpellRecord ReadSpellRecord(int16_t id);

std::string ItemName(int16_t id);
int16_t ItemKind(int16_t id);
int16_t ItemDroppable(int16_t id);
void ItemBonuses(int16_t id, int16_t& attack, int16_t& defense);

std::string SpellName(int16_t id);
int16_t SpellCost(int16_t id);

}  // namespace menu
