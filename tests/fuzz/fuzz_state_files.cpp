// Every state file of current\, options.dat and the mode file: the input
// stands for each of them at once, and each reader gives back a record that
// keeps the rules the programs index by, or refuses the file.
#include <fstream>
#include <iterator>

#include "menu/formats/field_reader.h"
#include "menu/formats/hero_table.h"
#include "menu/formats/mode_file.h"
#include "menu/formats/options.h"
#include "menu/formats/state_files.h"
#include "roam/chests.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// These are written under current/ with the same bytes in each; options.dat is handled apart
// because its own contents have to be put back.
constexpr const char* kStateFiles[] = {"main.dat", "pexp.dat", "iventory.dat", "chest.dat", "stat.dat", "pitem.1",
                                       "pitem.2",  "pctech.1", "pftech.1",     "pdata.1",   "pdata.2",  "pdata.3",
                                       "pdata.4",  "pdata.5"};

// Places count from 1 and are filled without gaps: with a count of 3, places 1 to 3 must be above
// 0 and places 4 to 8 must not be. An item in place 5 fails just as an empty place 2 does.
void RequireList(const menu::ItemList& list, const std::string& what) {
    fuzz::Require(list.count >= 0 && list.count <= 8, what + ": a count outside 0..8 was read");
    for (int p = 1; p <= 8; ++p)
        fuzz::Require((p <= list.count) == (list.place[p] > 0), what + ": a backpack with a gap or an item past its count");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchGame();
    // Being static, this is read once, on the first input, before options.dat is overwritten
    // further down. Reading it on each run would still work only as long as the last line of every
    // run restores the file.
    static const std::string options = [] {
        std::ifstream in("options.dat", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    for (const char* name : kStateFiles) fuzz::WriteGameFile(std::string("current/") + name, data, size);

    menu::MainState main;
    if (fuzz::ReadsOrRefuses("ReadMainState", [&] { main = menu::ReadMainState(); })) {
        fuzz::Require(main.partySize >= 1 && main.partySize <= 5, "main.dat: a party size outside 1..5 was read");
        fuzz::Require(main.posX >= 1 && main.posX <= 100 && main.posY >= 1 && main.posY <= 100,
                      "main.dat: a position off the map was read");
        // Stripping a name that is already stripped changes nothing, so any difference here means
        // trailing blanks got through.
        fuzz::Require(main.heroName == menu::StripTrailingBlanks(main.heroName), "main.dat: a name kept its padding");
    }
    menu::ItemList bag;
    if (fuzz::ReadsOrRefuses("ReadItemList", [&] { bag = menu::ReadItemList(menu::BackpackFile(1)); }))
        RequireList(bag, "pitem.1");
    // Runs one step past both ends of 0..8. For -1 and 9 the value is not compared, and the range
    // tests come first so that bag.place is never indexed with them. Index 0 stands for the count.
    // Comparing with the bag from BackpackFile(1) is valid although 2 is passed here, because all
    // the state files hold the same bytes.
    for (int16_t index = -1; index <= 9; ++index) {
        int16_t entry = 0;
        if (fuzz::ReadsOrRefuses("ReadBagEntry", [&] { entry = menu::ReadBagEntry(index, 2); }))
            fuzz::Require(index < 0 || index > 8 || entry == (index == 0 ? bag.count : bag.place[index]),
                          "ReadBagEntry and ReadItemList disagree");
    }
    // Unlike a backpack, the store may have gaps, so a zero between two items passes and only
    // negative numbers are ruled out.
    menu::ItemList store;
    if (fuzz::ReadsOrRefuses("ReadPartyStore", [&] { store = menu::ReadPartyStore(); }))
        for (int p = 1; p <= 8; ++p) fuzz::Require(store.place[p] >= 0, "iventory.dat: a negative item was read");
    for (auto file : {menu::FieldSpellFile(1), menu::BattleSpellFile(1)}) {
        menu::SpellList spells;
        if (fuzz::ReadsOrRefuses("ReadSpellList", [&] { spells = menu::ReadSpellList(file); }))
            for (int p = 1; p <= 8; ++p) fuzz::Require(spells.place[p] >= 0, file + ": a negative spell was read");
    }
    fuzz::ReadsOrRefuses("ReadExperience", [] { menu::ReadExperience(); });
    roam::ChestContents chests;
    // One signed number carries either kind of content: an item up to INT16_MAX, or money as a
    // negative amount down to -kMaxMoney.
    if (fuzz::ReadsOrRefuses("ReadChestContents", [&] { chests = roam::ReadChestContents(); }))
        for (int n = 1; n <= roam::kChests; ++n)
            fuzz::Require(chests.content[n] <= INT16_MAX && chests.content[n] >= -menu::kMaxMoney,
                          "chest.dat: a chest of neither an item nor money was read");
    menu::HeroTable party;
    if (fuzz::ReadsOrRefuses("LoadHeroTable", [&] { menu::LoadHeroTable(party); }))
        for (int s = 1; s <= 5; ++s) {
            const menu::HeroRecord& h = party.slot[s];
            // Only hand2 may be -1; hand1 and wear stop at 0.
            fuzz::Require(h.hand1 >= 0 && h.hand2 >= -1 && h.wear >= 0, "pdata: a negative item in the hands was read");
            fuzz::ReadsOrRefuses("HeroDisplayName", [&] { menu::HeroDisplayName(h.charId); });
            // Called outside ReadsOrRefuses on purpose of the check: a character id that
            // LoadHeroTable let through must give a picture name without an error, while the
            // display name above may still be refused.
            menu::HeroPictureName(h.charId);
        }
    std::string word;
    if (fuzz::ReadsOrRefuses("ReadModeWord", [&] { word = menu::ReadModeWord(); }))
        fuzz::ReadsOrRefuses("ReadModeNumber", [] { menu::ReadModeNumber(); });

    // Comes after the state file checks, so those run with the original options in place.
    fuzz::WriteGameFile("options.dat", data, size);
    menu::GameOptions read;
    if (fuzz::ReadsOrRefuses("ReadGameOptions", [&] { read = menu::ReadGameOptions(); })) {
        int16_t language = 0, speed = 0;
        // The rule goes one way: if the whole file reads, both single readers must succeed and
        // agree with it. A file refused as a whole may still give up its language or speed, and
        // that is not checked.
        fuzz::Require(fuzz::ReadsOrRefuses("ReadLanguage", [&] { language = menu::ReadLanguage(); }) &&
                          fuzz::ReadsOrRefuses("ReadSpeed", [&] { speed = menu::ReadSpeed(); }),
                      "options.dat: read whole but not line by line");
        fuzz::Require(language == read.language && speed == read.speed, "options.dat: the readers disagree");
    }
    // Restores the options for the next input, whose state file checks run before options.dat is
    // written again.
    fuzz::WriteGameFile("options.dat", options);
    return 0;
}
