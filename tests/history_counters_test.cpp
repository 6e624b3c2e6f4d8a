// The inn and the shop: counters of the real history program, on small
// scenes with known prices and on the town's own counters, and the party
// that roam sends to a counter standing again where it came from.
#include "tests/history_fixtures.h"
#include "tests/support/png_reader.h"

namespace {

using namespace history_fixtures;
using testing_support::Lines;
using testing_support::Numbers;

// Scene 8 is a shop of a Long Sword (30) and a Potion (10); scene 9 an inn
// at 10 a night. The Sun Amulet (57) has a price, but cannot be thrown away.
std::string Counters() {
    return Values({"price", N(1), N(10), "price", N(3), N(30), "price", N(57), N(50)}) +
           Values({"scene", N(8), "shop", N(2), N(3), N(1), "next", "camp", N(0)}) +
           Values({"scene", N(9), "inn", N(10), "next", "camp", N(0)}) + "end\r\n";
}

// Files of current\ by name. A list rather than a map, so that a table of
// cases stays a plain aggregate.
using Files = std::vector<std::pair<std::string, std::string>>;

struct Party {
    long money = 100;
    int size = 1;
    Files files;  // written before the run
};

std::string Bag(std::initializer_list<long> ids) {
    std::vector<long> values = {long(ids.size())};
    values.insert(values.end(), ids.begin(), ids.end());
    values.resize(9, 0);
    std::string text;
    for (long v : values) text += N(v) + "\r\n";
    return text;
}

struct Case {
    const char* what;
    Party party;
    std::vector<int> keys;
    long money;                                 // the purse after
    Files after;                                // files of current\ that changed
};

// Runs counter scene `story` with the case's keys and compares the whole of
// current\: the purse, the files named, "camp", and nothing else changed
// (the party stands where roam left it).
void RunCounter(int story, const Case& c) {
    StoryGame game;
    game.Scenes(Counters());
    for (const auto& [name, bytes] : c.party.files) game.dir.Write("current/" + name, bytes);
    game.SetLine("current/main.dat", 2, N(c.party.money));
    game.SetLine("current/main.dat", 4, N(c.party.size));
    game.Story(story);
    std::map<std::string, std::string> expected = game.State();
    expected["stat.dat"] = "camp\r\n";
    std::vector<std::string> main = Lines(expected["main.dat"]);
    main[1] = N(c.money);
    expected["main.dat"] = Joined(main);
    for (const auto& [name, bytes] : c.after) expected[name] = bytes;

    testing_support::ChildResult run = game.Run(c.keys);
    EXPECT_EQ(run.status, 0) << c.what << ": " << run.errors;
    ExpectFiles(expected, game.State(), c.what);
}

const std::vector<int> kLeave = {kDown, kDown, kEnter};

std::vector<int> Then(std::vector<int> keys, const std::vector<int>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

TEST(HistoryCounters, TheInnHealsThePartyForItsPriceAndRefusesAShortPurse) {
    // Ryahn down to 3 HP and no MP, Kamyla knocked out, a third hero
    // outside the party.
    const Files tired = {
        {"pdata.1", HeroRecord(1, 3, 30, 0, 6)}, {"pdata.2", HeroRecord(2, 0, 24, 1, 12)},
        {"pdata.3", HeroRecord(3, 1, 20, 2, 8)}, {"pdata.4", HeroRecord(4, 5, 40, 0, 0)},
        {"pdata.5", HeroRecord(5, 5, 22, 3, 9)}};
    const Files rested = {{"pdata.1", HeroRecord(1, 30, 30, 6, 6)}, {"pdata.2", HeroRecord(2, 24, 24, 12, 12)}};
    const Case cases[] = {
        {"a night: yes, the night, the morning", {100, 2, tired}, {kEnter, kPause, kEnter}, 90, rested},
        {"exactly the price", {10, 2, tired}, {kEnter, kPause, kEnter}, 0, rested},
        {"a purse one short", {9, 2, tired}, {kEnter, kEnter}, 9, {}},
        {"no", {100, 2, tired}, {kDown, kEnter}, 100, {}},
        {"Escape at the question", {100, 2, tired}, {kEsc}, 100, {}},
    };
    for (const Case& c : cases) RunCounter(9, c);
}

TEST(HistoryCounters, TheShopSellsIntoABackpackAndBuysBackAtHalfPrice) {
    const std::string two = Bag({1, 1});
    const std::string full = Bag({1, 1, 1, 1, 2, 2, 2, 2});
    const Files withKamyla = {
        {"pitem.1", two}, {"pdata.2", HeroRecord(2, 24, 24, 12, 12)}, {"pitem.2", Bag({})}};
    const std::vector<int> buySword = {kEnter, kEnter, kEnter};  // Buy, the first ware, yes
    const Case cases[] = {
        {"buy the sword", {100, 1, {{"pitem.1", two}}}, Then(buySword, Then({kEnter}, kLeave)), 70,
         {{"pitem.1", Bag({1, 1, 3})}}},
        {"buy the second ware", {100, 1, {{"pitem.1", two}}}, Then({kEnter, kDown, kEnter, kEnter, kEnter}, kLeave), 90,
         {{"pitem.1", Bag({1, 1, 1})}}},
        {"buy twice", {100, 1, {{"pitem.1", two}}}, Then(buySword, Then({kEnter}, Then(buySword, Then({kEnter}, kLeave)))),
         40, {{"pitem.1", Bag({1, 1, 3, 3})}}},
        {"buy with a full backpack", {100, 1, {{"pitem.1", full}}}, Then(buySword, Then({kEnter}, kLeave)), 100, {}},
        {"buy with a purse one short", {29, 1, {{"pitem.1", two}}}, Then({kEnter, kEnter, kEnter}, kLeave), 29, {}},
        {"buy for exactly the purse", {30, 1, {{"pitem.1", two}}}, Then(buySword, Then({kEnter}, kLeave)), 0,
         {{"pitem.1", Bag({1, 1, 3})}}},
        {"buy, then no", {100, 1, {{"pitem.1", two}}}, Then({kEnter, kEnter, kDown, kEnter}, kLeave), 100, {}},
        {"buy into the second hero`s backpack", {100, 2, withKamyla},
         Then(buySword, Then({kDown, kEnter, kEnter}, kLeave)), 70, {{"pitem.2", Bag({3})}}},
        {"sell the sword at half price", {100, 1, {{"pitem.1", Bag({3, 1})}}},
         Then({kDown, kEnter, kEnter, kEnter, kEnter}, kLeave), 115, {{"pitem.1", Bag({1})}}},
        {"sell the last item of the list", {100, 1, {{"pitem.1", Bag({3, 1})}}},
         Then({kDown, kEnter, kDown, kEnter, kEnter, kEnter}, kLeave), 105, {{"pitem.1", Bag({3})}}},
        {"selling what cannot be thrown away is refused", {100, 1, {{"pitem.1", Bag({57, 1})}}},
         Then({kDown, kEnter, kEnter, kEnter}, kLeave), 100, {}},
        {"selling from an empty backpack", {100, 1, {{"pitem.1", Bag({})}}}, Then({kDown, kEnter, kEnter}, kLeave), 100, {}},
        {"a sale tops the purse up to its cap", {2099999990, 1, {{"pitem.1", Bag({3})}}},
         Then({kDown, kEnter, kEnter, kEnter, kEnter}, kLeave), 2100000000, {{"pitem.1", Bag({})}}},
        {"Escape leaves the counter", {100, 1, {{"pitem.1", two}}}, {kEsc}, 100, {}},
    };
    for (const Case& c : cases) RunCounter(8, c);
}

// The counters of Vila as the game ships them, in both languages: the inn
// takes the price of its script and heals, the herb shop sells its first
// ware at its price; the windows are the game's (the list of wares with
// its price panel beside it).
TEST(HistoryCounters, TheTownsCountersPlayFromTheBuiltGame) {
    const Scripts scripts = ReadScripts();
    const ScriptScene& inn = scripts.scenes.at(50);
    const ScriptScene& shop = scripts.scenes.at(51);
    ASSERT_GT(inn.innPrice, 0);
    ASSERT_FALSE(shop.wares.empty());
    const long warePrice = scripts.prices.at(shop.wares[0]);
    for (int language : {0, 1}) {
        StoryGame game(language);
        game.SetLine("current/pdata.1", 4, N(2));
        const std::vector<std::string> before = game.FileLines("current/main.dat");
        game.Story(50);
        // The greeting, yes, the night, the morning, the farewell.
        game.Run({kEnter, kEnter, kPause, kEnter, kEnter, kEnter});
        std::vector<std::string> main = game.FileLines("current/main.dat");
        EXPECT_EQ(std::stol(main[1]), std::stol(before[1]) - inn.innPrice) << "the inn, language " << language;
        EXPECT_EQ(main[4] + main[5], before[4] + before[5]) << "the party stands where it was";
        std::vector<std::string> hero = game.FileLines("current/pdata.1");
        EXPECT_EQ(hero[3], hero[4]) << "HP back to the maximum";
        EXPECT_EQ(game.File("current/stat.dat"), "camp\r\n");

        const std::vector<std::string> bag = game.FileLines("current/pitem.1");
        game.Story(51);
        // The greeting, Buy, the first ware, yes, here you are, leave, the farewell.
        game.Run(Then({kEnter, kEnter, kEnter, kEnter, kEnter}, Then(kLeave, {kEnter})), {{2, "wares.png"}});
        main = game.FileLines("current/main.dat");
        EXPECT_EQ(std::stol(main[1]), std::stol(before[1]) - inn.innPrice - warePrice) << "the shop";
        std::vector<std::string> after = game.FileLines("current/pitem.1");
        EXPECT_EQ(std::stol(after[0]), std::stol(bag[0]) + 1);
        EXPECT_EQ(std::stol(after[size_t(std::stol(after[0]))]), shop.wares[0]);
        EXPECT_EQ(game.File("current/stat.dat"), "camp\r\n");

        testing_support::IndexedImage wares = testing_support::ReadIndexedPng(game.dir.path() + "/wares.png");
        EXPECT_EQ(wares.At(200, 15), 155) << "the list's frame";
        EXPECT_EQ(wares.At(100, 15), 155) << "the price panel's frame";
        EXPECT_EQ(wares.At(12, 10), 155) << "the purse";
        EXPECT_EQ(wares.At(3, 150), 155) << "the message window";
    }
}

// Every shop of the world as the game ships it sells the last ware of its
// list, the one a list too long for its menu would lose, at its own price,
// in both languages; the list's window and its price panel stand above the
// message window.
TEST(HistoryCounters, EveryShopOfTheWorldSellsTheLastWareOfItsList) {
    const Scripts scripts = ReadScripts();
    int shops = 0, language = 0;
    for (const auto& [number, scene] : scripts.scenes) {
        if (scene.wares.empty()) continue;
        ++shops;
        language = 1 - language;
        const int last = scene.wares.back();
        StoryGame game(language);
        game.SetLine("current/main.dat", 2, N(100000));
        game.SetLine("current/main.dat", 4, N(1));
        game.dir.Write("current/pitem.1", Bag({}));
        game.Story(number);
        // The pages before the counter, Buy, down to the last ware, yes,
        // here you are, leave, the pages after it.
        std::vector<int> keys(size_t(scene.windowsBeforeCounter), kEnter);
        keys.push_back(kEnter);
        const size_t list = keys.size();
        keys.insert(keys.end(), scene.wares.size() - 1, kDown);
        keys = Then(keys, {kEnter, kEnter, kEnter});
        keys = Then(keys, kLeave);
        keys.insert(keys.end(), size_t(scene.windows - scene.windowsBeforeCounter), kEnter);
        const testing_support::ChildResult run = game.Run(keys, {{list, "wares.png"}});
        const std::string what = "scene " + std::to_string(number) + ", language " + std::to_string(language);
        EXPECT_EQ(run.status, 0) << what << ": " << run.errors;
        EXPECT_EQ(std::stol(game.FileLines("current/main.dat")[1]), 100000 - scripts.prices.at(last)) << what;
        EXPECT_EQ(game.File("current/pitem.1"), Bag({last})) << what;
        EXPECT_EQ(game.File("current/stat.dat"), "camp\r\n") << what;

        // Down the column of the list's left frame: its bottom corner comes
        // before the message window's top frame, with the backdrop between.
        testing_support::IndexedImage wares = testing_support::ReadIndexedPng(game.dir.path() + "/wares.png");
        EXPECT_EQ(wares.At(200, 15), 155) << what << ": the list's frame";
        EXPECT_EQ(wares.At(100, 15), 155) << what << ": the price panel's frame";
        int gapAt = 0;
        for (int y = 16; y < 150 && gapAt == 0; ++y)
            if (wares.At(200, y) != 155 && wares.At(200, y + 1) != 155 && wares.At(200, y + 2) != 155) gapAt = y;
        EXPECT_GT(gapAt, 16) << what << ": the list runs into the message window";
    }
    EXPECT_GE(shops, 2);
}

// roam saves the party on the cell it came from when a trigger fires, so
// after the counter the party stands in front of it, can walk away, and
// steps onto it again to come back.
TEST(HistoryCounters, ThePartyStandsBeforeTheCounterAndCanComeBack) {
    StoryGame game;
    game.SetLine("current/main.dat", 5, N(50));
    game.SetLine("current/main.dat", 6, N(41));
    game.dir.Write("current/stat.dat", "camp\r\n");
    game.Run({kUp}, {}, "roam");
    EXPECT_EQ(game.File("current/stat.dat"), "\"hist\"\r\n50\r\n") << "the inn's counter at (50, 40)";
    std::vector<std::string> main = game.FileLines("current/main.dat");
    EXPECT_EQ(main[4] + main[5], N(50) + N(41));

    game.Run({kEsc}, {}, "history");
    EXPECT_EQ(game.File("current/stat.dat"), "camp\r\n");
    main = game.FileLines("current/main.dat");
    EXPECT_EQ(main[4] + main[5], N(50) + N(41)) << "in front of the counter";

    game.Run({kDown}, {}, "roam");
    EXPECT_EQ(game.File("current/stat.dat"), "camp\r\n") << "walking away starts no scene";
    game.Run({kUp, kUp}, {}, "roam");
    EXPECT_EQ(game.File("current/stat.dat"), "\"hist\"\r\n50\r\n") << "back to the counter";
}

}  // namespace
