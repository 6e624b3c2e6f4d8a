#include "tudo/platform/stop_signals.h"

#include <signal.h>

#include <ctime>

#include "tudo/platform/machine.h"

namespace tudo::platform {
namespace {

Machine* session = nullptr;

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Only what a signal handler may do: no lock is taken (the program may hold
// it), the flag is set last, the waits that poll it pick it up, and a wait
// for a child is woken.
void AskSessionToEnd(int signal) {
    Machine* m = session;
    if (!m || __atomic_load_n(&m->quit, __ATOMIC_SEQ_CST)) return;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    m->quitStatus = 128 + signal;
    m->quitRealNs = int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
    __atomic_store_n(&m->quit, uint8_t(1), __ATOMIC_SEQ_CST);
    WakeQuitWatchers();
}

}  // namespace

void EndSessionOnStopSignals() {
    session = &M();
    struct sigaction action {};
    action.sa_handler = AskSessionToEnd;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a program blocked in a call hears of it at once.
    action.sa_flags = SA_RESETHAND;
    for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

void LeaveStopSignalsToSession() {
    signal(SIGINT, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
}

}  // namespace tudo::platform
