// The story of a new game, played scene after scene by the real history
// program on the built game: each scene is called by a map's trigger at the
// stage the scene before it leaves, the heroes waiting in slots 2 and 3 join
// where the story says, the guardian of the mine's old hall and the dragon
// of the Burnt Mountain are each fought once, the ending closes the game,
// and real roam runs step on the story's cells.
#include <fstream>
#include <set>

#include "menu/equipment.h"
#include "menu/formats/catalogues.h"
#include "tests/history_fixtures.h"

namespace {

using namespace history_fixtures;
using testing_support::kRight;
using testing_support::Lines;

long Number(const std::string& line) { return std::stol(line); }

struct Trigger {
    std::string map;
    int x = 0, y = 0, story = 0, stage = 0;
};

// The "story X Y N STAGE" lines of every map source.
std::vector<Trigger> MapTriggers() {
    std::vector<Trigger> triggers;
    for (const auto& entry : fs::directory_iterator(SourceDir() / "content" / "maps")) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> w = Words(line);
            if (w.size() < 5 || w[0] != "story") continue;
            triggers.push_back({entry.path().stem().string(), std::stoi(w[1]), std::stoi(w[2]), std::stoi(w[3]), std::stoi(w[4])});
        }
    }
    return triggers;
}

bool CalledAt(const std::vector<Trigger>& triggers, const std::string& map, int story, int stage) {
    for (const Trigger& t : triggers)
        if (t.map == map && t.story == story && t.stage == stage) return true;
    return false;
}

// Escape skips the pages; the Enters close the gift windows if any show.
const std::vector<int> kSkip = {kEsc, kEnter, kEnter, kEnter};

// The story in the order a player meets it: the map whose trigger calls the
// scene ("" for none: Start calls the opening), and what the state files
// hold after it.
struct StoryStep {
    const char* map;
    int scene;
    int stageAfter;
    int partyAfter;
    const char* modeWord;
    // Where a scene that moves the party leaves it.
    const char* movedTo = nullptr;
    int movedX = 0, movedY = 0;
};
constexpr StoryStep kStory[] = {
    {"", 0, 1, 1, "camp\r\n"},
    {"vila", 1, 2, 1, "camp\r\n"},
    {"floresta", 2, 3, 2, "camp\r\n"},
    {"mina", 3, 4, 3, "camp\r\n"},
    {"mina", 4, 5, 3, "boss\r\n1\r\n"},
    {"mina", 5, 6, 3, "camp\r\n"},
    {"castelo2", 6, 7, 4, "camp\r\n"},
    {"cidade", 7, 8, 5, "camp\r\n"},
    {"ermo", 8, 9, 5, "camp\r\n"},
    {"ermo", 9, 10, 5, "camp\r\n", "dragon", 56, 94},
    {"dragon", 10, 11, 5, "camp\r\n", "dragon2", 50, 95},
    {"dragon2", 11, 12, 5, "boss\r\n2\r\n"},
    {"dragon2", 20, 12, 5, "quit\r\n"},
};

TEST(HistoryStory, EachSceneIsCalledAtTheStageTheSceneBeforeLeavesAndChangesTheParty) {
    const std::vector<Trigger> triggers = MapTriggers();
    StoryGame game;
    int stage = 0;
    for (const StoryStep& step : kStory) {
        const std::string what = "scene " + std::to_string(step.scene);
        if (*step.map != '\0') {
            EXPECT_TRUE(CalledAt(triggers, step.map, step.scene, stage)) << what << ": no trigger of " << step.map << " at stage " << stage;
        }
        game.Story(step.scene);
        testing_support::ChildResult run = game.Run(kSkip);
        ASSERT_EQ(run.status, 0) << what << ": " << run.errors;
        const std::vector<std::string> main = game.FileLines("current/main.dat");
        ASSERT_EQ(main.size(), 8u) << what;
        EXPECT_EQ(Number(main[7]), step.stageAfter) << what << ": the story stage";
        EXPECT_EQ(Number(main[3]), step.partyAfter) << what << ": the party size";
        EXPECT_EQ(game.File("current/stat.dat"), step.modeWord) << what;
        if (step.movedTo != nullptr) {
            EXPECT_EQ(main[6], (step.movedTo + std::string(8, ' ')).substr(0, 8)) << what << ": the map the party goes to";
            EXPECT_EQ(Number(main[4]), step.movedX) << what;
            EXPECT_EQ(Number(main[5]), step.movedY) << what;
        }
        stage = int(Number(main[7]));
    }
    // The guardian's amulet is in a backpack after the way back up.
    bool amulet = false;
    for (int slot = 1; slot <= 5; ++slot) {
        const std::vector<std::string> bag = game.FileLines("current/pitem." + std::to_string(slot));
        for (size_t place = 1; place < bag.size(); ++place) amulet = amulet || Number(bag[place]) == 57;
    }
    EXPECT_TRUE(amulet) << "the Sun Amulet after the guardian";
}

