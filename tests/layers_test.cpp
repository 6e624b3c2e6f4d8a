// The include arrows of the whole tree follow tools/layers.txt, and the
// check itself catches a wrong include and a loop, naming file and line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/game_dir.h"
#include "tests/support/include_layers.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CheckIncludeLayers;
using testing_support::ReadLayerRules;

// Runs the include check over the real source tree and over a small made-up one, and feeds the
// rules reader a broken rules file. Each tree goes the same way: ReadLayerRules turns a rules file
// into rules, and CheckIncludeLayers takes these with a root and its folders and returns one text
// per problem. The tests join those texts so that a failed expectation prints them. The real root
// comes from MORVANE_SOURCE when that is set, otherwise from the path compiled in.
std::string SourceRoot() {
    const char* root = std::getenv("MORVANE_SOURCE");
    return root ? root : MORVANE_SOURCE_DIR;
}

const std::vector<std::string> kFolders = {"tudo", "menu", "launcher", "roam", "fight", "extras", "content", "tests"};

TEST(Layers, TheTreeKeepsToTheLayers) {
    auto rules = ReadLayerRules(SourceRoot() + "/tools/layers.txt");
    std::vector<std::string> problems = CheckIncludeLayers(SourceRoot(), rules, kFolders);
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

void WriteFile(const fs::path& path, const std::string& text) {
    // An ofstream creates the file but not its folders, so low/ and high/ must exist first.
    fs::create_directories(path.parent_path());
    // The unnamed stream closes at the end of this statement, so the text is on disk before a
    // check reads it.
    std::ofstream(path) << text;
}

// A small tree with one wrong arrow, one forbidden system header and one loop.
TEST(Layers, AWrongIncludeAndALoopAreNamedWithFileAndLine) {
    testing_support::GameDir dir;
    fs::path root = dir.path();
    WriteFile(root / "rules.txt",
              "layer low low/\n"
              "layer high high/\n"
              "uses high low\n"
              "forbid high SDL\n");
    WriteFile(root / "low/a.h", "#pragma once\n#include \"low/b.h\"\n");
    WriteFile(root / "low/b.h", "#pragma once\n\n#include \"low/a.h\"\n");
    WriteFile(root / "low/c.cpp", "#include <cstdio>\n#include \"high/top.h\"\n");
    WriteFile(root / "high/top.h", "#pragma once\n#include \"low/a.h\"\n#include <SDL2/SDL.h>\n");
    auto rules = ReadLayerRules((root / "rules.txt").string());
    std::vector<std::string> problems = CheckIncludeLayers(root.string(), rules, {"low", "high"});
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    // Exactly three: an allowed include reported by mistake, or the loop reported once from each
    // end, would fail here.
    ASSERT_EQ(problems.size(), 3u) << all;
    EXPECT_NE(all.find("low/c.cpp:2: low may not include \"high/top.h\" (high)"), std::string::npos) << all;
    EXPECT_NE(all.find("high/top.h:3: <SDL2/SDL.h> may not be included in high"), std::string::npos) << all;
    EXPECT_NE(all.find("modules include each other: low/a -> low/b -> low/a"), std::string::npos) << all;
}

TEST(Layers, ABadRulesFileIsNamedWithItsLine) {
    testing_support::GameDir dir;
    WriteFile(fs::path(dir.path()) / "rules.txt", "layer a a/\nuses a nowhere\n");
    try {
        ReadLayerRules(dir.path() + "/rules.txt");
        FAIL() << "a rule naming a missing layer was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("rules.txt:2: no layer nowhere"), std::string::npos) << e.what();
    }
}

}  // namespace
