#include "tudo/platform/spawn.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace tudo::platform {
namespace {

constexpr int kNoPidFdLookMs = 10;
// The new process runs on a stack of its own until its program replaces it.
constexpr size_t kChildStackBytes = 64 * 1024;

struct ChildStart {
    const char* path;
    char* const* argv;
    pid_t parent;
    sigset_t parentMask;
};

// The new process, which shares the parent's memory until execv: it only
// makes system calls. Caught signals go back to their defaults first, as
// execv would leave them, so that none runs the parent's handler here. Never
// instrumented: a checker's marks on this stack, which is freed while the
// function has not returned, would outlive it.
__attribute__((no_sanitize_address)) int StartChild(void* arg) {
    const ChildStart& start = *static_cast<const ChildStart*>(arg);
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action {};
        if (sigaction(signal, nullptr, &action) != 0) continue;
        if (action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN) continue;
        action.sa_handler = SIG_DFL;
        action.sa_flags = 0;
        sigaction(signal, &action, nullptr);
    }
    sigprocmask(SIG_SETMASK, &start.parentMask, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != start.parent) _exit(kCannotStartStatus);
    execv(start.path, start.argv);
    _exit(kCannotStartStatus);
}

// Starts the child without copying the parent's memory (a large process
// would spend milliseconds copying its page tables only for execv to throw
// them away): the parent waits, its signals held, until the child has
// replaced its program or ended.
pid_t StartChildProcess(ChildStart& start) {
    void* stack = mmap(nullptr, kChildStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK,
                       -1, 0);
    if (stack == MAP_FAILED) return -1;
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &start.parentMask);
    pid_t pid = clone(StartChild, static_cast<char*>(stack) + kChildStackBytes, CLONE_VM | CLONE_VFORK | SIGCHLD,
                      &start);
    const int cloneErrno = errno;
    pthread_sigmask(SIG_SETMASK, &start.parentMask, nullptr);
    munmap(stack, kChildStackBytes);
    errno = cloneErrno;
    return pid;
}

}  // namespace

bool ExecutableFolder(std::string& folder) {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return false;
    buf[n] = 0;
    std::string path = buf;
    folder = path.substr(0, path.rfind('/'));
    return true;
}

bool RunHostProgram(const std::string& path, const std::vector<std::string>& args, int wakeFd,
                    int64_t (*msUntilStop)(), ChildExit& end, std::string& why) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ChildStart start{path.c_str(), argv.data(), getpid(), {}};

    end = ChildExit{};
    pid_t pid = StartChildProcess(start);
    if (pid < 0) {
        why = std::strerror(errno);
        return false;
    }
    // Asleep until the child ends, the session is asked to end, or the
    // time the child was given has run out: no looking in between.
    const int pidFd = int(syscall(SYS_pidfd_open, pid, 0));
    bool killed = false;
    for (;;) {
        int64_t leftMs = killed ? -1 : msUntilStop();
        if (leftMs == 0) {
            kill(pid, SIGKILL);
            killed = true;
            leftMs = -1;
        }
        int timeout = leftMs < 0 ? -1 : int(std::min<int64_t>(leftMs, INT_MAX));
        // A kernel without pidfds: the child is looked at every 10 ms.
        if (pidFd < 0) timeout = timeout < 0 ? kNoPidFdLookMs : std::min(timeout, kNoPidFdLookMs);
        pollfd watched[2] = {{pidFd, POLLIN, 0}, {leftMs < 0 && !killed ? wakeFd : -1, POLLIN, 0}};
        poll(watched, 2, timeout);  // an interruption only asks again
        int raw;
        pid_t done = waitpid(pid, &raw, WNOHANG);
        if (done == pid) {
            if (WIFSIGNALED(raw)) {
                end.signal = WTERMSIG(raw);
                end.status = 128 + end.signal;
            } else {
                end.status = WEXITSTATUS(raw);
            }
            break;
        }
        if (done < 0 && errno != EINTR) break;
    }
    if (pidFd >= 0) close(pidFd);
    return true;
}

std::string SignalName(int signal) {
    const char* name = strsignal(signal);
    return name ? name : "";
}

}  // namespace tudo::platform
