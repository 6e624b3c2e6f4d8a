// An installed game's directory is two folders seen as one: the player's
// (the working folder, where everything the game writes goes) and the data
// folder that MORVANE_DATA names, which the game only reads. These check
// reads from either, that writes, deletions and clean-ups never reach the
// data (checked by its contents: CI runs as root, which permissions do not
// stop), the listings of both, the player's folder of the XDG rules and its
// first start, and a real session of the installed game.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_dir.h"
#include "tests/support/run_program.h"
#include "tests/support/script.h"
#include "tudo/fatal.h"
#include "tudo/files.h"
#include "tudo/journal.h"
#include "tudo/platform/folder_lock.h"
#include "tudo/platform/host_folders.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameDir;

// The variables a test sets, put back as they were when it ends.
class SavedEnvironment {
public:
    explicit SavedEnvironment(std::vector<std::string> names) {
        for (const std::string& name : names) {
            const char* value = std::getenv(name.c_str());
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~SavedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A scratch folder outside the game directory.
class Folder {
public:
    Folder() {
        std::string tmpl = (fs::temp_directory_path() / "morvane-folder-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = fs::canonical(tmpl).string();
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::string& path() const { return path_; }
    void Write(const std::string& relative, const std::string& bytes) const {
        fs::path p = fs::path(path_) / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }

private:
    std::string path_;
};

std::string ReadHost(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file and folder under `root` with its bytes (a folder ends in "/").
std::map<std::string, std::string> Contents(const std::string& root) {
    std::map<std::string, std::string> all;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(e.path(), root).string();
        all[e.is_directory() ? name + "/" : name] = e.is_directory() ? "" : ReadHost(e.path().string());
    }
    return all;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadText(const std::string& dosName) {
    std::vector<uint8_t> bytes = tudo::ReadFileBytes(dosName);
    return std::string(bytes.begin(), bytes.end());
}

std::string FatalMessage(const std::function<void()>& call) {
    try {
        call();
    } catch (const tudo::FatalError& e) {
        return e.what();
    }
    return "(no error)";
}

std::vector<std::string> Described(const std::vector<tudo::FolderEntry>& entries) {
    std::vector<std::string> out;
    for (const tudo::FolderEntry& e : entries) out.push_back(e.name + (e.plainFile ? "" : "/"));
    return out;
}

// The player's folder is the test's game directory (the working folder),
// the data folder another one that MORVANE_DATA names.
struct Installed {
    SavedEnvironment env{{"MORVANE_DATA"}};
    GameDir mine;
    Folder data;
    Installed() { setenv("MORVANE_DATA", data.path().c_str(), 1); }
    bool FromData(const std::string& dosName) const { return tudo::HostPath(dosName).rfind(data.path() + "/", 0) == 0; }
};

TEST(Overlay, ANameIsReadFromThePlayersFolderFirstThenFromTheData) {
    Installed game;
    game.data.Write("data/items.dat", "data items");
    game.data.Write("options.dat", "data options");
    game.data.Write("GIF/Pic.P1", "data picture");
    game.data.Write("data/magia.dat/inner", "a folder where a file should be");
    game.mine.Write("options.dat", "my options");
    game.mine.Write("current/main.dat", "my main");
    game.mine.Write("gif/pic.p1", "my picture");
    struct Case {
        const char* dos;
        const char* text;
        bool fromData;
    } cases[] = {
        {"DATA\\ITEMS.DAT", "data items", true},  // the data alone
        {"current\\main.dat", "my main", false},  // the player's alone
        {"options.dat", "my options", false},     // both: the player's wins
        {"gif\\PIC.p1", "my picture", false},     // both, spelt otherwise in each
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadText(c.dos), c.text) << c.dos;
        EXPECT_TRUE(tudo::FileExists(c.dos)) << c.dos;
        EXPECT_TRUE(tudo::NameInUse(c.dos)) << c.dos;
        EXPECT_EQ(tudo::FileLength(c.dos), int64_t(std::string(c.text).size())) << c.dos;
        EXPECT_EQ(game.FromData(c.dos), c.fromData) << c.dos;
    }
    // In neither: the message names the file and both folders.
    EXPECT_FALSE(tudo::FileExists("data\\none.dat"));
    EXPECT_EQ(tudo::FileLength("data\\none.dat"), -1);
    EXPECT_FALSE(tudo::NameInUse("data\\none.dat"));
    EXPECT_EQ(FatalMessage([] { tudo::ReadFileBytes("data\\none.dat"); }),
              "cannot open data\\none.dat: it is neither in " + fs::canonical(game.mine.path()).string() +
                  " nor in the game's data folder " + game.data.path());
    // A bad file of the data is named with its folder.
    EXPECT_EQ(FatalMessage([] { tudo::ReadFileBytes("data\\magia.dat"); }),
              "data\\magia.dat is a folder, not a file (in the game's data folder " + game.data.path() + ")");
    EXPECT_TRUE(tudo::NameInUse("data\\magia.dat"));
    EXPECT_FALSE(tudo::FileExists("data\\magia.dat"));
    game.data.Write("data/introtxt.dat", std::string(5000, 'x') + "\r\n");
    EXPECT_EQ(FatalMessage([] { tudo::ReadTextFileBytes("data\\introtxt.dat"); }),
              "data\\introtxt.dat (in the game's data folder " + game.data.path() +
                  ") line 1 is longer than 4096 bytes, longer than any line the game writes");
    // Names still stay inside the game directory, whichever folder answers.
    for (const char* name : {"..\\items.dat", "data\\..\\..\\items.dat", "\\etc\\passwd", "c:options.dat"}) {
        EXPECT_THROW(tudo::ReadFileBytes(name), tudo::FatalError) << name;
        EXPECT_THROW(tudo::WriteFileText(name, "x"), tudo::FatalError) << name;
    }
}

// Written once, a name is the player's: read at once from the player's
// folder although the listings of both folders were kept before.
TEST(Overlay, WritesGoToThePlayersFolderOnlyAndHideTheDataAtOnce) {
    Installed game;
    game.data.Write("options.dat", "default");
    game.data.Write("savegame/0.sav", "new game");
    game.data.Write("gif/x.p1", "picture");
    fs::create_directories(game.data.path() + "/current");
    const auto data = Contents(game.data.path());
    ASSERT_EQ(ReadText("options.dat"), "default");
    ASSERT_EQ(ReadText("gif\\x.p1"), "picture");
    ASSERT_FALSE(tudo::FileExists("savegame\\1.sav"));
    ASSERT_FALSE(tudo::FileExists("current\\main.dat"));

    tudo::WriteFileText("OPTIONS.DAT", "mine");
    EXPECT_EQ(ReadText("options.dat"), "mine");
    EXPECT_EQ(game.mine.Read("options.dat"), "mine");
    // The data's folders are made in the player's folder for what goes there.
    tudo::WriteFileText("savegame\\1.sav", "slot 1");
    EXPECT_EQ(game.mine.Read("savegame/1.sav"), "slot 1");
    EXPECT_EQ(ReadText("savegame\\1.sav"), "slot 1");
    EXPECT_EQ(ReadText("savegame\\0.sav"), "new game");
    tudo::WriteFileText("gif\\X.P1", "my picture");
    EXPECT_EQ(ReadText("gif\\x.p1"), "my picture");
    EXPECT_EQ(tudo::FileLength("gif\\x.p1"), 10);
    // A folder that neither has is not made.
    EXPECT_THROW(tudo::WriteFileText("nofolder\\x.dat", "x"), tudo::FatalError);
    EXPECT_FALSE(game.mine.Exists("nofolder"));

    // A change of current\ lands in the player's current\, made for it.
    tudo::BeginChange();
    tudo::WriteFileText("current\\main.dat", "main");
    tudo::WriteFileText("current\\pdata.1", "hero");
    EXPECT_EQ(ReadText("current\\main.dat"), "main");
    tudo::CommitChange();
    EXPECT_EQ(game.mine.Read("current/main.dat"), "main");
    EXPECT_EQ(Names(game.mine.path() + "/current"), (std::vector<std::string>{"main.dat", "pdata.1"}));
    tudo::RenameFile("current\\pdata.1", "current\\pdata.2");
    EXPECT_EQ(game.mine.Read("current/pdata.2"), "hero");
    tudo::CopyFile("savegame\\0.sav", "current\\copy.sav");
    EXPECT_EQ(game.mine.Read("current/copy.sav"), "new game");
    tudo::MakeFolder("SaveGame\\Old");
    EXPECT_TRUE(fs::is_directory(game.mine.path() + "/savegame/old"));

    EXPECT_EQ(Contents(game.data.path()), data);
}

// The game deletes only files it wrote (current\, stat.dat, slots 1 to 9),
// so a deletion deletes the player's file alone: the data's copy of a name
// shows again, and a name of the data alone stays.
TEST(Overlay, DeletionsAndRenamesLeaveTheDataAlone) {
    Installed game;
    game.data.Write("savegame/0.sav", "new game");
    game.data.Write("savegame/0.ide", "label");
    game.mine.Write("savegame/0.sav", "mine");
    game.mine.Write("savegame/3.sav", "three");
    game.mine.Write("savegame/3.ide", "three's label");
    const auto data = Contents(game.data.path());
    ASSERT_EQ(ReadText("savegame\\0.sav"), "mine");

    tudo::DeleteFile("savegame\\0.sav");
    EXPECT_FALSE(game.mine.Exists("savegame/0.sav"));
    EXPECT_EQ(ReadText("savegame\\0.sav"), "new game");
    tudo::DeleteFile("savegame\\0.sav");
    EXPECT_TRUE(tudo::FileExists("savegame\\0.sav"));
    tudo::DeleteMatching("savegame\\*.*");
    EXPECT_EQ(Names(game.mine.path() + "/savegame"), std::vector<std::string>{});
    EXPECT_EQ(Described(tudo::ListFolder("savegame")), (std::vector<std::string>{"0.ide", "0.sav"}));
    // A rename would take the file from the data: refused, naming both.
    EXPECT_EQ(FatalMessage([] { tudo::RenameFile("savegame\\0.sav", "savegame\\5.sav"); }),
              "cannot rename savegame\\0.sav to savegame\\5.sav: savegame\\0.sav (in the game's data folder " +
                  game.data.path() + ") is the game's own, which the game never changes");
    EXPECT_FALSE(tudo::FileExists("savegame\\5.sav"));
    EXPECT_EQ(Contents(game.data.path()), data);
}

// What the choice above rests on: the built data holds nothing the game
// deletes. Its current\ is empty and its savegame\ holds the new game's
// slot 0 only, which Erase (slots 1 to 9) never touches.
TEST(Overlay, TheBuiltDataHoldsNoFileTheGameDeletes) {
    const fs::path game = std::getenv("MORVANE_GAME");
    ASSERT_TRUE(fs::is_directory(game / "current"));
    EXPECT_EQ(Names((game / "current").string()), std::vector<std::string>{});
    const std::vector<std::string> slots = Names((game / "savegame").string());
    ASSERT_FALSE(slots.empty());
    for (const std::string& name : slots) EXPECT_EQ(name.substr(0, 2), "0.") << name;
}

TEST(Overlay, AFolderListsTheNamesOfBothThePlayersHidingTheData) {
    Installed game;
    game.data.Write("current/A.DAT", "theirs");
    game.data.Write("current/b.dat", "theirs");
    game.data.Write("current/sub/inner", "x");
    game.data.Write("onlydata/x.dat", "x");
    game.mine.Write("current/a.dat", "mine");
    game.mine.Write("current/c.dat", "mine");
    game.mine.Write("current/.tmp-1-c.dat", "half");
    game.mine.Write("onlymine/y.dat", "y");
    EXPECT_EQ(Described(tudo::ListFolder("current")), (std::vector<std::string>{"a.dat", "b.dat", "c.dat", "sub/"}));
    EXPECT_EQ(ReadText("current\\A.DAT"), "mine");
    EXPECT_EQ(Described(tudo::ListFolder("ONLYDATA\\")), std::vector<std::string>{"x.dat"});
    EXPECT_EQ(Described(tudo::ListFolder("onlymine")), std::vector<std::string>{"y.dat"});
    EXPECT_EQ(FatalMessage([] { tudo::ListFolder("nowhere"); }), "cannot list nowhere\\");
}

// A program killed in the middle of a replace or of a change left its
// files in the player's folder; the data's dot files are none of the game's.
TEST(Overlay, LeftoversAreClearedInThePlayersFolderOnly) {
    Installed game;
    const std::string mineTemp = ".tmp-" + std::to_string(getpid()) + "-main.dat";
    for (const std::string& name : {"current/" + mineTemp, std::string("current/.staged-pexp.dat"),
                                    std::string("current/.journal")})
        game.data.Write(name, "not ours");
    game.mine.Write("current/" + mineTemp, "half");
    game.mine.Write(".tmp-" + std::to_string(getpid()) + "-options.dat", "half");
    game.mine.Write("current/.staged-pexp.dat", "staged");
    game.mine.Write("current/main.dat", "main");
    const auto data = Contents(game.data.path());
    EXPECT_EQ(tudo::RemoveLeftoverTemporaryFiles(), 2);
    tudo::FinishInterruptedChange();
    EXPECT_EQ(Names(game.mine.path() + "/current"), std::vector<std::string>{"main.dat"});
    EXPECT_EQ(Contents(game.data.path()), data);
}

TEST(PlayersFolder, FollowsTheXdgRules) {
    SavedEnvironment env{{"XDG_DATA_HOME", "HOME"}};
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* folder;
    } cases[] = {
        {"/x/data", "/home/p", "/x/data/morvane"},
        {"/x/data/", "/home/p", "/x/data/morvane"},
        {"", "/home/p", "/home/p/.local/share/morvane"},            // empty: ignored
        {"relative/data", "/home/p", "/home/p/.local/share/morvane"},  // relative: ignored
        {nullptr, "/home/p", "/home/p/.local/share/morvane"},
        {"/x/data", nullptr, "/x/data/morvane"},
        {nullptr, nullptr, ""},
        {"relative", "relative", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        for (auto [name, value] : {std::pair{"XDG_DATA_HOME", c.xdg}, std::pair{"HOME", c.home}}) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
        std::string why;
        EXPECT_EQ(tudo::platform::WritableFolder(why), c.folder) << (c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(why.empty(), c.folder[0] != 0) << why;
    }
}

// The session's first program: the player's folder is made with its parents
// and the data's options.dat, and becomes the working folder; a relative
// trace file still names one in the folder the player started in. A second
// start leaves the player's options alone, and the session's lock is on
// the player's folder.
TEST(PlayersFolder, FirstStartMakesItWithTheDefaultOptionsAndTheSecondKeepsThem) {
    SavedEnvironment env{{"MORVANE_DATA", "XDG_DATA_HOME", "MORVANE_TRACE", "MORVANE_FOLDER_LOCK"}};
    GameDir start;
    Folder data, home;
    data.Write("options.dat", " 0 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n");
    data.Write("current/.keep", "");
    data.Write("map/vila.dat", "map");
    const auto dataBefore = Contents(data.path());
    unsetenv("MORVANE_FOLDER_LOCK");
    setenv("XDG_DATA_HOME", (home.path() + "/deep/er").c_str(), 1);
    setenv("MORVANE_DATA", data.path().c_str(), 1);
    setenv("MORVANE_TRACE", "trace.txt", 1);
    const std::string folder = home.path() + "/deep/er/morvane";

    std::string why;
    ASSERT_TRUE(tudo::platform::EnterWritableFolder(why)) << why;
    EXPECT_EQ(fs::current_path().string(), folder);
    EXPECT_EQ(ReadHost(folder + "/options.dat"), ReadHost(data.path() + "/options.dat"));
    EXPECT_EQ(Names(folder), std::vector<std::string>{"options.dat"});
    EXPECT_EQ(std::string(std::getenv("MORVANE_TRACE")), fs::canonical(start.path()).string() + "/trace.txt");
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(ReadText("map\\vila.dat"), "map");

    std::ofstream(folder + "/options.dat", std::ios::binary) << " 1 \r\n 0 \r\n 0 \r\n 2 \r\n 0 \r\n";
    fs::current_path(start.path());
    ASSERT_TRUE(tudo::platform::EnterWritableFolder(why)) << why;
    EXPECT_EQ(ReadHost(folder + "/options.dat"), " 1 \r\n 0 \r\n 0 \r\n 2 \r\n 0 \r\n");
    // Gone from the player's folder, the defaults come back at the next start.
    fs::remove(folder + "/options.dat");
    fs::current_path(start.path());
    ASSERT_TRUE(tudo::platform::EnterWritableFolder(why)) << why;
    EXPECT_EQ(ReadHost(folder + "/options.dat"), ReadHost(data.path() + "/options.dat"));

    std::string where;
    ASSERT_TRUE(tudo::platform::LockGameFolder(where));
    const int lockFd = std::atoi(std::getenv("MORVANE_FOLDER_LOCK"));
    const int other = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    close(other);
    const int started = open(start.path().c_str(), O_RDONLY | O_DIRECTORY);
    EXPECT_EQ(flock(started, LOCK_EX | LOCK_NB), 0);
    close(started);
    close(lockFd);
    EXPECT_EQ(Contents(data.path()), dataBefore);
    EXPECT_EQ(Names(start.path()), std::vector<std::string>{});
}

TEST(PlayersFolder, IsNotUsedWithoutDataAndRefusedForABadOne) {
    SavedEnvironment env{{"MORVANE_DATA", "XDG_DATA_HOME"}};
    GameDir start;
    Folder home, data;
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    std::string why;
    for (const char* unset : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
        if (unset)
            setenv("MORVANE_DATA", unset, 1);
        else
            unsetenv("MORVANE_DATA");
        EXPECT_TRUE(tudo::platform::EnterWritableFolder(why)) << why;
        EXPECT_EQ(fs::current_path().string(), fs::canonical(start.path()).string());
    }
    setenv("MORVANE_DATA", (data.path() + "/nowhere").c_str(), 1);
    EXPECT_FALSE(tudo::platform::EnterWritableFolder(why));
    EXPECT_EQ(why, "MORVANE_DATA names " + data.path() +
                       "/nowhere, which is not a folder: the game's data is not there");
    // The data itself as the player's folder would be written.
    setenv("MORVANE_DATA", (home.path() + "/morvane").c_str(), 1);
    fs::create_directories(home.path() + "/morvane");
    EXPECT_FALSE(tudo::platform::EnterWritableFolder(why));
    EXPECT_NE(why.find("is its data folder"), std::string::npos) << why;
    // ... and so would a folder inside it.
    setenv("MORVANE_DATA", home.path().c_str(), 1);
    EXPECT_FALSE(tudo::platform::EnterWritableFolder(why));
    EXPECT_EQ(why, "the folder for the game's files, " + home.path() + "/morvane, is its data folder (MORVANE_DATA) "
                   "or inside it, and the game never writes its data");
    EXPECT_EQ(fs::current_path().string(), fs::canonical(start.path()).string());
    EXPECT_EQ(Names(home.path()), std::vector<std::string>{"morvane"});
}

// The real game, installed: its data a copy of the built game directory,
// started from another folder. A new game is played a little and saved in
// slot 1; a second session continues it. The data is the same bytes after
// both, and what they wrote is in the player's folder, where the options
// the player changed between them are kept.
struct InstalledGame {
    SavedEnvironment env{{"MORVANE_DATA", "XDG_DATA_HOME"}};
    GameDir start;
    Folder data, home;
    std::string folder = home.path() + "/morvane";
    InstalledGame() {
        unsetenv("MORVANE_DATA");
        unsetenv("XDG_DATA_HOME");
        fs::copy(std::getenv("MORVANE_GAME"), data.path(), fs::copy_options::recursive);
    }
    // The session's trace.
    std::string Play(const testing_support::Script& script) const {
        start.Write("script.txt", script.text);
        fs::remove(start.path() + "/trace.txt");
        testing_support::ChildRun run{.args = {"main"},
                                      .folder = testing_support::GameBin(),
                                      .env = {{"MORVANE_DATA", data.path()}, {"XDG_DATA_HOME", home.path()},
                                              {"MORVANE_SCRIPT", "script.txt"}, {"MORVANE_TRACE", "trace.txt"},
                                              {"MORVANE_SEED", "3"}},
                                      .workDir = start.path(),
                                      .captureErrors = true};
        const testing_support::ChildResult end = testing_support::RunChild(run);
        EXPECT_EQ(end.status, 0) << end.errors;
        return start.Exists("trace.txt") ? start.Read("trace.txt") : "";
    }
};

void ExpectLines(const std::string& trace, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) EXPECT_NE(trace.find(line), std::string::npos) << line << " in\n" << trace;
}

TEST(InstalledSession, PlaysInThePlayersFolderAndLeavesTheDataAsItWas) {
    InstalledGame game;
    const auto dataBefore = Contents(game.data.path());
    using testing_support::kDown;
    using testing_support::kEnter;
    using testing_support::kEsc;
    using testing_support::kLeft;
    using testing_support::kUp;

    testing_support::Script play;
    // The title menu by 30 s; Start.
    play.Press(kEnter, 30000, 300).Press(kDown, 31000, 300).Press(kEnter, 32000, 300);
    // The story's pages go on with Enter; in exploration, an Escape closes
    // anything Enter opened, and the party walks.
    for (int at = 40000; at < 90000; at += 1500) play.Press(kEnter, at, 200);
    play.Press(kEsc, 91000, 200).Press(kEsc, 92500, 200).Press(kUp, 94000, 800).Press(kLeft, 96000, 800);
    // The field menu's System, Save, slot 1, yes.
    int at = 100000;
    for (int key : {kEnter, kDown, kDown, kDown, kDown, kEnter, kEnter, kEnter, kEnter, kEnter}) {
        play.Press(key, at, 200);
        at += 1000;
    }
    play.Stop(at + 3000);
    ExpectLines(game.Play(play), {"run savegame L0", "run history", "run roam", "run savegame S1"});
    EXPECT_EQ(ReadHost(game.folder + "/options.dat"), ReadHost(game.data.path() + "/options.dat"));
    EXPECT_TRUE(fs::is_regular_file(game.folder + "/current/main.dat"));
    EXPECT_TRUE(fs::is_regular_file(game.folder + "/current/stat.dat"));
    EXPECT_TRUE(fs::is_regular_file(game.folder + "/savegame/1.sav"));
    EXPECT_TRUE(fs::is_regular_file(game.folder + "/savegame/1.ide"));
    EXPECT_FALSE(fs::exists(game.folder + "/gif"));

    // Continue, slot 1: the save is found in the player's folder.
    const std::string options = " 0 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n";
    std::ofstream(game.folder + "/options.dat", std::ios::binary) << options;
    testing_support::Script again;
    again.Press(kEnter, 30000, 300).Press(kEnter, 31000, 300).Press(kEnter, 32000, 300).Stop(40000);
    ExpectLines(game.Play(again), {"title slots", "run savegame L1", "run roam"});
    EXPECT_EQ(ReadHost(game.folder + "/options.dat"), options);

    EXPECT_EQ(Contents(game.data.path()), dataBefore);
    EXPECT_EQ(Names(game.start.path()), (std::vector<std::string>{"script.txt", "trace.txt"}));
}

// The save program started by hand plays where a session would: slot 0 of
// the data loaded into the player's current\.
TEST(InstalledSession, TheSaveProgramStartedByHandLoadsIntoThePlayersFolder) {
    InstalledGame game;
    const auto dataBefore = Contents(game.data.path());
    testing_support::ChildRun run{.args = {"savegame", "L0"},
                                  .folder = testing_support::GameBin(),
                                  .env = {{"MORVANE_DATA", game.data.path()}, {"XDG_DATA_HOME", game.home.path()}},
                                  .workDir = game.start.path(),
                                  .captureErrors = true};
    const testing_support::ChildResult end = testing_support::RunChild(run);
    EXPECT_EQ(end.status, 0) << end.errors;
    EXPECT_TRUE(fs::is_regular_file(game.folder + "/current/main.dat"));
    EXPECT_TRUE(fs::is_regular_file(game.folder + "/options.dat"));
    EXPECT_EQ(Names(game.start.path()), std::vector<std::string>{});
    EXPECT_EQ(Contents(game.data.path()), dataBefore);
}

// A damaged file of the data is reported with the folders it may be in.
TEST(InstalledSession, ADamagedDataFileIsReportedWithTheGamesFolders) {
    InstalledGame game;
    std::ofstream(game.data.path() + "/fonte2.fnt", std::ios::binary) << "short";
    testing_support::Script script;
    script.Press(testing_support::kEnter, 30000, 300).Stop(40000);
    game.start.Write("script.txt", script.text);
    testing_support::ChildRun run{.args = {"main"},
                                  .folder = testing_support::GameBin(),
                                  .env = {{"MORVANE_DATA", game.data.path()}, {"XDG_DATA_HOME", game.home.path()},
                                          {"MORVANE_SCRIPT", "script.txt"}},
                                  .workDir = game.start.path(),
                                  .captureErrors = true};
    const testing_support::ChildResult end = testing_support::RunChild(run);
    EXPECT_EQ(end.status, 1);
    EXPECT_NE(end.errors.find("main: fonte2.fnt is not a memory-image file (the game's data is in " +
                              game.data.path() + ", the player's files in " + game.folder + ")"),
              std::string::npos)
        << end.errors;
}

TEST(InstalledSession, WithoutItsDataTheGameSaysSoAndEnds) {
    InstalledGame game;
    testing_support::ChildRun run{.args = {"main"},
                                  .folder = testing_support::GameBin(),
                                  .env = {{"MORVANE_DATA", game.data.path() + "/gone"},
                                          {"XDG_DATA_HOME", game.home.path()}},
                                  .workDir = game.start.path(),
                                  .captureErrors = true};
    const testing_support::ChildResult end = testing_support::RunChild(run);
    EXPECT_EQ(end.status, 1);
    EXPECT_NE(end.errors.find("main: MORVANE_DATA names " + game.data.path() + "/gone, which is not a folder"),
              std::string::npos)
        << end.errors;
    EXPECT_EQ(Names(game.home.path()), std::vector<std::string>{});
}

}  // namespace
