// Waiting for a child program: the waiting thread sleeps until the child
// ends or the session is asked to end, and stops a child that outstays the
// time it was given. The children are the system's own small programs.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"
#include "tudo/platform/machine.h"
#include "tudo/platform/spawn.h"
#include "tudo/platform/stop_signals.h"
#include "tudo/platform/testing.h"

namespace {

using tudo::platform::ChildExit;
using tudo::platform::RunHostProgram;

// The session as a test sets it: asked to end at quitAtNs (0: not asked),
// a child then given graceMs more; how often the wait asked.
std::atomic<int64_t> quitAtNs{0};
std::atomic<int64_t> graceMs{0};
std::atomic<int> asks{0};

int64_t NowNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t AskedUntilStop() {
    ++asks;
    if (quitAtNs.load() == 0) return -1;
    const int64_t leftNs = quitAtNs.load() + graceMs.load() * 1000000 - NowNs();
    return leftNs <= 0 ? 0 : (leftNs + 999999) / 1000000;
}

ChildExit RunChild(const std::vector<std::string>& args, int wakeFd = -1) {
    ChildExit end;
    std::string why;
    EXPECT_TRUE(RunHostProgram(args[0], args, wakeFd, AskedUntilStop, end, why)) << why;
    return end;
}

long VoluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

TEST(ChildWait, TheChildsEndIsToldAsItEnded) {
    const struct {
        std::vector<std::string> args;
        int status;
        int signal;
    } cases[] = {
        {{"/bin/sh", "sh", "-c", "exit 0"}, 0, 0},
        {{"/bin/sh", "sh", "-c", "exit 3"}, 3, 0},
        {{"/bin/sh", "sh", "-c", "kill -TERM $$"}, 128 + SIGTERM, SIGTERM},
        {{"/nonexistent/program"}, tudo::platform::kCannotStartStatus, 0},
    };
    quitAtNs = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        // args[0] is both the path and the name the child is given.
        std::vector<std::string> args = c.args;
        if (args.size() > 1) args.erase(args.begin() + 1);
        const ChildExit end = RunChild(args);
        EXPECT_EQ(end.status, c.status);
        EXPECT_EQ(end.signal, c.signal);
    }
}

// The lines of /proc status that say which signals a process holds back
// and which it ignores.
std::string HeldAndIgnored(const std::string& status) {
    std::string out;
    size_t at = 0;
    while (at < status.size()) {
        size_t end = status.find('\n', at);
        if (end == std::string::npos) end = status.size();
        const std::string line = status.substr(at, end - at);
        if (line.rfind("SigBlk:", 0) == 0 || line.rfind("SigIgn:", 0) == 0) out += line + "\n";
        at = end + 1;
    }
    return out;
}

std::string FileText(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

void Noted(int) {}

// The child starts as execv leaves a process: the signals the parent holds
// back still held, those it ignores still ignored, and none of the parent's
// handlers (which it cannot run, its program replaced) in the way.
TEST(ChildWait, TheChildStartsWithTheParentsHeldAndIgnoredSignals) {
    quitAtNs = 0;
    char path[] = "/tmp/morvane_signals_XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    close(file);
    struct sigaction noted {}, ignored {}, oldUsr1 {}, oldHup {};
    noted.sa_handler = Noted;
    ignored.sa_handler = SIG_IGN;
    sigaction(SIGUSR1, &noted, &oldUsr1);
    sigaction(SIGHUP, &ignored, &oldHup);
    sigset_t held, oldMask;
    sigemptyset(&held);
    sigaddset(&held, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &held, &oldMask);

    const ChildExit end = RunChild(
        {"/bin/sh", "-c", std::string("exec cat /proc/self/status > ") + path});
    const std::string parent = HeldAndIgnored(FileText("/proc/thread-self/status"));

    pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    sigaction(SIGUSR1, &oldUsr1, nullptr);
    sigaction(SIGHUP, &oldHup, nullptr);
    EXPECT_EQ(end.status, 0);
    const std::string child = HeldAndIgnored(FileText(path));
    unlink(path);
    EXPECT_NE(parent.find("SigBlk:\t0000000000000800"), std::string::npos) << parent;
    EXPECT_EQ(child, parent);
}

// A child that runs a third of a second: looking at it every 10 ms would
// wake the waiting thread some 30 times.
TEST(ChildWait, TheWaitSleepsUntilTheChildEnds) {
    quitAtNs = 0;
    asks = 0;
    const long before = VoluntarySwitches();
    const ChildExit end = RunChild({"/bin/sleep", "0.3"});
    const long switches = VoluntarySwitches() - before;
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.signal, 0);
    EXPECT_LE(switches, 4);
    EXPECT_LE(asks.load(), 2);
}

