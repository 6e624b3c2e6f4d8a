// The real history program on the built game: each story scene of the
// scripts leaves the state files as its script says, Escape skips the rest
// and still makes every change, and a story number without a scene or a
// damaged scene catalogue hands the party back to exploration.
#include <algorithm>

#include "tests/history_fixtures.h"
#include "tests/robustness_fixtures.h"
#include "tests/support/png_reader.h"
#include "tudo/picture.h"

namespace {

using namespace history_fixtures;
using testing_support::Lines;

// Reads a number line of a state file; stol skips the leading space and stops at the trailing one,
// so " 5 " gives 5. A line with no digits throws, which fails the test.
long Number(const std::string& line) { return std::stol(line); }

// Cuts or fills with spaces to exactly `width` characters: "t1" at width 8 becomes "t1" and six
// spaces.
std::string Padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// The state files after the scene, worked out from its script and the
// files before it; the hero records' derived attack and defense (lines
// 12, 13) are left out of the comparison.
struct Expected {
    std::map<std::string, std::string> files;
    // Set by a "heal" step; it tells ExpectState to accept whatever attack and defense the program
    // wrote.
    bool healed = false;
};

// Plays the script's commands on a copy of the files, in script order, so a later step sees what
// an earlier one did. Indexes here are one below the line number in the file: main[1] is the
// money, main[3] the party size, main[4] and main[5] the cell, main[6] the map and main[7] the
// stage.
Expected AfterScript(const ScriptScene& scene, std::map<std::string, std::string> files) {
    Expected out;
    std::vector<std::string> main = Lines(files["main.dat"]);
    // Read afresh at each call, because a "join" earlier in the same scene enlarges the party that
    // a later "give item" or "heal" must cover.
    auto partySize = [&] { return Number(main[3]); };
    for (const std::vector<std::string>& w : scene.commands) {
        if (w[0] == "set") {
            main[7] = N(std::stol(w[2]));
        } else if (w[0] == "give" && w[1] == "money") {
            // The purse is capped, not wrapped: 2099999990 plus 50 would be 2100000040 and is
            // stored as 2100000000.
            main[1] = N(std::min(2100000000L, Number(main[1]) + std::stol(w[2])));
        } else if (w[0] == "give" && w[1] == "item") {
            // The item goes to the first party member whose backpack holds fewer than eight. If
            // all are full the loop ends without a change and the item is lost.
            for (long slot = 1; slot <= partySize(); ++slot) {
                std::vector<std::string> bag = Lines(files["pitem." + std::to_string(slot)]);
                long count = Number(bag[0]);
                if (count >= 8) continue;
                bag[0] = N(count + 1);
                // The first line is the count and the items follow it, so the new one goes right
                // after the last: with a count of 1, the item lands in bag[2] and the count
                // becomes 2.
                bag[size_t(count + 1)] = N(std::stol(w[2]));
                files["pitem." + std::to_string(slot)] = Joined(bag);
                break;
            }
        } else if (w[0] == "join") {
            // The word after "join" is the party size to reach, not a hero's id. With one hero and
            // "join 3", slots 2 and 3 are tried in turn; if the party is already that large,
            // nothing happens.
            for (long slot = partySize() + 1; slot <= std::stol(w[1]); ++slot) {
                long id = Number(Lines(files["pdata." + std::to_string(slot)])[0]);
                // An id outside 1 to 9 marks a slot with no hero. Stopping here, rather than going
                // on to the next slot, keeps the party in consecutive slots: slot 2 filled and
                // slot 3 empty gives a party of 2.
                if (id < 1 || id > 9) break;
                main[3] = N(slot);
            }
        } else if (w[0] == "move") {
            // The map name is stored at a fixed width of eight, so the padding is part of the
            // bytes compared later.
            main[6] = Padded(w[1], 8);
            main[4] = N(std::stol(w[2]));
            main[5] = N(std::stol(w[3]));
        } else if (w[0] == "heal") {
            out.healed = true;
            for (long slot = 1; slot <= partySize(); ++slot) {
                std::vector<std::string> hero = Lines(files["pdata." + std::to_string(slot)]);
                hero[3] = hero[4];
                hero[5] = hero[6];
                files["pdata." + std::to_string(slot)] = Joined(hero);
            }
        } else if (w[0] == "next") {
            // "boss" is the one word followed by a second line, the boss's number; the others
            // stand alone in the file.
            files["stat.dat"] = w[1] == "boss" ? "boss\r\n" + w[2] + "\r\n" : w[1] + "\r\n";
        }
    }
    // The main.dat lines are edited in memory through the whole script, so they go back into the
    // map only here, after the last command.
    files["main.dat"] = Joined(main);
    out.files = files;
    return out;
}

// Equal counts plus every expected name found means the two sets of files are the same. A failed
// ASSERT leaves this function only; the calling test goes on with its next scene.
void ExpectState(const Expected& expected, const std::map<std::string, std::string>& actual, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.files.size()) << what << ": the files of current\\";
    for (const auto& [name, bytes] : expected.files) {
        ASSERT_EQ(actual.count(name), 1u) << what << ": " << name;
        std::vector<std::string> want = Lines(bytes), got = Lines(actual.at(name));
        if (expected.healed && name.rfind("pdata.", 0) == 0 && want.size() == 16 && got.size() == 16) {
            want[11] = got[11];
            want[12] = got[12];
            EXPECT_EQ(got, want) << what << ": " << name;
        } else {
            EXPECT_EQ(actual.at(name), bytes) << what << ": " << name;
        }
    }
}

