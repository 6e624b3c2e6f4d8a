// The recorded playthrough (tests/playthrough/recording.txt), replayed by
// the real programs on the built game with its script and seed and no
// driver adding anything: at the first pause after each scene the state
// files hold what they held when it was recorded (the story stage, the
// party's size, its map and cell, the program that comes next), and the
// session ends where the recording did. The suite replays the first part
// (the opening, a save and its Continue from the title, then the first
// boss, or the first hero joining in a recording that stops before it);
// PLAYTHROUGH_FULL=1 (tools/replay-playthrough) replays all of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/game_dir.h"
#include "tests/support/run_program.h"
#include "tests/tools/playthrough/asking.h"
#include "tests/tools/playthrough/recording.h"
#include "tests/tools/playthrough/watch.h"

namespace {

namespace fs = std::filesystem;
using namespace playthrough;

fs::path SourceDir() {
    const char* root = std::getenv("MORVANE_SOURCE");
    return root ? root : MORVANE_SOURCE_DIR;
}

// The script's lines up to machine time `cutMs`, then a stop.
std::string ScriptUpTo(const std::string& script, uint64_t cutMs) {
    std::string kept;
    size_t start = 0;
    for (size_t end; (end = script.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = script.substr(start, end - start);
        if (std::strtoull(line.c_str(), nullptr, 10) > cutMs) break;
        kept += line + "\n";
    }
    return kept + std::to_string(cutMs + 1) + " stop\n";
}

struct Replay {
    std::vector<Checkpoint> checkpoints;
    std::vector<TraceLine> trace;
    int status = -1;
};

Replay Play(const testing_support::GameDir& dir, const Recording& recording, const std::string& script) {
    dir.Write("recording.txt", script);
    Replay replay;
    SceneWatch watch;
    AskingRun run{testing_support::GameBin() + "/main", dir.path(), dir.path() + "/recording.txt", dir.path() + "/trace.txt", recording.seed, true};
    auto note = [&](const std::vector<TraceLine>& fresh) {
        for (const TraceLine& line : fresh) {
            watch.See(line);
            replay.trace.push_back(line);
        }
    };
    std::vector<TraceLine> after;
    replay.status = RunAsking(run, [&](uint64_t, const std::vector<TraceLine>& fresh) {
        note(fresh);
        Checkpoint c;
        if (watch.Take(dir.path(), c)) replay.checkpoints.push_back(c);
        return std::string();
    }, &after);
    note(after);
    return replay;
}

bool Seen(const std::vector<TraceLine>& trace, const std::string& event) {
    for (const TraceLine& line : trace)
        if (line.event == event) return true;
    return false;
}

TEST(Playthrough, TheRecordingReplaysScenesSaveContinueAndBossesAsRecorded) {
    const Recording recording = ReadRecording((SourceDir() / "tests" / "playthrough" / "recording.txt").string());
    ASSERT_FALSE(recording.checks.empty());
    // A recording that has not reached the first boss yet is its own first part.
    const bool full = std::getenv("PLAYTHROUGH_FULL") != nullptr || recording.firstPartMs == 0;

    testing_support::GameDir dir;
    testing_support::CopyBuiltGame(dir);
    const Replay replay = Play(dir, recording, full ? recording.script : ScriptUpTo(recording.script, recording.firstPartMs));
    EXPECT_EQ(replay.status, 0);

    // Each scene of the recording, in order, as far as the replay goes.
    size_t expected = 0;
    for (const CheckAt& check : recording.checks)
        if (full || check.ms <= recording.firstPartMs) ++expected;
    ASSERT_EQ(replay.checkpoints.size(), expected) << "scenes played";
    for (size_t k = 0; k < expected; ++k) EXPECT_EQ(replay.checkpoints[k].Text(), recording.checks[k].text) << "scene " << k + 1 << " of the recording";

    // A save into a slot and a Continue of it from the title, the first boss won.
    EXPECT_TRUE(Seen(replay.trace, "run savegame S1"));
    EXPECT_TRUE(Seen(replay.trace, "title slots"));
    EXPECT_TRUE(Seen(replay.trace, "run savegame L1"));
    EXPECT_TRUE(Seen(replay.trace, "battle end won"));
    bool bossWon = false;
    for (size_t k = 0; k + 3 < replay.trace.size(); ++k)
        if (replay.trace[k].event == "end history 0" && replay.trace[k + 1].event == "run fight")
            for (size_t j = k + 2; j < replay.trace.size() && replay.trace[j].event != "end fight 0"; ++j)
                bossWon = bossWon || replay.trace[j].event == "battle end won";
    if (full ? recording.reachedEnd : recording.firstPartBoss) {
        EXPECT_TRUE(bossWon) << "a boss battle called by a scene and won";
    }
    if (full && recording.reachedEnd) {
        // The ending's "quit" takes the launcher back to the title.
        ASSERT_FALSE(replay.checkpoints.empty());
        EXPECT_EQ(replay.checkpoints.back().next, "") << replay.checkpoints.back().Text();
        EXPECT_TRUE(Seen(replay.trace, "title wait"));
        EXPECT_FALSE(dir.Exists("current/stat.dat"));
    }
}

}  // namespace
