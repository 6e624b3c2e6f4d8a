/*
 * Runs a program as a child process and holds a conversation with it over two FIFOs. Drive writes
 * the opening script, forks, then loops: each line arriving on ask becomes a DriverTurn carrying
 * the new trace lines, the callback fills in further events, and these are appended to the script
 * before "go" is sent back. The script and trace files are the shared state, with the trace read
 * by offset so that no line is handed out twice. ReadBattleCommand stands apart and parses one
 * kind of trace text for callbacks.
 */
#include "tests/support/driver.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace testing_support {

namespace fs = std::filesystem;

namespace {

const char* const kSessionVariables[] = {"MORVANE_VIDEO", "MORVANE_MACHINE_FD", "MORVANE_SCRIPT", "MORVANE_TRACE",
                                         "MORVANE_SEED",  "MORVANE_DRIVER",     "BLASTER"};

bool IsSessionVariable(const char* entry) {
    for (const char* name : kSessionVariables) {
        size_t n = std::strlen(name);
        // The check for '=' demands the whole name: MORVANE_SEED=5 matches, MORVANE_SEEDS=5 does
        // not. An entry shorter than the name already fails the comparison, so entry[n] is not
        // read past its end.
        if (std::strncmp(entry, name, n) == 0 && entry[n] == '=') return true;
    }
    return false;
}

std::vector<std::string> Environment(const DriverRun& run) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!IsSessionVariable(*e)) env.push_back(*e);
    bool videoGiven = false;
    for (const auto& [name, value] : run.env) {
        // These four are set below from the run itself, so a caller's value is dropped here
        // instead of standing twice in the environment.
        if (name == "MORVANE_SCRIPT" || name == "MORVANE_TRACE" || name == "MORVANE_SEED" || name == "MORVANE_DRIVER")
            continue;
        env.push_back(name + "=" + value);
        videoGiven = videoGiven || name == "MORVANE_VIDEO";
    }
    if (!videoGiven) env.push_back("MORVANE_VIDEO=headless");
    env.push_back("MORVANE_SCRIPT=" + ScriptPath(run));
    env.push_back("MORVANE_TRACE=" + TracePath(run));
    env.push_back("MORVANE_SEED=" + std::to_string(run.seed));
    env.push_back("MORVANE_DRIVER=" + fs::absolute(run.folder).string());
    return env;
}

// Builds the null-ended array execve expects. The pointers lead into the given strings, which must
// outlive the result and stay unchanged.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

bool AppendFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << text;
    return bool(out);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The trace read on from where the last read stopped, whole lines only.
struct TraceReader {
    std::string path;
    std::streamoff offset = 0;

    std::vector<TraceLine> NewLines() {
        std::vector<TraceLine> lines;
        std::ifstream in(path, std::ios::binary);
        if (!in) return lines;
        in.seekg(offset);
        std::string line;
        while (std::getline(in, line)) {
            // The offset stays before the unfinished line, so the next call reads it again from
            // its start.
            if (in.eof()) break;  // a line still being written
            // The extra 1 is the newline getline removed. "120 battle choice" is 17 characters and
            // moves the offset by 18, giving ms 120 and the text "battle choice".
            offset += std::streamoff(line.size() + 1);
            TraceLine t;
            size_t blank = line.find(' ');
            t.ms = std::atol(line.c_str());
            t.text = blank == std::string::npos ? "" : line.substr(blank + 1);
            lines.push_back(t);
        }
        return lines;
    }
};

int StatusOf(int raw) {
    // Follows the shell's convention: exit code 3 stays 3, and death by signal 11 becomes 139.
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return -1;
}

}  // namespace

DriverTurn& DriverTurn::Line(long at, const std::string& event) {
    // Events are kept in the order of the calls and are not sorted by time.
    added += std::to_string(at) + " " + event + "\n";
    return *this;
}
DriverTurn& DriverTurn::Press(int code, long at, int holdMs) {
    // Press(28, 1000, 80) adds "1000 key 28 down" and "1080 key 28 up".
    Line(at, "key " + std::to_string(code) + " down");
    return Line(at + holdMs, "key " + std::to_string(code) + " up");
}
DriverTurn& DriverTurn::Mouse(long at, int x, int y, int buttons) {
    return Line(at, "mouse " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(buttons));
}
DriverTurn& DriverTurn::Shot(long at, const std::string& file) { return Line(at, "shot " + file); }
DriverTurn& DriverTurn::Stop(long at) { return Line(at, "stop"); }
DriverTurn& DriverTurn::Ask(long at) { return Line(at, "ask"); }

std::string ScriptPath(const DriverRun& run) { return fs::absolute(fs::path(run.folder) / "script.txt").string(); }
std::string TracePath(const DriverRun& run) { return fs::absolute(fs::path(run.folder) / "trace.txt").string(); }

