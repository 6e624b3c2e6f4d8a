// Errors a player can see: a program of the game that stops on a damaged
// file of the player's game says which file and what is wrong with it, on
// standard error and in the trace, and one that is killed by a signal is
// told by the launcher with the signal; either way the launcher traces the
// failure, comes back to its title and leaves every save slot as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "menu/formats/slot_archive.h"
#include "tests/support/driver.h"
#include "tests/support/game_dir.h"
#include "tests/support/lines.h"
#include "tests/support/run_program.h"
#include "tests/support/script.h"
#include "tests/support/session_processes.h"

namespace {

namespace fs = std::filesystem;
using testing_support::DriverTurn;
using testing_support::GameDir;
using testing_support::ReadAll;

std::map<std::string, std::string> Slots(const GameDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(fs::path(dir.path()) / "savegame"))
        files[entry.path().filename().string()] = ReadAll(entry.path());
    return files;
}

// Slot 1: the new game's start with the party in the field, one of its
// files replaced (an empty content: the file left out).
void WriteSlotOne(const GameDir& dir, const std::string& name, const std::string& content) {
    const std::string start = dir.Read("savegame/0.sav");
    std::vector<menu::SlotFile> files;
    std::string why;
    ASSERT_TRUE(menu::DecodeSlotArchive(std::vector<uint8_t>(start.begin(), start.end()), files, why)) << why;
    files.push_back({"stat.dat", {'c', 'a', 'm', 'p', '\r', '\n'}});
    for (auto it = files.begin(); it != files.end(); ++it)
        if (it->name == name) {
            files.erase(it);
            break;
        }
    if (!content.empty()) files.push_back({name, std::vector<uint8_t>(content.begin(), content.end())});
    const std::vector<uint8_t> archive = menu::EncodeSlotArchive(files);
    dir.Write("savegame/1.sav", archive);
    dir.Write("savegame/1.ide", "Ryahn  level 1\r\n");
}

// The lines of the trace from the first that starts with `from`.
std::vector<std::string> TraceFrom(const std::string& trace, const std::string& from) {
    std::vector<std::string> lines;
    std::istringstream in(trace);
    bool on = false;
    for (std::string line; std::getline(in, line);) {
        const std::string text = line.substr(line.find(' ') + 1);
        on = on || text.rfind(from, 0) == 0;
        if (on) lines.push_back(text);
    }
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line == text) return true;
    return false;
}