TEST(ChildWait, AChildIsStoppedOnceTheSessionIsAskedToEndAndItsGraceIsOver) {
    const int wake = eventfd(0, EFD_NONBLOCK);
    ASSERT_GE(wake, 0);
    const struct {
        const char* what;
        bool askedBefore;  // the session was asked to end before the wait began
        const char* runs;  // seconds the child would run by itself
        int64_t graceMs;
        int status;
        int signal;
        int asks;  // at most
    } cases[] = {
        // Asked at the start, at the wake and once the grace is over.
        {"asked to end while the child runs", false, "30", 150, 128 + SIGKILL, SIGKILL, 4},
        {"asked to end before the wait", true, "30", 150, 128 + SIGKILL, SIGKILL, 1},
        {"the child ends by itself within its grace", false, "0.2", 10000, 0, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        uint64_t drained;
        while (read(wake, &drained, sizeof drained) > 0) {
        }
        asks = 0;
        graceMs = c.graceMs;
        quitAtNs = c.askedBefore ? NowNs() - 1000000000 : 0;
        // The session is asked to end 50 ms into the wait.
        std::thread asker([&] {
            if (c.askedBefore) return;
            usleep(50000);
            quitAtNs = NowNs();
            const uint64_t one = 1;
            EXPECT_EQ(write(wake, &one, sizeof one), ssize_t(sizeof one));
        });
        const ChildExit end = RunChild({"/bin/sleep", c.runs}, wake);
        asker.join();
        EXPECT_EQ(end.status, c.status);
        EXPECT_EQ(end.signal, c.signal);
        EXPECT_LE(asks.load(), c.asks);
    }
    close(wake);
}

// Every program of the session hears of its end through the machine's
// descriptor: the quit flag set by the program itself or by a stop signal.
TEST(ChildWait, TheSessionsEndMakesTheMachinesWakeDescriptorReadable) {
    for (const bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal ? "SIGTERM" : "the quit flag");
        tudo::platform::ResetMachineForTest();
        tudo::platform::M();
        const int fd = tudo::platform::QuitWakeFd();
        ASSERT_GE(fd, 0);
        pollfd p{fd, POLLIN, 0};
        EXPECT_EQ(poll(&p, 1, 0), 0);
        if (bySignal) {
            // The stop signals are the session maker's; the handler resets
            // itself after one signal.
            tudo::platform::EndSessionOnStopSignals();
            raise(SIGTERM);
        } else {
            tudo::platform::RequestQuit(0);
        }
        EXPECT_TRUE(tudo::platform::QuitRequested());
        EXPECT_EQ(poll(&p, 1, 0), 1);
    }
    tudo::platform::ResetMachineForTest();
}

// A program attached to the session writes the wake descriptor only if the
// number it inherited is still that descriptor: under another file it
// would write into that file.
TEST(ChildWait, AProgramOfTheSessionWakesThroughTheDescriptorItInheritedOnly) {
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "another file under the descriptor's number" : "the descriptor inherited");
        tudo::platform::ResetMachineForTest();
        tudo::platform::M();  // made here, and inherited by the child
        const int wake = tudo::platform::QuitWakeFd();
        ASSERT_GE(wake, 0);
        char path[] = "/tmp/morvane_wake_XXXXXX";
        const int file = mkstemp(path);
        ASSERT_GE(file, 0);
        const std::string program = testing_support::TestBin() + "/machine_child";
        const pid_t pid = fork();
        if (pid == 0) {
            if (replaced) dup2(file, wake);
            execl(program.c_str(), "machine_child", "quit", static_cast<char*>(nullptr));
            _exit(127);
        }
        int raw = 0;
        ASSERT_EQ(waitpid(pid, &raw, 0), pid);
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) != 127) << raw;
        EXPECT_TRUE(tudo::platform::QuitRequested());
        pollfd p{wake, POLLIN, 0};
        EXPECT_EQ(poll(&p, 1, 0), replaced ? 0 : 1);
        struct stat st {};
        fstat(file, &st);
        EXPECT_EQ(st.st_size, 0);
        close(file);
        unlink(path);
    }
    tudo::platform::ResetMachineForTest();
}

}  // namespace
