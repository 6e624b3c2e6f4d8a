// Stores that cannot be completed: the size limit, a full disk, a folder
// that cannot be written, a folder where a file belongs and the other way
// round. Each ends the program with a message naming the file and the
// reason, keeps the old files whole and leaves no temporary file; and the
// temporary files a killed program left are removed at the next start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/support/game_dir.h"
#include "menu/formats/options.h"
#include "tests/support/number_lines.h"
#include "tests/support/run_program.h"
#include "tests/support/script.h"
#include "tudo/files.h"
#include "tudo/platform/host_files.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameDir;

std::string SlurpFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry of a folder with its bytes ("<folder>" for a folder), so a
// leftover of any name shows, and so does a changed byte.
std::map<std::string, std::string> Entries(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        entries[e.path().filename().string()] = e.is_directory() ? "<folder>" : SlurpFile(e.path());
    return entries;
}

testing_support::ChildResult RunSavegame(const std::string& arg, rlim_t fileLimit = 0, bool signalDefault = false) {
    return testing_support::RunChild({.args = {"savegame", arg},
                                      .folder = testing_support::GameBin(),
                                      .fileLimit = fileLimit,
                                      .killAtLimit = signalDefault,
                                      .captureErrors = true});
}

// A game whose archive is a few kilobytes, well past the small limits below.
void WriteGame(const GameDir& dir, const std::string& leader, const std::string& filler) {
    dir.Write("current/main.dat", leader + "\r\n 500 \r\n 0 \r\n 1 \r\n 12 \r\n 30 \r\nvila    \r\n 1 \r\n");
    dir.Write("current/pdata.1", " 1 \r\n 5 \r\n" + std::string(14 * 5, ' '));
    dir.Write("current/stat.dat", "camp\r\n");
    dir.Write("current/chest.dat", filler);
}

// Slot 5 holds a save; current\ holds a newer game, whose store fails.
struct SavedGame {
    GameDir dir;
    std::map<std::string, std::string> slots;
    std::map<std::string, std::string> current;

    SavedGame() {
        WriteGame(dir, "Kaelthr", std::string(100, '\n'));
        EXPECT_EQ(RunSavegame("S5").status, 0);
        WriteGame(dir, "Brannoc", std::string(40000, 'x'));
        slots = Entries(fs::path(dir.path()) / "savegame");
        current = Entries(fs::path(dir.path()) / "current");
    }

    fs::path Slots() const { return fs::path(dir.path()) / "savegame"; }

    // The failure was told, and nothing of the game directory changed.
    void ExpectRefused(const testing_support::ChildResult& run, const std::string& reason) const {
        EXPECT_EQ(run.status, 1) << run.errors;
        EXPECT_NE(run.errors.find("cannot write savegame\\5.sav: " + reason), std::string::npos) << run.errors;
        EXPECT_EQ(Entries(Slots()), slots);
        EXPECT_EQ(Entries(fs::path(dir.path()) / "current"), current);
    }
};

// The size limit as a shell's ulimit -f sets it. The signal it raises is
// inherited as ignored from some parents and as the default (the end of
// the program) from others: the store must fail cleanly either way.
TEST(StoreFailure, TheSizeLimitFailsTheStoreAndKeepsTheOldSlot) {
    for (bool signalDefault : {false, true}) {
        SCOPED_TRACE(signalDefault ? "the size-limit signal at its default" : "the size-limit signal ignored");
        SavedGame game;
        testing_support::ChildResult run = RunSavegame("S5", 1024, signalDefault);
        game.ExpectRefused(run, std::strerror(EFBIG));
        EXPECT_NE(run.errors.find("the old file is kept"), std::string::npos) << run.errors;
    }
}

// Faults of the folder that hit even a program run as root.
TEST(StoreFailure, AFolderThatCannotHoldTheSlotIsNamedAndLeftAsItWas) {
    struct Case {
        const char* what;
        void (*spoil)(const fs::path& slots);
        int reason;
    } cases[] = {
        {"a plain file where the slots' folder belongs",
         [](const fs::path& slots) {
             fs::remove_all(slots);
             std::ofstream(slots) << "not a folder";
         },
         ENOTDIR},
        {"a folder where the slot's file belongs",
         [](const fs::path& slots) {
             fs::remove(slots / "5.sav");
             fs::create_directories(slots / "5.sav" / "inside");
         },
         EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavedGame game;
        c.spoil(game.Slots());
        game.slots = Entries(game.Slots());
        const std::string before = fs::is_regular_file(game.Slots()) ? SlurpFile(game.Slots()) : "";
        testing_support::ChildResult run = RunSavegame("S5");
        EXPECT_EQ(run.status, 1) << run.errors;
        EXPECT_NE(run.errors.find("cannot write savegame\\5.sav: " + std::string(std::strerror(c.reason))),
                  std::string::npos)
            << run.errors;
        EXPECT_EQ(Entries(game.Slots()), game.slots);
        if (fs::is_regular_file(game.Slots())) {
            EXPECT_EQ(SlurpFile(game.Slots()), before);
        }
    }
}

// A folder made unwritable: the immutable flag stops root as well, where
// the file system has it; a program that is not root is stopped by the
// folder's mode alone.
class Unwritable {
public:
    explicit Unwritable(const fs::path& folder) : folder_(folder) {
        int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) close(fd);
        if (!immutable_ && geteuid() != 0) {
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
            readOnlyMode_ = true;
        }
    }
    ~Unwritable() {
        int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (immutable_ && fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) close(fd);
        if (readOnlyMode_) fs::permissions(folder_, fs::perms::owner_all);
    }
    bool Works() const { return immutable_ || readOnlyMode_; }
    int Reason() const { return immutable_ ? EPERM : EACCES; }

private:
    fs::path folder_;
    bool immutable_ = false;
    bool readOnlyMode_ = false;
};

