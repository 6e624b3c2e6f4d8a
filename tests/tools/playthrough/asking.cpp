/*
 * Runs the launcher as a child process and talks with it through two FIFOs in a temporary folder.
 * An "ask" line from the child carries a time; the loop passes it to the handler with the trace
 * lines found since the last read, appends the reply to the script and only then writes "go". One
 * trace reader serves the whole session, since its position is what tells new lines from old ones.
 */
#include "tests/tools/playthrough/asking.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace playthrough {

namespace {

// The trace file read on from where the last read stopped.
struct TraceReader {
    std::string file;
    std::streamoff at = 0;
    // The text after the last newline, kept until a later read completes the line.
    std::string partial;

    // Opens the file anew at every call; while it cannot be opened the result is empty and the
    // position stays put.
    std::vector<TraceLine> Fresh() {
        std::vector<TraceLine> lines;
        std::ifstream in(file, std::ios::binary);
        if (!in) return lines;
        in.seekg(at);
        std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        at += std::streamoff(chunk.size());
        partial += chunk;
        size_t start = 0;
        for (size_t end; (end = partial.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = partial.substr(start, end - start);
            const size_t blank = line.find(' ');
            // "1200 roam at" becomes 1200 and "roam at"; a line without a blank is dropped.
            if (blank == std::string::npos) continue;
            lines.push_back({std::strtoull(line.c_str(), nullptr, 10), line.substr(blank + 1)});
        }
        partial.erase(0, start);
        return lines;
    }
};

std::vector<std::string> Environment(const AskingRun& run, const std::string& driverDir) {
    std::vector<std::string> env;
    // Inherited settings of these names are left out, so the session sees only the values added
    // below, and no MORVANE_DRIVER at all when it is not driven.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "MORVANE_", 8) != 0 && std::strncmp(*e, "BLASTER=", 8) != 0) env.push_back(*e);
    env.push_back("MORVANE_VIDEO=headless");
    env.push_back("MORVANE_SCRIPT=" + run.script);
    env.push_back("MORVANE_TRACE=" + run.trace);
    env.push_back("MORVANE_SEED=" + run.seed);
    if (run.driven) env.push_back("MORVANE_DRIVER=" + driverDir);
    return env;
}

}  // namespace

int RunAsking(const AskingRun& run, const AskHandler& handler, std::vector<TraceLine>* after) {
    char pattern[] = "/tmp/morvane-asking-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a folder for the driver's FIFOs");
    const std::string dir = pattern;
    const std::string askPath = dir + "/ask", answerPath = dir + "/answer";
    if (mkfifo(askPath.c_str(), 0600) != 0 || mkfifo(answerPath.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make the driver's FIFOs in " + dir);
    // Both ends held open for reading and writing, so neither open waits
    // and the game finds a reader and a writer from its first ask on.
    const int askFd = open(askPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    const int answerFd = open(answerPath.c_str(), O_RDWR | O_CLOEXEC);
    if (askFd < 0 || answerFd < 0) throw std::runtime_error("cannot open the driver's FIFOs in " + dir);

    std::vector<std::string> env = Environment(run, dir);
    std::vector<char*> envp;
    // These pointers lead into the strings of env, which must stay unchanged until execve has used
    // them.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = run.program;
    char* argv[] = {program.data(), nullptr};
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot fork to run " + run.program);
    if (pid == 0) {
        // The folder changes first, so a relative program path counts from workDir.
        if (chdir(run.workDir.c_str()) != 0) _exit(126);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 1);
        execve(program.c_str(), argv, envp.data());
        _exit(126);
    }

    TraceReader trace{run.trace, 0, ""};
    std::string pending;
    int status = -1;
    for (;;) {
        pollfd p{askFd, POLLIN, 0};
        poll(&p, 1, 50);
        char buf[256];
        // The descriptor does not block, so this stops once the FIFO is drained; as this process
        // holds a writing end too, a blocking read would wait here for ever.
        for (ssize_t n; (n = read(askFd, buf, sizeof buf)) > 0;) pending.append(buf, size_t(n));
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line.rfind("ask ", 0) != 0) throw std::runtime_error("the game said \"" + line + "\" instead of an ask");
            const uint64_t ms = std::strtoull(line.c_str() + 4, nullptr, 10);
            const std::string more = handler(ms, trace.Fresh());
            if (!more.empty()) {
                // The stream closes at the end of this block, which puts the text in the file
                // before "go" is sent.
                std::ofstream out(run.script, std::ios::app | std::ios::binary);
                out << more;
                if (!out) throw std::runtime_error("cannot add to the script " + run.script);
            }
            if (write(answerFd, "go\n", 3) != 3) throw std::runtime_error("cannot answer the game");
        }
        int raw = 0;
        if (waitpid(pid, &raw, WNOHANG) == pid) {
            // An exit with 3 gives 3; a death by signal 9 gives 137.
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            break;
        }
    }
    close(askFd);
    close(answerFd);
    std::filesystem::remove_all(dir);
    // Read only after the child has ended, so its last lines are included.
    if (after) *after = trace.Fresh();
    return status;
}

}  // namespace playthrough
