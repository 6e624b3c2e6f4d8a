// No program of a session outlives it: however the session is told to end
// while the launcher waits for one of its programs (the script's stop, a
// SIGTERM or SIGINT to the launcher, Ctrl-C at the terminal, which signals
// every program at once, or the launcher killed outright), every program of
// it has ended once the launcher has.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "tests/support/driver.h"
#include "tests/support/game_dir.h"
#include "tests/support/run_program.h"
#include "tests/support/session_processes.h"

namespace {

using testing_support::DriverTurn;
using testing_support::SessionProcess;

std::string Names(const std::vector<SessionProcess>& processes) {
    std::string names;
    for (const SessionProcess& p : processes) names += p.name + "(" + std::to_string(p.pid) + ") ";
    return names;
}

TEST(NoOrphans, EveryProgramOfTheSessionEndsWithTheLauncher) {
    enum class How { ScriptStop, Terminate, Interrupt, InterruptAll, Kill };
    struct Case {
        const char* what;
        How how;
        int status;  // the launcher's
    };
    const Case cases[] = {
        {"the script's stop", How::ScriptStop, 0},
        {"SIGTERM to the launcher", How::Terminate, 128 + SIGTERM},
        {"SIGINT to the launcher", How::Interrupt, 128 + SIGINT},
        {"Ctrl-C: SIGINT to every program", How::InterruptAll, 128 + SIGINT},
        {"the launcher killed outright", How::Kill, 128 + SIGKILL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::GameDir dir;
        testing_support::CopyBuiltGame(dir);
        const testing_support::DriverRun run = testing_support::LauncherSession(dir);
        testing_support::NewGameUntilChild game;
        std::vector<SessionProcess> during;
        bool acted = false;
        const auto r = testing_support::Drive(run, [&](DriverTurn& turn) {
            if (acted || turn.askMs > 600000) return;
            if (!game.Next(turn)) return;
            acted = true;
            during = testing_support::SessionProcesses(run.folder);
            const pid_t launcher = testing_support::SessionProcessNamed(run.folder, "main");
            switch (c.how) {
                case How::ScriptStop: turn.Stop(turn.askMs + 10); break;
                case How::Terminate: kill(launcher, SIGTERM); break;
                case How::Interrupt: kill(launcher, SIGINT); break;
                case How::InterruptAll:
                    for (const SessionProcess& p : during) kill(p.pid, SIGINT);
                    break;
                case How::Kill: kill(launcher, SIGKILL); break;
            }
            // The child goes on from its ask, and must see the end there.
            turn.Ask(turn.askMs + 60000);
        });
        ASSERT_TRUE(acted) << r.errors;
        // The launcher and the program it waited for were both there.
        ASSERT_EQ(during.size(), 2u) << Names(during);
        EXPECT_EQ(r.status, c.status) << r.errors;
        // PR_SET_PDEATHSIG reaches a child asynchronously: a moment's grace.
        std::vector<SessionProcess> left = testing_support::SessionProcesses(run.folder);
        for (int wait = 0; wait < 200 && !left.empty(); ++wait) {
            usleep(10000);
            left = testing_support::SessionProcesses(run.folder);
        }
        EXPECT_TRUE(left.empty()) << Names(left);
        for (const SessionProcess& p : left) kill(p.pid, SIGKILL);
        // A session that was asked to end unwinds: its child ends by itself,
        // not by the launcher's kill after the grace time.
        if (c.how != How::Kill) {
            bool childEnded = false;
            for (const auto& line : r.rest)
                if (line.text.rfind("end " + game.child + " ", 0) == 0) childEnded = line.text.find("signal") == std::string::npos;
            EXPECT_TRUE(childEnded) << r.errors;
        }
    }
}

}  // namespace
