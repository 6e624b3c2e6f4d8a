/*
 * Gives a test its own X server and the small tools to watch it. The constructor forks Xvfb and
 * waits on a pipe for the display number, which becomes the name that AskX takes. A failed start
 * leaves the name empty and a reason set, so a test looks at the name first. Stop ends the server,
 * at the latest from the destructor.
 */
#include "tests/support/own_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace testing_support {

std::string ProgramOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (access((folder + "/" + program).c_str(), X_OK) == 0) return folder + "/" + program;
    return "";
}

std::string WindowLeakOptions(const std::string& folder) {
    const std::string suppressions = folder + "/lsan.supp";
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    const char* lsan = std::getenv("LSAN_OPTIONS");
    // Options already set come first, joined by a colon: "a=1" becomes
    // "a=1:print_suppressions=0:suppressions=...".
    return "LSAN_OPTIONS=" + std::string(lsan && *lsan ? std::string(lsan) + ":" : "") + "print_suppressions=0:suppressions=" + suppressions;
}

OwnDisplay::OwnDisplay() {
    const std::string xvfb = ProgramOnPath("Xvfb");
    if (xvfb.empty()) {
        why_ = "Xvfb is not installed (package xvfb)";
        return;
    }
    // Xvfb takes the first free display and writes its number on the pipe.
    int fds[2];
    if (pipe(fds) != 0) {
        why_ = "no pipe";
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, 1), dup2(quiet, 2);
        // The server keeps only the pipe's writing end, and none of the test's other files below
        // 1024.
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != fds[1]) close(fd);
        const std::string fd = std::to_string(fds[1]);
        execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's copy closed, a child that dies early ends the read at once instead of
    // after the timeout.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The number may come in pieces, so reading goes on to the newline; the 20 s apply to each
    // wait.
    while (number.find('\n') == std::string::npos && poll(&p, 1, 20000) == 1) {
        char buffer[32];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, size_t(n));
    }
    close(fds[0]);
    if (number.empty() || number.find_first_not_of("0123456789\n") != std::string::npos) {
        why_ = "Xvfb did not start";
        return;
    }
    name_ = ":" + number.substr(0, number.find('\n'));
}

OwnDisplay::~OwnDisplay() { Stop(); }

void OwnDisplay::Stop() {
    // Makes a second call harmless, and keeps kill from getting -1, which would signal every
    // process it may reach.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::string AskX(const std::string& display, const std::string& command) {
    std::string out;
    FILE* f = popen(("DISPLAY=" + display + " timeout 20 " + command + " 2>/dev/null").c_str(), "r");
    if (!f) return out;
    char buffer[256];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, got);
    pclose(f);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

bool Eventually(const std::function<bool()>& done, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A last look after the final sleep; with 0 seconds it is the only one.
    return done();
}

}  // namespace testing_support
