// The dispatcher after a child killed on its way out: the change the child
// committed is put in place before the mode word is read, so the program
// the word names is the one after the change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/dispatch.h"
#include "launcher/launcher_state.h"
#include "tests/support/game_dir.h"
#include "tests/support/kill_steps.h"
#include "tests/support/run_program.h"

namespace {

using testing_support::GameDir;
using testing_support::StandInLog;

TEST(DispatchJournal, AChangeLeftByAKilledChildIsFinishedBeforeTheWordIsRead) {
    GameDir dir;
    const testing_support::FolderFiles before = {{"main.dat", "Ryahn  \r\n"},
                                                 {"c.dat", "c\r\n"},
                                                 {"d.dat", "d\r\n"},
                                                 {"e.dat", "e\r\n"},
                                                 {"stat.dat", "\"combat\"\r\n"}};
    // change_writer's change says "camp"; stopped once its journal is
    // there, before stat.dat is renamed into place.
    bool left = false;
    for (int step = 1; step < 40 && !left; ++step) {
        testing_support::SetCurrentFiles(dir, before);
        testing_support::RunKilledAt({.args = {"change_writer", "write"}, .folder = testing_support::TestBin()}, step);
        const testing_support::FolderFiles now = testing_support::CurrentFiles(dir);
        left = now.count(".journal") && now.at("stat.dat") == before.at("stat.dat");
    }
    ASSERT_TRUE(left);
    launcher::state.childPrograms = {"standin_roam", "standin_fight", "standin_history", "standin_savegame"};
    dir.Write("standin.plan", "");
    EXPECT_EQ(launcher::DispatchLoop().end, launcher::DispatchEnd::Quit);
    launcher::state = launcher::LauncherState{};
    EXPECT_EQ(StandInLog(dir), std::vector<std::string>{"roam"}) << "not the battle again";
    EXPECT_FALSE(dir.Exists("current/.journal"));
}

}  // namespace
