// What every measurement of the bench shares: the clock, medians, a
// program's CPU time from /proc, starting programs, and the table's rows.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bench {

int64_t NowNs();  // CLOCK_MONOTONIC
double Median(std::vector<double> values);
void SleepMs(double ms);

// User and system time of one process (all its threads), in clock ticks
// turned into seconds; -1 once it is gone.
double ProcessCpuSeconds(pid_t pid);
// A process and every process below it.
std::vector<pid_t> ProcessTree(pid_t top);
std::string ProcessName(pid_t pid);

// Starts `args[0]` (a path) with the variables of `env` added to (or
// replacing those of) ours, in `workDir`, with its output and errors sent
// to `outputFile` (empty: /dev/null).
pid_t Start(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env,
            const std::string& workDir, const std::string& outputFile = "");
// Waits for it; its exit status, or 128 + signal.
int Wait(pid_t pid);

std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
void CopyFolder(const std::string& from, const std::string& to);  // `to` made afresh

// One row of the table: what, the median, the goal, met or not, and a note
// (the reference, the spread of the runs).
struct Row {
    std::string what;
    std::string median;
    std::string goal;
    bool met = false;
    std::string note;
};
void PrintRow(const Row& row);
std::string Fixed(double value, int decimals);

[[noreturn]] void Die(const std::string& why);

}  // namespace bench
