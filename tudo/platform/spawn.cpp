#include "tudo/platform/spawn.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

namespace tudo::platform {

bool ExecutableFolder(std::string& folder) {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return false;
    buf[n] = 0;
    std::string path = buf;
    folder = path.substr(0, path.rfind('/'));
    return true;
}

bool RunHostProgram(const std::string& path, const std::vector<std::string>& args, bool (*stopNow)(),
                    ChildExit& end, std::string& why) {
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
    bool killed = false;
    for (;;) {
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
        if (!killed && stopNow()) {
            kill(pid, SIGKILL);
            killed = true;
        }
        timespec nap{0, 10 * 1000000};
        nanosleep(&nap, nullptr);
    }
    return true;
}

std::string SignalName(int signal) {
    const char* name = strsignal(signal);
    return name ? name : "";
}

}  // namespace tudo::platform