std::vector<int> Enters(int count) { return std::vector<int>(size_t(count), kEnter); }

TEST(HistoryScenes, EveryStorySceneLeavesTheStateItsScriptSays) {
    const std::map<int, ScriptScene> scenes = ReadScripts().scenes;
    ASSERT_EQ(scenes.count(0), 1u) << "the opening";
    int played = 0;
    for (const auto& [number, scene] : scenes) {
        // Scenes with an inn or a shop are left out: AfterScript has no rule for what is paid or
        // bought at a counter.
        if (scene.counter) continue;
        for (int language : {0, 1}) {
            StoryGame game(language);
            game.Story(number);
            // Taken before the run, since the program changes these same files in place.
            const Expected expected = AfterScript(scene, game.State());
            // One Enter for each window and two to spare.
            testing_support::ChildResult run = game.Run(Enters(scene.windows + 2));
            EXPECT_EQ(run.status, 0) << run.errors;
            ExpectState(expected, game.State(), "scene " + std::to_string(number) + " in language " + std::to_string(language));
        }
        ++played;
    }
    // Guards against a pass in which the loop found nothing to play.
    EXPECT_GE(played, 2) << "the opening and the mayor's scene";
}

// Skipping at the first page, in the middle, or with the right button ends
// the scene with the same files as reading every page.
TEST(HistoryScenes, EscapeSkipsTheRestOfTheSceneAndStillMakesItsChanges) {
    const ScriptScene opening = ReadScripts().scenes.at(0);
    StoryGame read;
    read.Story(0);
    read.Run(Enters(opening.windows + 2));
    const std::map<std::string, std::string> whole = read.State();
    // Makes sure the reading run really reached the end; otherwise a scene that stopped halfway
    // could serve as the model for the skipped ones.
    ASSERT_EQ(whole.at("stat.dat"), "camp\r\n");

    struct Case {
        const char* what;
        std::vector<int> keys;
    } cases[] = {
        {"Escape on the first page", {kEsc}},
        {"Escape after three pages", {kEnter, kEnter, kEnter, kEsc}},
        {"the right button on the second page", {kEnter, kRightClick}},
    };
    for (const Case& c : cases) {
        StoryGame game;
        game.Story(0);
        testing_support::ChildResult run = game.Run(c.keys);
        EXPECT_EQ(run.status, 0) << c.what << ": " << run.errors;
        ExpectFiles(whole, game.State(), c.what);
    }
}

