// The data builder's scene maker on the game's own scripts plus one more:
// a script with a mistake is refused with its file and line, and a good one
// lands in the catalogues the story program reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/builder/makers.h"
#include "content/builder/source_file.h"
#include "tests/support/game_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs mkgame::MakeScenes on scratch copies of the game's scripts and built files, so a test can
// spoil them freely. A test builds a SceneSources, adds or removes a script, then calls Make,
// which hands a refusal back as text. Refusals are checked by searching that text; an accepted
// script is checked in the two catalogues written under the copied game.
fs::path SourceDir() {
    const char* root = std::getenv("MORVANE_SOURCE");
    return root ? root : MORVANE_SOURCE_DIR;
}

// Binary mode keeps the \r\n line ends that the expected catalogue text spells out. A file that
// cannot be opened reads as an empty string.
std::string ReadHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// content/scenes as the game has it, beside the built game it names.
struct SceneSources {
    testing_support::GameDir dir;
    mkgame::BuildPaths paths;

    SceneSources() {
        paths.content = fs::path(dir.path()) / "content";
        paths.game = fs::path(dir.path()) / "game";
        // Copying a missing directory throws, so a wrong MORVANE_GAME, or a run from a folder
        // without "game", stops the test here.
        fs::copy(std::getenv("MORVANE_GAME") ? std::getenv("MORVANE_GAME") : "game", paths.game, fs::copy_options::recursive);
        // The copy below creates "scenes" itself but not its parent.
        fs::create_directories(paths.content);
        fs::copy(SourceDir() / "content" / "scenes", paths.content / "scenes", fs::copy_options::recursive);
    }

    // A name already present is overwritten. The temporary stream closes at the end of the
    // statement, so the script is on disk before Make reads it.
    void Add(const std::string& name, const std::string& text) const {
        std::ofstream(paths.content / "scenes" / name, std::ios::binary) << text;
    }

    // The builder's complaint, or "" when it built the scenes.
    std::string Make() const {
        // Only a SourceError becomes text; another exception passes through and fails the test.
        try {
            mkgame::MakeScenes(paths);
        } catch (const mkgame::SourceError& error) {
            return error.what();
        }
        return "";
    }
};

// A scene 90 around the lines of a case.
std::string Scene90(const std::string& body) { return "# a test scene\nscene 90\n" + body + "next camp\n"; }

