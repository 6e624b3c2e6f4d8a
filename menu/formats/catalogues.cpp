#include "menu/formats/catalogues.h"

#include <algorithm>
#include <vector>

#include "menu/formats/field_reader.h"
#include "menu/formats/options.h"
#include "tudo/fatal.h"

namespace menu {
namespace {

ItemRecord ReadItemValues(FieldReader& in) {
    ItemRecord item;
    item.name = ReadTextField(in);
    item.kind = ReadIntegerField(in);
    item.droppable = ReadIntegerField(in);
    item.attackBonus = ReadIntegerField(in);
    item.defenseBonus = ReadIntegerField(in);
    return item;
}

SpellRecord ReadSpellValues(FieldReader& in) {
    SpellRecord spell;
    spell.name = ReadTextField(in);
    spell.mpCost = ReadIntegerField(in);
    return spell;
}

void SkipItem(FieldReader& in) { ReadItemValues(in); }
void SkipSpell(FieldReader& in) { ReadSpellValues(in); }

// The catalogue a lookup read last, and where its records start as far as
// the lookups have walked: a catalogue read afresh that holds the same bytes
// is not walked through again from its first record.
struct CatalogueWalk {
    FieldReader in;
    struct Start {
        size_t pos;
        int valuesRead;
    };
    std::vector<Start> starts;  // starts[k - 1]: where record k begins
};

CatalogueWalk itemWalk, spellWalk;

// Leaves the reader at the first value of record `id`. The records before
// it are read the way the record itself is, so an empty line in front of a
// number is skipped there as it is here and no record starts early.
FieldReader& OpenRecord(CatalogueWalk& walk, const char* baseName, int16_t id, void (*skipRecord)(FieldReader&),
                        const char* what) {
    FieldReader fresh = OpenFieldFile(CatalogueFile(baseName));
    if (fresh.fileName != walk.in.fileName || fresh.bytes != walk.in.bytes) {
        walk.in = std::move(fresh);
        walk.starts.assign(1, {0, 0});
    }
    FieldReader& in = walk.in;
    int16_t record = int16_t(std::clamp<int32_t>(id, 1, int32_t(walk.starts.size())));
    in.pos = walk.starts[size_t(record - 1)].pos;
    in.valuesRead = walk.starts[size_t(record - 1)].valuesRead;
    for (; record < id && !AtEndOfFields(in); ++record) {
        skipRecord(in);
        if (size_t(record) == walk.starts.size()) walk.starts.push_back({in.pos, in.valuesRead});
    }
    if (id < 1 || AtEndOfFields(in)) tudo::Fatal(in.fileName + " has no " + what + " " + std::to_string(id));
    return in;
}

}  // namespace

std::string CatalogueFile(const std::string& baseName) {
    return "data\\" + baseName + (ReadLanguage() != 0 ? ".dat" : ".dt2");
}

ItemRecord ReadItemRecord(int16_t id) {
    return ReadItemValues(OpenRecord(itemWalk, "items", id, SkipItem, "item"));
}

SpellRecord ReadSpellRecord(int16_t id) {
    return ReadSpellValues(OpenRecord(spellWalk, "magia", id, SkipSpell, "spell"));
}

std::string ItemName(int16_t id) {
    if (id == -1) return ReadLanguage() != 0 ? "/2 m~aos" : "/2 hand";
    if (id <= 0) return "-";
    // The reader keeps the blanks inside a quoted name; the screens never show them.
    return StripTrailingBlanks(ReadItemRecord(id).name);
}

int16_t ItemKind(int16_t id) { return id <= 0 ? 0 : ReadItemRecord(id).kind; }

int16_t ItemDroppable(int16_t id) { return id <= 0 ? -1 : ReadItemRecord(id).droppable; }

void ItemBonuses(int16_t id, int16_t& attack, int16_t& defense) {
    attack = 0;
    defense = 0;
    if (id <= 0) return;
    ItemRecord item = ReadItemRecord(id);
    attack = item.attackBonus;
    defense = item.defenseBonus;
}

std::string SpellName(int16_t id) { return id <= 0 ? "-" : StripTrailingBlanks(ReadSpellRecord(id).name); }

int16_t SpellCost(int16_t id) { return id <= 0 ? 0 : ReadSpellRecord(id).mpCost; }

}  // namespace menu
