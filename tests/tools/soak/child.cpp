#include "tests/tools/soak/child.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

extern char** environ;

namespace soak {
namespace {

constexpr int kCannotRun = 127;

bool SteersSession(const char* entry) {
    return std::strncmp(entry, "MORVANE_", 8) == 0 || std::strncmp(entry, "BLASTER=", 8) == 0 ||
           std::strncmp(entry, "SDL_", 4) == 0;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

void OnAlarm(int) {}

}  // namespace

ChildEnd RunChild(const ChildRun& run) {
    ChildEnd end;
    std::vector<std::string> env, args = run.args;
    for (char** e = environ; *e; ++e)
        if (!SteersSession(*e)) env.push_back(*e);
    env.push_back("MORVANE_VIDEO=headless");
    for (const auto& [name, value] : run.env) env.push_back(name + "=" + value);
    std::vector<char*> argv = Pointers(args), envp = Pointers(env);

    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return end;
    if (pid == 0) {
        const int out = open(run.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        if (chdir(run.workDir.c_str()) != 0) _exit(kCannotRun);
        execve(run.program.c_str(), argv.data(), envp.data());
        _exit(kCannotRun);
    }
    // The alarm breaks the wait of a child that hangs.
    struct sigaction alarm = {}, previous = {};
    alarm.sa_handler = OnAlarm;
    sigaction(SIGALRM, &alarm, &previous);
    ::alarm(unsigned(run.timeoutSeconds));
    int raw = 0;
    rusage usage = {};
    pid_t got;
    while ((got = wait4(pid, &raw, 0, &usage)) < 0 && errno == EINTR) {
        end.hung = true;
        kill(pid, SIGKILL);
    }
    ::alarm(0);
    sigaction(SIGALRM, &previous, nullptr);
    end.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (got != pid) return end;
    end.peakKb = usage.ru_maxrss;
    if (WIFEXITED(raw)) end.status = WEXITSTATUS(raw);
    if (WIFSIGNALED(raw) && !end.hung) end.signal = WTERMSIG(raw);
    return end;
}

}  // namespace soak
