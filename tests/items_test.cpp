/*
 * Plays scripted keys and clicks through the item and inventory screens, then checks the hero
 * records, backpacks, map calls and pixels they leave. A screen test first writes its files and
 * bags into a temporary game folder, hands the script to Run, and only then calls the screen,
 * which takes its input from that script. The map is replaced by two functions that talk to the
 * tests through shared variables, so these are reset for each case. The wearing rules and the
 * packing of a backpack are also tested without a screen, and the last test reads a copy of the
 * built game's catalogues and pictures.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "menu/formats/backpack.h"
#include "menu/formats/catalogues.h"
#include "menu/formats/hero_table.h"
#include "menu/item_pictures.h"
#include "menu/equipment.h"
#include "menu/inventory.h"
#include "menu/item_screen.h"
#include "menu/map_actions.h"
#include "menu/widget_state.h"
#include "tests/party_fixtures.h"
#include "tests/support/png_reader.h"
#include "tests/ui_fixtures.h"
#include "tudo/files.h"
#include "tudo/video.h"

namespace {

using namespace party_fixtures;
using ui_fixtures::Script;

// The map the item screen asks: which items were used on whom, and whether
// a chest stands in front to take a dropped item.
std::vector<std::string> usedOnMap;
// Set for each case before the screen opens; ChestInFront reads it when the screen asks.
bool chestInFront = false;

// Item 1 used on the member in slot 1 is recorded as "1@1".
void UseOnMap(int16_t id, int16_t slot) { usedOnMap.push_back(std::to_string(id) + "@" + std::to_string(slot)); }
// The answer goes back through the reference: 1 means the chest took the item, 0 that the screen
// must deal with the drop itself.
void ChestInFront(int16_t, int16_t& stored) { stored = chestInFront ? 1 : 0; }

}  // namespace

namespace {

// The count, then the eight places, as PartyGame::Bag gives them.
std::vector<int16_t> Packed(const std::vector<int16_t>& ids) {
    // Two ids a and b become {2, a, b, 0, 0, 0, 0, 0, 0}. The zero padding lets a comparison also
    // catch an id left behind in a place that should be empty.
    std::vector<int16_t> out{int16_t(ids.size())};
    out.insert(out.end(), ids.begin(), ids.end());
    out.resize(9, 0);
    return out;
}

// Eight ids, the most a backpack holds. The 6 occurs only in the last place, so the case that
// drops place 8 can tell that the right item went.
const std::vector<int16_t> kFullBag = {1, 3, 4, 1, 3, 4, 1, 6};

// The part of a hero record that equipping may change. The defaults describe a hero with nothing
// on, whose attack equals the strength of 10 given in the table, so {} in a case means bare hands.
struct Worn {
    int16_t hand1 = 0, hand2 = 0, wear = 0, attack = 10, defense = 0;
    bool operator==(const Worn&) const = default;
};

Worn WornBy(const menu::HeroRecord& hero) { return {hero.hand1, hero.hand2, hero.wear, hero.attack, hero.defense}; }

// One play of the item screen: the state before it, the input, and the state expected after it.
// The hero under test stands in slot 1 with bag1, and slot 2 owns bag2. The last two fields have
// defaults, so only cases with a chest or a used item name them.
struct ItemCase {
    const char* what;
    int16_t charId;
    Worn before;
    std::vector<int16_t> bag1, bag2;
    std::function<void(Script&)> input;
    int message;  // 0: none may be shown
    Worn after;
    std::vector<int16_t> bag1After, bag2After;
    bool chest = false;
    std::vector<std::string> used = {};
};

// Entries count from 1, so entry 3 is two Downs and Enter. This works only for a list that opens
// with its first entry selected.
void Choose(Script& s, int entry) {
    for (int i = 1; i < entry; ++i) s.Press(kDown);
    s.Press(kEnter);
}
// The ninth entry of the backpack list leads to the weapons list.
void Unequip(Script& s, int line) {
    s.Click(250, 100);
    Choose(s, line);
}

// After an item is chosen, entry 1 of its menu uses or equips it, 2 gives it and 3 drops it. So
// Choose 8, 3, 1 reads as place 8, drop, yes.
TEST(ItemScreen, UsesGivesDropsAndEquips) {
    // A sword in both hands: the item sits in hand1, -1 marks hand2 as blocked, and attack rises
    // from 10 to 15.
    const Worn twoHanded = {2, -1, 0, 15, 0};
    // Where a refusal is expected, the input ends with one more Enter to close its message. The
    // points can be followed through the cases: a shield adds 3 defence and a knife 2 attack, so a
    // hero with 10 and 3 who takes the knife in the second hand ends with 12 and 3.
    const ItemCase cases[] = {
        {"character 1 wears a kind-1 weapon in both hands", 1, {}, {kSword}, {},
         [](Script& s) { Choose(s, 1); Choose(s, 1); }, 0, twoHanded, Packed({}), Packed({})},
        {"taking it off through the second line frees both hands", 1, twoHanded, {}, {},
         [](Script& s) { Unequip(s, 2); }, 0, {}, Packed({kSword}), Packed({})},
        {"character 6 cannot wear a kind-1 item", 6, {}, {kSword}, {},
         [](Script& s) { Choose(s, 1); Choose(s, 1); s.Press(kEnter); }, 6, {}, Packed({kSword}), Packed({})},
        {"character 2 with both hands full", 2, {kShield, kKnife, 0, 12, 3}, {kShield}, {},
         [](Script& s) { Choose(s, 1); Choose(s, 1); s.Press(kEnter); }, 7, {kShield, kKnife, 0, 12, 3},
         Packed({kShield}), Packed({})},
        {"a one-hand item takes the second hand", 2, {kShield, 0, 0, 10, 3}, {kKnife}, {},
         [](Script& s) { Choose(s, 1); Choose(s, 1); }, 0, {kShield, kKnife, 0, 12, 3}, Packed({}), Packed({})},
        {"a two-handed item needs both hands free", 1, {kKnife, 0, 0, 12, 0}, {kSword}, {},
         [](Script& s) { Choose(s, 1); Choose(s, 1); s.Press(kEnter); }, 7, {kKnife, 0, 0, 12, 0},
         Packed({kSword}), Packed({})},
        {"a worn item goes to the worn place", 5, {}, {kPotion, kCape}, {},
         [](Script& s) { Choose(s, 2); Choose(s, 1); }, 0, {0, 0, kCape, 10, 1}, Packed({kPotion}), Packed({})},
        {"giving to another member", 1, {}, {kPotion, kShield}, {kCape},
         [](Script& s) { Choose(s, 1); Choose(s, 2); Choose(s, 2); }, 0, {}, Packed({kShield}),
         Packed({kCape, kPotion})},
        {"giving to a full backpack changes nothing", 1, {}, {kPotion}, kFullBag,
         [](Script& s) { Choose(s, 1); Choose(s, 2); Choose(s, 2); s.Press(kEnter); }, 0, {}, Packed({kPotion}),
         Packed(kFullBag)},
        {"giving to oneself moves the item to the end", 1, {}, {kPotion, kShield, kCape}, {},
         [](Script& s) { Choose(s, 1); Choose(s, 2); Choose(s, 1); }, 0, {}, Packed({kShield, kCape, kPotion}),
         Packed({})},
        {"dropping the last item of a full backpack", 1, {}, kFullBag, {},
         [](Script& s) { Choose(s, 8); Choose(s, 3); Choose(s, 1); }, 0, {}, Packed({1, 3, 4, 1, 3, 4, 1}),
         Packed({})},
        {"the drop question answered no", 1, {}, {kPotion}, {},
         [](Script& s) { Choose(s, 1); Choose(s, 3); Choose(s, 2); }, 0, {}, Packed({kPotion}), Packed({})},
        {"the drop question cancelled", 1, {}, {kPotion}, {},
         [](Script& s) { Choose(s, 1); Choose(s, 3); s.Press(kEsc); }, 0, {}, Packed({kPotion}), Packed({})},
        {"a chest in front takes a dropped item without asking", 1, {}, {kPotion, kShield}, {},
         [](Script& s) { Choose(s, 1); Choose(s, 3); }, 0, {}, Packed({kShield}), Packed({}), true},
        {"an item that cannot be thrown away", 1, {}, {kRelic}, {},
         [](Script& s) { Choose(s, 1); Choose(s, 3); s.Press(kEnter); }, 4, {}, Packed({kRelic}), Packed({})},
        {"taking off into a full backpack, even from an empty place", 1, twoHanded, kFullBag, {},
         [](Script& s) { Unequip(s, 3); s.Press(kEnter); }, 3, twoHanded, Packed(kFullBag), Packed({})},
        {"a used item is gone and acts on the map", 1, {}, {kPotion, kShield}, {},
         [](Script& s) { Choose(s, 1); Choose(s, 1); }, 0, {}, Packed({kShield}), Packed({}), false, {"1@1"}},
        {"an empty place does nothing", 1, {}, {kPotion}, {},
         [](Script& s) { Choose(s, 5); s.Press(kEnter); }, 0, {}, Packed({kPotion}), Packed({})},
    };
    for (const ItemCase& c : cases) {
        PartyGame game;
        game.WriteParty(2);
        game.ExpectMessage(c.message);
        game.SetBag(1, c.bag1);
        game.SetBag(2, c.bag2);
        // Without this, the "1@1" of the case that uses a potion would still be there for the case
        // after it.
        usedOnMap.clear();
        chestInFront = c.chest;
        // The hooks live in the menu's shared state, so they are put in place before the screen
        // can call them.
        menu::state.mapActions = {UseOnMap, ChestInFront};
        menu::HeroTable table;
        // The strength of 10 matches the attack of a bare hero, so the bonus of the worn items is
        // the only difference between the two values.
        table.slot[1] = {.charId = c.charId, .hp = 10, .strength = 10, .attack = c.before.attack,
                         .defense = c.before.defense, .hand1 = c.before.hand1, .hand2 = c.before.hand2,
                         .wear = c.before.wear};
        table.slot[2] = {.charId = 3, .hp = 10};
        Script script;
        c.input(script);
        // Leaves the item screen itself once the case's own input is used up, so that the call
        // below returns.
        script.Press(kEsc);
        // Must come before ItemScreen, which does not return until its input has closed it.
        game.Run(script);
        menu::ItemScreen(1, table);
        EXPECT_EQ(WornBy(table.slot[1]), c.after) << c.what;
        EXPECT_EQ(game.Bag(1), c.bag1After) << c.what;
        EXPECT_EQ(game.Bag(2), c.bag2After) << c.what;
        EXPECT_EQ(usedOnMap, c.used) << c.what;
        // The sound stands for the message: it is expected once if a number is given, and not at
        // all for 0. This is how the silent refusals, such as giving to a full backpack, are told
        // apart from the numbered ones.
        EXPECT_EQ(game.SamplesOf("click.voc"), c.message ? 1 : 0) << c.what << ": the numbered message";
    }
}

TEST(Equipment, SlotClassesFollowTheCharacter) {
    struct Case {
        // The character comes first here, but EquipSlotClass takes the kind first. Both are
        // int16_t, so the compiler would not notice a swap.
        int16_t charId, kind, slotClass;
    };
    // The same kind can differ by character: kind 1 fills both hands of 1 and 3 but is refused to
    // 2 and 6, and kind 9 is worn by 8 but refused to 7.
    const Case cases[] = {
        {1, 1, menu::kTwoHands}, {3, 1, menu::kTwoHands}, {2, 1, menu::kCannotWear}, {6, 1, menu::kCannotWear},
        {2, 3, menu::kOneHand},  {4, 4, menu::kTwoHands}, {9, 4, menu::kTwoHands},   {5, 5, menu::kOneHand},
        {6, 2, menu::kOneHand},  {8, 2, menu::kOneHand},  {7, 6, menu::kTwoHands},   {9, 6, menu::kTwoHands},
        {7, 9, menu::kCannotWear}, {8, 9, menu::kWorn},   {5, 10, menu::kWorn},      {2, 10, menu::kCannotWear},
        {4, 7, menu::kOneHand},  {7, 8, menu::kWorn},     {4, 5, menu::kCannotWear}, {0, 7, menu::kOneHand},
    };
    for (const Case& c : cases)
        EXPECT_EQ(menu::EquipSlotClass(c.kind, c.charId), c.slotClass) << "character " << c.charId << " kind " << c.kind;
}

TEST(Backpack, StaysPacked) {
    menu::ItemList bag;
    for (int16_t id : {5, 6, 7}) menu::PutInItem(bag, id);
    // Taking out place 1 of 5, 6, 7 must move the others up to places 1 and 2.
    menu::TakeOutItem(bag, 1);
    EXPECT_EQ(bag.count, 2);
    // Places count from 1, so the range starts at place + 1 and ends after place 8.
    EXPECT_EQ(std::vector<int16_t>(bag.place + 1, bag.place + 9), (std::vector<int16_t>{6, 7, 0, 0, 0, 0, 0, 0}));
    // Two places are taken already, so ids 1 to 6 fill places 3 to 8, while 7 and 8 are turned
    // away without an error. That is why place 8 holds 6.
    for (int16_t id = 1; id <= 8; ++id) menu::PutInItem(bag, id);
    EXPECT_EQ(bag.count, 8) << "a full backpack takes nothing more";
    EXPECT_EQ(bag.place[8], 6);
}

// Items 8..101 after the fixture's seven, and the own picture of item 101
// (filled with 201; the shared picture 100 is filled with 200).
void AddTravelItems(PartyGame& game) {
    std::string catalogue = kItemCatalogue;
    // A catalogue record is a name line followed by four number lines. The ids are not written
    // down but follow from the order, so the records must continue without a gap after the
    // seventh.
    for (int id = 8; id <= 101; ++id) catalogue += "Wing" + std::to_string(id) + "\r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n";
    game.dir.Write("data/items.dt2", catalogue);
    game.dir.Write("gif/i101.itm", testing_support::PictureImage(16, 10, std::vector<uint8_t>(160, 201)));
}

// Reads the screen as it is now, which after a screen function has returned is the last picture it
// drew.
uint8_t Pixel(int x, int y) { return tudo::ScreenMemory()[y * tudo::kScreenWidth + x]; }

TEST(InventoryScreen, ShowsTheStoreWithTheItemsOwnPictures) {
    PartyGame game;
    AddTravelItems(game);
    // The first of the nine numbers is not a place: 101 is in place 1, 2 in place 2, and the other
    // six are empty.
    game.dir.Write("current/iventory.dat", " 0 \r\n 101 \r\n 2 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n");
    Script script;
    script.Press(kEnter);
    game.Run(script);
    // Taken before the screen opens and compared byte for byte afterwards, to show that looking at
    // the store does not rewrite it.
    std::string before = game.dir.Read("current/iventory.dat");
    menu::InventoryScreen();
    // The rows are 10 pixels apart. The fixture fills the picture of item n with colour 100 + n,
    // so 102 is item 2 and 100 the picture of an empty place.
    EXPECT_EQ(Pixel(192, 28), 201) << "place 1 shows picture 101, not the shared one";
    EXPECT_EQ(Pixel(192, 38), 102) << "place 2 shows picture 2";
    EXPECT_EQ(Pixel(192, 48), 100) << "place 3 is empty";
    EXPECT_EQ(ui_fixtures::ReadCells(213, 28, 7).size(), 7u) << "Wing101";
    EXPECT_EQ(game.dir.Read("current/iventory.dat"), before);
}

// The backpack shows one picture for every id from 100 on; the weapons list
// shows the blocked second hand with a picture of its own.
TEST(ItemScreen, PicturesStandBesideTheirRows) {
    PartyGame game;
    AddTravelItems(game);
    game.SetBag(1, {101, kSword});
    menu::HeroTable table;
    table.slot[1] = {.charId = 1, .hp = 10, .hand1 = kSword, .hand2 = -1, .wear = kCape};
    Script script;
    // The backpack list has to be saved as a file here, because the click that follows replaces it
    // on the screen with the weapons list.
    script.Shot(900, "bag.png");
    script.Click(250, 100);  // the ninth row: the weapons list
    script.Press(kEsc);
    game.Run(script);
    menu::ItemScreen(1, table);
    testing_support::IndexedImage bag = testing_support::ReadIndexedPng(game.dir.path() + "/bag.png");
    // This point and the next are opposite corners of one 16x10 picture: 182 + 15 = 197 and 18 + 9
    // = 27.
    EXPECT_EQ(bag.At(182, 18), 200) << "item 101 by the shared picture";
    EXPECT_EQ(bag.At(197, 27), 200);
    EXPECT_EQ(bag.At(182, 28), 100 + kSword);
    EXPECT_EQ(bag.At(182, 38), 100) << "an empty place";
    EXPECT_EQ(Pixel(182, 17), 100 + kSword) << "hand1";
    // The blocked hand holds -1 and has a picture of its own, filled with 100 - 1.
    EXPECT_EQ(Pixel(182, 27), 99) << "the blocked hand";
    EXPECT_EQ(Pixel(182, 37), 100 + kCape) << "worn";
    EXPECT_EQ(table.slot[1].hand1, kSword) << "cancelled: nothing taken off";
}

// The catalogues and pictures the build makes from content/: every item
// and spell the game names has a record in both languages, every item a
// 16x10 picture, every hero a 56x46 portrait.
TEST(GameItems, TheBuiltCataloguesAndPicturesAreComplete) {
    // The built files are copied so that the options.dat written below lands in the temporary
    // folder and not in the game itself.
    testing_support::GameDir dir;
    const std::filesystem::path game = std::getenv("MORVANE_GAME") ? std::getenv("MORVANE_GAME") : "game";
    for (const char* folder : {"data", "gif"})
        std::filesystem::copy(game / folder, std::filesystem::path(dir.path()) / folder,
                              std::filesystem::copy_options::recursive);
    // Returns the width, the height and the number of bytes left over. The header is 11 bytes,
    // with the width in bits at 7 and 8 and the height at 9 and 10, low byte first. A 56x46
    // portrait stores 448 as 192, 1 and is 11 + 2576 bytes long, leaving 0. A file shorter than
    // its header gives an empty list, which matches no expected size.
    auto size = [](const std::string& dosName) {
        std::vector<uint8_t> bytes = tudo::ReadFileBytes(dosName);
        if (bytes.size() < 11) return std::vector<int>{};
        int width = (bytes[7] | bytes[8] << 8) / 8, height = bytes[9] | bytes[10] << 8;
        return std::vector<int>{width, height, int(bytes.size()) - 11 - width * height};
    };
    for (int16_t c = 1; c <= 9; ++c)
        EXPECT_EQ(size("gif\\R" + menu::HeroPictureName(c) + ".ros"), (std::vector<int>{56, 46, 0})) << c;
    // Starts at -1 because the blocked hand and the empty place, id 0, need pictures too.
    for (int16_t id = -1; id <= 102; ++id)
        EXPECT_EQ(size(menu::ItemPictureFile(id)), (std::vector<int>{16, 10, 0})) << "item " << id;

    for (int language : {0, 1}) {
        // The first number chooses the language, so the file is written before any name or kind is
        // looked up.
        dir.Write("options.dat", " " + std::to_string(language) + " \r\n 1 \r\n 1 \r\n 2 \r\n 0 \r\n");
        std::set<int16_t> kinds;
        for (int16_t id = 1; id <= 102; ++id) {
            EXPECT_NE(menu::ItemName(id), "") << "item " << id;
            kinds.insert(menu::ItemKind(id));
        }
        // Compared as a whole set, so a kind that no item has fails just as an unknown kind does.
        EXPECT_EQ(kinds, (std::set<int16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << language;
        for (int16_t id : {1, 2, 55, 100, 101, 102}) EXPECT_EQ(menu::ItemKind(id), 0) << "item " << id << " is used up";
        EXPECT_NE(menu::ItemKind(57), 0) << "the first boss's reward is worn";
        for (int16_t id = 1; id <= 34; ++id) {
            EXPECT_NE(menu::SpellName(id), "") << "spell " << id;
            EXPECT_GT(menu::SpellCost(id), 0) << "spell " << id;
        }
    }
}

}  // namespace
