// Counts and ids read from the state files of current\: a backpack count
// out of 0..8 or a place holding no item id is refused when the file is
// read, naming it, before a give or a take can put an item outside the
// list or write the damage back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menu/formats/backpack.h"
#include "menu/formats/hero_table.h"
#include "menu/formats/state_files.h"
#include "tests/support/game_dir.h"
#include "tests/support/number_lines.h"
#include "tudo/fatal.h"

namespace {

using testing_support::GameDir;
using testing_support::Numbers;

// One value a line as the game writes them; `first` stands in for line 1
// as text, so that a number too big for any field can stand there.
std::string ListFile(const std::string& first, std::initializer_list<long> places) {
    return first + " \r\n" + Numbers(places);
}

// A small party: a one-item catalogue and five heroes with empty hands.
void WriteParty(const GameDir& dir) {
    dir.Write("options.dat", Numbers({0, 1, 1, 2, 0}));
    dir.Write("data/items.dt2", "Potion\r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n");
    for (int slot = 1; slot <= 5; ++slot) {
        dir.Write("current/pdata." + std::to_string(slot), Numbers({slot, 1, 0, 9, 9, 0, 0, 4, 4, 4, 4, 4, 0, 0, 0, 0}));
        dir.Write("current/pitem." + std::to_string(slot), Numbers({1, 1, 0, 0, 0, 0, 0, 0, 0}));
    }
}

struct Use {
    const char* what;
    std::function<void()> action;
};

// Every way the item screens reach a backpack file: the give (the
// receiver's count, then the item put in), the take and the plain read.
const std::vector<Use>& BackpackUses() {
    static const std::vector<Use> uses = {
        {"give", [] { menu::AddToBackpack(2, 1); }},
        {"take", [] { menu::TakeFromBackpack(2, 1); }},
        {"receiver's count", [] { menu::ReadBagEntry(0, 2); }},
        {"place", [] { menu::ReadBagEntry(1, 2); }},
        {"read", [] { menu::ReadItemList(menu::BackpackFile(2)); }},
    };
    return uses;
}

TEST(StateCounts, ABackpackCountOutOf0To8IsRefusedNamingTheFile) {
    // -5 put the next item outside the list, -2 over the count itself.
    const char* counts[] = {"-5", "-2", "9", "32767", "99999999999"};
    for (const char* count : counts) {
        for (const Use& use : BackpackUses()) {
            SCOPED_TRACE(std::string("count ") + count + ", " + use.what);
            GameDir dir;
            WriteParty(dir);
            const std::string bad = ListFile(count, {1, 1, 0, 0, 0, 0, 0, 0});
            dir.Write("current/pitem.2", bad);
            try {
                use.action();
                ADD_FAILURE() << "taken";
            } catch (const tudo::FatalError& error) {
                EXPECT_NE(std::string(error.what()).find("current\\pitem.2"), std::string::npos) << error.what();
            }
            EXPECT_EQ(dir.Read("current/pitem.2"), bad) << "the damaged file was written over";
        }
    }
}

// A backpack stays packed; one with a gap, an item past its count or an id
// that is no item would lose an item at the next give or take.
TEST(StateCounts, ABackpackThatIsNotPackedOrHoldsNoItemIdIsRefused) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a gap", ListFile("2", {1, 0, 1, 0, 0, 0, 0, 0})},
        {"an item past the count", ListFile("1", {1, 1, 0, 0, 0, 0, 0, 0})},
        {"an item with count 0", ListFile("0", {0, 0, 0, 0, 0, 0, 0, 1})},
        {"a negative id", ListFile("2", {1, -3, 0, 0, 0, 0, 0, 0})},
        {"the blocked hand", ListFile("1", {-1, 0, 0, 0, 0, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        for (const Use& use : BackpackUses()) {
            SCOPED_TRACE(std::string(c.what) + ", " + use.what);
            GameDir dir;
            WriteParty(dir);
            dir.Write("current/pitem.2", c.bytes);
            try {
                use.action();
                ADD_FAILURE() << "taken";
            } catch (const tudo::FatalError& error) {
                EXPECT_NE(std::string(error.what()).find("current\\pitem.2"), std::string::npos) << error.what();
            }
            EXPECT_EQ(dir.Read("current/pitem.2"), c.bytes);
        }
    }
    // The edges are backpacks like any other: empty, and full.
    GameDir dir;
    WriteParty(dir);
    dir.Write("current/pitem.2", ListFile("0", {0, 0, 0, 0, 0, 0, 0, 0}));
    menu::AddToBackpack(2, 1);
    EXPECT_EQ(dir.Read("current/pitem.2"), Numbers({1, 1, 0, 0, 0, 0, 0, 0, 0}));
    dir.Write("current/pitem.2", ListFile("8", {1, 1, 1, 1, 1, 1, 1, 32767}));
    EXPECT_EQ(menu::ReadBagEntry(8, 2), 32767);
    menu::TakeFromBackpack(2, 8);
    EXPECT_EQ(dir.Read("current/pitem.2"), Numbers({7, 1, 1, 1, 1, 1, 1, 1, 0}));
}

// The first line of a spell list and the count of the party store are read
// and never used, so any number there is taken; the places are ids.
TEST(StateCounts, SpellListsStoreAndEquipmentRefuseIdsThatAreNoIds) {
    struct Case {
        const char* file;
        std::string bytes;
        std::function<void()> read;
        bool refused;
    };
    auto fieldSpells = [] { menu::ReadSpellList(menu::FieldSpellFile(3)); };
    auto battleSpells = [] { menu::ReadSpellList(menu::BattleSpellFile(3)); };
    auto store = [] { menu::ReadPartyStore(); };
    auto heroes = [] {
        menu::HeroTable table;
        menu::LoadHeroTable(table);
    };
    const Case cases[] = {
        {"current/pctech.3", ListFile("0", {1, -5, 0, 0, 0, 0, 0, 0}), fieldSpells, true},
        {"current/pftech.3", ListFile("0", {0, 0, 0, 0, 0, 0, 0, -2}), battleSpells, true},
        {"current/pftech.3", ListFile("99999999999", {0, 0, 0, 0, 0, 0, 0, 0}), battleSpells, true},
        {"current/pctech.3", ListFile("-5", {13, 0, 0, 0, 0, 0, 0, 0}), fieldSpells, false},
        {"current/pftech.3", ListFile("9", {13, 0, 0, 0, 0, 0, 0, 0}), battleSpells, false},
        {"current/iventory.dat", ListFile("0", {1, -5, 0, 0, 0, 0, 0, 0}), store, true},
        {"current/iventory.dat", ListFile("-2", {0, 1, 0, 0, 0, 0, 0, 1}), store, false},
        {"current/pdata.4", Numbers({4, 1, 0, 9, 9, 0, 0, 4, 4, 4, 4, 4, 0, -5, 0, 0}), heroes, true},
        {"current/pdata.4", Numbers({4, 1, 0, 9, 9, 0, 0, 4, 4, 4, 4, 4, 0, 1, -2, 0}), heroes, true},
        {"current/pdata.4", Numbers({4, 1, 0, 9, 9, 0, 0, 4, 4, 4, 4, 4, 0, 0, 0, -1}), heroes, true},
        {"current/pdata.4", Numbers({4, 1, 0, 9, 9, 0, 0, 4, 4, 4, 4, 4, 0, 1, -1, 0}), heroes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.bytes);
        GameDir dir;
        WriteParty(dir);
        dir.Write(c.file, c.bytes);
        std::string dosName = c.file;
        dosName[dosName.find('/')] = '\\';
        try {
            c.read();
            EXPECT_FALSE(c.refused) << "taken";
        } catch (const tudo::FatalError& error) {
            EXPECT_TRUE(c.refused) << error.what();
            EXPECT_NE(std::string(error.what()).find(dosName), std::string::npos) << error.what();
        }
    }
}

}  // namespace
