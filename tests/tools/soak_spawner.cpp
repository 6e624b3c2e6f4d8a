// soak_spawner: starts the soak's children and waits for them. A child of
// fork starts as a copy of its parent, and the kernel counts the parent's
// resident memory at the fork into the child's peak (ru_maxrss), so the
// soak, whose own memory may grow (under AddressSanitizer it keeps freed
// memory in quarantine), cannot fork them itself without blurring every
// figure. This small program, with nothing on its heap, can: it reads one
// request after another on standard input and answers each on standard
// output, until the soak closes the pipe.
//
// A request: a 32-bit byte count, then NUL-ended strings: the timeout in
// seconds, the working folder, the output file, the program, the count of
// its arguments, the arguments, then the environment entries to add. The
// answer is a SpawnAnswer (tests/tools/soak/child.h).
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <errno.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "tests/tools/soak/spawn_answer.h"

extern char** environ;

namespace {

char request[1 << 16];
char* args[256];
char* env[1024];

bool ReadFully(void* into, size_t size) {
    char* at = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t n = read(0, at, size);
        if (n <= 0) return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

bool SteersSession(const char* entry) {
    return strncmp(entry, "MORVANE_", 8) == 0 || strncmp(entry, "BLASTER=", 8) == 0 || strncmp(entry, "SDL_", 4) == 0;
}

void OnAlarm(int) {}

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

soak::SpawnAnswer Spawn(size_t length) {
    soak::SpawnAnswer answer = {};
    answer.status = -1;
    char* fields[8];
    char* at = request;
    const char* end = request + length;
    for (char*& f : fields) {
        f = at;
        at += strnlen(at, size_t(end - at)) + 1;
        if (at > end) return answer;
    }
    // fields: timeout, folder, output, program, argument count, first argument...
    const unsigned timeout = unsigned(atoi(fields[0]));
    const char* folder = fields[1];
    const char* output = fields[2];
    const char* program = fields[3];
    int argCount = atoi(fields[4]);
    at = fields[5];
    int a = 0;
    for (; a < argCount && a < 255 && at < end; ++a, at += strlen(at) + 1) args[a] = at;
    args[a] = nullptr;
    int e = 0;
    for (char** p = environ; *p && e < 1000; ++p)
        if (!SteersSession(*p)) env[e++] = *p;
    static char headless[] = "MORVANE_VIDEO=headless";
    env[e++] = headless;
    for (; at < end && e < 1023; at += strlen(at) + 1) env[e++] = at;
    env[e] = nullptr;

    const double started = Now();
    const pid_t pid = fork();
    if (pid < 0) return answer;
    if (pid == 0) {
        const int out = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
            close(out);
        }
        if (chdir(folder) != 0) _exit(127);
        execve(program, args, env);
        _exit(127);
    }
    // The alarm breaks the wait of a child that hangs.
    struct sigaction alarmAction = {};
    alarmAction.sa_handler = OnAlarm;
    sigaction(SIGALRM, &alarmAction, nullptr);
    alarm(timeout);
    int raw = 0;
    rusage usage = {};
    pid_t got;
    while ((got = wait4(pid, &raw, 0, &usage)) < 0 && errno == EINTR) {
        answer.hung = 1;
        kill(pid, SIGKILL);
    }
    alarm(0);
    answer.seconds = Now() - started;
    if (got != pid) return answer;
    answer.peakKb = usage.ru_maxrss;
    if (WIFEXITED(raw)) answer.status = WEXITSTATUS(raw);
    if (WIFSIGNALED(raw) && !answer.hung) answer.signal = WTERMSIG(raw);
    return answer;
}

}  // namespace

int main() {
    for (;;) {
        uint32_t length = 0;
        if (!ReadFully(&length, sizeof length)) return 0;
        if (length > sizeof request - 1 || !ReadFully(request, length)) return 1;
        request[length] = '\0';
        const soak::SpawnAnswer answer = Spawn(length);
        if (write(1, &answer, sizeof answer) != ssize_t(sizeof answer)) return 1;
    }
}
