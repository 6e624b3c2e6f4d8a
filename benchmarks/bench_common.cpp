/*
 * Reads clocks and /proc, runs child programs, handles whole files and prints table rows for the
 * measuring code. The functions keep no state between calls and mostly lean on ReadText, which
 * turns an unreadable file into an empty string, so a process that ends during a look simply
 * yields less data. A pid from Start goes to Wait, which reaps it and reports how it ended.
 * Failures that would spoil a measurement go through Die, which ends the program.
 */
#include "benchmarks/bench_common.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace bench {

namespace fs = std::filesystem;

int64_t NowNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Takes a copy, so sorting leaves the caller's samples in run order. An even count averages the
// middle two: 1, 2, 3, 4 gives 2.5.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void SleepMs(double ms) {
    timespec t{time_t(ms / 1000), long(std::fmod(ms, 1000.0) * 1000000)};
    // A signal cuts nanosleep short and leaves the remaining time in t, so the next turn sleeps
    // only what is left.
    while (nanosleep(&t, &t) != 0) {
    }
}

double ProcessCpuSeconds(pid_t pid) {
    std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
    // The name in parentheses may itself hold blanks and parentheses, so fields are counted from
    // the last one. Skipping two characters lands on field 3.
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream in(stat.substr(close + 2));
    std::string field;
    // Fields after the name: state is the 3rd of the line; utime the 14th.
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && in >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

std::vector<pid_t> ProcessTree(pid_t top) {
    std::vector<pid_t> all{top};
    // The list grows while it is walked, so it is indexed: iterators would not survive push_back.
    // Each thread has its own children file, hence the loop over tasks.
    for (size_t i = 0; i < all.size(); ++i) {
        std::string tasks = "/proc/" + std::to_string(all[i]) + "/task";
        std::error_code ec;
        for (const auto& task : fs::directory_iterator(tasks, ec)) {
            std::istringstream in(ReadText(task.path().string() + "/children"));
            pid_t child;
            while (in >> child) all.push_back(child);
        }
    }
    return all;
}

std::string ProcessName(pid_t pid) {
    std::string name = ReadText("/proc/" + std::to_string(pid) + "/comm");
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

pid_t Start(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env,
            const std::string& workDir, const std::string& outputFile) {
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        for (const auto& [name, value] : env)
            replaced = replaced || (std::strncmp(*e, name.c_str(), name.size()) == 0 && (*e)[name.size()] == '=');
        if (!replaced) envText.push_back(*e);
    }
    // An empty value removes the variable from the child's environment; BLASTER alone is passed on
    // even when empty.
    for (const auto& [name, value] : env)
        if (!value.empty() || name == "BLASTER") envText.push_back(name + "=" + value);
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // These pointers reach into envText's strings, so envText must be complete before this loop
    // and outlive execve.
    for (const std::string& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    std::string out = outputFile.empty() ? "/dev/null" : outputFile;
    pid_t pid = fork();
    if (pid < 0) Die("cannot start " + args[0]);
    if (pid == 0) {
        // From here the child leaves by execve or _exit, never exit, which would write out stdio
        // text buffered by the parent a second time. A relative output path is resolved after this
        // chdir.
        if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
        // Appending keeps earlier text, so a caller wanting only this run's output removes the
        // file first.
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        execve(args[0].c_str(), argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

int Wait(pid_t pid) {
    int raw = 0;
    while (waitpid(pid, &raw, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return WEXITSTATUS(raw);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) Die("cannot write " + path);
}

void CopyFolder(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::remove_all(to, ec);
    fs::create_directories(fs::path(to).parent_path(), ec);
    // Each call resets ec, so the check below judges the copy alone.
    fs::copy(from, to, fs::copy_options::recursive, ec);
    if (ec) Die("cannot copy " + from + " to " + to + ": " + ec.message());
}

std::string Fixed(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

void PrintRow(const Row& row) {
    std::printf("%-58s %14s   %-22s %-4s %s\n", row.what.c_str(), row.median.c_str(), row.goal.c_str(),
                row.met ? "met" : "NOT", row.note.c_str());
    std::fflush(stdout);
}

void Die(const std::string& why) {
    std::fprintf(stderr, "bench: %s\n", why.c_str());
    std::exit(1);
}

}  // namespace bench
