// The item, spell and message catalogues: a record is read or the
// catalogue refused, and a catalogue that holds record n holds every record
// before it.
#include <functional>

#include "menu/formats/catalogues.h"
#include "menu/formats/message_catalogue.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Keep these ascending and above 0: the walk below starts from the back, so 400 is tried first and
// 1 last.
constexpr int16_t kIds[] = {1, 2, 3, 5, 8, 13, 40, 120, 400};

// Walks kIds from the highest id down; once one read succeeds, `later` stays true and each smaller
// id must be readable too. With 40 read and 13 refused, found is false while later is true, so the
// check fails; refusing 400 and 120 before 40 reads is fine.
void RequireEarlierRecords(const char* what, const std::function<void(int16_t)>& read) {
    bool later = false;
    for (auto it = std::rbegin(kIds); it != std::rend(kIds); ++it) {
        const bool found = fuzz::ReadsOrRefuses(what, [&] { read(*it); });
        fuzz::Require(found || !later, std::string(what) + ": record " + std::to_string(*it) +
                                           " is missing while a later one is there");
        later = later || found;
    }
    // Record numbers start at 1, so 0 must be refused even when all of kIds could be read.
    fuzz::Require(!fuzz::ReadsOrRefuses(what, [&] { read(0); }), std::string(what) + ": record 0 was read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchGame();
    // Both endings get the same input, so it is reached whichever of the two a reader opens.
    for (const char* name : {"data/items", "data/magia", "data/txtchump"})
        for (const char* ending : {".dat", ".dt2"}) fuzz::WriteGameFile(std::string(name) + ending, data, size);
    RequireEarlierRecords("ReadItemRecord", [](int16_t id) { menu::ReadItemRecord(id); });
    RequireEarlierRecords("ReadSpellRecord", [](int16_t id) { menu::ReadSpellRecord(id); });
    RequireEarlierRecords("ReadMessageRecord", [](int16_t id) { menu::ReadMessageRecord(id); });
    for (int16_t id : kIds) {
        int16_t attack = 0, defense = 0;
        fuzz::ReadsOrRefuses("ItemBonuses", [&] { menu::ItemBonuses(id, attack, defense); });
        fuzz::ReadsOrRefuses("ItemName", [&] { menu::ItemName(id); });
        fuzz::ReadsOrRefuses("SpellName", [&] { menu::SpellName(id); });
    }
    return 0;
}
