// The soak's check of current\ after every program (tests/tools/soak/
// state_check.h): a new game's state passes, and each kind of damage a
// program could leave behind is named with its file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/soak/state_check.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own copy of the new game's state to damage, with the catalogues of the built
// game to check item, spell and map references against.
class SoakStateCheck : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real name over the six X's, so the pattern has to be a string that
        // can be changed, and folder is set only afterwards.
        std::string pattern = (fs::temp_directory_path() / "morvane-soak-check-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // Files starting with a dot, such as .gitattributes, are no part of the game's state and
        // stay out of the checked folder.
        for (const fs::directory_entry& e : fs::directory_iterator(fs::path(MORVANE_SOURCE_DIR) / "content" / "newgame"))
            if (e.path().filename().string()[0] != '.') fs::copy_file(e.path(), folder / e.path().filename());
        // The check reports a missing stat.dat as a problem, so a whole state needs a mode word.
        Write("stat.dat", "camp\r\n");
        const char* game = std::getenv("MORVANE_GAME");
        ASSERT_NE(game, nullptr);
        catalogues = soak::ReadCatalogues(game);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Replaces the whole file or makes a new one. The temporary stream closes at the end of the
    // statement, so the next read sees the full text.
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name, std::ios::binary) << text; }
    std::string Read(const std::string& name) {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Line `line` (1-based) of the file becomes `text` (its CR LF kept).
    void SetLine(const std::string& name, int line, const std::string& text) {
        // Steps over line - 1 line ends, then replaces up to the next CR LF, so the new text may
        // be of another length and the number of lines stays. The file must have that line, ended
        // by CR LF.
        std::string all = Read(name);
        size_t at = 0;
        for (int k = 1; k < line; ++k) at = all.find("\r\n", at) + 2;
        all.replace(at, all.find("\r\n", at) - at, text);
        Write(name, all);
    }
    // One problem per line; an empty string means the state passed.
    std::string Problems() {
        std::string list;
        for (const std::string& p : soak::StateProblems(folder, catalogues)) list += p + "\n";
        return list;
    }

    fs::path folder;
    soak::Catalogues catalogues;
};

TEST_F(SoakStateCheck, ANewGameIsWhole) {
    // Lower bounds only, so the counts may grow; they show that the catalogues were really read,
    // without which a reference check would mean little.
    EXPECT_GT(catalogues.items, 50);
    EXPECT_GT(catalogues.spells, 10);
    EXPECT_TRUE(catalogues.maps.count("t1"));
    EXPECT_EQ(Problems(), "");
    const soak::Place place = soak::ReadPlace(folder);
    EXPECT_EQ(place.partySize, 1);
    EXPECT_EQ(place.map, "vila");
}

TEST_F(SoakStateCheck, EveryDamageIsNamedWithItsFile) {
    struct Case {
        const char* what;
        const char* file;
        int line;            // 0: the whole file is `text`
        const char* text;
        const char* named;   // a piece of the problem expected
    };
    const Case cases[] = {
        {"a chest file cut short", "chest.dat", 0, " 1 \r\n -50 \r\n", "chest.dat: 2 lines instead of 100"},
        {"a last line without its end", "chest.dat", 0, " 1 ", "chest.dat: a line without its CR LF"},
        {"a chest with no such item", "chest.dat", 3, " 9999 ", "chest.dat: chest 3 holds 9999"},
        {"HP above the maximum", "pdata.1", 4, " 999 ", "pdata.1: the HP 999 is outside"},
        {"HP below zero", "pdata.1", 4, "-3 ", "pdata.1: the HP -3 is outside"},
        {"MP above the maximum", "pdata.1", 6, " 999 ", "pdata.1: the MP 999"},
        {"a weapon that is no item", "pdata.1", 14, " 500 ", "pdata.1: no item 500 in field 14"},
        {"money above the cap", "main.dat", 2, " 2100000001 ", "main.dat: money 2100000001"},
        {"a party of six", "main.dat", 4, " 6 ", "main.dat: the party size 6"},
        {"a map that is not built", "main.dat", 7, "nowhere ", "main.dat: no map \"nowhere\""},
        {"a number with a leading zero", "main.dat", 5, " 050 ", "main.dat: line 5 \" 050 \" is no number"},
        {"a backpack that is not packed", "pitem.1", 4, " 3 ", "pitem.1: place 3 does not match the count 2"},
        {"a backpack item that does not exist", "pitem.1", 2, " 103 ", "pitem.1: no item 103 in place 1"},
        {"a spell that does not exist", "pftech.1", 2, " 99 ", "pftech.1: the spell of place 1 99"},
        {"experience above the cap", "pexp.dat", 1, " 2100000001 ", "pexp.dat: the experience of slot 1"},
        {"an unknown mode word", "stat.dat", 0, "fight\r\n", "stat.dat: unknown mode word \"fight\""},
        {"a story word without its number", "stat.dat", 0, "\"hist\"\r\n", "stat.dat: \"hist\" without its number"},
        {"no mode word at all", "stat.dat", 0, "", "stat.dat: missing or empty"},
        {"a journal left over", ".journal", 0, "main.dat\n", ".journal: left behind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework sets the fixture up once per test, so each case renews the folder by hand;
        // otherwise the damage of earlier cases would add up. The last folder is removed by the
        // framework's own TearDown.
        TearDown();
        SetUp();
        // Writing the whole file also creates one that should not be there, as the .journal case
        // needs.
        if (c.line == 0) Write(c.file, c.text);
        else SetLine(c.file, c.line, c.text);
        // Looks for one piece of the list, as a single damage may bring further problems with it.
        EXPECT_NE(Problems().find(c.named), std::string::npos) << Problems();
    }
}

TEST_F(SoakStateCheck, AMissingFileIsNamed) {
    // Takes one file of each kind, with different hero numbers, so the check has to cover more
    // than the first hero.
    for (const char* name : {"main.dat", "pdata.3", "pitem.5", "pctech.2", "pexp.dat", "iventory.dat", "chest.dat"}) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        fs::remove(folder / name);
        EXPECT_NE(Problems().find(std::string(name) + ": missing"), std::string::npos) << Problems();
    }
}

TEST_F(SoakStateCheck, ModeWordsReadQuotedOrBare) {
    // The word may stand in quotes, which are not part of it, and the number follows on a line of
    // its own.
    Write("stat.dat", "\"boss\"\r\n 2 \r\n");
    soak::Mode mode = soak::ReadMode(folder);
    EXPECT_EQ(mode.word, "boss");
    EXPECT_TRUE(mode.hasNumber);
    EXPECT_EQ(mode.number, 2);
    EXPECT_EQ(Problems(), "");
    // The earlier number must not linger: a word alone reads as having none.
    Write("stat.dat", "quit\r\n");
    mode = soak::ReadMode(folder);
    EXPECT_EQ(mode.word, "quit");
    EXPECT_FALSE(mode.hasNumber);
}

}  // namespace