TEST(StoreFailure, AReadOnlyFolderFailsTheStoreAndKeepsTheOldSlot) {
    SavedGame game;
    Unwritable lock(game.Slots());
    if (!lock.Works())
        GTEST_SKIP() << "run as root on a file system without the immutable flag: no folder here stops a write";
    game.ExpectRefused(RunSavegame("S5"), std::strerror(lock.Reason()));
}

// A real full disk and a real read-only file system: a small memory file
// system over the slots' folder, in a mount namespace of a child of its
// own, so nothing outside the child ever sees it. The child runs the store
// there and copies what the folder holds afterwards out beside it.
TEST(StoreFailure, AFullDiskOrAReadOnlyDiskFailsTheStoreAndKeepsTheOldSlot) {
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "a read-only disk" : "a full disk");
        SavedGame game;
        const fs::path root = game.dir.path();
        const fs::path after = root / "after";
        fs::create_directories(after);
        fs::copy(game.Slots(), root / "before");
        const std::string program = testing_support::GameBin() + "/savegame";
        const std::string slots = game.Slots().string();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("tmpfs", slots.c_str(), "tmpfs", 0, "size=16k") != 0)
                _exit(77);
            std::error_code ec;
            fs::copy(root / "before", slots, ec);
            if (ec || (readOnly && mount(nullptr, slots.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0))
                _exit(78);
            pid_t store = fork();
            if (store == 0) {
                int errors = open((after / "errors.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                dup2(errors, 2);
                execl(program.c_str(), "savegame", "S5", static_cast<char*>(nullptr));
                _exit(126);
            }
            int raw = 0;
            waitpid(store, &raw, 0);
            fs::copy(slots, after / "slots", ec);
            std::ofstream(after / "status.txt") << (WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw));
            _exit(0);
        }
        int raw = 0;
        waitpid(child, &raw, 0);
        ASSERT_TRUE(WIFEXITED(raw));
        if (WEXITSTATUS(raw) == 77) GTEST_SKIP() << "no mount namespace here (not root?): no small disk to fill";
        ASSERT_EQ(WEXITSTATUS(raw), 0);
        const std::string errors = SlurpFile(after / "errors.txt");
        EXPECT_EQ(SlurpFile(after / "status.txt"), "1") << errors;
        const int reason = readOnly ? EROFS : ENOSPC;
        EXPECT_NE(errors.find("cannot write savegame\\5.sav: " + std::string(std::strerror(reason))), std::string::npos)
            << errors;
        EXPECT_EQ(Entries(after / "slots"), game.slots);
    }
}

// The same write as a store's, to a device that is always full.
TEST(StoreFailure, AWriteToAFullDeviceGivesTheReason) {
    int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0) GTEST_SKIP() << "no /dev/full here";
    const std::vector<uint8_t> bytes(10000, 7);
    std::string why;
    EXPECT_FALSE(tudo::platform::WriteAllBytes(fd, bytes.data(), bytes.size(), why));
    EXPECT_EQ(why, std::strerror(ENOSPC));
    close(fd);
}

// options.dat, which setup writes, fails the same way.
TEST(StoreFailure, OptionsThatCannotBeWrittenAreNamedAndKept) {
    GameDir dir;
    dir.Write("options.dat", "kept as it was");
    fs::create_directories(fs::path(dir.path()) / "sub");
    // The settings' own store, refused by the size limit.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{8, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_DFL);
        try {
            menu::WriteOptions({1, 0, 0, 3, 0});
        } catch (const std::exception& e) {
            limit.rlim_cur = RLIM_INFINITY;
            setrlimit(RLIMIT_FSIZE, &limit);
            std::ofstream(dir.path() + "/why.txt") << e.what();
            _exit(1);
        }
        _exit(0);
    }
    int raw = 0;
    waitpid(child, &raw, 0);
    ASSERT_TRUE(WIFEXITED(raw)) << "stopped by signal " << WTERMSIG(raw);
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_EQ(dir.Read("why.txt"),
              "cannot write options.dat: " + std::string(std::strerror(EFBIG)) + "; the old file is kept as it was");
    fs::remove(fs::path(dir.path()) / "why.txt");
    EXPECT_EQ(Entries(dir.path()), (std::map<std::string, std::string>{{"options.dat", "kept as it was"}, {"sub", "<folder>"}}));
}

