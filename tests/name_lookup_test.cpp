// DOS names are looked up in a listing of each folder that the program keeps
// until it changes that folder itself; these check that every change of our
// own is seen at once, and what happens to changes made by anyone else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/game_dir.h"
#include "tudo/fatal.h"
#include "tudo/files.h"
#include "tudo/journal.h"
#include "tudo/platform/host_read.h"

namespace {

using testing_support::GameDir;
namespace fs = std::filesystem;

std::string ReadText(const std::string& dosName) {
    std::vector<uint8_t> bytes = tudo::ReadFileBytes(dosName);
    return std::string(bytes.begin(), bytes.end());
}

// Each of our own ways of changing a folder, after the folder was looked at:
// the next lookup answers as a fresh listing would.
TEST(KeptListings, OurOwnChangesAreSeenAtOnce) {
    GameDir dir;
    dir.Write("current/MAIN.DAT", "old");
    dir.Write("current/A.DAT", "a");
    ASSERT_EQ(tudo::HostPath("current\\main.dat"), "current/MAIN.DAT");
    ASSERT_EQ(tudo::HostPath("current\\a.dat"), "current/A.DAT");

    // A deleted file is gone: writing its name again makes it in lower case.
    tudo::DeleteFile("current\\main.dat");
    EXPECT_FALSE(tudo::FileExists("current\\MAIN.DAT"));
    EXPECT_EQ(tudo::HostPath("current\\main.dat"), "current/main.dat");
    tudo::WriteFileText("current\\Main.dat", "new");
    EXPECT_TRUE(dir.Exists("current/main.dat"));
    EXPECT_FALSE(dir.Exists("current/MAIN.DAT"));
    EXPECT_EQ(ReadText("CURRENT\\MAIN.DAT"), "new");

    // A renamed file answers under its new name only.
    tudo::RenameFile("current\\a.dat", "current\\B.DAT");
    EXPECT_EQ(tudo::HostPath("current\\a.dat"), "current/a.dat");
    EXPECT_FALSE(tudo::FileExists("current\\a.dat"));
    EXPECT_EQ(ReadText("current\\b.dat"), "a");

    // A file written under an exact name wins over one that matches by case
    // only, as soon as it is there.
    dir.Write("gif/PIC.GIF", "upper");
    ASSERT_EQ(tudo::HostPath("gif\\pic.gif"), "gif/PIC.GIF");
    tudo::WriteHostFile("gif/pic.gif", {'l', 'o', 'w'});
    EXPECT_EQ(tudo::HostPath("gif\\pic.gif"), "gif/pic.gif");
    EXPECT_EQ(ReadText("gif\\pic.gif"), "low");

    // Wildcard deletions and new folders too.
    tudo::DeleteMatching("gif\\*.*");
    EXPECT_FALSE(tudo::FileExists("gif\\PIC.GIF"));
    EXPECT_EQ(tudo::HostPath("gif\\PIC.GIF"), "gif/pic.gif");
    ASSERT_EQ(tudo::HostPath("Saved\\1.sav"), "saved/1.sav");
    tudo::MakeFolder("Saved");
    tudo::WriteFileText("saved\\1.sav", "slot");
    EXPECT_TRUE(dir.Exists("saved/1.sav"));
}

// The journal stages its files under dot names and renames them into place,
// deleting what the change deletes: the names it leaves are the ones found.
TEST(KeptListings, AChangeThatLandsIsSeenAtOnce) {
    GameDir dir;
    dir.Write("current/MAIN.DAT", "old");
    dir.Write("current/PEXP.DAT", "exp");
    ASSERT_EQ(ReadText("current\\main.dat"), "old");
    ASSERT_EQ(ReadText("current\\pexp.dat"), "exp");
    tudo::BeginChange();
    tudo::DeleteFile("current\\main.dat");
    tudo::WriteFileText("current\\stat.dat", "camp\r\n");
    tudo::WriteFileText("current\\pexp.dat", "more");
    // While the change is open its files are read as they will be.
    EXPECT_FALSE(tudo::FileExists("current\\main.dat"));
    EXPECT_THROW(tudo::ReadFileBytes("current\\main.dat"), tudo::FatalError);
    EXPECT_EQ(ReadText("current\\stat.dat"), "camp\r\n");
    EXPECT_EQ(ReadText("current\\pexp.dat"), "more");
    EXPECT_EQ(dir.Read("current/PEXP.DAT"), "exp");
    tudo::CommitChange();
    // The deleted MAIN.DAT is not written again under its old name.
    tudo::WriteFileText("current\\main.dat", "again");
    EXPECT_TRUE(dir.Exists("current/main.dat"));
    EXPECT_FALSE(dir.Exists("current/MAIN.DAT"));
    EXPECT_EQ(ReadText("current\\STAT.DAT"), "camp\r\n");
    EXPECT_EQ(ReadText("current\\pexp.dat"), "more");
    for (const tudo::FolderEntry& e : tudo::ListFolder("current")) EXPECT_NE(e.name[0], '.') << e.name;
}

// Someone else (another program of the session, the player) may change a
// folder after we listed it. A name the kept listing lacks is looked up in a
// new listing once, so a new file is found; a kept name the disk no longer
// has is looked up anew, so a file removed and made again under another
// case is found too.
TEST(KeptListings, ChangesMadeBySomeoneElseAreFoundOnAMiss) {
    GameDir dir;
    dir.Write("current/MAIN.DAT", "first");
    ASSERT_EQ(ReadText("current\\main.dat"), "first");
    ASSERT_FALSE(tudo::FileExists("current\\pexp.dat"));

    dir.Write("current/PExp.dat", "theirs");
    dir.Write("current/PItem.1", "items");
    // Written over under its own name, not beside it in lower case.
    tudo::WriteFileText("current\\pitem.1", "ours");
    EXPECT_EQ(dir.Read("current/PItem.1"), "ours");
    EXPECT_FALSE(dir.Exists("current/pitem.1"));
    EXPECT_TRUE(tudo::FileExists("current\\pexp.dat"));
    EXPECT_EQ(tudo::FileLength("current\\PEXP.DAT"), 6);
    EXPECT_EQ(ReadText("current\\pexp.dat"), "theirs");

    fs::remove(dir.path() + "/current/MAIN.DAT");
    dir.Write("current/Main.Dat", "second");
    EXPECT_EQ(ReadText("current\\main.dat"), "second");
    fs::remove(dir.path() + "/current/Main.Dat");
    dir.Write("current/main.dat", "third");
    EXPECT_TRUE(tudo::NameInUse("current\\MAIN.DAT"));
    EXPECT_EQ(tudo::FileLength("current\\MAIN.DAT"), 5);
    fs::remove(dir.path() + "/current/main.dat");
    EXPECT_FALSE(tudo::FileExists("current\\main.dat"));
    EXPECT_THROW(tudo::ReadFileBytes("current\\main.dat"), tudo::FatalError);

    // A folder someone else removed is made again by MakeFolder.
    fs::remove_all(dir.path() + "/current");
    tudo::MakeFolder("current");
    tudo::WriteFileText("current\\stat.dat", "quit\r\n");
    EXPECT_EQ(dir.Read("current/stat.dat"), "quit\r\n");
}

// Another working folder is another game directory: nothing kept from the
// first one answers in the second.
TEST(KeptListings, AnotherWorkingFolderHasListingsOfItsOwn) {
    {
        GameDir first;
        first.Write("CURRENT/MAIN.DAT", "one");
        ASSERT_EQ(tudo::HostPath("current\\main.dat"), "CURRENT/MAIN.DAT");
    }
    GameDir second;
    EXPECT_EQ(tudo::HostPath("current\\main.dat"), "current/main.dat");
    tudo::MakeFolder("current");
    tudo::WriteFileText("current\\main.dat", "two");
    EXPECT_EQ(second.Read("current/main.dat"), "two");
}

// Hostile names are refused whatever is kept, and the refusals of what is
// not a plain file hold.
TEST(KeptListings, HostileNamesAndOddFilesAreStillRefused) {
    GameDir dir;
    dir.Write("current/main.dat", "x");
    ASSERT_TRUE(tudo::FileExists("current\\main.dat"));
    for (const char* name : {"current\\..\\..\\x", "\\current\\main.dat", "c:current\\main.dat", "..\\current"}) {
        EXPECT_THROW(tudo::HostPath(name), tudo::FatalError) << name;
        EXPECT_THROW(tudo::ReadFileBytes(name), tudo::FatalError) << name;
    }
    EXPECT_THROW(tudo::ReadFileBytes("CURRENT"), tudo::FatalError);
    EXPECT_THROW(tudo::ReadFileBytes(std::string("current\\main.dat\0x", 18)), tudo::FatalError);
}

// A file longer than its length said when it was opened (here one of the
// system's, which says 0) is read on to its end, or refused past the bound.
TEST(WholeFileReads, AFileLongerThanItsLengthIsReadOnOrRefused) {
    std::vector<uint8_t> bytes;
    int64_t size = 0;
    std::string why;
    ASSERT_EQ(tudo::platform::ReadHostFile("/proc/self/status", 1 << 20, bytes, size, why),
              tudo::platform::HostRead::Done);
    EXPECT_EQ(size, 0);
    EXPECT_GT(bytes.size(), 100u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "Name:");
    EXPECT_EQ(tudo::platform::ReadHostFile("/proc/self/status", 64, bytes, size, why),
              tudo::platform::HostRead::TooLarge);
    EXPECT_TRUE(bytes.empty());
    // An empty file and one of exactly its length are read whole.
    GameDir dir;
    dir.Write("data/empty.dat", "");
    dir.Write("data/full.dat", std::string(4096, 'z'));
    EXPECT_TRUE(tudo::ReadFileBytes("data\\empty.dat").empty());
    EXPECT_EQ(ReadText("data\\full.dat"), std::string(4096, 'z'));
}

}  // namespace
