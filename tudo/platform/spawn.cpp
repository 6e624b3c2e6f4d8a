#include "tudo/platform/spawn.h"

#include <poll.h>
#include <signal.h>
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
    pid_t parent = getpid();

    end = ChildExit{};
    pid_t pid = fork();
    if (pid < 0) {
        why = std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(kCannotStartStatus);
        execv(path.c_str(), argv.data());
        _exit(kCannotStartStatus);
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
