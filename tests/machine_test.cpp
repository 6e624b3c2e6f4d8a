// Real parent and child programs sharing one headless machine.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/game_dir.h"
#include "tests/support/png_reader.h"
#include "tests/support/run_program.h"
#include "tudo/platform/failure.h"
#include "tudo/platform/machine.h"
#include "tudo/platform/script.h"

using testing_support::GameDir;

namespace {

struct SessionRun {
    int status;
    std::string trace;
};

// Runs a test program with the game directory as its working directory.
SessionRun RunSession(const GameDir& dir, const std::string& program, const std::string& arg, const std::string& script) {
    dir.Write("script.txt", script);
    int status = testing_support::RunChild({.args = {program, arg},
                                            .folder = testing_support::TestBin(),
                                            .env = {{"MORVANE_SCRIPT", "script.txt"}, {"MORVANE_TRACE", "trace.txt"}},
                                            .workDir = dir.path()})
                     .status;
    return {status, dir.Exists("trace.txt") ? dir.Read("trace.txt") : ""};
}

}  // namespace

TEST(Session, TheParentsShotShowsTheChildsPixelsAndColours) {
    GameDir dir;
    SessionRun r = RunSession(dir, "machine_parent", "draw", "2000 shot after.png\n2500 stop\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.trace.find(" run machine_child draw\n"), std::string::npos) << r.trace;
    EXPECT_NE(r.trace.find(" end machine_child 7\n"), std::string::npos) << r.trace;
    auto shot = testing_support::ReadIndexedPng(dir.path() + "/after.png");
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 200);
    for (int y : {0, 57, 199})
        for (int x : {0, 133, 319}) ASSERT_EQ(shot.At(x, y), (x / 20 + y / 25 * 16) & 0xFF) << x << "," << y;
    // Entry i of the child's palette: (i % 64, (i / 4) % 64, 63 - i % 64), six bits widened to eight.
    for (int i : {0, 1, 100, 255}) {
        auto widen = [](int c) { return c << 2 | c >> 4; };
        EXPECT_EQ(shot.palette[i * 3], widen(i % 64));
        EXPECT_EQ(shot.palette[i * 3 + 1], widen((i / 4) % 64));
        EXPECT_EQ(shot.palette[i * 3 + 2], widen(63 - i % 64));
    }
}

TEST(Session, TheSameScriptGivesTheSameRun) {
    GameDir a, b;
    const char* script = "100 key 30 down\n150 key 30 up\n900 shot s.png\n1000 stop\n";
    SessionRun ra = RunSession(a, "machine_parent", "draw", script);
    SessionRun rb = RunSession(b, "machine_parent", "draw", script);
    EXPECT_EQ(ra.trace, rb.trace);
    EXPECT_EQ(a.Read("s.png"), b.Read("s.png"));
}

TEST(Session, AFailingChildTracesItsErrorAndTheParentGoesOn) {
    GameDir dir;
    SessionRun r = RunSession(dir, "machine_parent", "fail", "3000 stop\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.trace.find(" fatal cannot open data\\missing.dat\n"), std::string::npos) << r.trace;
    EXPECT_NE(r.trace.find(" end machine_child 1\n"), std::string::npos) << r.trace;
}

TEST(Session, AHeadlessRunWithoutAStopEndsOnItsOwn) {
    GameDir dir;
    SessionRun r = RunSession(dir, "machine_parent", "draw", "# no stop\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.trace.find("ran past its script"), std::string::npos);
}

TEST(Session, BadScriptLinesAreRefusedWithTheirLine) {
    GameDir dir;
    SessionRun r = RunSession(dir, "machine_parent", "draw", "100 key 28 down\n200 jump\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.trace.find("line 2"), std::string::npos) << r.trace;
}

// A time of the script is taken as far as machine time holds it; one beyond
// would come back wrapped round to the start of the session.
TEST(Session, AScriptTimeBeyondTheMachineClockIsRefusedWithItsLine) {
    GameDir dir;
    const std::string script = dir.path() + "/script.txt";
    setenv("MORVANE_SCRIPT", script.c_str(), 1);
    dir.Write("script.txt", "1000000000000000 key 28 down\n");
    std::vector<tudo::platform::ScriptEvent> events = tudo::platform::LoadScript();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].us, 1000000000000000000ull);
    for (const char* line : {"1000000000000001 key 28 down\n", "18446744073709552 stop\n"}) {
        dir.Write("script.txt", std::string("5 stop\n") + line);
        try {
            tudo::platform::LoadScript();
            ADD_FAILURE() << line << " was taken";
        } catch (const tudo::platform::Failure& e) {
            EXPECT_NE(std::string(e.what()).find("line 2: the time is beyond any session"), std::string::npos) << e.what();
        }
    }
    unsetenv("MORVANE_SCRIPT");
}

TEST(Session, StopEndsTheRunningChildAndThenItsParent) {
    GameDir dir;
    SessionRun r = RunSession(dir, "machine_parent", "linger", "1000 stop\n");
    EXPECT_EQ(r.status, 0);
    // The child ends at the stop, with status 0, and the parent runs nothing more.
    EXPECT_NE(r.trace.find(" end machine_child 0\n"), std::string::npos) << r.trace;
    EXPECT_EQ(r.trace.find("run", r.trace.find("end machine_child")), std::string::npos) << r.trace;
}

// The parent sleeps while its child runs; when the session is asked to end
// it must still wake and stop a child that does not end by itself.
TEST(Session, AChildThatDoesNotStopIsKilledOnceTheSessionHasBeenAskedToEnd) {
    const struct {
        const char* mode;
        int status;  // the parent's
    } cases[] = {
        {"hang-term", 128 + SIGTERM},  // a stop signal to the parent
        {"hang-quit", 0},              // the quit flag set in the child
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        GameDir dir;
        SessionRun r = RunSession(dir, "machine_parent", c.mode, "100000 stop\n");
        EXPECT_EQ(r.status, c.status) << r.trace;
        EXPECT_NE(r.trace.find(" end machine_child 137 signal 9\n"), std::string::npos) << r.trace;
    }
}

TEST(Session, RealTimeLagIsLetGoBeyondATenthOfASecond) {
    using tudo::platform::RealStartAfterLag;
    EXPECT_EQ(RealStartAfterLag(1000, 5000), 1000);         // machine ahead: sleep, no change
    EXPECT_EQ(RealStartAfterLag(1000, -100000), 1000);      // within the allowance
    EXPECT_EQ(RealStartAfterLag(1000, -350000), 1000 + 250000000);  // real time 0.35 s ahead: 0.25 s let go
    // After the change the machine is exactly 0.1 s behind real time.
    int64_t start = 0, nowRealNs = 2000000000, machineUs = 500000;
    int64_t ahead = machineUs - (nowRealNs - start) / 1000;
    start = RealStartAfterLag(start, ahead);
    EXPECT_EQ(machineUs - (nowRealNs - start) / 1000, -100000);
}
