// Saves that outlast a crash: `savegame S5` and setup's store of
// options.dat are stopped dead (SIGKILL) at every step of their writing in
// turn, and at random moments from outside; each time the slot still loads
// as the old save or the new one, never a mixture or a broken file, and
// the next program to start removes what the killed one left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "menu/formats/slot_archive.h"
#include "tests/support/game_dir.h"
#include "tests/support/number_lines.h"
#include "tests/support/run_program.h"
#include "tests/support/script.h"
#include "tudo/files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::GameDir;
using Files = std::map<std::string, std::string>;

constexpr int kKilled = 128 + SIGKILL;
constexpr int kMostSteps = 200;  // far more than any store here takes

Files FilesIn(const fs::path& folder) {
    Files files;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// The temporary files of a replace, in any folder the game writes.
int Leftovers(const GameDir& dir) {
    int count = 0;
    for (const char* folder : {"", "current", "savegame"})
        for (const auto& [name, bytes] : FilesIn(fs::path(dir.path()) / folder))
            if (name.rfind(".tmp-", 0) == 0) ++count;
    return count;
}

testing_support::ChildResult RunSavegame(const std::string& arg, long killAtStep = 0) {
    std::vector<std::pair<std::string, std::string>> env;
    if (killAtStep > 0) env.push_back({"MORVANE_KILL_AT_FILE_STEP", std::to_string(killAtStep)});
    return testing_support::RunChild(
        {.args = {"savegame", arg}, .folder = testing_support::GameBin(), .env = env, .captureErrors = true});
}

// Two games that differ in every file and in which files there are, so a
// slot holding some of each shows.
Files OldGame() {
    return {{"main.dat", "Kaelthr\r\n 500 \r\n 0 \r\n 1 \r\n 12 \r\n 30 \r\nvila    \r\n 1 \r\n"},
            {"pdata.1", " 1 \r\n 5 \r\n" + std::string(70, ' ')},
            {"stat.dat", "camp\r\n"},
            {"odd.bin", std::string("\0\1\2\377", 4)}};
}

Files NewGame() {
    return {{"main.dat", "Brannoc\r\n 777 \r\n 0 \r\n 2 \r\n 40 \r\n 9 \r\nmina    \r\n 2 \r\n"},
            {"pdata.1", " 1 \r\n 7 \r\n" + std::string(70, '.')},
            {"pdata.2", " 2 \r\n 3 \r\n" + std::string(70, '.')},
            {"stat.dat", "combat\r\n"},
            {"chest.dat", std::string(3000, '\n')}};
}

void PutInCurrent(const GameDir& dir, const Files& files) {
    fs::remove_all(fs::path(dir.path()) / "current");
    for (const auto& [name, bytes] : files) dir.Write("current/" + name, bytes);
}

struct Slot {
    std::string archive, label;
};

Slot ReadSlot(const GameDir& dir) { return {dir.Read("savegame/5.sav"), dir.Read("savegame/5.ide")}; }

void PutSlot(const GameDir& dir, const Slot& slot) {
    dir.Write("savegame/5.sav", slot.archive);
    dir.Write("savegame/5.ide", slot.label);
}

// Slot 5 holds the old game, and current\ the new one; `newSlot` is what a
// store that is not stopped leaves.
struct TwoSaves {
    GameDir dir;
    Slot oldSlot, newSlot;

    TwoSaves() {
        PutInCurrent(dir, OldGame());
        EXPECT_EQ(RunSavegame("S5").status, 0);
        oldSlot = ReadSlot(dir);
        PutInCurrent(dir, NewGame());
        EXPECT_EQ(RunSavegame("S5").status, 0);
        newSlot = ReadSlot(dir);
        EXPECT_NE(oldSlot.archive, newSlot.archive);
        PutSlot(dir, oldSlot);
    }

    // The slot is the old save or the new one, whole, and its label never
    // names a save it does not hold: the label follows the archive, so
    // after a kill between the two it may still name the old one. True
    // when the slot holds the new save.
    bool ExpectOldOrNew(const std::string& moment) const {
        SCOPED_TRACE(moment);
        Slot now = ReadSlot(dir);
        bool isNew = now.archive == newSlot.archive;
        EXPECT_TRUE(isNew || now.archive == oldSlot.archive) << "a slot archive of " << now.archive.size() << " bytes";
        std::vector<menu::SlotFile> files;
        std::string why;
        EXPECT_TRUE(menu::DecodeSlotArchive(std::vector<uint8_t>(now.archive.begin(), now.archive.end()), files, why))
            << why;
        bool labelNew = now.label.rfind("Brannoc", 0) == 0 && now.label.size() == newSlot.label.size();
        EXPECT_TRUE(labelNew || now.label == oldSlot.label) << now.label;
        if (labelNew) {
            EXPECT_TRUE(isNew) << "the label names a save the slot does not hold";
        }
        return isNew;
    }
};

TEST(SaveKill, AStoreStoppedAtEachOfItsStepsLeavesTheOldSaveOrTheNew) {
    TwoSaves saves;
    int kills = 0, newSaves = 0, leftBehind = 0;
    long k = 1;
    for (; k <= kMostSteps; ++k) {
        const std::string moment = "killed before file step " + std::to_string(k);
        PutInCurrent(saves.dir, NewGame());
        testing_support::ChildResult run = RunSavegame("S5", k);
        if (run.status == 0) break;
        ASSERT_EQ(run.status, kKilled) << moment << ": " << run.errors;
        ++kills;
        leftBehind += Leftovers(saves.dir);
        bool isNew = saves.ExpectOldOrNew(moment);
        newSaves += isNew;

        // The next start (a load of the slot) cleans up and gets the save
        // the slot holds, whole.
        testing_support::ChildResult load = RunSavegame("L5");
        EXPECT_EQ(load.status, 0) << moment << ": " << load.errors;
        EXPECT_EQ(FilesIn(fs::path(saves.dir.path()) / "current"), isNew ? NewGame() : OldGame()) << moment;
        EXPECT_EQ(Leftovers(saves.dir), 0) << moment;
        PutSlot(saves.dir, saves.oldSlot);
    }
    ASSERT_LE(k, kMostSteps) << "the store never ran to its end";
    // Two files, each opened, written, synced, closed, renamed and its
    // folder synced, and no step skipped.
    EXPECT_GE(kills, 12);
    EXPECT_GT(newSaves, 0);
    EXPECT_LT(newSaves, kills);
    EXPECT_GT(leftBehind, 0) << "no kill ever landed in the middle of a write";
    std::cout << "savegame S5: " << kills << " kills at every file step survived (" << newSaves
              << " left the new save, " << leftBehind << " left a temporary file that the next start removed)\n";
}

// A store with a big file, so that its writing takes a while, killed from
// outside after a random delay: nothing of the program's own counting is
// involved.
pid_t StartSavegame(const std::string& arg) {
    const std::string program = testing_support::GameBin() + "/savegame";
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        execl(program.c_str(), "savegame", arg.c_str(), static_cast<char*>(nullptr));
        _exit(126);
    }
    return pid;
}

