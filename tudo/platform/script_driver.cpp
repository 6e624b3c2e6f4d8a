#include "tudo/platform/script_driver.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tudo/platform/failure.h"

namespace tudo::platform {
namespace {

// Opened once per program and kept: the driver holds both FIFOs open for
// the whole session, so an end of file on the answer means it is gone.
int askFd = -1, answerFd = -1;

std::string Folder() {
    const char* dir = std::getenv("MORVANE_DRIVER");
    return dir ? dir : "";
}

[[noreturn]] void Gone(const std::string& detail) {
    Fail("the script driver went away (" + Folder() + ": " + detail + ")");
}

void OpenFifos() {
    if (askFd >= 0) return;
    // A write to a FIFO whose reader has gone must fail, not kill.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string dir = Folder();
    // Without a reader, a non-blocking open for writing fails at once.
    askFd = open((dir + "/ask").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (askFd < 0) Gone(std::string("ask: ") + std::strerror(errno));
    answerFd = open((dir + "/answer").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (answerFd < 0) Gone(std::string("answer: ") + std::strerror(errno));
}

std::string ReadAnswerLine() {
    std::string line;
    for (;;) {
        char c;
        ssize_t n = read(answerFd, &c, 1);
        if (n == 1) {
            if (c == '\n') return line;
            line += c;
            if (line.size() > 64) Fail("the script driver answered with a line that is not \"go\"");
            continue;
        }
        if (n == 0) Gone("no answer");
        if (errno == EINTR) continue;
        if (errno != EAGAIN) Gone(std::string("answer: ") + std::strerror(errno));
        pollfd p{answerFd, POLLIN, 0};
        poll(&p, 1, 200);
    }
}

}  // namespace

bool DriverPresent() { return !Folder().empty(); }

void AskDriver(uint64_t ms) {
    OpenFifos();
    const std::string line = "ask " + std::to_string(ms) + "\n";
    if (write(askFd, line.data(), line.size()) != ssize_t(line.size())) Gone(std::string("ask: ") + std::strerror(errno));
    const std::string answer = ReadAnswerLine();
    if (answer != "go") Fail("the script driver answered \"" + answer + "\" instead of \"go\"");
}

}  // namespace tudo::platform
