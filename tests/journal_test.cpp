// The journal of current\: a change is held in memory until it is
// committed, lands whole, and a program stopped at any step of it is put
// right by the next program to start.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/support/game_dir.h"
#include "tests/support/kill_steps.h"
#include "tests/support/run_program.h"
#include "tudo/fatal.h"
#include "tudo/files.h"
#include "tudo/journal.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FolderFiles;
using testing_support::GameDir;

const FolderFiles kBefore = {{"a.dat", "old a\r\n"},
                             {"c.dat", "old c\r\n"},
                             {"d.dat", "old d\r\n"},
                             {"e.dat", "old e\r\n"},
                             {"stat.dat", "\"combat\"\r\n"}};
// What change_writer's change makes of kBefore.
const FolderFiles kAfter = {{"a.dat", "new a\r\n"},
                            {"b.dat", "new b\r\n"},
                            {"c.dat", "old d\r\n"},
                            {"d.dat", "old c\r\n"},
                            {"stat.dat", "camp\r\n"}};

testing_support::ChildRun Writer() { return {.args = {"change_writer", "write"}, .folder = testing_support::TestBin()}; }

std::string ReadText(const std::string& dosName) {
    std::vector<uint8_t> bytes = tudo::ReadFileBytes(dosName);
    return std::string(bytes.begin(), bytes.end());
}

TEST(Journal, AChangeIsReadBackFromMemoryAndReachesTheDiskOnlyWhenCommitted) {
    GameDir dir;
    testing_support::SetCurrentFiles(dir, kBefore);
    tudo::BeginChange();
    tudo::WriteFileText("current\\a.dat", "new a\r\n");
    tudo::WriteFileText("Current\\B.DAT", "new b\r\n");
    tudo::RenameFile("current\\c.dat", "current\\trans.dat");
    tudo::RenameFile("current\\d.dat", "current\\c.dat");
    tudo::RenameFile("current\\trans.dat", "current\\d.dat");
    tudo::DeleteFile("current\\e.dat");
    tudo::WriteFileText("current\\stat.dat", "camp\r\n");
    tudo::WriteFileText("options.dat", "1\r\n");
    // The program sees its change; the disk does not yet, except for a
    // file outside current\, which is written at once.
    EXPECT_EQ(ReadText("current\\a.dat"), "new a\r\n");
    EXPECT_EQ(ReadText("current\\b.dat"), "new b\r\n");
    EXPECT_EQ(ReadText("current\\c.dat"), "old d\r\n");
    EXPECT_EQ(tudo::FileLength("current\\b.dat"), 7);
    EXPECT_FALSE(tudo::FileExists("current\\e.dat"));
    EXPECT_FALSE(tudo::FileExists("current\\trans.dat"));
    EXPECT_EQ(tudo::FileLength("current\\e.dat"), -1);
    EXPECT_THROW(tudo::ReadFileBytes("current\\e.dat"), tudo::FatalError);
    EXPECT_THROW(tudo::RenameFile("current\\e.dat", "current\\f.dat"), tudo::FatalError);
    EXPECT_EQ(testing_support::CurrentFiles(dir), kBefore);
    EXPECT_EQ(dir.Read("options.dat"), "1\r\n");
    tudo::CommitChange();
    EXPECT_FALSE(tudo::ChangeOpen());
    EXPECT_EQ(testing_support::CurrentFiles(dir), kAfter) << "no staged file and no journal left";
}

TEST(Journal, ADroppedChangeLeavesCurrentAsItWasAndOneFileAloneIsWrittenStraight) {
    GameDir dir;
    testing_support::SetCurrentFiles(dir, kBefore);
    tudo::BeginChange();
    tudo::WriteFileText("current\\a.dat", "new a\r\n");
    tudo::DeleteFile("current\\c.dat");
    tudo::DropChange();
    EXPECT_EQ(testing_support::CurrentFiles(dir), kBefore);
    EXPECT_EQ(ReadText("current\\a.dat"), "old a\r\n");

    tudo::BeginChange();
    tudo::BeginChange();  // a second opening goes on with the same change
    tudo::WriteFileText("current\\stat.dat", "quit\r\n");
    tudo::DeleteFile("current\\never.dat");  // a file that is not there changes nothing
    tudo::CommitChange();
    tudo::CommitChange();  // nothing open: nothing to do
    FolderFiles quit = kBefore;
    quit["stat.dat"] = "quit\r\n";
    EXPECT_EQ(testing_support::CurrentFiles(dir), quit);
}