int Wait(pid_t pid) {
    int raw = 0;
    waitpid(pid, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

TEST(SaveKill, StoresKilledAtRandomMomentsLeaveTheOldSaveOrTheNew) {
    GameDir dir;
    Files big = NewGame();
    std::mt19937 random(15);
    std::string bytes(256u << 10, '\0');
    for (char& c : bytes) c = char(random());
    big["big.dat"] = bytes;

    PutInCurrent(dir, OldGame());
    ASSERT_EQ(RunSavegame("S5").status, 0);
    const Slot oldSlot = ReadSlot(dir);
    PutInCurrent(dir, big);
    // The quickest of three whole stores: the delays are drawn from it.
    auto whole = std::chrono::steady_clock::duration::max();
    for (int run = 0; run < 3; ++run) {
        auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(Wait(StartSavegame("S5")), 0);
        whole = std::min(whole, std::chrono::steady_clock::now() - start);
    }
    const Slot newSlot = ReadSlot(dir);

    // Reading current\ and packing it take the first part of a store; the
    // delays lean towards the writing at its end. MORVANE_KILL_RUNS=N asks
    // for a longer run than the suite's.
    const char* asked = std::getenv("MORVANE_KILL_RUNS");
    const int kRuns = asked && std::atoi(asked) > 0 ? std::atoi(asked) : 200;
    int kills = 0, midWrite = 0, newSaves = 0;
    const long wholeUs = long(std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
    std::uniform_int_distribution<long> delay(wholeUs * 4 / 10, wholeUs * 11 / 10);
    for (int run = 0; run < kRuns; ++run) {
        PutSlot(dir, oldSlot);
        pid_t pid = StartSavegame("S5");
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(pid, SIGKILL);
        int status = Wait(pid);
        const std::string moment = "run " + std::to_string(run);
        if (status == 0) continue;
        ASSERT_EQ(status, kKilled) << moment;
        ++kills;
        midWrite += Leftovers(dir) > 0;
        const Slot now = ReadSlot(dir);
        bool isNew = now.archive == newSlot.archive;
        newSaves += isNew;
        EXPECT_TRUE(isNew || now.archive == oldSlot.archive) << moment;
        EXPECT_TRUE(now.label == oldSlot.label || now.label.size() == newSlot.label.size()) << moment;
        if (now.label != oldSlot.label) {
            EXPECT_TRUE(isNew) << moment;
        }
        tudo::RemoveLeftoverTemporaryFiles();
        EXPECT_EQ(Leftovers(dir), 0) << moment;
    }
    EXPECT_GT(kills, kRuns / 4);
    std::cout << "savegame S5 with a 256 KiB file: " << kills << " of " << kRuns << " random kills landed and were survived ("
              << midWrite << " left a temporary file, " << newSaves << " left the new save)\n";
}

// setup stores options.dat once the player chooses Save.
struct SetupGame {
    GameDir dir;

    SetupGame() {
        const char* game = std::getenv("MORVANE_GAME");
        for (const char* name : {"fonte.fnt", "fonte2.fnt", "paleta.pal", "gif/mouse.p1", "voc/beep.voc", "voc/ta.voc",
                                 "midi/mvintro.mid"}) {
            std::ifstream in(fs::path(game ? game : "game") / name, std::ios::binary);
            dir.Write(name, std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }

    // Speed (entry 4), its fourth choice, Save (entry 5); or Esc alone.
    testing_support::ChildResult Run(bool save, long killAtStep) {
        testing_support::Script script;
        int t = 2000;
        auto press = [&](int code) {
            script.Press(code, t, 300);
            t += 1000;
        };
        if (save) {
            for (int entry : {4, 4, 5}) {
                for (int down = 1; down < entry; ++down) press(testing_support::kDown);
                press(testing_support::kEnter);
            }
        } else {
            press(testing_support::kEsc);
        }
        dir.Write("script.txt", script.Stop(t + 3000).text);
        std::vector<std::pair<std::string, std::string>> env = {{"MORVANE_SCRIPT", "script.txt"}};
        if (killAtStep > 0) env.push_back({"MORVANE_KILL_AT_FILE_STEP", std::to_string(killAtStep)});
        return testing_support::RunChild(
            {.args = {"setup"}, .folder = testing_support::GameBin(), .env = env, .captureErrors = true});
    }
};

TEST(SaveKill, SetupStoppedAtEachStepOfItsStoreLeavesTheOldOptionsOrTheNew) {
    const std::string before = testing_support::Numbers({0, 1, 1, 0, 0});
    const std::string after = testing_support::Numbers({0, 1, 1, 3, 0});
    SetupGame game;
    int kills = 0, newOptions = 0;
    long k = 1;
    for (; k <= kMostSteps; ++k) {
        const std::string moment = "killed before file step " + std::to_string(k);
        game.dir.Write("options.dat", before);
        testing_support::ChildResult run = game.Run(true, k);
        if (run.status == 0) break;
        ASSERT_EQ(run.status, kKilled) << moment << ": " << run.errors;
        ++kills;
        const std::string now = game.dir.Read("options.dat");
        EXPECT_TRUE(now == before || now == after) << moment << ": " << now;
        newOptions += now == after;
        // The next start, left with Esc, removes the leftover and changes
        // nothing.
        EXPECT_EQ(game.Run(false, 0).status, 0) << moment;
        EXPECT_EQ(game.dir.Read("options.dat"), now) << moment;
        EXPECT_EQ(Leftovers(game.dir), 0) << moment;
    }
    ASSERT_LE(k, kMostSteps) << "setup never ran to its end";
    EXPECT_EQ(game.dir.Read("options.dat"), after);
    EXPECT_GE(kills, 5);
    EXPECT_GT(newOptions, 0);
    std::cout << "setup's options.dat: " << kills << " kills at every file step survived (" << newOptions
              << " left the new settings)\n";
}

}  // namespace
