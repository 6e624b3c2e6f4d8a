// Child programs: found next to the running executable, started from an
// argument vector, waited for.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "tudo/fatal.h"
#include "tudo/platform/machine.h"
#include "tudo/programs.h"

namespace tudo {
namespace {

// A child still running this long after the window was closed is stopped.
constexpr int64_t kQuitGraceMs = 700;

std::string ExecutableFolder() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) Fatal("cannot find the folder of the running program");
    buf[n] = 0;
    std::string path = buf;
    return path.substr(0, path.rfind('/'));
}

bool PlainProgramName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

}  // namespace

ChildEnd RunChildProgram(const std::vector<std::string>& args) {
    if (args.empty() || !PlainProgramName(args[0])) Fatal("bad program name to run");
    std::string line = "run";
    for (const std::string& a : args) line += " " + a;
    Trace(line);

    std::string path = ExecutableFolder() + "/" + args[0];
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    platform::M();  // the child attaches to this machine
    pid_t parent = getpid();

    ChildEnd end{kProgramCannotStart, 0};
    pid_t pid = fork();
    if (pid < 0) Fatal(std::string("cannot start ") + args[0] + ": " + std::strerror(errno));
    if (pid == 0) {
        // A child never outlives the session that started it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(kProgramCannotStart);
        execv(path.c_str(), argv.data());
        _exit(kProgramCannotStart);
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
        if (!killed && platform::QuitRequested() && platform::QuitAgeMs() > kQuitGraceMs) {
            kill(pid, SIGKILL);
            killed = true;
        }
        timespec nap{0, 10 * 1000000};
        nanosleep(&nap, nullptr);
    }
    Trace("end " + args[0] + " " + std::to_string(end.status) +
          (end.signal != 0 ? " signal " + std::to_string(end.signal) : std::string()));
    if (platform::QuitRequested()) throw SessionEnd{platform::M().quitStatus};
    return end;
}

int RunProgram(const std::vector<std::string>& args) { return RunChildProgram(args).status; }

std::string DescribeChildEnd(const ChildEnd& end) {
    if (end.signal != 0) {
        const char* name = strsignal(end.signal);
        return "was stopped by signal " + std::to_string(end.signal) + (name ? std::string(" (") + name + ")" : "");
    }
    if (end.status == kProgramCannotStart) return "could not be started";
    if (end.status == 0) return "ended normally";
    return "ended with error status " + std::to_string(end.status);
}

}  // namespace tudo