// What each step does to the files, on a party set up for it.
TEST(HistoryScenes, EachStepChangesTheFilesItNames) {
    using Files = std::vector<std::pair<std::string, std::string>>;  // of current\, by name
    // Line numbers in these lists count from 1, as SetLine does, so {4, N(2)} sets the party size
    // to 2. Whatever `after` and `mainAfter` leave unnamed must end as it was before the run,
    // except stat.dat, which is expected to say "camp".
    struct Case {
        const char* what;
        std::string scene;                                   // scene 7
        Files before;                                        // written first
        std::vector<std::pair<int, std::string>> mainLines;  // main.dat lines changed first
        Files after;                                         // as they must end
        std::vector<std::pair<int, std::string>> mainAfter;  // main.dat lines that must have changed
        const char* error;                                   // on stderr, or ""
    };
    // A count of 8 followed by eight item ids: no room left.
    const std::string fullBag = testing_support::Numbers({8, 1, 1, 2, 2, 3, 3, 4, 4});
    const Case cases[] = {
        {"join: the hero waiting in slot 2 joins", OneScene(7, {Values({"join", N(2)})}),
         {{"pdata.2", HeroRecord(2, 20, 24, 9, 12)}},
         {},
         {{"pdata.2", HeroRecord(2, 20, 24, 9, 12)}},
         {{4, N(2)}},
         ""},
        {"join: an empty slot 3 is left out", OneScene(7, {Values({"join", N(3)})}),
         {{"pdata.2", HeroRecord(2, 20, 24, 9, 12)}, {"pdata.3", testing_support::Numbers({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})}},
         {},
         {},
         {{4, N(2)}},
         "current\\pdata.3"},
        {"move: another map and cell", OneScene(7, {Values({"move", "t1", N(60), N(62)})}), {}, {}, {},
         {{5, N(60)}, {6, N(62)}, {7, "t1      "}}, ""},
        {"heal: the party, also a hero who is down, but not the slots beyond it",
         OneScene(7, {Values({"heal"})}),
         {{"pdata.1", HeroRecord(1, 3, 30, 0, 6)}, {"pdata.2", HeroRecord(2, 0, 24, 1, 12)}, {"pdata.3", HeroRecord(3, 1, 20, 2, 8)},
          {"pdata.4", HeroRecord(4, 5, 40, 0, 0)}, {"pdata.5", HeroRecord(5, 5, 22, 3, 9)}},
         {{4, N(2)}},
         {{"pdata.1", HeroRecord(1, 30, 30, 6, 6)}, {"pdata.2", HeroRecord(2, 24, 24, 12, 12)}, {"pdata.3", HeroRecord(3, 1, 20, 2, 8)},
          {"pdata.4", HeroRecord(4, 5, 40, 0, 0)}, {"pdata.5", HeroRecord(5, 5, 22, 3, 9)}},
         {},
         ""},
        {"give item: the next backpack with room when the leader`s is full",
         OneScene(7, {Values({"item", N(3)})}),
         {{"pitem.1", fullBag}, {"pitem.2", testing_support::Numbers({1, 5, 0, 0, 0, 0, 0, 0, 0})}, {"pdata.2", HeroRecord(2, 20, 24, 9, 12)}},
         {{4, N(2)}},
         {{"pitem.1", fullBag}, {"pitem.2", testing_support::Numbers({2, 5, 3, 0, 0, 0, 0, 0, 0})}},
         {},
         ""},
        {"give item: every backpack full keeps them as they were", OneScene(7, {Values({"item", N(3)})}),
         {{"pitem.1", fullBag}}, {}, {{"pitem.1", fullBag}}, {}, ""},
        {"give money: the purse stops at 2100000000", OneScene(7, {Values({"money", N(50)})}), {},
         {{2, N(2099999990)}}, {}, {{2, N(2100000000)}}, ""},
        {"set stage", OneScene(7, {Values({"stage", N(3)})}), {}, {}, {}, {{8, N(3)}}, ""},
        {"next boss", OneScene(7, {Page(" The boss is here.")}, Values({"next", "boss", N(2)})), {}, {},
         {{"stat.dat", "boss\r\n2\r\n"}}, {}, ""},
        {"next quit", OneScene(7, {Page(" The end.")}, Values({"next", "quit", N(0)})), {}, {}, {{"stat.dat", "quit\r\n"}}, {},
         ""},
    };
    for (const Case& c : cases) {
        StoryGame game;
        game.Scenes(c.scene);
        // Whole files are written first and single main.dat lines after them, because SetLine
        // reads the file and writes it back. The state is copied once all of this is in place.
        for (const auto& [name, bytes] : c.before) game.dir.Write("current/" + name, bytes);
        for (const auto& [line, value] : c.mainLines) game.SetLine("current/main.dat", size_t(line), value);
        game.Story(7);
        std::map<std::string, std::string> expected = game.State();
        expected["stat.dat"] = "camp\r\n";
        // Laid over the "camp" default, so the boss and quit cases can replace it. The main.dat
        // lines are changed last, on top of any whole file given.
        for (const auto& [name, bytes] : c.after) expected[name] = bytes;
        std::vector<std::string> main = Lines(expected["main.dat"]);
        for (const auto& [line, value] : c.mainAfter) main.at(size_t(line - 1)) = value;
        expected["main.dat"] = Joined(main);

        testing_support::ChildResult run = game.Run(Enters(3));
        EXPECT_EQ(run.status, 0) << c.what << ": " << run.errors;
        ExpectFiles(expected, game.State(), c.what);
        // An empty `error` means stderr is not checked for this case.
        if (*c.error) {
            EXPECT_NE(run.errors.find(c.error), std::string::npos) << c.what << ": " << run.errors;
        }
    }
}