// The miners' shrine below the old hall's door, as the game ships it: the
// heroes of the party come away with full HP and MP, the purse untouched,
// the party where it stood.
TEST(HistoryStory, TheMinersShrineRestoresThePartyForFree) {
    StoryGame game;
    game.SetLine("current/main.dat", 4, N(3));
    for (int slot = 1; slot <= 3; ++slot) {
        game.SetLine("current/pdata." + std::to_string(slot), 4, N(1));
        game.SetLine("current/pdata." + std::to_string(slot), 6, N(0));
    }
    const std::vector<std::string> before = game.FileLines("current/main.dat");
    game.Story(54);
    testing_support::ChildResult run = game.Run({kEnter, kEnter});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> main = game.FileLines("current/main.dat");
    EXPECT_EQ(main[1], before[1]) << "the gold";
    EXPECT_EQ(main[4] + main[5], before[4] + before[5]) << "the party stands where it was";
    bool someMp = false;
    for (int slot = 1; slot <= 3; ++slot) {
        const std::vector<std::string> hero = game.FileLines("current/pdata." + std::to_string(slot));
        ASSERT_EQ(hero.size(), 16u) << "slot " << slot;
        EXPECT_EQ(hero[3], hero[4]) << "slot " << slot << ": HP back to the maximum";
        EXPECT_EQ(hero[5], hero[6]) << "slot " << slot << ": MP back to the maximum";
        someMp = someMp || Number(hero[6]) > 0;
    }
    EXPECT_TRUE(someMp) << "a hero with MP to restore";
    EXPECT_EQ(game.File("current/stat.dat"), "camp\r\n");
}

// The heroes waiting in slots 2..5 are four different heroes besides Ryahn,
// fit and rested when they join, their experience within their level (so
// the first victory does not lift them at once, nor leave them short), and
// every spell they know is one of the catalogue's.
TEST(HistoryStory, TheWaitingHeroesAreReadyToJoin) {
    StoryGame game;
    const std::vector<std::string> experience = game.FileLines("current/pexp.dat");
    ASSERT_EQ(experience.size(), 5u);
    std::set<long> heroes = {1};
    for (int slot = 2; slot <= 5; ++slot) {
        const std::string what = "slot " + std::to_string(slot);
        const std::vector<std::string> hero = game.FileLines("current/pdata." + std::to_string(slot));
        ASSERT_EQ(hero.size(), 16u) << what;
        const long id = Number(hero[0]), level = Number(hero[1]);
        EXPECT_TRUE(id >= 2 && id <= 9 && heroes.insert(id).second) << what << ": hero " << id;
        EXPECT_GE(level, 2) << what;
        EXPECT_GT(Number(hero[4]), 0) << what;
        EXPECT_EQ(hero[3], hero[4]) << what << ": HP at the maximum";
        EXPECT_EQ(hero[5], hero[6]) << what << ": MP at the maximum";
        EXPECT_NE(Number(hero[13]), 0) << what << ": a weapon in hand";
        // Each piece where this hero may wear it: a two-handed weapon
        // blocks the second hand, the worn place holds a worn item.
        const long hand1 = Number(hero[13]), hand2 = Number(hero[14]), wear = Number(hero[15]);
        auto placeOf = [&](long item) { return menu::EquipSlotClass(menu::ReadItemRecord(int16_t(item)).kind, int16_t(id)); };
        if (hand1 > 0) {
            EXPECT_NE(placeOf(hand1), menu::kCannotWear) << what << ": item " << hand1;
            EXPECT_EQ(placeOf(hand1) == menu::kTwoHands, hand2 == -1) << what << ": item " << hand1;
        }
        if (hand2 > 0) {
            EXPECT_EQ(placeOf(hand2), menu::kOneHand) << what << ": item " << hand2;
        }
        if (wear > 0) {
            EXPECT_EQ(placeOf(wear), menu::kWorn) << what << ": item " << wear;
        }
        const long exp = Number(experience[size_t(slot - 1)]);
        EXPECT_GE(exp, 10L << (level - 1)) << what << ": experience of level " << level;
        EXPECT_LT(exp, 10L << level) << what << ": experience short of level " << level + 1;
        for (const char* family : {"pctech.", "pftech."}) {
            const std::vector<std::string> spells = game.FileLines(std::string("current/") + family + std::to_string(slot));
            ASSERT_EQ(spells.size(), 9u) << what << " " << family;
            for (size_t place = 1; place < 9; ++place) EXPECT_TRUE(Number(spells[place]) >= 0 && Number(spells[place]) <= 34) << what << " " << family;
        }
    }
}