TEST(Journal, AProgramKilledAtEveryStepOfItsChangeLeavesItAllOldOrAllNew) {
    GameDir dir;
    const testing_support::KillTally tally = testing_support::KillAtEveryStep(dir, Writer(), kBefore, kAfter, {}, true);
    std::printf("change_writer: %s\n", testing_support::DescribeTally(tally).c_str());
    EXPECT_EQ(tally.mixed, 0);
    // Seven operations held, then five staged files, the journal, five
    // renames, a deletion and the journal's own; trans.dat was never on
    // the disk, so its deletion is left out.
    EXPECT_EQ(tally.steps, 7 + 5 + 1 + 5 + 1 + 1);
    EXPECT_GT(tally.allOld, 0);
    EXPECT_GT(tally.allNew, 0);
    EXPECT_GT(tally.startKills, 0);
}

// The moment the journal is there the change counts; before that, staged
// files are only leftovers. Found by looking at what each kill left.
FolderFiles LeftWith(const GameDir& dir, bool journal) {
    for (int step = 1; step < 40; ++step) {
        testing_support::SetCurrentFiles(dir, kBefore);
        EXPECT_EQ(testing_support::RunKilledAt(Writer(), step).status, testing_support::kKilledStatus);
        FolderFiles left = testing_support::CurrentFiles(dir);
        if (left.count(".journal") == (journal ? 1u : 0u) && left.count(".staged-a.dat") == 1) return left;
    }
    ADD_FAILURE() << "no kill left " << (journal ? "a journal" : "staged files alone");
    return {};
}

TEST(Journal, StagedFilesWithoutAWholeJournalAreDeletedAndTheOldFilesKept) {
    GameDir dir;
    testing_support::SetCurrentFiles(dir, LeftWith(dir, false));
    tudo::FinishInterruptedChange();
    EXPECT_EQ(testing_support::CurrentFiles(dir), kBefore);

    // A journal cut short at any length is no commitment.
    const FolderFiles whole = LeftWith(dir, true);
    const std::string journal = whole.at(".journal");
    for (size_t cut : {size_t(0), size_t(1), journal.size() / 2, journal.size() - 2}) {
        FolderFiles torn = whole;
        torn[".journal"] = journal.substr(0, cut);
        testing_support::SetCurrentFiles(dir, torn);
        tudo::FinishInterruptedChange();
        EXPECT_EQ(testing_support::CurrentFiles(dir), kBefore) << "journal cut to " << cut << " bytes";
    }
    // One that names a file outside current\ is not the game's.
    FolderFiles hostile = whole;
    size_t at = journal.find("put a.dat");
    ASSERT_NE(at, std::string::npos);
    hostile[".journal"] = journal.substr(0, at) + "put ../a.dat" + journal.substr(at + 9);
    testing_support::SetCurrentFiles(dir, hostile);
    tudo::FinishInterruptedChange();
    EXPECT_EQ(testing_support::CurrentFiles(dir), kBefore);
    EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "a.dat"));
}

TEST(Journal, AWholeJournalIsCarriedOutAndADamagedStagedFileStopsTheNextProgram) {
    GameDir dir;
    const FolderFiles whole = LeftWith(dir, true);
    testing_support::SetCurrentFiles(dir, whole);
    tudo::FinishInterruptedChange();
    EXPECT_EQ(testing_support::CurrentFiles(dir), kAfter);

    FolderFiles damaged = whole;
    damaged[".staged-a.dat"] = "new A\r\n";
    testing_support::SetCurrentFiles(dir, damaged);
    testing_support::ChildResult start = testing_support::RunChild(
        {.args = {"change_writer", "start"}, .folder = testing_support::TestBin(), .captureErrors = true});
    EXPECT_EQ(start.status, 1);
    EXPECT_NE(start.errors.find("current\\.staged-a.dat"), std::string::npos) << start.errors;
    EXPECT_EQ(testing_support::CurrentFiles(dir), damaged) << "nothing is put in place";
}

TEST(Journal, EveryProgramThatReadsCurrentFinishesALeftChangeFirst) {
    GameDir dir;
    const FolderFiles whole = LeftWith(dir, true);
    const std::vector<std::vector<std::string>> programs = {{"roam"}, {"fight"}, {"history"}, {"savegame", "S1"}};
    for (const std::vector<std::string>& args : programs) {
        testing_support::SetCurrentFiles(dir, whole);
        // None finds a game (kAfter has no main.dat), so each ends at once,
        // but only after the change is in place.
        testing_support::RunChild({.args = args, .folder = testing_support::GameBin(), .captureErrors = true,
                                   .captureOutput = true});
        EXPECT_EQ(testing_support::CurrentFiles(dir), kAfter) << args[0];
    }
}

}  // namespace