// The party is never stuck on a scene that cannot be played: the word
// after it is "camp", the problem is named on stderr, and nothing else of
// the state changes.
TEST(HistoryScenes, AStoryWithoutItsSceneOrADamagedCatalogueHandsBackToExploration) {
    // Used only as the source of the undamaged catalogue; each case then runs in a game of its
    // own.
    StoryGame built;
    const std::string good = built.File("data/scenes.dt2");
    // With an empty `next`, "end" comes straight after the page.
    const std::string noNext = OneScene(7, {Page(" Hello.")}, "");
    // `catalogue` chooses between three set-ups: null keeps the built file, "" removes it, and
    // other text means that `bytes` replaces it, the text itself being a mere label. A negative
    // `story` writes a word where the number belongs.
    struct Case {
        const char* what;
        int story;
        const char* catalogue;  // nullptr: the built one; "": none
        std::string bytes;
        const char* named;
    } cases[] = {
        {"a story number no scene has", 999, nullptr, "", "999"},
        {"no catalogue", 0, "", "", "data\\scenes.dt2"},
        {"a catalogue cut short", 0, "cut", good.substr(0, good.size() / 2), "data\\scenes.dt2"},
        {"a step the program does not know", 7, "bad step", OneScene(7, {Values({"dance", N(1)})}), "\"dance\""},
        {"a scene without its next word", 7, "no next", noNext, "data\\scenes.dt2"},
        {"a boss that does not exist", 7, "bad boss", OneScene(7, {}, Values({"next", "boss", N(9)})), "boss 9"},
        {"a story number that is not a number", -1, nullptr, "", "current\\stat.dat"},
    };
    for (const Case& c : cases) {
        StoryGame game;
        if (c.catalogue != nullptr) {
            // Only scenes.dt2 is removed or replaced, the catalogue these cases expect the default
            // language 0 to use; scenes.dat stays in place.
            fs::remove(fs::path(game.dir.path()) / "data" / "scenes.dt2");
            if (*c.catalogue) game.dir.Write("data/scenes.dt2", c.bytes);
        }
        if (c.story >= 0) game.Story(c.story);
        else game.dir.Write("current/stat.dat", "\"hist\"\r\nseven\r\n");
        std::map<std::string, std::string> expected = game.State();
        expected["stat.dat"] = "camp\r\n";
        testing_support::ChildResult run = game.Run({kEnter});
        EXPECT_EQ(run.status, 0) << c.what;
        ExpectFiles(expected, game.State(), c.what);
        EXPECT_NE(run.errors.find(c.named), std::string::npos) << c.what << ": " << run.errors;
        EXPECT_NE(run.errors.find("exploring"), std::string::npos) << c.what << ": " << run.errors;
    }
}

// Whatever a damaged catalogue holds, the program ends well and the word it
// leaves is not "hist": it played what it could read, or handed back to
// exploration.
TEST(HistoryScenes, ADamagedCatalogueNeverLeavesThePartyOnTheScene) {
    StoryGame game;
    const std::string good = game.File("data/scenes.dt2");
    const std::map<std::string, std::string> state = game.State();
    // Fourteen Enters read through the pages, and the final Escape skips whatever a damaged scene
    // may still have left.
    std::vector<int> keys = Enters(14);
    keys.push_back(kEsc);
    int refused = 0;
    for (int n = 0; n < 40; ++n) {
        // One directory serves all forty rounds, so the state that the previous run changed is put
        // back first. The damage is likewise made from the good text each time and does not pile
        // up.
        for (const auto& [name, bytes] : state) game.dir.Write("current/" + name, bytes);
        // Takes turns between scenes 0 and 1.
        game.Story(n % 2);
        game.dir.Write("data/scenes.dt2", robustness::Mutate(std::vector<uint8_t>(good.begin(), good.end()), 14, n, true));
        testing_support::ChildResult run = game.Run(keys);
        EXPECT_EQ(run.status, 0) << "mutation " << n << ": " << run.errors;
        EXPECT_EQ(game.File("current/stat.dat").find("hist"), std::string::npos) << "mutation " << n;
        // "exploring" on stderr is the sign that the program gave up on the scene; a round without
        // it is allowed, as long as the two checks above hold.
        if (run.errors.find("exploring") != std::string::npos) ++refused;
    }
    // At least six of the forty rounds must be refused, or the damage is hardly reaching the
    // checks.
    EXPECT_GT(refused, 5) << "most damage is found";
}

