/*
 * Finds the live processes of a driven session by scanning /proc for environments that name the
 * driver's folder, and steers the launcher from its title into a new game. LauncherSession sets up
 * the run with the script that makes the first ask; NewGameUntilChild::Next then answers each ask,
 * keeping between calls the stack of programs that the trace shows as started and not yet ended.
 */
#include "tests/support/session_processes.h"

#include <filesystem>

#include "tests/support/lines.h"
#include "tests/support/run_program.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;

// The state letter of /proc/PID/stat, after the name in parentheses.
char StateOf(const fs::path& proc) {
    const std::string stat = ReadAll(proc / "stat");
    // The name may hold parentheses itself, so the last one counts: in "42 (main) S 1" it is at 8
    // and the state at 10.
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
}

}  // namespace

std::vector<SessionProcess> SessionProcesses(const std::string& driverFolder) {
    const std::string wanted = "MORVANE_DRIVER=" + fs::absolute(driverFolder).string();
    std::vector<SessionProcess> found;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ec)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string environ = ReadAll(entry.path() / "environ");
        bool ours = false;
        for (size_t at = 0; at < environ.size() && !ours; at = environ.find('\0', at) + 1) {
            // Matching the closing NUL too keeps ".../drive" from matching ".../drive2"; the
            // second test takes a last entry that has no NUL.
            ours = environ.compare(at, wanted.size() + 1, wanted + '\0') == 0 ||
                   (environ.compare(at, wanted.size(), wanted) == 0 && at + wanted.size() == environ.size());
            // With no NUL left, npos + 1 would wrap to 0 and start the scan again without end.
            if (environ.find('\0', at) == std::string::npos) break;
        }
        const char state = StateOf(entry.path());
        if (!ours || state == 'Z' || state == 'X' || state == '?') continue;
        std::string name = ReadAll(entry.path() / "cmdline");
        name = name.substr(0, name.find('\0'));
        found.push_back({pid_t(std::stol(pid)), name.substr(name.rfind('/') + 1)});
    }
    return found;
}

pid_t SessionProcessNamed(const std::string& driverFolder, const std::string& name) {
    for (const SessionProcess& p : SessionProcesses(driverFolder))
        if (p.name == name) return p.pid;
    return 0;
}

DriverRun LauncherSession(const GameDir& dir) {
    DriverRun run;
    run.program = GameBin() + "/main";
    run.args = {"main"};
    run.workDir = dir.path();
    run.folder = dir.path() + "/drive";
    run.script = NewGameUntilChild::kFirstAsks;
    return run;
}

bool NewGameUntilChild::Next(DriverTurn& turn) {
    for (const TraceLine& line : turn.lines) {
        if (line.text == "title wait" || line.text == "title menu") sawTitle = true;
        // "run savegame L0" gives "savegame"; with no second space the rest of the line is taken.
        if (line.text.rfind("run ", 0) == 0) running.push_back(line.text.substr(4, line.text.find(' ', 4) - 4));
        if (line.text.rfind("end ", 0) == 0 && !running.empty()) running.pop_back();
    }
    // A running savegame does not count as the child, so the asks go on past it.
    if (!running.empty() && running.back() != "savegame") {
        child = running.back();
        return true;
    }
    if (sawTitle && turn.lines.size() > 0 && turn.lines.back().text == "title wait") {
        // Enter opens the menu, Start is its second entry.
        turn.Press(28, turn.askMs + 100, 100).Press(80, turn.askMs + 600, 100).Press(28, turn.askMs + 1100, 100);
        turn.Ask(turn.askMs + 3000);
    } else {
        turn.Ask(turn.askMs + 1000);
    }
    return false;
}

}  // namespace testing_support