TEST(VisibleErrors, ADamagedFileOfASavedGameIsNamedAndTheTitleComesBack) {
    struct Case {
        const char* what;
        const char* file;     // the file of the slot replaced...
        std::string content;  // ...by this (empty: left out)
        bool cutArchive;      // the slot's archive itself cut short
        const char* program;  // the program that stops
        const char* named;    // in its message
    };
    const Case cases[] = {
        {"the party file cut short", "main.dat", "Ryahn  \r\n 100 \r\n", false, "roam", "current\\main.dat"},
        {"a hero's file missing", "pdata.1", "", false, "roam", "current\\pdata.1"},
        {"the slot's archive cut short", "main.dat", "", true, "savegame", "slot 1 cannot be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameDir dir;
        testing_support::CopyBuiltGame(dir);
        WriteSlotOne(dir, c.file, c.content);
        if (c.cutArchive) {
            const std::string archive = dir.Read("savegame/1.sav");
            dir.Write("savegame/1.sav", archive.substr(0, archive.size() / 2));
        }
        const std::map<std::string, std::string> slots = Slots(dir);
        // Continue, slot 1; the message is closed; back at the title the
        // menu is left.
        testing_support::Script script;
        script.Press(testing_support::kEnter, 30000, 300).Press(testing_support::kEnter, 31000, 300);
        script.Press(testing_support::kEnter, 32000, 300).Press(testing_support::kEnter, 36000, 300);
        script.Press(testing_support::kEnter, 60000, 300).Press(testing_support::kEsc, 61000, 300);
        dir.Write("script.txt", script.Stop(90000).text);
        const testing_support::ChildResult r = testing_support::RunChild(
            {.args = {"main"},
             .folder = testing_support::GameBin(),
             .env = {{"MORVANE_TRACE", "trace.txt"}, {"MORVANE_SCRIPT", "script.txt"}},
             .workDir = dir.path(),
             .captureErrors = true});
        const std::string trace = dir.Read("trace.txt");
        EXPECT_EQ(r.status, 0) << r.errors;
        // The program's own words name the file, on standard error and in
        // the trace; the launcher's name the program.
        EXPECT_NE(r.errors.find(std::string(c.program) + ": " + c.named), std::string::npos) << r.errors;
        // The save program keeps no trace of its own.
        if (!c.cutArchive) {
            EXPECT_NE(trace.find(std::string(" fatal ") + c.named), std::string::npos) << trace;
        }
        const std::vector<std::string> after =
            TraceFrom(trace, std::string("dispatch stops: ") + c.program + " ended with error status 1");
        ASSERT_FALSE(after.empty()) << trace;
        EXPECT_TRUE(Has(after, "title wait")) << trace;
        EXPECT_TRUE(Has(after, "title menu")) << trace;
        EXPECT_EQ(Slots(dir), slots);
    }
}

// The program the launcher waits for is stopped at an ask, and once the
// driver's "go" has been taken off the answer FIFO (so that no later ask
// of the launcher finds it) it gets the signal and goes on, into it.
void KillAfterTheAnswer(const std::string& driverFolder, pid_t child, int signal) {
    const int answer = open((driverFolder + "/answer").c_str(), O_RDONLY | O_NONBLOCK);
    std::string got;
    for (int wait = 0; answer >= 0 && wait < 500 && got.size() < 3; ++wait) {
        pollfd p{answer, POLLIN, 0};
        poll(&p, 1, 10);
        char buffer[3];
        const ssize_t n = read(answer, buffer, sizeof buffer - got.size());
        if (n > 0) got.append(buffer, size_t(n));
    }
    if (answer >= 0) close(answer);
    // No core file in the game folder.
    const rlimit none{0, 0};
    prlimit(child, RLIMIT_CORE, &none, nullptr);
    kill(child, signal);
    kill(child, SIGCONT);
}

TEST(VisibleErrors, AProgramKilledBySignalIsToldAndTheTitleComesBack) {
    GameDir dir;
    testing_support::CopyBuiltGame(dir);
    dir.Write("savegame/1.sav", dir.Read("savegame/0.sav"));
    dir.Write("savegame/1.ide", "Ryahn  level 1\r\n");
    const std::map<std::string, std::string> slots = Slots(dir);
    const testing_support::DriverRun run = testing_support::LauncherSession(dir);

    testing_support::NewGameUntilChild game;
    std::thread killer;
    int childAsks = 0;
    bool killed = false, backAtTitle = false;
    std::vector<std::string> seen;
    const auto r = testing_support::Drive(run, [&](DriverTurn& turn) {
        for (const auto& line : turn.lines) seen.push_back(line.text);
        if (backAtTitle || turn.askMs > 600000) return;
        if (killed) {
            // The launcher's message window waits: closed, then the title.
            for (const auto& line : turn.lines)
                if (line.text == "title wait") backAtTitle = true;
            if (backAtTitle) {
                turn.Stop(turn.askMs + 10);
                return;
            }
            turn.Press(testing_support::kEnter, turn.askMs + 100, 100).Ask(turn.askMs + 3000);
            return;
        }
        if (!game.Next(turn)) return;
        // The child's first ask lets it read the script again, so that the
        // launcher reads this turn's lines once the child is gone.
        if (++childAsks == 1) {
            turn.Ask(turn.askMs + 1000);
            return;
        }
        const pid_t child = testing_support::SessionProcessNamed(run.folder, game.child);
        ASSERT_NE(child, 0);
        kill(child, SIGSTOP);
        killed = true;
        turn.Ask(turn.askMs + 5000);
        // SIGABRT, as a failed assertion ends a program; the sanitizers
        // would catch a SIGSEGV and exit instead.
        killer = std::thread(KillAfterTheAnswer, run.folder, child, SIGABRT);
    });
    if (killer.joinable()) killer.join();
    ASSERT_TRUE(killed) << r.errors;
    EXPECT_TRUE(backAtTitle) << r.errors;
    EXPECT_EQ(r.status, 0) << r.errors;
    // Which program and which signal, on standard error and in the trace.
    const std::string how = "was stopped by signal " + std::to_string(SIGABRT);
    EXPECT_NE(r.errors.find("main: the story program (" + game.child + ") " + how), std::string::npos) << r.errors;
    EXPECT_TRUE(Has(seen, "end " + game.child + " " + std::to_string(128 + SIGABRT) + " signal " + std::to_string(SIGABRT)));
    bool told = false;
    for (const std::string& line : seen) told = told || line.rfind("dispatch stops: " + game.child + " " + how, 0) == 0;
    EXPECT_TRUE(told);
    EXPECT_EQ(Slots(dir), slots);
}

}  // namespace