DriverResult Drive(const DriverRun& run, const std::function<void(DriverTurn&)>& onAsk) {
    DriverResult result;
    std::error_code ec;
    fs::create_directories(run.folder, ec);
    const std::string dir = fs::absolute(run.folder).string();
    const std::string askPath = dir + "/ask", answerPath = dir + "/answer", errorsPath = dir + "/errors.txt";
    // Leftovers of an earlier session in this folder must go first: mkfifo fails on a path that
    // exists, and an old trace would be taken for this run's.
    for (const std::string& p : {askPath, answerPath, TracePath(run), errorsPath}) fs::remove(p, ec);
    {
        std::ofstream script(ScriptPath(run), std::ios::binary | std::ios::trunc);
        script << run.script;
        if (!script) {
            result.why = "cannot write " + ScriptPath(run);
            return result;
        }
    }
    if (mkfifo(askPath.c_str(), 0600) != 0 || mkfifo(answerPath.c_str(), 0600) != 0) {
        result.why = "cannot make the FIFOs in " + dir + ": " + std::strerror(errno);
        return result;
    }
    // Both ends held for reading and writing, so neither open blocks and
    // the game sees an end of file only once this driver has gone.
    int askFd = open(askPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    int answerFd = open(answerPath.c_str(), O_RDWR | O_CLOEXEC);
    if (askFd < 0 || answerFd < 0) {
        result.why = "cannot open the FIFOs in " + dir;
        return result;
    }
    std::signal(SIGPIPE, SIG_IGN);

    // Built before the fork and kept in a named variable, because envp only points into these
    // strings.
    const std::vector<std::string> env = Environment(run);
    std::vector<char*> argv = Pointers(run.args), envp = Pointers(env);
    pid_t pid = fork();
    if (pid < 0) {
        result.why = std::string("cannot fork: ") + std::strerror(errno);
        close(askFd);
        close(answerFd);
        return result;
    }
    if (pid == 0) {
        // The child reports its own failures as exit codes, 126 here and 127 when execve fails, so
        // they reach result.status while result.why stays empty. After this chdir a relative
        // run.program is looked up from workDir.
        if (!run.workDir.empty() && chdir(run.workDir.c_str()) != 0) _exit(126);
        int err = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) dup2(err, 2);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 1);
        execve(run.program.c_str(), argv.data(), envp.data());
        _exit(127);
    }

    TraceReader trace{TracePath(run)};
    std::string pending;
    int raw = 0;
    bool ended = false, left = false;
    while (!ended) {
        pollfd p{askFd, POLLIN, 0};
        // The 50 ms limit lets the loop reach the waitpid below. This driver holds a write end of
        // ask itself, so the program's exit causes no hang-up that poll could report.
        poll(&p, 1, 50);
        char buffer[256];
        // The descriptor does not block, so this drains what is there and stops. A line cut off in
        // the middle waits in pending for the next round.
        ssize_t n;
        while ((n = read(askFd, buffer, sizeof buffer)) > 0) pending.append(buffer, size_t(n));
        for (size_t end; !left && (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            DriverTurn turn;
            // "ask 1500" gives 1500. A line of another form still reaches the callback, with -1 as
            // its time.
            turn.askMs = line.rfind("ask ", 0) == 0 ? std::atol(line.c_str() + 4) : -1;
            turn.lines = trace.NewLines();
            onAsk(turn);
            if (turn.leave) {
                left = true;
                break;
            }
            // The append must be complete before "go", since the game reads the script again as
            // soon as it gets the answer. If either step fails, the session ends as if the driver
            // had left.
            if (!AppendFile(ScriptPath(run), turn.added) || write(answerFd, "go\n", 3) != 3) {
                left = true;
                break;
            }
        }
        if (left) {
            // Closing comes before the blocking waitpid: a game waiting on answer sees its end of
            // file only now, and otherwise both sides would wait for each other. The -1 values
            // keep the closes after the loop from running again.
            close(askFd);
            close(answerFd);
            askFd = answerFd = -1;
            waitpid(pid, &raw, 0);
            ended = true;
            break;
        }
        if (waitpid(pid, &raw, WNOHANG) == pid) ended = true;
    }
    if (askFd >= 0) close(askFd);
    if (answerFd >= 0) close(answerFd);
    fs::remove(askPath, ec);
    fs::remove(answerPath, ec);
    result.status = StatusOf(raw);
    // The child has ended, so this picks up what it wrote after the last ask.
    result.rest = trace.NewLines();
    result.errors = ReadFile(errorsPath);
    return result;
}

// Parses into a local copy, so out is untouched unless the whole line fits. In "battle command 2
// heroes 30/40/5/10 ..." slot becomes 2, and hp[1], hpMax[1], mp[1] and mpMax[1] become 30, 40, 5
// and 10. Text after the fifth enemy value is ignored.
bool ReadBattleCommand(const std::string& text, BattleCommand& out) {
    std::istringstream in(text);
    std::string w1, w2, w3;
    if (!(in >> w1 >> w2) || w1 != "battle" || w2 != "command") return false;
    BattleCommand c;
    if (!(in >> c.slot >> w3) || w3 != "heroes" || c.slot < 1 || c.slot > 5) return false;
    for (int h = 1; h <= 5; ++h) {
        char s1, s2, s3;
        if (!(in >> c.hp[h] >> s1 >> c.hpMax[h] >> s2 >> c.mp[h] >> s3 >> c.mpMax[h]) || s1 != '/' || s2 != '/' ||
            s3 != '/')
            return false;
    }
    if (!(in >> w3) || w3 != "enemies") return false;
    for (int e = 1; e <= 5; ++e)
        if (!(in >> c.enemyHp[e])) return false;
    out = c;
    return true;
}

}  // namespace testing_support