// The pages in the game's look: the scene's picture behind the message
// window, the face above the window's left end on the pages that have one,
// and the text of the player's language.
TEST(HistoryScenes, ThePagesShowThePictureTheFaceAndTheTextOfThePlayersLanguage) {
    // Both pages carry the same line and the portrait is set between them, so the first is shown
    // without a face and the second with one.
    auto scene = [](const std::string& line) {
        return OneScene(7, {Values({"picture", "gif\\fundo2.scr"}), Page(line), Values({"portrait", "RRyahn"}), Page(line)});
    };
    std::vector<uint8_t> textPixels[2];
    for (int language : {0, 1}) {
        StoryGame game(language);
        // The two catalogues differ here, unlike those written by Scenes, so the text on screen
        // tells which one was read.
        game.dir.Write("data/scenes.dt2", scene(" In the forest."));
        game.dir.Write("data/scenes.dat", scene(" Na floresta."));
        game.Story(7);
        // Each shot comes 100 ms before its key: shot 0 at 2.9 s still shows the first page, the
        // Enter at 3 s turns it, and shot 1 at 5.9 s shows the second.
        game.Run(Enters(3), {{0, "plain.png"}, {1, "face.png"}});
        const std::string dir = game.dir.path();
        testing_support::IndexedImage plain = testing_support::ReadIndexedPng(dir + "/plain.png");
        testing_support::IndexedImage face = testing_support::ReadIndexedPng(dir + "/face.png");

        const std::vector<uint8_t> forest = tudo::ReadMemoryImage("gif\\fundo2.scr");
        const std::vector<uint8_t> ryahn = tudo::ReadMemoryImage("gif\\RRyahn.ros");
        // The picture starts with a four-byte header whose first two bytes, low byte first, hold
        // the width times 8; then comes one byte per pixel, row by row. A header of 0, 10 gives
        // 2560 / 8 = 320 pixels, and the point (10, 5) is at 4 + 5 * 320 + 10 = 1614.
        auto forestAt = [&](int x, int y) { return forest[4 + size_t(y * ((forest[0] | forest[1] << 8) / 8) + x)]; };
        auto ryahnAt = [&](int x, int y) { return ryahn[4 + size_t(y * ((ryahn[0] | ryahn[1] << 8) / 8) + x)]; };
        // These rows all lie above the message window, whose outline starts at row 150, so the
        // bare picture must show. The values compared are palette indexes, not colours.
        for (int y : {5, 60, 120, 140})
            for (int x : {10, 160, 300}) EXPECT_EQ(plain.At(x, y), forestAt(x, y)) << x << "," << y;
        // The same point is the corner of the face's frame on the second page, so this shows that
        // the frame is absent before the portrait step.
        EXPECT_EQ(plain.At(12, 97), forestAt(12, 97)) << "no face on the first page";
        EXPECT_EQ(plain.At(3, 150), 155) << "the window's outer outline";
        EXPECT_EQ(plain.At(4, 151), 3) << "its inner outline";
        EXPECT_EQ(face.At(12, 97), 155) << "the face's frame";
        // The face starts at (14, 99), two pixels in from the frame's corner at (12, 97).
        for (int y : {0, 20, 45})
            for (int x : {0, 28, 55}) EXPECT_EQ(face.At(14 + x, 99 + y), ryahnAt(x, y)) << x << "," << y;
        EXPECT_EQ(face.At(160, 60), forestAt(160, 60)) << "the picture stays behind the second page";
        // The inside of the window, clear of both outlines: 310 by 44 pixels from the page without
        // a face. Picture and window are the same in both languages, so a difference here comes
        // from the text.
        for (int y = 152; y < 196; ++y)
            for (int x = 5; x < 315; ++x) textPixels[language].push_back(plain.At(x, y));
    }
    EXPECT_NE(textPixels[0], textPixels[1]) << "the page reads the same in both languages";
}

}  // namespace