// The real exploration program on the built forest and mine: the cells of
// the story call their scenes at their stage only, so each hero joins once
// and the guardian is met once.
TEST(HistoryStory, TheStoryCellsCallTheirScenesOnlyAtTheirStage) {
    struct Case {
        const char* what;
        const char* map;
        int stage, party, x, y, key;
        const char* stat;
    } cases[] = {
        {"Kamyla where the old road narrows", "floresta", 2, 1, 39, 47, kRight, "\"hist\"\r\n2\r\n"},
        {"the road once Kamyla walks along", "floresta", 3, 2, 39, 47, kRight, "camp\r\n"},
        {"Draco at the torn planks", "mina", 3, 2, 50, 45, kUp, "\"hist\"\r\n3\r\n"},
        {"the door of the old hall", "mina", 4, 3, 50, 20, kUp, "\"hist\"\r\n4\r\n"},
        {"the rock beside the one-cell door", "mina", 4, 3, 49, 20, kUp, "camp\r\n"},
        {"the miners' shrine before the guardian", "mina", 4, 3, 51, 24, kRight, "\"hist\"\r\n54\r\n"},
        {"the miners' shrine long before the guardian", "mina", 3, 2, 51, 24, kRight, "\"hist\"\r\n54\r\n"},
        {"the miners' shrine after the guardian", "mina", 6, 3, 51, 24, kRight, "\"hist\"\r\n54\r\n"},
        {"the planks after the guardian", "mina", 5, 3, 50, 45, kUp, "\"hist\"\r\n5\r\n"},
        {"the door after the guardian", "mina", 5, 3, 50, 20, kUp, "camp\r\n"},
        {"the door before Draco joined", "mina", 3, 2, 50, 20, kUp, "camp\r\n"},
        {"the hermit at the lava bridge", "ermo", 8, 5, 41, 40, kRight, "\"hist\"\r\n8\r\n"},
        {"the bridge once the hermit has spoken", "ermo", 9, 5, 41, 40, kRight, "camp\r\n"},
        {"the smoke before the hermit's word", "ermo", 8, 5, 80, 73, kDown, "\"hist\"\r\n12\r\n"},
        {"the smoke long before the lair", "ermo", 3, 2, 80, 73, kDown, "\"hist\"\r\n12\r\n"},
        {"the smoke at the hermit's word", "ermo", 9, 5, 80, 73, kDown, "\"hist\"\r\n9\r\n"},
        {"the smoke once the lair is known", "ermo", 10, 5, 80, 73, kDown, "\"hist\"\r\n13\r\n"},
        {"the smoke once the depths are open", "ermo", 11, 5, 80, 73, kDown, "\"hist\"\r\n13\r\n"},
        {"the smoke after the dragon", "ermo", 12, 5, 80, 73, kDown, "\"hist\"\r\n12\r\n"},
        {"the deep level's smoke after the guardian", "mina2", 5, 3, 50, 87, kDown, "\"hist\"\r\n12\r\n"},
        {"the deep level's smoke at the hermit's word", "mina2", 9, 5, 50, 87, kDown, "\"hist\"\r\n14\r\n"},
        {"the deep level's smoke once the lair is known", "mina2", 10, 5, 50, 87, kDown, "\"hist\"\r\n15\r\n"},
        {"the miners' fire, at any stage", "mina2", 6, 3, 28, 29, kDown, "\"hist\"\r\n70\r\n"},
        {"the sun door", "dragon", 10, 5, 50, 9, kUp, "\"hist\"\r\n10\r\n"},
        {"the dragon's bridge", "dragon2", 11, 5, 50, 21, kUp, "\"hist\"\r\n11\r\n"},
        {"on over the bridge after the battle", "dragon2", 12, 5, 50, 21, kUp, "\"hist\"\r\n20\r\n"},
        {"back along the bridge after the battle", "dragon2", 12, 5, 50, 21, kDown, "\"hist\"\r\n20\r\n"},
        {"the bridge's end before the battle", "dragon2", 11, 5, 50, 23, kUp, "camp\r\n"},
    };
    for (const Case& c : cases) {
        StoryGame game;
        game.SetLine("current/main.dat", 4, N(c.party));
        game.SetLine("current/main.dat", 5, N(c.x));
        game.SetLine("current/main.dat", 6, N(c.y));
        game.SetLine("current/main.dat", 7, (c.map + std::string(8, ' ')).substr(0, 8));
        game.SetLine("current/main.dat", 8, N(c.stage));
        game.dir.Write("current/stat.dat", "\"camp\"\r\n");
        testing_support::ChildResult run = game.Run({c.key}, {}, "roam");
        EXPECT_EQ(run.status, 0) << c.what << ": " << run.errors;
        const std::string stat = game.File("current/stat.dat");
        // A battle rolled on the step would hide the cell's effect.
        ASSERT_NE(stat, "\"combat\"\r\n") << c.what;
        EXPECT_EQ(stat, c.stat) << c.what;
        if (std::string(c.stat).find("hist") != std::string::npos) {
            const std::vector<std::string> main = game.FileLines("current/main.dat");
            EXPECT_EQ(Number(main[4]), c.x) << c.what << ": the party waits on the cell before";
            EXPECT_EQ(Number(main[5]), c.y) << c.what;
        }
    }
}

