// The game's folders as the file layer lists them over the host's: by name,
// without the dot names of a replace in progress, each entry marked plain
// file or not; and the length of a file, which looking never changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/game_dir.h"
#include "tudo/fatal.h"
#include "tudo/files.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameDir;

std::vector<std::string> Described(const std::vector<tudo::FolderEntry>& entries) {
    std::vector<std::string> out;
    for (const tudo::FolderEntry& e : entries) out.push_back(e.name + (e.plainFile ? "" : "/"));
    return out;
}

std::string FatalMessage(void (*call)(const std::string&), const std::string& arg) {
    try {
        call(arg);
    } catch (const tudo::FatalError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(Folders, AreListedByNameWithoutDotNamesAndWithTheirKind) {
    GameDir dir;
    for (const char* f : {"Current/pdata.2", "Current/Main.dat", "Current/.tmp-12-main.dat", "Current/pdata.1",
                          "Current/.gitattributes", "Current/sub/inner"})
        dir.Write(f, "x");
    const std::vector<std::string> expected = {"Main.dat", "pdata.1", "pdata.2", "sub/"};
    EXPECT_EQ(Described(tudo::ListFolder("CURRENT")), expected);
    EXPECT_EQ(Described(tudo::ListFolder("current\\")), expected);
    EXPECT_EQ(Described(tudo::ListHostFolder(dir.path() + "/Current")), expected);
    dir.Write("empty/.keep", "");
    EXPECT_TRUE(tudo::ListFolder("empty").empty());
}

TEST(Folders, AFolderThatCannotBeListedIsFatalNamingIt) {
    GameDir dir;
    dir.Write("stat.dat", "camp\r\n");
    EXPECT_EQ(FatalMessage([](const std::string& f) { tudo::ListFolder(f); }, "current"), "cannot list current\\");
    EXPECT_EQ(FatalMessage([](const std::string& f) { tudo::ListFolder(f); }, "stat.dat"), "cannot list stat.dat\\");
    const std::string nowhere = dir.path() + "/nowhere";
    EXPECT_EQ(FatalMessage([](const std::string& f) { tudo::ListHostFolder(f); }, nowhere),
              "cannot list " + nowhere + ": No such file or directory");
}

TEST(Files, FileLengthOnlyLooks) {
    GameDir dir;
    dir.Write("main.exe", std::string(1000, 'x'));
    dir.Write("empty.dat", "");
    dir.Write("folder/inner", "x");
    struct Case {
        const char* name;
        int64_t length;
    } cases[] = {{"MAIN.EXE", 1000}, {"empty.dat", 0}, {"nothing.dat", -1}, {"folder", -1}};
    for (const Case& c : cases) EXPECT_EQ(tudo::FileLength(c.name), c.length) << c.name;
    EXPECT_TRUE(dir.Exists("empty.dat"));  // unlike FileSize, which deletes it
    EXPECT_FALSE(dir.Exists("nothing.dat"));
    EXPECT_TRUE(tudo::FileExists("main.exe"));
    EXPECT_FALSE(tudo::FileExists("folder"));
}

// Each replace writes beside the file and renames; neither a write that
// went through nor one that failed leaves its temporary file in the folder.
TEST(Files, AWholeFileReplaceLeavesNothingBeside) {
    GameDir dir;
    tudo::MakeFolder("current");
    tudo::WriteFileText("current\\stat.dat", "camp\r\n");
    tudo::WriteFileText("current\\stat.dat", "quit\r\n");
    dir.Write("current/blocked/inner", "keep");
    EXPECT_THROW(tudo::WriteFileText("current\\blocked", "new"), tudo::FatalError);
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir.path() + "/current"))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"blocked", "stat.dat"}));
    EXPECT_EQ(dir.Read("current/stat.dat"), "quit\r\n");
}

}  // namespace
