/*
 * Starts a program with a controlled environment and brings back its status and, if asked, its
 * output. RunChild prepares the strings and pointer lists, forks, and lets the child set up its
 * files, folder and limits before the exec. The parent then drains the error pipe, waits for the
 * child, and only then reads the output file. Trouble in starting is reported as a test failure as
 * well as in the result.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace testing_support {

namespace {

// The child's exit status when it cannot change folder or exec; a program that itself ends with
// 126 is reported the same way.
constexpr int kCannotRun = 126;

// The variables that decide which session a child joins and how it runs.
const char* const kSessionVariables[] = {"MORVANE_VIDEO", "MORVANE_MACHINE_FD", "MORVANE_SCRIPT",
                                         "MORVANE_TRACE", "MORVANE_SEED",       "BLASTER"};

bool IsSessionVariable(const char* entry) {
    for (const char* name : kSessionVariables) {
        size_t n = std::strlen(name);
        // The = must follow directly, so a longer name that merely begins with one of these is
        // kept.
        if (std::strncmp(entry, name, n) == 0 && entry[n] == '=') return true;
    }
    return false;
}

// Built before the fork, so that the child only has to exec.
std::vector<std::string> ChildEnvironment(const ChildRun& run) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!IsSessionVariable(*e)) env.push_back(*e);
    bool videoGiven = false;
    for (const auto& [name, value] : run.env) {
        env.push_back(name + "=" + value);
        videoGiven = videoGiven || name == "MORVANE_VIDEO";
    }
    if (!videoGiven) env.push_back("MORVANE_VIDEO=headless");
    return env;
}

// Borrows the characters of strings, which must outlive the result and stay unchanged; the null at
// the end is what execve stops at.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

std::string Folder(const char* variable) {
    const char* folder = std::getenv(variable);
    return folder ? folder : ".";
}

}  // namespace

std::string GameBin() { return Folder("MORVANE_BIN"); }
std::string TestBin() { return Folder("MORVANE_TEST_BIN"); }

ChildResult RunChild(const ChildRun& run) {
    ChildResult result;
    if (run.args.empty()) {
        ADD_FAILURE() << "no program to run";
        return result;
    }
    const std::string program = run.folder + "/" + run.args[0];
    const std::vector<std::string> env = ChildEnvironment(run);
    std::vector<char*> argv = Pointers(run.args), envp = Pointers(env);
    int errorPipe[2] = {-1, -1};
    // Both ends close on exec, while the copy dup2 makes as descriptor 2 stays open for the
    // program.
    if (run.captureErrors && pipe2(errorPipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "cannot make a pipe for the errors of " << program;
        return result;
    }
    // Standard output goes to a file, so that a child filling one pipe can
    // never wait on a parent reading the other.
    char outputPath[] = "/tmp/morvane-child-output-XXXXXX";
    int outputFd = run.captureOutput ? mkstemp(outputPath) : -1;
    if (run.captureOutput && outputFd < 0) {
        ADD_FAILURE() << "cannot make a file for the output of " << program;
        return result;
    }
    pid_t pid = fork();
    if (pid < 0) {
        if (run.captureErrors) {
            close(errorPipe[0]);
            close(errorPipe[1]);
        }
        ADD_FAILURE() << "cannot fork to run " << program;
        return result;
    }
    if (pid == 0) {
        if (run.captureErrors) dup2(errorPipe[1], 2);
        if (run.captureOutput) dup2(outputFd, 1);
        if (!run.workDir.empty() && chdir(run.workDir.c_str()) != 0) _exit(kCannotRun);
        if (run.fileLimit > 0) {
            rlimit limit{run.fileLimit, run.fileLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            // An ignored signal stays ignored across exec, so the write fails with an error; by
            // default SIGXFSZ kills the child.
            std::signal(SIGXFSZ, run.killAtLimit ? SIG_DFL : SIG_IGN);
        }
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only if execve failed; _exit skips the exit handlers and buffers copied from the
        // test.
        _exit(kCannotRun);
    }
    if (run.captureErrors) {
        // While the parent held this end open, the read below would never come to an end.
        close(errorPipe[1]);
        char buf[512];
        // Read before waitpid, since a child blocked on a full pipe would never exit.
        for (ssize_t n; (n = read(errorPipe[0], buf, sizeof buf)) > 0;) result.errors.append(buf, size_t(n));
        close(errorPipe[0]);
    }
    int raw = 0;
    waitpid(pid, &raw, 0);
    // A child ended by SIGKILL (9) gives 137.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    if (run.captureOutput) {
        // Parent and child share one file offset, which the child's writing has moved to the end;
        // without going back nothing would be read.
        lseek(outputFd, 0, SEEK_SET);
        char buf[512];
        for (ssize_t n; (n = read(outputFd, buf, sizeof buf)) > 0;) result.output.append(buf, size_t(n));
        close(outputFd);
        unlink(outputPath);
    }
    if (result.status == kCannotRun) ADD_FAILURE() << "cannot run " << program << (run.workDir.empty() ? "" : " in " + run.workDir);
    return result;
}

}  // namespace testing_support
