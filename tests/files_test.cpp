/*
 * Checks how DOS-style names, with backslashes and any letter case, reach files on the host. Each
 * test builds its own GameDir, puts files there and then calls the tudo functions with DOS
 * spellings. Results are checked through the returned path, through GameDir or by the FatalError
 * thrown. Reading, writing, deleting and renaming are all given such names, so they depend on the
 * same matching rules as HostPath.
 */
#include <gtest/gtest.h>

#include "tests/support/game_dir.h"
#include "tudo/fatal.h"
#include "tudo/files.h"

using testing_support::GameDir;

TEST(DosNames, MatchedWithoutCaseAndCreatedInLowerCase) {
    GameDir dir;
    dir.Write("gif/Rhero.ros", "face");
    dir.Write("Current/Main.DAT", "x");
    EXPECT_EQ(tudo::HostPath("gif\\rHERO.ROS"), "gif/Rhero.ros");
    EXPECT_EQ(tudo::HostPath("CURRENT\\main.dat"), "Current/Main.DAT");
    // Each part is matched on its own: the existing folder keeps its spelling, and only the
    // missing file name turns to lower case.
    EXPECT_EQ(tudo::HostPath("current\\NEW.DAT"), "Current/new.dat");
    EXPECT_EQ(tudo::HostPath("SaveGame\\3.IDE"), "savegame/3.ide");
    EXPECT_EQ(tudo::HostPath("a/./b"), "a/b");
    EXPECT_EQ(tudo::ReadFileBytes("GIF\\RHERO.ROS").size(), 4u);
}

TEST(DosNames, NamesThatLeaveTheGameDirectoryAreRefused) {
    GameDir dir;
    // The last name would end up inside the directory again, yet a ".." part is refused wherever
    // it leads; a single "." is accepted, as in "a/./b" above.
    for (const char* name : {"\\etc\\passwd", "/etc/passwd", "c:\\autoexec.bat", "map\\..\\..\\x", "..", "", "a\\..\\b"}) {
        EXPECT_THROW(tudo::HostPath(name), tudo::FatalError) << name;
    }
    EXPECT_THROW(tudo::WriteFileText("..\\escape.txt", "no"), tudo::FatalError);
}

TEST(DosNames, WildcardDeletesMatchTheDosWay) {
    GameDir dir;
    for (const char* f : {"savegame/3.sav", "savegame/3.IDE", "savegame/3", "savegame/30.sav", "savegame/13.ide",
                          "current/main.dat", "current/pdata.1", "current/noext"})
        dir.Write(f, "x");
    tudo::DeleteMatching("savegame\\3.*");
    EXPECT_FALSE(dir.Exists("savegame/3.sav"));
    EXPECT_FALSE(dir.Exists("savegame/3.IDE"));
    EXPECT_FALSE(dir.Exists("savegame/3"));
    // The part before the dot must match whole: "3" is neither a prefix of "30" nor a suffix of
    // "13".
    EXPECT_TRUE(dir.Exists("savegame/30.sav"));
    EXPECT_TRUE(dir.Exists("savegame/13.ide"));
    tudo::DeleteMatching("CURRENT\\*.*");
    EXPECT_FALSE(dir.Exists("current/main.dat"));
    EXPECT_FALSE(dir.Exists("current/noext"));
    EXPECT_TRUE(dir.Exists("current"));
    tudo::DeleteMatching("nowhere\\*.*");  // a missing folder is no error
}

TEST(DosNames, WritesReplaceWholeFilesAndFailuresKeepTheOld) {
    GameDir dir;
    // Writing creates no folders, as the "nofolder" case below shows, so this must come first.
    tudo::MakeFolder("Current");
    tudo::WriteFileText("current\\stat.dat", "camp\r\n");
    EXPECT_EQ(dir.Read("current/stat.dat"), "camp\r\n");
    tudo::WriteFileText("current\\stat.dat", "quit\r\n");
    EXPECT_EQ(dir.Read("current/stat.dat"), "quit\r\n");
    // A folder in the way of the new file: the write fails, nothing is left.
    dir.Write("current/blocked/inner", "keep");
    EXPECT_THROW(tudo::WriteFileText("current\\blocked", "new"), tudo::FatalError);
    EXPECT_EQ(dir.Read("current/blocked/inner"), "keep");
    EXPECT_THROW(tudo::WriteFileText("nofolder\\x.dat", "new"), tudo::FatalError);
    tudo::RenameFile("current\\stat.dat", "current\\trans.dat");
    EXPECT_EQ(dir.Read("current/trans.dat"), "quit\r\n");
    EXPECT_THROW(tudo::RenameFile("current\\gone.dat", "current\\x.dat"), tudo::FatalError);
}
