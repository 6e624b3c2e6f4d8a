#include "tests/support/kill_steps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace testing_support {
namespace {

// The start of any program of the game: it finishes or undoes what a
// stopped program left in current\, then the test's helper ends.
ChildRun NextStart() { return {.args = {"change_writer", "start"}, .folder = TestBin()}; }

// The names whose bytes differ between the two, or that only one holds.
std::string Differences(const FolderFiles& a, const FolderFiles& b) {
    std::string names;
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes) names += " " + name;
    for (const auto& [name, bytes] : b)
        if (!a.count(name)) names += " " + name;
    return names.empty() ? " nothing" : names;
}

std::string Mix(const FolderFiles& now, const FolderFiles& before, const FolderFiles& after) {
    return "it differs from before in" + Differences(now, before) + " and from after in" + Differences(now, after);
}

}  // namespace

FolderFiles CurrentFiles(const GameDir& dir) {
    FolderFiles files;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(dir.path()) / "current")) {
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

void SetCurrentFiles(const GameDir& dir, const FolderFiles& files) {
    const fs::path current = fs::path(dir.path()) / "current";
    fs::remove_all(current);
    fs::create_directories(current);
    for (const auto& [name, bytes] : files) std::ofstream(current / name, std::ios::binary) << bytes;
}

ChildResult RunKilledAt(ChildRun run, int step, const char* hook) {
    if (step > 0) run.env.push_back({hook, std::to_string(step)});
    return RunChild(run);
}

KillTally KillAtEveryStep(const GameDir& dir, const ChildRun& run, const FolderFiles& before,
                          const FolderFiles& after, const std::function<void()>& afterOld, bool everyCleanUp, const char* hook) {
    KillTally tally;
    for (int step = 1;; ++step) {
        SetCurrentFiles(dir, before);
        const ChildResult killed = RunKilledAt(run, step, hook);
        if (killed.status == 0) {
            tally.steps = step - 1;
            EXPECT_EQ(CurrentFiles(dir), after) << "the whole run";
            break;
        }
        EXPECT_EQ(killed.status, kKilledStatus) << "step " << step;
        if (killed.status != kKilledStatus || step > 500) break;
        ++tally.kills;
        // Where a journal says the change counts (or, with everyCleanUp,
        // wherever there is anything to clean up), the next start is
        // stopped at each step of its work in turn; the one after it must
        // still end up with one of the two states.
        const FolderFiles left = CurrentFiles(dir);
        for (int cleanUp = 1; everyCleanUp || left.count(".journal"); ++cleanUp) {
            SetCurrentFiles(dir, left);
            const ChildResult start = RunKilledAt(NextStart(), cleanUp, hook);
            if (start.status == 0) break;
            EXPECT_EQ(start.status, kKilledStatus) << "step " << step << ", clean-up step " << cleanUp;
            if (start.status != kKilledStatus || cleanUp > 500) break;
            ++tally.startKills;
            EXPECT_EQ(RunChild(NextStart()).status, 0);
            const FolderFiles now = CurrentFiles(dir);
            EXPECT_TRUE(now == before || now == after)
                << "step " << step << ", clean-up step " << cleanUp << ": " << Mix(now, before, after);
        }
        SetCurrentFiles(dir, left);
        EXPECT_EQ(RunChild(NextStart()).status, 0);
        const FolderFiles now = CurrentFiles(dir);
        if (now == before) {
            ++tally.allOld;
            if (afterOld) afterOld();
        } else if (now == after) {
            ++tally.allNew;
        } else {
            ++tally.mixed;
            ADD_FAILURE() << "killed at step " << step << ", current\\ is neither as before nor as after: "
                          << Mix(now, before, after);
        }
    }
    return tally;
}

std::string DescribeTally(const KillTally& tally) {
    return std::to_string(tally.steps) + " steps, " + std::to_string(tally.kills) + " kills survived (" +
           std::to_string(tally.allOld) + " all old, " + std::to_string(tally.allNew) + " all new, " +
           std::to_string(tally.mixed) + " mixed), " + std::to_string(tally.startKills) +
           " kills of the next start survived";
}

}  // namespace testing_support