// The battle the door's scene asks for, fought by the real battle program:
// a party that wins is handed back to the mine at the stage the scene left
// (so the door stays quiet), a party that falls ends the game.
TEST(HistoryStory, TheGuardianIsFoughtOnceAndADefeatEndsTheGame) {
    struct Case {
        const char* what;
        int hp, strength;
        const char* stat;
    } cases[] = {
        {"a party far above the guardian", 900, 90, "camp\r\n"},
        {"a party far below it", 3, 1, "quit\r\n"},
    };
    for (const Case& c : cases) {
        StoryGame game;
        game.Story(4);
        ASSERT_EQ(game.Run(kSkip).status, 0) << c.what;
        ASSERT_EQ(game.File("current/stat.dat"), "boss\r\n1\r\n") << c.what;
        for (int slot = 1; slot <= 3; ++slot)
            game.dir.Write("current/pdata." + std::to_string(slot),
                           testing_support::Numbers({slot, 30, 0, c.hp, c.hp, 0, 0, c.strength, 40, 40, 5, c.strength, 0, 0, 0, 0}));
        game.SetLine("current/main.dat", 4, N(3));
        // Enter fights, attacks the first enemy and goes past every message.
        testing_support::ChildResult run = game.Run(std::vector<int>(200, kEnter), {}, "fight");
        EXPECT_EQ(run.status, 0) << c.what << ": " << run.errors;
        EXPECT_EQ(game.File("current/stat.dat"), c.stat) << c.what;
        EXPECT_EQ(Number(game.FileLines("current/main.dat")[7]), 5) << c.what << ": the stage the door's scene left";
    }
}

// The last battle the bridge's scene asks for, fought by the real battle
// program against the dragon and its two guardians: a party that wins is
// handed back to the bridge at the stage the scene left, where the next
// step calls the ending; a party that falls ends the game.
TEST(HistoryStory, TheDragonIsFoughtOnceAndADefeatEndsTheGame) {
    struct Case {
        const char* what;
        int hp, strength;
        const char* stat;
    } cases[] = {
        {"a party far above the dragon", 2000, 150, "camp\r\n"},
        {"a party far below it", 3, 1, "quit\r\n"},
    };
    for (const Case& c : cases) {
        StoryGame game;
        game.SetLine("current/main.dat", 4, N(5));
        game.SetLine("current/main.dat", 8, N(11));
        game.Story(11);
        ASSERT_EQ(game.Run(kSkip).status, 0) << c.what;
        ASSERT_EQ(game.File("current/stat.dat"), "boss\r\n2\r\n") << c.what;
        for (int slot = 1; slot <= 5; ++slot)
            game.dir.Write("current/pdata." + std::to_string(slot),
                           testing_support::Numbers({slot, 60, 0, c.hp, c.hp, 0, 0, c.strength, 60, 60, 5, c.strength, 0, 0, 0, 0}));
        testing_support::ChildResult run = game.Run(std::vector<int>(300, kEnter), {}, "fight");
        EXPECT_EQ(run.status, 0) << c.what << ": " << run.errors;
        EXPECT_EQ(game.File("current/stat.dat"), c.stat) << c.what;
        EXPECT_EQ(Number(game.FileLines("current/main.dat")[7]), 12) << c.what << ": the stage the bridge's scene left";
    }
}

// The ending plays to its credits and ends the game with "quit"; the saved
// games in the slots are left exactly as they were, and nothing is saved.
TEST(HistoryStory, TheEndingQuitsAndLeavesTheSaveSlotsAsTheyWere) {
    StoryGame game;
    game.dir.Write("savegame/2.ide", "Aldara,level 14\r\n");
    game.dir.Write("savegame/2.dat", "a saved game\r\n");
    game.dir.Write("savegame/7.ide", "Mine,level 5\r\n");
    auto slots = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(fs::path(game.dir.path()) / "savegame"))
            files[entry.path().filename().string()] = game.dir.Read("savegame/" + entry.path().filename().string());
        return files;
    };
    const std::map<std::string, std::string> before = slots();
    game.SetLine("current/main.dat", 4, N(5));
    game.SetLine("current/main.dat", 8, N(12));
    game.Story(20);
    // Every page read to its end: the credits come last.
    testing_support::ChildResult run = game.Run(std::vector<int>(30, kEnter));
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(game.File("current/stat.dat"), "quit\r\n");
    ExpectFiles(before, slots(), "the save slots after the ending");
}

}  // namespace