TEST(HistoryBuilder, AScriptWithAMistakeIsRefusedWithItsFileAndLine) {
    const std::string page = "page\npt| Ol'a.\nen| Hello.\n";
    struct Case {
        const char* what;
        std::string script;
        const char* where;  // "file:line"
        const char* why;
    } cases[] = {
        {"an unknown command", Scene90("dance 3\n"), "zz.txt:3", "\"dance\" is not a scene command"},
        {"a first line of 40 cells", Scene90("page\npt| " + std::string(39, 'a') + "\nen| Hi.\n"), "zz.txt:4", "40 cells"},
        {"a second line of 39 cells", Scene90("page\npt| Oi.\npt|" + std::string(39, 'a') + "\nen| Hi.\n"), "zz.txt:5",
         "39 cells"},
        {"a first line without its blank", Scene90("page\npt|Oi.\nen| Hi.\n"), "zz.txt:4", "blank"},
        {"a character with no glyph", Scene90("page\npt| Oi {}.\nen| Hi.\n"), "zz.txt:4", "no glyph"},
        {"a page in one language only", Scene90("page\npt| Oi.\nset stage 2\n"), "zz.txt:3", "both languages"},
        {"four lines of one language", Scene90("page\npt| a\npt|b\npt|c\npt|d\nen| e\n"), "zz.txt:7", "three lines"},
        {"a portrait that is not built", Scene90("portrait Nobody\n" + page), "zz.txt:3", "gif\\RNobody.ros"},
        {"a song that is not built", Scene90("music silence 100\n" + page), "zz.txt:3", "midi\\silence.mid"},
        {"a picture that is not built", Scene90("picture fundo99\n" + page), "zz.txt:3", "gif\\fundo99.scr"},
        {"a face over a GIF", Scene90("picture lintro.gif\nportrait Ryahn\n" + page), "zz.txt:5", "GIF"},
        {"an item beyond the catalogue", Scene90("give item 5000\n"), "zz.txt:3", "item 5000"},
        {"a move onto a wall", Scene90("move vila 1 1\n"), "zz.txt:3", "cannot be walked on"},
        {"a move to a map that is not built", Scene90("move nowhere 5 5\n"), "zz.txt:3", "map\\nowhere.map"},
        {"a join beyond the party", Scene90("join 6\n"), "zz.txt:3", "2..5"},
        {"an unknown next word", "scene 90\n" + page + "next battle\n", "zz.txt:5", "next camp"},
        {"a boss that does not exist", "scene 90\n" + page + "next boss 3\n", "zz.txt:5", "1..2"},
        {"a scene without its next line", "scene 90\n" + page + "scene 91\nnext camp\n", "zz.txt:5", "scene 90"},
        {"a scene written twice", "scene 0\nnext camp\n", "zz.txt:1", "scene 0 is written twice"},
        {"a step before any scene", "heal\n", "zz.txt:1", "outside a scene"},
        {"a ware with no price", Scene90("shop\nware 100\n"), "zz.txt:4", "ware 100 has no price"},
        {"a ware without its shop", Scene90("ware 1\n"), "zz.txt:3", "shop"},
        {"two counters in one scene", Scene90("inn 10\nshop\nware 1\n"), "zz.txt:4", "one counter"},
        {"a price inside a scene", "scene 90\nprice 1 10\nnext camp\n", "zz.txt:2", "outside the scenes"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so one case's bad script cannot cause the next one's error.
        SceneSources sources;
        // The case of scene 0 written twice expects the blame on zz.txt, so it needs the game's
        // own scene 0 to be read first.
        sources.Add("zz.txt", c.script);
        const std::string error = sources.Make();
        EXPECT_NE(error.find(std::string("content/scenes/") + c.where + ":"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.what << ": " << error;
    }
}

TEST(HistoryBuilder, EveryStoryTriggerOfAMapNeedsItsSceneAndANewGameItsOpening) {
    {
        SceneSources sources;
        // Removing a file that is not there does not throw; Make would then return "" and the
        // checks below would fail.
        fs::remove(sources.paths.content / "scenes" / "vila.txt");
        const std::string error = sources.Make();
        // The complaint names the map's source, though the fixture copies only content/scenes.
        EXPECT_NE(error.find("content/maps/vila.txt"), std::string::npos) << error;
        EXPECT_NE(error.find("(62, 47)"), std::string::npos) << error;
    }
    {
        SceneSources sources;
        fs::remove(sources.paths.content / "scenes" / "opening.txt");
        EXPECT_NE(sources.Make().find("no scene 0"), std::string::npos);
    }
}

// The longest lines the window holds, the accents and cedilla that take no
// cell of their own, and a comma that must be quoted in the catalogue.
TEST(HistoryBuilder, AGoodSceneLandsInBothCataloguesExactlyAsWritten) {
    SceneSources sources;
    // One blank, 36 letters, then "a" and "o", as the tilde takes no cell: 1 + 36 + 2 = 39, one
    // below the refused 40.
    const std::string first = " " + std::string(36, 'a') + "~ao";      // 39 cells
    const std::string second = "espa,co, " + std::string(30, 'b');    // 38 cells
    sources.Add("zz.txt", "scene 90\nportrait Ryahn\npage\npt|" + first + "\npt|" + second + "\nen| Hello.\n" +
                              "give money 5\nmove t1 60 62\nnext boss 2\n");
    // Stops on a refusal, since the reads below would otherwise look at whatever catalogues the
    // copied game held.
    ASSERT_EQ(sources.Make(), "");
    const std::string pt = ReadHostFile(sources.paths.game / "data" / "scenes.dat");
    const std::string en = ReadHostFile(sources.paths.game / "data" / "scenes.dt2");
    const std::string scene = "scene\r\n 90 \r\nportrait\r\nRRyahn\r\npage\r\n";
    const std::string steps = "money\r\n 5 \r\nmove\r\nt1\r\n 60 \r\n 62 \r\nnext\r\nboss\r\n 2 \r\n";
    // A page fills three quoted slots: two Portuguese lines leave one empty, one English line
    // leaves two. The rest of the scene is the same in both files.
    EXPECT_NE(pt.find(scene + "\"" + first + "\"\r\n\"" + second + "\"\r\n\"\"\r\n" + steps), std::string::npos);
    EXPECT_NE(en.find(scene + "\" Hello.\"\r\n\"\"\r\n\"\"\r\n" + steps), std::string::npos);
    EXPECT_EQ(pt.substr(pt.size() - 5), "end\r\n");
}

}  // namespace