// The files setup needs.
void CopySetupFiles(const GameDir& dir) {
    const char* game = std::getenv("MORVANE_GAME");
    for (const char* name : {"fonte.fnt", "fonte2.fnt", "paleta.pal", "gif/mouse.p1", "voc/beep.voc", "voc/ta.voc"})
        dir.Write(name, SlurpFile(fs::path(game ? game : "game") / name));
}

// setup, told to save at once.
testing_support::ChildResult RunSetupAndSave() {
    testing_support::Script script;
    int t = 2000;
    for (int down = 1; down < 5; ++down, t += 1000) script.Press(testing_support::kDown, t, 300);
    script.Press(testing_support::kEnter, t, 300);
    const fs::path scriptFile = fs::temp_directory_path() / ("morvane-setup-" + std::to_string(getpid()) + ".txt");
    std::ofstream(scriptFile) << script.Stop(t + 3000).text;
    testing_support::ChildResult run = testing_support::RunChild({.args = {"setup"},
                                                                  .folder = testing_support::GameBin(),
                                                                  .env = {{"MORVANE_SCRIPT", scriptFile.string()}},
                                                                  .captureErrors = true});
    fs::remove(scriptFile);
    return run;
}

TEST(StoreFailure, SetupThatCannotStoreTheSettingsSaysSoAndKeepsThem) {
    {
        SCOPED_TRACE("a folder where options.dat belongs");
        GameDir dir;
        CopySetupFiles(dir);
        dir.Write("options.dat/keep.txt", "kept");
        testing_support::ChildResult run = RunSetupAndSave();
        EXPECT_EQ(run.status, 1) << run.errors;
        EXPECT_NE(run.errors.find("setup: cannot write options.dat: " + std::string(std::strerror(EISDIR))),
                  std::string::npos)
            << run.errors;
        EXPECT_EQ(Entries(fs::path(dir.path()) / "options.dat"), (std::map<std::string, std::string>{{"keep.txt", "kept"}}));
    }
    {
        SCOPED_TRACE("a game directory that cannot be written");
        GameDir dir;
        CopySetupFiles(dir);
        const std::string before = testing_support::Numbers({1, 0, 0, 2, 0});
        dir.Write("options.dat", before);
        const auto entries = Entries(dir.path());
        Unwritable lock(dir.path());
        if (!lock.Works()) GTEST_SKIP() << "run as root on a file system without the immutable flag";
        testing_support::ChildResult run = RunSetupAndSave();
        EXPECT_EQ(run.status, 1) << run.errors;
        EXPECT_NE(run.errors.find("setup: cannot write options.dat: " + std::string(std::strerror(lock.Reason())) +
                                  "; the old file is kept as it was"),
                  std::string::npos)
            << run.errors;
        EXPECT_EQ(Entries(dir.path()), entries);
    }
}

// What a program killed in the middle of a replace leaves is removed by
// the next program to start, unless its writer is still running.
TEST(StoreFailure, TheNextStartRemovesTheTemporaryFilesOfADeadWriter) {
    GameDir dir;
    WriteGame(dir, "Kaelthr", "");
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    const std::string gone = std::to_string(dead), alive = std::to_string(getpid());
    const std::vector<std::string> stale = {"current/.tmp-" + gone + "-main.dat", "savegame/.tmp-" + gone + "-3.sav",
                                            ".tmp-" + gone + "-options.dat"};
    const std::vector<std::string> kept = {"savegame/.tmp-" + alive + "-4.sav", "savegame/.tmp-x-4.sav",
                                           "savegame/.tmp--4.sav", "current/tmp-" + gone + "-a.dat",
                                           "gif/.tmp-" + gone + "-a.scr"};
    for (const std::string& name : stale) dir.Write(name, "half a file");
    for (const std::string& name : kept) dir.Write(name, "not ours to remove");
    fs::create_directories(fs::path(dir.path()) / "savegame" / (".tmp-" + gone + "-folder"));

    testing_support::ChildResult run = RunSavegame("S3");
    EXPECT_EQ(run.status, 0) << run.errors;
    for (const std::string& name : stale) EXPECT_FALSE(dir.Exists(name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(dir.Exists(name)) << name;
    EXPECT_TRUE(dir.Exists("savegame/.tmp-" + gone + "-folder"));
    EXPECT_TRUE(dir.Exists("savegame/3.sav"));

    // The tests' own process is alive; once it is the caller, a file bearing
    // its own number is an earlier program's.
    EXPECT_EQ(tudo::RemoveLeftoverTemporaryFiles(), 1);
    EXPECT_FALSE(dir.Exists("savegame/.tmp-" + alive + "-4.sav"));
}

}  // namespace
