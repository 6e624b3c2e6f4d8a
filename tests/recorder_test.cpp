// The session's recording (MORVANE_RECORD): its lines read back by the
// script reader as the events that made them, and a window-mode machine
// whose input arrives at real times that a headless replay of its
// recording sees at the very same polls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/game_dir.h"
#include "tudo/keyboard.h"
#include "tudo/platform/failure.h"
#include "tudo/platform/machine.h"
#include "tudo/platform/recorder.h"
#include "tudo/platform/script.h"
#include "tudo/platform/testing.h"
#include "tudo/video.h"

using testing_support::GameDir;
using tudo::platform::ScriptEvent;
using tudo::platform::ScriptKind;

namespace {

// Sets an environment variable for the length of a scope. The destructor removes the variable
// rather than putting back an earlier value, and it uses the pointer kept in name_, so the name
// has to outlive the object, as a string literal does.
struct Env {
    Env(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
    ~Env() { unsetenv(name_); }
    const char* name_;
};

// What a, b and c hold depends on the kind: for a key, its code and 1 for down or 0 for up; for
// the mouse, x, y and the buttons. The seed and the clock travel in value, which is 64 bits wide
// because a time of day in microseconds does not fit in 32.
ScriptEvent Event(uint64_t us, ScriptKind kind, int a = 0, int b = 0, int c = 0, std::string file = "",
                  uint64_t value = 0) {
    ScriptEvent e;
    e.us = us;
    e.kind = kind;
    e.a = a;
    e.b = b;
    e.c = c;
    e.file = file;
    e.value = value;
    return e;
}

}  // namespace

TEST(Recorder, LinesReadBackAsTheEventsThatMadeThem) {
    GameDir dir;
    // The values sit at the edges: 4294967295 is the largest 32-bit seed and 86399999999 the last
    // microsecond of a day. Two events share time 0, and the last two are one microsecond apart,
    // so a rounded time would show.
    const std::vector<ScriptEvent> events = {
        Event(0, ScriptKind::Seed, 0, 0, 0, "", 4294967295u),
        Event(0, ScriptKind::Clock, 0, 0, 0, "", 86399999999ull),
        Event(1, ScriptKind::Key, 28, 1),  // a microsecond after the start
        Event(14385, ScriptKind::Key, 28, 0),
        Event(14400, ScriptKind::Mouse, -3, 250, 3),  // beyond the screen: the range confines it, not the line
        Event(20000, ScriptKind::Mouse, 0, 0, 0),
        Event(123456789, ScriptKind::Shot, 0, 0, 0, "end.png"),
        Event(123456790, ScriptKind::Stop),
    };
    std::string text;
    for (const ScriptEvent& e : events) text += tudo::platform::ScriptLine(e);
    // Times are written in milliseconds with up to three decimals, so 14385 us becomes 14.385 and
    // 1 us becomes 0.001. Trailing zeros go, and the point with them: 20000 us is just 20.
    EXPECT_EQ(tudo::platform::ScriptLine(events[3]), "14.385 key 28 up\n");
    EXPECT_EQ(tudo::platform::ScriptLine(events[2]), "0.001 key 28 down\n");
    EXPECT_EQ(tudo::platform::ScriptTime(20000), "20");
    dir.Write("recorded.txt", text);
    Env script("MORVANE_SCRIPT", dir.path() + "/recorded.txt");
    const std::vector<ScriptEvent> read = tudo::platform::LoadScript();
    // Stops here on a different count, since the loop indexes both lists by the same i.
    ASSERT_EQ(read.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(tudo::platform::ScriptLine(events[i]));
        EXPECT_EQ(read[i].us, events[i].us);
        EXPECT_EQ(read[i].kind, events[i].kind);
        EXPECT_EQ(read[i].a, events[i].a);
        EXPECT_EQ(read[i].b, events[i].b);
        EXPECT_EQ(read[i].c, events[i].c);
        EXPECT_EQ(read[i].file, events[i].file);
        EXPECT_EQ(read[i].value, events[i].value);
    }
}

TEST(Recorder, TheHeaderGivesTheSeedAndTheClockAndBadTimesAreRefused) {
    GameDir dir;
    dir.Write("header.txt", tudo::platform::RecordingHeader(77, 45296123456ull));
    // Stays set for the whole test: the cases further down rewrite this same file and load it
    // again.
    Env script("MORVANE_SCRIPT", dir.path() + "/header.txt");
    const std::vector<ScriptEvent> read = tudo::platform::LoadScript();
    // The header also carries text naming MORVANE_SEED, checked below, yet the reader must find
    // just two events in it, the seed before the clock.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].kind, ScriptKind::Seed);
    EXPECT_EQ(read[0].value, 77u);
    EXPECT_EQ(read[1].kind, ScriptKind::Clock);
    EXPECT_EQ(read[1].value, 45296123456ull);
    EXPECT_NE(dir.Read("header.txt").find("MORVANE_SEED=77"), std::string::npos);

    // The decimals count by place, so 12.05 is 12050 us and not 12500. A fourth decimal would be
    // finer than a microsecond and is refused, as are a bare point on either side, an exponent and
    // a sign. 4294967296 is one more than a 32-bit seed can hold.
    struct Case {
        const char* line;
        uint64_t us;       // when it loads
        const char* why;   // when it does not
    } cases[] = {
        {"12.5 stop\n", 12500, nullptr},
        {"12.05 stop\n", 12050, nullptr},
        {"12.345 stop\n", 12345, nullptr},
        {"12. stop\n", 0, "expected a time in milliseconds"},
        {".5 stop\n", 0, "expected a time in milliseconds"},
        {"12.3456 stop\n", 0, "expected a time in milliseconds"},
        {"1e3 stop\n", 0, "expected a time in milliseconds"},
        {"-1 stop\n", 0, "expected a time in milliseconds"},
        {"0 clock\n", 0, "expected: clock MICROSECONDS"},
        {"0 seed 4294967296\n", 0, "expected: seed NUMBER"},
        {"0 seed 5 6\n", 0, "unexpected text after the event"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        dir.Write("header.txt", c.line);
        try {
            const std::vector<ScriptEvent> one = tudo::platform::LoadScript();
            // Reached only when the line loaded, so a case that names a reason fails here.
            EXPECT_EQ(c.why, nullptr);
            ASSERT_EQ(one.size(), 1u);
            EXPECT_EQ(one[0].us, c.us);
        } catch (const tudo::platform::Failure& f) {
            // Has to come before the next check, which builds a string from c.why and cannot do
            // that from a null pointer.
            ASSERT_NE(c.why, nullptr) << f.what();
            EXPECT_NE(std::string(f.what()).find(std::string("line 1: ") + c.why), std::string::npos) << f.what();
        }
    }
}

// Both refusals come when the machine is made, not at the first write. The second path has an
// extra "/./" in it, so comparing the two names as text would not show that they are one file.
TEST(Recorder, AFileThatCannotBeWrittenOrIsTheScriptIsNamed) {
    GameDir dir;
    dir.Write("script.txt", "100 stop\n");
    struct Case {
        std::string record;
        std::string why;
    } cases[] = {
        {dir.path() + "/no/such/folder/rec.txt", "cannot write the recording " + dir.path() + "/no/such/folder/rec.txt (MORVANE_RECORD)"},
        {dir.path() + "/./script.txt", "the recording " + dir.path() + "/./script.txt (MORVANE_RECORD) is the script the session plays"},
    };
    Env script("MORVANE_SCRIPT", dir.path() + "/script.txt");
    for (const Case& c : cases) {
        Env record("MORVANE_RECORD", c.record);
        // Drops any machine an earlier test left, so that the call to M() makes one under the
        // variables set here.
        tudo::platform::ResetMachineForTest();
        try {
            tudo::platform::M();
            ADD_FAILURE() << "the machine was made without its recording " << c.record;
        } catch (const tudo::platform::Failure& f) {
            EXPECT_NE(std::string(f.what()).find(c.why), std::string::npos) << f.what();
        }
        tudo::platform::ResetMachineForTest();
    }
    // Opening a file for writing usually empties it, so the script being whole shows that it was
    // recognised before that.
    EXPECT_EQ(dir.Read("script.txt"), "100 stop\n") << "the script was emptied";
}

namespace {

// One pass of a program's loop: a retrace, the keys and the mouse read with
// some work between them (in real time, so that the hand's input can come
// in between two reads), and the BIOS clock; what it saw, with the machine
// time it saw it at.
struct Seen {
    uint64_t us;
    int16_t enter, space, x, y, buttons;
    uint16_t ticks;
    // Time and ticks count as well as the input, so a replay that sees the right keys a
    // microsecond off is still a mismatch.
    bool operator==(const Seen& o) const {
        return us == o.us && enter == o.enter && space == o.space && x == o.x && y == o.y && buttons == o.buttons &&
               ticks == o.ticks;
    }
};

// Runs the loop until the session ends (a stop taken) or `passes` are done.
std::vector<Seen> Play(int passes, bool work, bool& ended) {
    // A pass is added only once all its reads are done. When the session ends in the middle of
    // one, that pass is dropped, so the length of the list also tells where the end came.
    std::vector<Seen> seen;
    ended = false;
    try {
        tudo::InstallKeyboard();
        tudo::MouseReset();
        for (int i = 0; i < passes; ++i) {
            tudo::WaitRetrace(1);
            Seen s{};
            // Enter is read before the work and Space and the mouse after it, so input that
            // arrives during the work can show in this pass for them and only in the next for
            // Enter.
            s.enter = tudo::KeyState(tudo::kKeyEnter);
            // Without work the deadline is already reached and the loop below falls through, which
            // lets a replay run without the real-time delay.
            const auto workUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(work ? 6 : 0);
            while (std::chrono::steady_clock::now() < workUntil) {
            }
            s.space = tudo::KeyState(57);
            tudo::MouseRead(s.x, s.y, s.buttons);
            s.ticks = tudo::BiosTicks();
            s.us = tudo::platform::NowUs();
            seen.push_back(s);
        }
    } catch (const tudo::platform::SessionEnd&) {
        ended = true;
    }
    return seen;
}

}  // namespace

TEST(Recorder, WindowInputSeenAtAPollIsSeenThereByTheReplay) {
    GameDir dir;
    const std::string recording = dir.path() + "/session.txt";
    std::vector<Seen> live;
    bool liveEnded = false;
    {
        Env record("MORVANE_RECORD", recording);
        tudo::platform::ResetMachineForTest(true);
        // Makes the machine before the second thread starts delivering input to it.
        tudo::platform::M();
        // The hand, at real times of its own, while the loop runs in step
        // with real time: keys, clicks and motion, then the window closed.
        std::atomic<bool> done{false};
        std::thread hand([&] {
            using namespace std::chrono_literals;
            for (int i = 0; i < 16 && !done; ++i) {
                // The pauses run 7, 10, 13 and 16 ms in turn, 184 ms over 16 rounds. With the last
                // 30 ms the quit comes after about 214 ms, well before 200 passes of at least 6 ms
                // each are done.
                std::this_thread::sleep_for(7ms + 3ms * (i % 4));
                // Round 0 presses Space, 1 releases Enter, 2 presses it, 3 releases Space and 4
                // presses Enter again while it is still down, so repeated presses and releases
                // without a press are recorded too.
                tudo::platform::DeliverKey(i % 3 == 0 ? 57 : tudo::kKeyEnter, i % 2 == 0, 0);
                // Five moves with no pause between them, so several can fall between two reads of
                // the mouse. In round 2 x goes from 38 to 42, with y at 32.
                for (int step = 0; step < 5; ++step) tudo::platform::DeliverMouse(20 + 9 * i + step, 30 + i, i % 2);
            }
            std::this_thread::sleep_for(30ms);
            tudo::platform::RequestQuit(0);
        });
        live = Play(200, true, liveEnded);
        // Cuts the rounds short if the loop ended first. The join must come before the reset, or
        // the thread could still deliver to a machine being dropped.
        done = true;
        hand.join();
        tudo::platform::ResetMachineForTest();
    }
    // Keeps a seed left in the environment from reaching the replay by that way.
    unsetenv("MORVANE_SEED");
    ASSERT_TRUE(liveEnded) << "the closed window did not end the loop";
    const std::string text = dir.Read("session.txt");
    EXPECT_NE(text.find(" key 28 down\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" mouse "), std::string::npos) << text;
    EXPECT_NE(text.find(" stop\n"), std::string::npos) << text;
    // The clock started at the time of day, which the replay must take over.
    EXPECT_NE(text.find("0 clock "), std::string::npos) << text;

    Env script("MORVANE_SCRIPT", recording);
    tudo::platform::ResetMachineForTest();
    bool replayEnded = false;
    // 1000 is only a ceiling, far above the 200 live passes: the replay has to end by the recorded
    // stop, and at the same pass.
    const std::vector<Seen> replayed = Play(1000, false, replayEnded);
    EXPECT_TRUE(replayEnded);
    ASSERT_EQ(replayed.size(), live.size());
    int changes = 0;
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_TRUE(replayed[i] == live[i]) << "pass " << i << " at " << live[i].us << " us, replayed at "
                                            << replayed[i].us << " us";
        // Two empty or motionless runs would match as well, so this counts the passes where Enter
        // or x differs from the pass before.
        if (i > 0 && (live[i].enter != live[i - 1].enter || live[i].x != live[i - 1].x)) ++changes;
    }
    EXPECT_GT(changes, 3) << "the hand's input should show in the loop";
    unsetenv("MORVANE_SEED");
}
